/*
 * Keeps a cursor over in-memory rows and edits one row at a time in a buffer, so typed values
 * reach the stored record only in post(). Field reads and writes come back here and are sent to
 * the buffer or to the stored record according to the state. Calls that move the cursor first
 * settle an open edit, which can post it and so run an update statement. Hooks run in line with
 * the steps around them, so a before-hook that throws leaves the later steps undone. A data set
 * has to be opened before it is moved or edited.
 */
#include "dataset.h"

#include "display_format.h"
#include "error.h"
#include "values_p.h"

namespace cota::db {

using namespace Qt::Literals::StringLiterals;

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

void Field::setValue(const QVariant &value)
{
    m_dataSet->setCurrentValue(m_index, value);
    // Runs once the buffer holds the new value, so a handler reading value() gets it as stored: a
    // number as double, empty text as null.
    if (onChange)
        onChange(*this);
}

QVariant Field::oldValue() const
{
    const DataSet &ds = *m_dataSet;
    // A row being inserted has no earlier value, and without a current row there is nothing to
    // read.
    if (ds.m_current < 0 || ds.m_state == DataSet::State::Insert)
        return {};
    const DataSetRecord &record = ds.m_rows.at(ds.m_current);
    // original stays empty until the first cached change, and until then the stored values are the
    // old ones, since an edit only touches the buffer. With cached updates, a 5 posted as 7 is
    // still reported as 5 by later edits.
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

qint64 Field::asInteger() const
{
    // Numbers are kept as double, so this rounds to the nearest integer instead of cutting off:
    // 2.6 gives 3. Null gives 0.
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

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    // A plain date becomes midnight of that day.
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

void DataSet::defineFields(const std::vector<Column> &columns)
{
    if (isActive())
        throw UsageError(u"A estrutura de "_s + objectName() +
                         u" não pode mudar enquanto aberta."_s);
    // Destroys the present Field objects and builds new ones, so a Field pointer or reference
    // taken earlier must not be used after this call.
    m_rows.defineFields(this, columns);
}

void DataSet::createDataSet()
{
    close();
    open();
}

// Needs a closed data set, because defineFields() throws on an open one. The records are stored as
// given, without the normalising of loadRows(), and stay hidden until open() builds the visible
// rows.
void DataSet::setContents(const std::vector<Column> &columns, std::vector<QList<QVariant>> rows)
{
    defineFields(columns);
    m_updates.dropDeleted();
    m_rows.setRecords(std::move(rows));
}

void DataSet::loadRows(std::vector<QList<QVariant>> rows)
{
    if (!isActive())
        throw UsageError(objectName() + u" não está aberto."_s);
    checkBrowseMode();
    m_rows.appendRecords(std::move(rows));
    rebuildVisible();
    // Keeps the cursor on its row number where it can; on a set that was empty, -1 is clamped to
    // 0, the first loaded row.
    m_current = isEmpty() ? -1 : std::clamp(m_current, 0, recordCount() - 1);
    m_notifier.notify(&DataSet::reset);
}

Field &DataSet::fieldByName(const QString &name) const
{
    if (Field *field = findField(name))
        return *field;
    throw UsageError(objectName() + u": Campo '"_s + name + u"' não encontrado"_s);
}

void DataSet::setState(State state)
{
    if (m_state == state)
        return;
    // Assigned before the signal, so that listeners asking for state() see the new one.
    m_state = state;
    m_notifier.notify(&DataSet::stateChanged);
}

void DataSet::open()
{
    if (isActive())
        return;
    fire(events.beforeOpen);
    m_buffer.clear();
    m_modified = false;
    m_insertedRecord = -1;
    // setContents() may have stored records while the data set was closed, so the visible rows are
    // built here, before the cursor is placed on them.
    rebuildVisible();
    m_current = isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = isEmpty();
    setState(State::Browse);
    m_notifier.notify(&DataSet::reset);
    fire(events.afterOpen);
    fire(events.afterScroll);
}

void DataSet::close()
{
    if (!isActive())
        return;
    fire(events.beforeClose);
    // Closing drops an unposted edit instead of posting it. Cached changes that were not applied
    // go with the rows below, while the fields stay for the next open().
    if (m_state == State::Edit || m_state == State::Insert)
        cancel();
    m_rows.clear();
    m_updates.dropDeleted();
    m_current = -1;
    m_bof = m_eof = true;
    setState(State::Inactive);
    m_notifier.notify(&DataSet::reset);
    fire(events.afterClose);
}

void DataSet::rebuildVisible()
{
    // The record being inserted is shown whatever the filter says, as its stored values are still
    // blank. Outside an insert the index is -1, which matches no record.
    m_rows.show(m_filter.shownRecords(*this, int(m_rows.records().size()), m_insertedRecord));
}

QVariant DataSet::currentValue(int column) const
{
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer.value(column);
    if (m_current < 0)
        return {};
    return m_rows.at(m_current).values.value(column);
}

void DataSet::setCurrentValue(int column, const QVariant &value)
{
    if (m_state != State::Edit && m_state != State::Insert)
        throw UsageError(objectName() + u": o registro não está em edição"_s);
    // The buffer has one entry per field from edit() or addBlankRow(), so a field's index is in
    // range.
    m_buffer[column] = DataSetRows::normalised(value);
    // Makes checkBrowseMode() post this edit instead of cancelling it.
    m_modified = true;
    m_notifier.notify(&DataSet::rowChanged, m_current);
}

QVariant DataSet::valueAt(int row, int column) const
{
    if (row == m_current && (m_state == State::Edit || m_state == State::Insert))
        return m_buffer.value(column);
    return m_rows.at(row).values.value(column);
}

void DataSet::moveTo(int row)
{
    if (!isActive())
        throw UsageError(objectName() + u" não está aberto."_s);
    // Settling the edit can remove a row, so the row number is clamped only afterwards. Leaving an
    // untouched row appended to 3 others brings the count back from 4 to 3.
    checkBrowseMode();
    if (isEmpty()) {
        m_bof = m_eof = true;
        return;
    }
    row = std::clamp(row, 0, recordCount() - 1);
    // Staying on the same row runs no scroll hooks and emits no signal.
    if (row == m_current)
        return;
    fire(events.beforeScroll);
    m_current = row;
    m_notifier.notify(&DataSet::currentChanged, m_current);
    fire(events.afterScroll);
}

void DataSet::first()
{
    moveTo(0);
    // Set after moveTo(), which leaves both flags alone on a set with rows.
    m_bof = true;
    m_eof = isEmpty();
}

void DataSet::last()
{
    moveTo(recordCount() - 1);
    m_eof = true;
    m_bof = isEmpty();
}

void DataSet::next()
{
    // On the last row the cursor stays and only eof() turns true, which ends a loop running until
    // eof(). An empty set also comes here, as -1 >= -1.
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
    // Arriving on row 0 from row 1 leaves bof() false; it takes one more prior() to set it.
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

void DataSet::addBlankRow(bool atEnd)
{
    checkBrowseMode();
    fire(events.beforeInsert);
    fire(events.beforeScroll);
    // Read after checkBrowseMode(), which can move the cursor. With 3 rows and the cursor on 1,
    // insert() puts the blank row at 1 and pushes the old one to 2, while append() puts it at 3.
    const int row = atEnd || m_current < 0 ? recordCount() : m_current;
    m_insertedRecord = m_rows.insertBlank(row);
    m_current = row;
    m_buffer = QList<QVariant>(fieldCount());
    m_bof = m_eof = false;
    m_notifier.notify(&DataSet::rowInserted, row);
    setState(State::Insert);
    // onNewRecord runs in insert state so that it can fill in defaults. If it throws, cancel()
    // takes the blank row out again before the error goes on.
    try {
        fire(events.onNewRecord);
    } catch (...) {
        cancel();
        throw;
    }
    // Defaults set by onNewRecord do not count as changes, so leaving the new row untouched
    // cancels it instead of posting it.
    m_modified = false;
    m_notifier.notify(&DataSet::currentChanged, m_current);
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
    // With no row to edit, editing starts a new one, and the insert hooks run instead of the edit
    // hooks.
    if (isEmpty()) {
        insert();
        return;
    }
    fire(events.beforeEdit);
    m_buffer = m_rows.at(m_current).values;
    m_modified = false;
    setState(State::Edit);
    fire(events.afterEdit);
}

void DataSet::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    fire(events.beforePost);
    DataSetRecord &record = m_rows.at(m_current);
    // Has to run while the record still holds its old values, which serve as the original or as
    // the OLD_ parameters. If the statement throws, the buffer and state are intact and the edit
    // can be corrected or cancelled.
    m_updates.posting(record, m_buffer, m_state == State::Insert, m_modified);
    record.values = m_buffer;
    m_buffer.clear();
    m_modified = false;
    // The record now counts as an ordinary one for the filter, but the visible rows are not
    // rebuilt here: a row that no longer passes stays shown until the next rebuildVisible().
    m_insertedRecord = -1;
    // Kept because listeners to the state change may move the cursor.
    const int row = m_current;
    setState(State::Browse);
    m_notifier.notify(&DataSet::rowChanged, row);
    fire(events.afterPost);
}

void DataSet::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    fire(events.beforeCancel);
    // Read before setState() overwrites it.
    const bool inserting = m_state == State::Insert;
    m_buffer.clear();
    m_modified = false;
    setState(State::Browse);
    if (inserting) {
        const int record = m_insertedRecord;
        // Cleared before the record goes, since the index would then name the record that follows
        // it.
        m_insertedRecord = -1;
        removeRow(m_current, record);
    } else {
        m_notifier.notify(&DataSet::rowChanged, m_current);
    }
    fire(events.afterCancel);
}

void DataSet::removeRow(int row, int record)
{
    m_rows.remove(row, record);
    // The cursor lands on the row that slid into the gap, or on the new last row: removing row 0
    // of 3 keeps it at 0, removing row 2 moves it to 1.
    m_current = isEmpty() ? -1 : std::min(row, recordCount() - 1);
    m_notifier.notify(&DataSet::rowRemoved, row);
    m_notifier.notify(&DataSet::currentChanged, m_current);
}

void DataSet::deleteRecord()
{
    // The new row was not posted, so cancelling removes it without a delete statement or the
    // delete hooks.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    if (isEmpty())
        throw UsageError(objectName() + u": não há registro para excluir"_s);
    fire(events.beforeDelete);
    const int row = m_current;
    const int record = m_rows.recordIndex(row);
    // Comes before the removal, so that a failing delete statement leaves the row in place.
    m_updates.deleting(m_rows.at(row));
    removeRow(row, record);
    m_eof = isEmpty() || m_current == recordCount() - 1;
    fire(events.afterDelete);
    fire(events.afterScroll);
}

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
    m_filter.setPredicate(std::move(filter));
    // Applies the new filter at once when filtering is already on. An empty filter then shows all
    // records.
    if (m_filter.isSwitchedOn() && isActive())
        setFiltered(true);
}

void DataSet::setFiltered(bool filtered)
{
    m_filter.setOn(filtered);
    // On a closed data set the switch is only remembered, and open() applies it.
    if (!isActive())
        return;
    // The rebuild may hide the row being edited, so its edit is settled first.
    checkBrowseMode();
    rebuildVisible();
    m_current = isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = isEmpty();
    m_notifier.notify(&DataSet::reset);
    fire(events.afterScroll);
}

bool DataSet::locate(const QStringList &fields, const QList<QVariant> &values, bool caseInsensitive)
{
    // Names are resolved first, so an unknown field throws before an open edit is posted or
    // cancelled.
    std::vector<int> columns;
    for (const QString &name : fields)
        columns.push_back(fieldByName(name).index());
    checkBrowseMode();
    for (int row = 0; row < recordCount(); ++row) {
        if (DataSetFilter::matches(m_rows.at(row).values, columns, values, caseInsensitive)) {
            moveTo(row);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

void DataSet::setCachedUpdates(bool cached)
{
    if (!cached && updatesPending())
        throw UsageError(objectName() + u": há alterações pendentes"_s);
    m_updates.setCached(cached);
}

bool DataSet::updatesPending() const
{
    return m_updates.pending(m_state == State::Insert ? m_insertedRecord : -1);
}

void DataSet::applyUpdates()
{
    if (!m_updates.hasStatements())
        throw UsageError(objectName() + u": não há instruções de gravação"_s);
    // Posts a changed row into the cache first, so that it is written along with the others.
    checkBrowseMode();
    m_updates.apply();
}

void DataSet::cancelUpdates()
{
    // Ends an insert while its record index is still valid, because the records are replaced
    // below.
    if (m_state == State::Edit || m_state == State::Insert)
        cancel();
    m_updates.cancel();
    // The old visible rows point into the replaced records and may be out of range.
    rebuildVisible();
    m_current = isEmpty() ? -1 : 0;
    m_notifier.notify(&DataSet::reset);
}

} // namespace cota::db
