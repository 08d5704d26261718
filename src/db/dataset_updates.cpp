/*
 * Turns row changes into SQL, either at once when a row is posted or deleted, or later from a
 * cache. The cache is the status and original values on each record plus a list of deleted
 * records. apply() writes it, commit() forgets it and cancel() restores the rows from it. With
 * neither statements nor caching, changes simply stay in memory.
 */
#include "dataset_updates.h"

#include "database.h"
#include "dataset.h"
#include "error.h"
#include "statement.h"

#include <optional>

namespace cota::db {

using namespace Qt::Literals::StringLiterals;

DataSetUpdates::DataSetUpdates(const DataSet &dataSet, DataSetRows &rows)
    : m_dataSet(dataSet)
    , m_rows(rows)
{}

void DataSetUpdates::setStatements(Database *db, const UpdateStatements &statements)
{
    m_db = db;
    m_statements = statements;
    m_hasStatements = db != nullptr;
}

bool DataSetUpdates::pending(int inserting) const
{
    if (!m_deleted.empty())
        return true;
    // a row being inserted and not yet posted is no cached change
    const std::vector<DataSetRecord> &records = m_rows.records();
    for (int i = 0; i < int(records.size()); ++i) {
        if (records[size_t(i)].status != RowStatus::Unmodified && i != inserting)
            return true;
    }
    return false;
}

void DataSetUpdates::posting(DataSetRecord &record, const QList<QVariant> &buffer, bool inserting,
                             bool modified)
{
    if (m_hasStatements && !m_cached) {
        // The buffer supplies the new values and the stored record the old ones: changing ID from
        // 4 to 5 binds 5 to ID and 4 to OLD_ID. A throw in write() leaves the record as it was.
        DataSetRecord pending{buffer, record.values, record.status};
        write(inserting ? m_statements.insertSql : m_statements.modifySql, pending);
        record.status = RowStatus::Unmodified;
    } else if (!inserting && record.status == RowStatus::Unmodified && modified) {
        if (m_cached)
            record.original = record.values;
        record.status = m_cached ? RowStatus::Modified : RowStatus::Unmodified;
    }
    if (!m_cached && !m_hasStatements)
        record.status = RowStatus::Unmodified;
}

void DataSetUpdates::deleting(const DataSetRecord &record)
{
    if (m_hasStatements && !m_cached)
        write(m_statements.deleteSql, record);
    // A record inserted in the cache has not been written, so deleting it needs no statement.
    // Others are kept with their originals for apply() or cancel().
    if (m_cached && record.status != RowStatus::Inserted)
        m_deleted.push_back(record);
}

void DataSetUpdates::write(const QStringList &sql, const DataSetRecord &record) const
{
    if (sql.isEmpty())
        throw UsageError(m_dataSet.objectName() + u": não há instrução para gravar a alteração"_s);
    const QString text = sql.join(u'\n');
    const ParsedStatement statement(text);
    ParamValues values;
    for (const QString &name : statement.names()) {
        // OLD_ID reads field ID from the original values, or from the current ones if the record
        // has no original. A name that matches no field throws in fieldByName().
        const bool old = name.startsWith(u"OLD_"_s, Qt::CaseInsensitive);
        const QString fieldName = old ? name.mid(4) : name;
        const Field &field = m_dataSet.fieldByName(fieldName);
        const QList<QVariant> &source =
            old && !record.original.isEmpty() ? record.original : record.values;
        values.emplace_back(name, source.value(field.index()));
    }
    m_db->execute(text, values);
}

void DataSetUpdates::apply()
{
    std::optional<Transaction> own;
    // Joins a transaction that is already running instead of starting its own.
    if (!m_db->inTransaction())
        own.emplace(*m_db);
    // Deletions go first, so that an inserted row can reuse the key of a deleted one.
    for (const DataSetRecord &record : m_deleted)
        write(m_statements.deleteSql, record);
    for (const DataSetRecord &record : m_rows.records()) {
        if (record.status == RowStatus::Inserted)
            write(m_statements.insertSql, record);
        else if (record.status == RowStatus::Modified)
            write(m_statements.modifySql, record);
    }
    // In a caller's transaction the changes stay marked, since it may still be rolled back; the
    // caller ends with commitUpdates(). If a write throws, this is not reached and the cache stays
    // whole.
    if (own) {
        own->commit();
        commit();
    }
}

void DataSetUpdates::commit()
{
    m_deleted.clear();
    for (DataSetRecord &record : m_rows.records()) {
        record.status = RowStatus::Unmodified;
        record.original.clear();
    }
}

void DataSetUpdates::cancel()
{
    std::vector<DataSetRecord> kept;
    const auto keepAsRead = [&kept](DataSetRecord &record) {
        if (!record.original.isEmpty())
            record.values = record.original;
        record.original.clear();
        record.status = RowStatus::Unmodified;
        kept.push_back(std::move(record));
    };
    for (DataSetRecord &record : m_rows.records()) {
        // Inserted records are left out and so disappear.
        if (record.status != RowStatus::Inserted)
            keepAsRead(record);
    }
    // Deleted records come back after the others, not at their former positions.
    for (DataSetRecord &record : m_deleted)
        keepAsRead(record);
    m_deleted.clear();
    m_rows.records() = std::move(kept);
}

} // namespace cota::db
