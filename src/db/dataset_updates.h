#pragma once

#include "dataset_rows.h"

#include <QStringList>

#include <vector>

namespace cota::db {

class DataSet;
class Database;

// Statements that write a data set's changes back: their parameters take the row's field of the
// same name, or with the prefix OLD_ the field's value before the change.
struct UpdateStatements
{
    QStringList insertSql;
    QStringList modifySql;
    QStringList deleteSql;
};

// How a data set's changes reach the database: each post and delete written at once through the
// update statements, or, with cached updates, kept (the records' status and first values, and
// the records deleted) until they are applied in one transaction or cancelled.
class DataSetUpdates
{
public:
    DataSetUpdates(const DataSet &dataSet, DataSetRows &rows);

    void setStatements(Database *db, const UpdateStatements &statements);
    bool hasStatements() const { return m_hasStatements; }
    void setCached(bool cached) { m_cached = cached; }
    bool isCached() const { return m_cached; }
    // A change is kept; the record being inserted (inserting, -1 for none) is none yet.
    bool pending(int inserting) const;

    // A post of the edit buffer into record, before its values change: written now, or kept.
    void posting(DataSetRecord &record, const QList<QVariant> &buffer, bool inserting,
                 bool modified);
    // A record about to be deleted: written now, or kept.
    void deleting(const DataSetRecord &record);
    // The records deleted are dropped with the rows (a close, new contents).
    void dropDeleted() { m_deleted.clear(); }

    // Writes every kept change, in a transaction of its own unless one is open; with its own, the
    // changes are committed and forgotten. On an error everything stays kept.
    void apply();
    // Forgets the kept changes after they were written.
    void commit();
    // Every record back as it was read, the deleted ones among them (after the others).
    void cancel();

private:
    void write(const QStringList &sql, const DataSetRecord &record) const;

    const DataSet &m_dataSet;
    DataSetRows &m_rows;
    Database *m_db = nullptr;
    UpdateStatements m_statements;
    bool m_hasStatements = false;
    bool m_cached = false;
    std::vector<DataSetRecord> m_deleted;
};

} // namespace cota::db
