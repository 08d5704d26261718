/*
 * Holds rows in memory with a cursor, an edit buffer, an optional filter and change tracking for
 * writing back to a database. Records live in m_records, m_visible lists the indexes of those that
 * pass the filter, and m_current is a position in m_visible, or -1 when there is none. Editing
 * fills m_buffer, and a record changes only when post() copies the buffer back. With update
 * statements set, post() and deleteRecord() write at once, or, with cached updates, leave the
 * changes for applyUpdates(). Operations that move or rebuild first settle an open edit through
 * checkBrowseMode().
 */
#include "dataset.h"

#include "database.h"
#include "display_format.h"
#include "error.h"
#include "statement.h"
#include "values_p.h"

namespace cota::db {

using namespace Qt::Literals::StringLiterals;

namespace {

// Values as a data set keeps them: numbers as double, empty text as null.
QVariant normalised(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (detail::isNumeric(value))
        return value.toDouble();
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return {};
    return value;
}

// Null equals only null. If either side is a number both are compared as numbers, so 5 matches the
// text "5"; if either is text, both are compared as text.
bool sameValue(const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull;
    if (detail::isNumeric(a) || detail::isNumeric(b))
        return a.toDouble() == b.toDouble();
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(),
                                    caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
    // Comparing the date-time as well makes a plain date match a date-time at midnight of that
    // day, but not one at ten o'clock.
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate)
        return a.toDate() == b.toDate() && a.toDateTime() == b.toDateTime();
    return a == b;
}

} // namespace

// --- Field ---

Field::Field(DataSet *dataSet, int index, const QString &name, FieldType type)
    : m_dataSet(dataSet)
    , m_index(index)
    , m_name(name)
    , m_type(type)
{}

QVariant Field::value() const
{
    return m_dataSet->currentValue(m_index);
}

// The data set stores the value first and throws when no edit is open, so onChange runs only after
// a successful change and reads the new value.
void Field::setValue(const QVariant &value)
{
    m_dataSet->setCurrentValue(m_index, value);
    if (onChange)
        onChange(*this);
}

// A new row has no old value. Otherwise this is the value before the first unapplied cached
// change, or the stored one, which an open edit has not touched because it works on the buffer.
QVariant Field::oldValue() const
{
    const DataSet &ds = *m_dataSet;
    if (ds.m_current < 0 || ds.m_state == DataSet::State::Insert)
        return {};
    const auto &record = ds.m_records[size_t(ds.recordIndex(ds.m_current))];
    return record.original.isEmpty() ? record.values[m_index] : record.original[m_index];
}

bool Field::isNull() const
{
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

double Field::asFloat() const
{
    return value().toDouble();
}

// Rounds instead of cutting off, so 2.6 gives 3; a null gives 0.
qint64 Field::asInteger() const
{
    return qRound64(value().toDouble());
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::Double)
        return detail::numberText(v.toDouble());
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return cota::db::displayText(v, {});
    return v.toString();
}

QDate Field::asDate() const
{
    const QVariant v = value();
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

// A plain date becomes midnight of that day.
QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    return v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
}

QString Field::displayText() const
{
    return cota::db::displayText(value(), m_displayFormat);
}

// --- DataSet ---

DataSet::DataSet(QObject *parent)
    : QObject(parent)
{}

DataSet::~DataSet() = default;

// Replaces all Field objects, so pointers and references taken from findField() or fieldByName()
// earlier are no longer valid afterwards.
void DataSet::defineFields(const std::vector<Column> &columns)
{
    if (isActive())
        throw UsageError(u"A estrutura de "_s + objectName() +
                         u" não pode mudar enquanto aberta."_s);
    std::vector<std::unique_ptr<Field>> fields;
    for (const Column &column : columns) {
        auto field = std::make_unique<Field>(this, int(fields.size()), column.name, column.type);
        // settings made by a screen survive a new definition of the same column
        if (Field *old = findField(column.name)) {
            // A label equal to the old name was not set by hand, so it is not copied and the new
            // field keeps its own.
            if (old->displayLabel() != old->name())
                field->setDisplayLabel(old->displayLabel());
            field->setDisplayFormat(old->displayFormat());
            field->setVisible(old->isVisible());
            field->setReadOnly(old->isReadOnly());
            field->onChange = old->onChange;
        }
        fields.push_back(std::move(field));
    }
    m_fields = std::move(fields);
}

// On an open set close() drops the records, giving an empty one. On a closed set close() returns
// at once, so rows stored by setContents() beforehand remain and are shown.
void DataSet::createDataSet()
{
    close();
    open();
}

// Works on a closed set only, as defineFields() throws on an open one. The rows become visible
// when open() builds the row list, and unlike in loadRows() they are stored as given.
void DataSet::setContents(const std::vector<Column> &columns, std::vector<QList<QVariant>> rows)
{
    defineFields(columns);
    m_records.clear();
    m_deleted.clear();
    m_records.reserve(rows.size());
    for (auto &row : rows)
        m_records.push_back(Record{std::move(row), {}, RowStatus::Unmodified});
}

// Adds to the rows already there. Each row is cut or padded to the number of fields, and the rows
// count as unmodified because they are not changes to write.
void DataSet::loadRows(std::vector<QList<QVariant>> rows)
{
    if (!isActive())
        throw UsageError(objectName() + u" não está aberto."_s);
    checkBrowseMode();
    for (auto &row : rows) {
        row.resize(fieldCount());
        for (auto &v : row)
            v = normalised(v);
        m_records.push_back(Record{std::move(row), {}, RowStatus::Unmodified});
    }
    rebuildVisible();
    // Keeps the cursor where it was; on a set that was empty the clamp turns -1 into 0, the first
    // row.
    m_current = m_visible.empty() ? -1 : std::clamp(m_current, 0, recordCount() - 1);
    notifyReset();
}

Field *DataSet::findField(const QString &name) const
{
    for (const auto &field : m_fields) {
        if (field->name().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    }
    return nullptr;
}

Field &DataSet::fieldByName(const QString &name) const
{
    if (Field *field = findField(name))
        return *field;
    throw UsageError(objectName() + u": Campo '"_s + name + u"' não encontrado"_s);
}

// While controls are disabled the state changes without a signal.
void DataSet::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    if (!m_disabled)
        emit stateChanged();
}

void DataSet::open()
{
    if (isActive())
        return;
    // The set is still inactive here, so a handler may still supply the rows with setContents().
    fire(events.beforeOpen);
    m_buffer.clear();
    m_modified = false;
    m_insertedRecord = -1;
    rebuildVisible();
    m_current = m_visible.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_visible.empty();
    setState(State::Browse);
    notifyReset();
    fire(events.afterOpen);
    fire(events.afterScroll);
}

void DataSet::close()
{
    if (!isActive())
        return;
    fire(events.beforeClose);
    // An open edit is thrown away, not posted, and this has to happen while its record still
    // exists.
    if (m_state == State::Edit || m_state == State::Insert)
        cancel();
    m_records.clear();
    m_deleted.clear();
    m_visible.clear();
    m_current = -1;
    m_bof = m_eof = true;
    setState(State::Inactive);
    notifyReset();
    fire(events.afterClose);
}

// With five records of which the filter passes 1 and 3, m_visible becomes {1, 3}, so visible row 1
// is record 3. The filter is given the record index, not the visible row. A record still being
// inserted is shown whatever the filter says, since its values are not complete.
void DataSet::rebuildVisible()
{
    m_visible.clear();
    m_visible.reserve(m_records.size());
    const bool filtering = isFiltered();
    for (int i = 0; i < int(m_records.size()); ++i) {
        if (!filtering || i == m_insertedRecord || m_filter(*this, i))
            m_visible.push_back(i);
    }
}

QVariant DataSet::recordValue(int record, int column) const
{
    return m_records.at(size_t(record)).values.value(column);
}

QVariant DataSet::currentValue(int column) const
{
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer.value(column);
    if (m_current < 0)
        return {};
    return m_records[size_t(recordIndex(m_current))].values.value(column);
}

// Changes the buffer only. m_modified is what later makes checkBrowseMode() post the edit instead
// of cancelling it.
void DataSet::setCurrentValue(int column, const QVariant &value)
{
    if (m_state != State::Edit && m_state != State::Insert)
        throw UsageError(objectName() + u": o registro não está em edição"_s);
    m_buffer[column] = normalised(value);
    m_modified = true;
    notify(&DataSet::rowChanged, m_current);
}

// The row being edited shows its buffer, so a view sees unposted values; the other rows show their
// records.
QVariant DataSet::valueAt(int row, int column) const
{
    if (row == m_current && (m_state == State::Edit || m_state == State::Insert))
        return m_buffer.value(column);
    return m_records.at(size_t(recordIndex(row))).values.value(column);
}

QVariant DataSet::originalValueAt(int row, int column) const
{
    const Record &record = m_records.at(size_t(recordIndex(row)));
    return record.original.isEmpty() ? record.values.value(column) : record.original.value(column);
}

DataSet::RowStatus DataSet::rowStatus(int row) const
{
    return m_records.at(size_t(recordIndex(row))).status;
}

void DataSet::moveTo(int row)
{
    if (!isActive())
        throw UsageError(objectName() + u" não está aberto."_s);
    checkBrowseMode();
    if (m_visible.empty()) {
        m_bof = m_eof = true;
        return;
    }
    // Clamped after the edit is settled, because cancelling an untouched new row makes the list
    // shorter: with five rows, a target of 4 becomes 3.
    row = std::clamp(row, 0, recordCount() - 1);
    if (row == m_current)
        return;
    fire(events.beforeScroll);
    m_current = row;
    notify(&DataSet::currentChanged, m_current);
    fire(events.afterScroll);
}

void DataSet::first()
{
    moveTo(0);
    m_bof = true;
    m_eof = m_visible.empty();
}

void DataSet::last()
{
    moveTo(recordCount() - 1);
    m_eof = true;
    m_bof = m_visible.empty();
}

// On the last row the cursor stays and only the end flag is set, so a loop that runs until the end
// flag visits the last row too. An empty set takes the same path, as -1 is not below -1.
void DataSet::next()
{
    if (m_current >= recordCount() - 1) {
        checkBrowseMode();
        m_eof = true;
        return;
    }
    moveTo(m_current + 1);
    m_bof = false;
    m_eof = false;
}

void DataSet::prior()
{
    if (m_current <= 0) {
        checkBrowseMode();
        m_bof = true;
        return;
    }
    moveTo(m_current - 1);
    m_bof = false;
    m_eof = false;
}

void DataSet::setRecNo(int row)
{
    moveTo(row);
    m_bof = m_eof = false;
}

// Puts the blank record in front of the current one, or behind all records when appending. With
// m_visible {1, 3}, five records and the cursor on row 1, the new record takes index 3, the old 3
// becomes 4 and the list ends as {1, 3, 4}. Appending instead gives {1, 3, 5}.
void DataSet::addBlankRow(bool atEnd)
{
    checkBrowseMode();
    fire(events.beforeInsert);
    fire(events.beforeScroll);
    const int row = atEnd || m_current < 0 ? recordCount() : m_current;
    const int record = row < recordCount() ? recordIndex(row) : int(m_records.size());
    QList<QVariant> blank(fieldCount());
    m_records.insert(m_records.begin() + record, Record{blank, {}, RowStatus::Inserted});
    for (int &index : m_visible) {
        if (index >= record)
            ++index;
    }
    m_visible.insert(m_visible.begin() + row, record);
    m_insertedRecord = record;
    m_current = row;
    m_buffer = blank;
    m_bof = m_eof = false;
    notify(&DataSet::rowInserted, row);
    // Set before the event, because a handler filling in defaults can only assign values in an
    // editing state.
    setState(State::Insert);
    try {
        fire(events.onNewRecord);
    } catch (...) {
        cancel();
        throw;
    }
    // Defaults do not count as a change by the user, so leaving the row without further input
    // removes it again.
    m_modified = false;
    notify(&DataSet::currentChanged, m_current);
    fire(events.afterInsert);
    fire(events.afterScroll);
}

void DataSet::append()
{
    addBlankRow(true);
}

void DataSet::insert()
{
    addBlankRow(false);
}

void DataSet::edit()
{
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (!isActive())
        throw UsageError(objectName() + u" não está aberto."_s);
    // Editing an empty set starts a new row instead.
    if (m_visible.empty()) {
        insert();
        return;
    }
    fire(events.beforeEdit);
    m_buffer = m_records[size_t(recordIndex(m_current))].values;
    m_modified = false;
    setState(State::Edit);
    fire(events.afterEdit);
}

// Ends the edit by writing the buffer into the record. The database write comes first, so when it
// fails the record, the buffer and the editing state are all kept and the user can correct and
// post again. The filter is not applied again here; the row stays listed until the next rebuild.
void DataSet::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    fire(events.beforePost);
    Record &record = m_records[size_t(recordIndex(m_current))];
    if (m_hasUpdates && !m_cachedUpdates) {
        // Pairs the new values with the stored ones, so that OLD_ parameters in the statement find
        // the row as it was before this edit.
        Record pending{m_buffer, record.values, record.status};
        writeRecord(m_state == State::Insert ? m_updates.insertSql : m_updates.modifySql, pending);
        record.status = RowStatus::Unmodified;
    } else if (m_state == State::Edit && record.status == RowStatus::Unmodified && m_modified) {
        if (m_cachedUpdates)
            record.original = record.values;
        record.status = m_cachedUpdates ? RowStatus::Modified : RowStatus::Unmodified;
    }
    if (!m_cachedUpdates && !m_hasUpdates)
        record.status = RowStatus::Unmodified;
    record.values = m_buffer;
    m_buffer.clear();
    m_modified = false;
    m_insertedRecord = -1;
    const int row = m_current;
    setState(State::Browse);
    notify(&DataSet::rowChanged, row);
    fire(events.afterPost);
}

void DataSet::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    fire(events.beforeCancel);
    const bool inserting = m_state == State::Insert;
    m_buffer.clear();
    m_modified = false;
    // The state leaves editing before any row signal goes out, otherwise a listener would read the
    // buffer that was just emptied.
    setState(State::Browse);
    if (inserting) {
        const int record = m_insertedRecord;
        m_insertedRecord = -1;
        removeRow(m_current, record);
    } else {
        notify(&DataSet::rowChanged, m_current);
    }
    fire(events.afterCancel);
}

// Record indexes above the removed one move down: removing row 1, record 3, from {1, 3, 4} leaves
// {1, 3}. The cursor stays at the same position, now on the following row, or moves to the new
// last row.
void DataSet::removeRow(int row, int record)
{
    m_records.erase(m_records.begin() + record);
    m_visible.erase(m_visible.begin() + row);
    for (int &index : m_visible) {
        if (index > record)
            --index;
    }
    m_current = m_visible.empty() ? -1 : std::min(row, recordCount() - 1);
    notify(&DataSet::rowRemoved, row);
    notify(&DataSet::currentChanged, m_current);
}

void DataSet::deleteRecord()
{
    // A row not yet posted exists only here, so deleting it is the same as cancelling it.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    if (m_visible.empty())
        throw UsageError(objectName() + u": não há registro para excluir"_s);
    fire(events.beforeDelete);
    const int row = m_current;
    const int record = recordIndex(row);
    // Written before the row is removed, so a failed statement leaves the row in place.
    if (m_hasUpdates && !m_cachedUpdates)
        writeRecord(m_updates.deleteSql, m_records[size_t(record)]);
    // A row that was inserted under cached updates never reached the database, so it leaves no
    // deletion to apply.
    if (m_cachedUpdates && m_records[size_t(record)].status != RowStatus::Inserted)
        m_deleted.push_back(m_records[size_t(record)]);
    removeRow(row, record);
    m_eof = m_visible.empty() || m_current == recordCount() - 1;
    fire(events.afterDelete);
    fire(events.afterScroll);
}

// Leaves the editing state by posting a changed row and cancelling an untouched one. An exception
// from post() stops the caller before it moves the cursor.
void DataSet::checkBrowseMode()
{
    if (m_state == State::Edit || m_state == State::Insert) {
        if (m_modified)
            post();
        else
            cancel();
    }
}

void DataSet::setFilter(std::function<bool(const DataSet &, int)> filter)
{
    m_filter = std::move(filter);
    // Runs the whole filtering again with the new function; while filtering is off the function is
    // only stored.
    if (m_filtered && isActive())
        setFiltered(true);
}

void DataSet::setFiltered(bool filtered)
{
    m_filtered = filtered;
    if (!isActive())
        return;
    checkBrowseMode();
    rebuildVisible();
    m_current = m_visible.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_visible.empty();
    notifyReset();
    fire(events.afterScroll);
}

// Searches the visible rows from the first one on and stops at the first match; without a match
// the cursor stays. Names are resolved before the open edit is settled, so an unknown field throws
// without posting anything. A value missing from the list counts as null.
bool DataSet::locate(const QStringList &fields, const QList<QVariant> &values, bool caseInsensitive)
{
    std::vector<int> columns;
    for (const QString &name : fields)
        columns.push_back(fieldByName(name).index());
    checkBrowseMode();
    for (int row = 0; row < recordCount(); ++row) {
        const Record &record = m_records[size_t(recordIndex(row))];
        bool match = true;
        for (size_t i = 0; i < columns.size() && match; ++i)
            match =
                sameValue(record.values[columns[i]], values.value(qsizetype(i)), caseInsensitive);
        if (match) {
            moveTo(row);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

void DataSet::disableControls()
{
    ++m_disabled;
}

// Calls may be nested and only the last one sends a signal: one reset stands in for all row
// signals dropped meanwhile. The first test keeps a surplus call from taking the counter below
// zero.
void DataSet::enableControls()
{
    if (m_disabled > 0 && --m_disabled == 0)
        notifyReset();
}

void DataSet::notify(void (DataSet::*signal)(int), int row)
{
    if (!m_disabled)
        (this->*signal)(row);
}

void DataSet::notifyReset()
{
    if (!m_disabled)
        emit reset();
}

void DataSet::setUpdateStatements(Database *db, const UpdateStatements &statements)
{
    m_updateDb = db;
    m_updates = statements;
    m_hasUpdates = db != nullptr;
}

void DataSet::setCachedUpdates(bool cached)
{
    // Without the cache nothing would mark these changes for writing later, so they must be
    // applied or cancelled first.
    if (!cached && updatesPending())
        throw UsageError(objectName() + u": há alterações pendentes"_s);
    m_cachedUpdates = cached;
}

bool DataSet::updatesPending() const
{
    if (!m_deleted.empty())
        return true;
    // a row being inserted and not yet posted is no cached change
    for (int i = 0; i < int(m_records.size()); ++i) {
        if (m_records[size_t(i)].status != RowStatus::Unmodified &&
            !(m_state == State::Insert && i == m_insertedRecord))
            return true;
    }
    return false;
}

// Binds each parameter to the field of the same name, with OLD_ asking for the value before the
// change. If ID went from 7 to 8, :ID binds 8 and :OLD_ID binds 7. A record without an original
// uses its current values for both.
void DataSet::writeRecord(const QStringList &sql, const Record &record)
{
    if (sql.isEmpty())
        throw UsageError(objectName() + u": não há instrução para gravar a alteração"_s);
    const QString text = sql.join(u'\n');
    const ParsedStatement statement(text);
    ParamValues values;
    for (const QString &name : statement.names()) {
        const bool old = name.startsWith(u"OLD_"_s, Qt::CaseInsensitive);
        const QString fieldName = old ? name.mid(4) : name;
        const Field &field = fieldByName(fieldName);
        const QList<QVariant> &source =
            old && !record.original.isEmpty() ? record.original : record.values;
        values.emplace_back(name, source.value(field.index()));
    }
    m_updateDb->execute(text, values);
}

// Uses the caller's transaction when one is open and its own otherwise. In its own, an exception
// rolls everything back and the row marks survive, so the call can be repeated. In the caller's,
// the marks stay until the caller runs commitUpdates(), since that transaction may still be rolled
// back.
void DataSet::applyUpdates()
{
    if (!m_hasUpdates)
        throw UsageError(objectName() + u": não há instruções de gravação"_s);
    checkBrowseMode();
    std::optional<Transaction> own;
    if (!m_updateDb->inTransaction())
        own.emplace(*m_updateDb);
    // Deletions go first, so that a new row may reuse the key of a deleted one.
    for (const Record &record : m_deleted)
        writeRecord(m_updates.deleteSql, record);
    for (const Record &record : m_records) {
        if (record.status == RowStatus::Inserted)
            writeRecord(m_updates.insertSql, record);
        else if (record.status == RowStatus::Modified)
            writeRecord(m_updates.modifySql, record);
    }
    if (own) {
        own->commit();
        commitUpdates();
    }
}

// Writes nothing: it only takes the current values as the new starting point and forgets the
// tracked changes.
void DataSet::commitUpdates()
{
    m_deleted.clear();
    for (Record &record : m_records) {
        record.status = RowStatus::Unmodified;
        record.original.clear();
    }
}

// Drops inserted rows, puts the originals back into modified ones and brings deleted rows back
// behind the others. A row changed and then deleted also returns with its original values.
void DataSet::cancelUpdates()
{
    if (m_state == State::Edit || m_state == State::Insert)
        cancel();
    std::vector<Record> kept;
    for (Record &record : m_records) {
        if (record.status == RowStatus::Inserted)
            continue;
        if (!record.original.isEmpty())
            record.values = record.original;
        record.original.clear();
        record.status = RowStatus::Unmodified;
        kept.push_back(std::move(record));
    }
    for (Record &record : m_deleted) {
        if (!record.original.isEmpty())
            record.values = record.original;
        record.original.clear();
        record.status = RowStatus::Unmodified;
        kept.push_back(std::move(record));
    }
    m_deleted.clear();
    m_records = std::move(kept);
    // The records were moved to new positions, so the old indexes in m_visible no longer apply and
    // the cursor starts again at the first row.
    rebuildVisible();
    m_current = m_visible.empty() ? -1 : 0;
    notifyReset();
}

} // namespace cota::db
