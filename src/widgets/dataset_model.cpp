/*
 * Presents a data set as a flat Qt table and writes cell edits back into its current record.
 * Signals from the data set drive the model: a reset rebuilds columns, field indexes and the row
 * count, while row signals turn into the matching view notifications. Views know only the first
 * m_rows rows, which grow through fetchUpTo(). While an insertion or removal is being announced,
 * m_changing blocks fetching and m_shift maps the rows views still know to where the data set now
 * holds them. Edits run from setData() through readCell() into the field, and posting is left to
 * the caller.
 */
#include "dataset_model.h"

#include "db/display_format.h"
#include "db/error.h"

#include <QLocale>

#include <cmath>

namespace cota::widgets {

using namespace Qt::Literals::StringLiterals;

namespace {

// Text typed into a cell as the value of a field of the given type; nothing when the field
// cannot take it.
std::optional<QVariant> readCell(const QVariant &input, db::FieldType type)
{
    // A value that is not text, such as a double from the grid's paste, is taken as it is and
    // never goes through the locale.
    if (input.typeId() != QMetaType::QString)
        return input;
    const QString text = input.toString().trimmed();
    // Blank text is a valid input meaning null: the result holds an empty QVariant, unlike
    // nullopt, which means refused.
    if (text.isEmpty())
        return QVariant();
    bool ok = false;
    switch (type) {
    case db::FieldType::Number: {
        const QLocale locale;
        QString plain = text;
        // Group separators are dropped before parsing. Where the point groups and the comma is
        // decimal, "1.234,5" becomes "1234,5" and reads as 1234.5. The C locale is tried on the
        // untouched text only when this fails.
        plain.remove(locale.groupSeparator());
        double v = locale.toDouble(plain, &ok);
        if (!ok)
            v = QLocale::c().toDouble(text, &ok);
        // Parsing also succeeds for words such as "inf" and "nan", so a finite result is required
        // separately.
        if (!ok || !std::isfinite(v))
            return std::nullopt;
        return v;
    }
    case db::FieldType::Date:
    case db::FieldType::DateTime: {
        // Needs day, month and a four-digit year, and a real calendar date: 31/02/2024 is refused.
        // A date-time field gets midnight of that day.
        const QDate d = QDate::fromString(text, u"dd/MM/yyyy"_s);
        if (!d.isValid())
            return std::nullopt;
        return type == db::FieldType::Date ? QVariant(d) : QVariant(QDateTime(d, QTime(0, 0)));
    }
    default:
        return text;
    }
}

} // namespace

DataSetModel::DataSetModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

// The old connections are cut first, so a data set no longer shown cannot drive the model. A null
// data set is allowed and leaves the model without rows.
void DataSetModel::setDataSet(db::DataSet *dataSet)
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_dataSet = dataSet;
    if (dataSet) {
        m_connections
            << connect(dataSet, &db::DataSet::reset, this, &DataSetModel::resetFromDataSet)
            << connect(dataSet, &db::DataSet::rowChanged, this, &DataSetModel::onRowChanged)
            << connect(dataSet, &db::DataSet::rowInserted, this, &DataSetModel::onRowInserted)
            << connect(dataSet, &db::DataSet::rowRemoved, this, &DataSetModel::onRowRemoved)
            << connect(dataSet, &db::DataSet::currentChanged, this,
                       &DataSetModel::onCurrentChanged);
    }
    resetFromDataSet();
}

void DataSetModel::setColumns(const QList<GridColumn> &columns)
{
    m_autoColumns = columns.isEmpty();
    m_columns = columns;
    // Colours are keyed by column position, and those positions may now mean other columns.
    m_columnColors.clear();
    resetFromDataSet();
}

void DataSetModel::setColumnColor(int column, const QColor &color)
{
    if (color.isValid())
        m_columnColors.insert(column, color);
    else
        m_columnColors.remove(column);
    if (column >= 0 && column < m_columns.size() && m_rows > 0)
        emit dataChanged(index(0, column), index(m_rows - 1, column), {Qt::BackgroundRole});
}

// Returns -1 for a column out of range as well, so callers need only test the sign.
int DataSetModel::fieldIndex(int column) const
{
    return column >= 0 && size_t(column) < m_fieldIndex.size() ? m_fieldIndex[size_t(column)] : -1;
}

int DataSetModel::columnOfField(const QString &fieldName) const
{
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

// Going to AllRows exposes the rest at once. Going back to Lazy hides nothing already exposed; it
// takes effect at the next reset.
void DataSetModel::setFetchMode(Fetch mode)
{
    m_fetch = mode;
    if (mode == Fetch::AllRows)
        fetchAll();
}

// Only ever grows the exposed range. With 256 rows exposed, 400 in the data set and row 511 asked
// for, row is cut to 399, rows 256 to 399 are announced and m_rows becomes 400.
void DataSetModel::fetchUpTo(int row)
{
    if (!m_dataSet || m_changing)
        return;
    row = std::min(row, m_dataSet->recordCount() - 1);
    if (row < m_rows)
        return;
    beginInsertRows({}, m_rows, row);
    m_rows = row + 1;
    endInsertRows();
}

void DataSetModel::setDisplayTextHook(DisplayTextHook hook)
{
    m_displayText = std::move(hook);
    if (m_rows > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1),
                         {Qt::DisplayRole});
}

void DataSetModel::setTextColorHook(TextColorHook hook)
{
    m_textColor = std::move(hook);
    if (m_rows > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1),
                         {Qt::ForegroundRole});
}

// Everything between beginResetModel() and endResetModel() changes together, because data() and
// flags() rely on m_fieldIndex having one entry per column. Automatic columns are rebuilt here
// each time, so they follow the data set's visible fields.
void DataSetModel::resetFromDataSet()
{
    beginResetModel();
    if (m_autoColumns) {
        m_columns.clear();
        if (m_dataSet) {
            for (int f = 0; f < m_dataSet->fieldCount(); ++f) {
                const db::Field &field = m_dataSet->field(f);
                if (field.isVisible())
                    m_columns.append(GridColumn{field.name(), {}, 0, {}, {}, false, true, -1});
            }
        }
    }
    m_fieldIndex.clear();
    for (const GridColumn &c : std::as_const(m_columns)) {
        const db::Field *field = m_dataSet ? m_dataSet->findField(c.fieldName) : nullptr;
        // A column whose field is not found stays in the grid with -1: its cells are empty and
        // cannot be edited.
        m_fieldIndex.push_back(field ? field->index() : -1);
    }
    const int count = m_dataSet && m_dataSet->isActive() ? m_dataSet->recordCount() : 0;
    m_rows = m_fetch == Fetch::AllRows ? count : std::min(count, ChunkSize);
    // The current record must be among the exposed rows, even past the first chunk: with 1000 rows
    // and record 600, m_rows becomes 601 instead of 256.
    if (m_dataSet && m_dataSet->recNo() >= m_rows)
        m_rows = std::min(count, m_dataSet->recNo() + 1);
    endResetModel();
}

void DataSetModel::onRowChanged(int row)
{
    if (row >= 0 && row < m_rows && !m_columns.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

void DataSetModel::onRowInserted(int row)
{
    if (row > m_rows)
        return; // beyond what views have seen; fetched later
    // the data set already holds the row: nothing may fetch it while views are told
    // until the views were told, rows from there on are the ones they knew
    m_changing = true;
    // With a row inserted at 3, a view asking for its old row 3 during beginInsertRows() is given
    // data set row 4.
    m_shiftFrom = row;
    m_shift = 1;
    beginInsertRows({}, row, row);
    // Cleared before endInsertRows(), because from then on views use the new numbering and a shift
    // would give them the wrong record.
    m_shift = 0;
    ++m_rows;
    endInsertRows();
    m_changing = false;
}

// The mirror of onRowInserted(): after row 3 is removed, the view's old row 5 is read from data
// set row 4 until beginRemoveRows() returns. A row that was not exposed needs no notice.
void DataSetModel::onRowRemoved(int row)
{
    if (row >= m_rows)
        return;
    m_changing = true;
    m_shiftFrom = row;
    m_shift = -1;
    beginRemoveRows({}, row, row);
    m_shift = 0;
    --m_rows;
    endRemoveRows();
    m_changing = false;
}

void DataSetModel::onCurrentChanged(int row)
{
    // The row is exposed before the signal goes out, so that a receiver can select it in the
    // model.
    if (row >= m_rows)
        fetchUpTo(row);
    emit currentRowChanged(row);
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// An unbound column gives nothing for any role, colour and alignment included.
QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || !m_dataSet)
        return {};
    const int field = m_fieldIndex[size_t(index.column())];
    if (field < 0)
        return {};
    // while views are being told of an inserted or removed row, they still see the old rows
    int row = index.row();
    if (m_shift != 0 && row >= m_shiftFrom) {
        if (m_shift < 0 && row == m_shiftFrom)
            return {}; // the removed row is gone already
        row += m_shift < 0 ? -1 : 1;
    }
    const GridColumn &column = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant value = m_dataSet->valueAt(row, field);
        // The column's own format wins over the field's. The display hook then sees the formatted
        // text, and its result affects display only, never what the editor opens with.
        const QString format = column.displayFormat.isEmpty()
                                   ? m_dataSet->field(field).displayFormat()
                                   : column.displayFormat;
        const QString text = db::displayText(value, format);
        return m_displayText ? m_displayText(index.column(), text) : text;
    }
    case Qt::EditRole: {
        // plain text, so that the default editor is a line edit for every type
        const QVariant value = m_dataSet->valueAt(row, field);
        // Written in the form readCell() takes back: locale decimal mark, no grouping and the
        // shortest digits that restore the same double. Display formats are left out, as they
        // could round the value.
        if (db::isNumeric(value))
            return QLocale()
                .toString(value.toDouble(), 'f', QLocale::FloatingPointShortest)
                .remove(QLocale().groupSeparator());
        return db::displayText(value, {});
    }
    case Qt::TextAlignmentRole: {
        if (column.alignment)
            return QVariant::fromValue(column.alignment);
        const bool number = m_dataSet->field(field).type() == db::FieldType::Number;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    case Qt::BackgroundRole:
        if (const auto c = m_columnColors.constFind(index.column()); c != m_columnColors.cend())
            return *c;
        return {};
    case Qt::ForegroundRole:
        if (m_textColor) {
            // The hook gets the shifted row, so it can look up the data set's record directly even
            // while a row change is being announced.
            if (const auto colour = m_textColor(row, index.column()))
                return *colour;
        }
        return {};
    default:
        return {};
    }
}

// Runs the same conversion as setData() without touching the record, so a value can be checked
// beforehand. With no data set or no field behind the column, the input comes back unchanged.
std::optional<QVariant> DataSetModel::typedValue(int column, const QVariant &input) const
{
    const int field = fieldIndex(column);
    if (!m_dataSet || field < 0)
        return input;
    return readCell(input, m_dataSet->field(field).type());
}

// Returns false for a cell that cannot be edited, but throws UsageError for text its field cannot
// take, so callers must be ready for both. The text is read before the record moves, so a refused
// value leaves the data set where it was.
bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) || !m_dataSet ||
        !(flags(index) & Qt::ItemIsEditable))
        return false;
    db::Field &field = m_dataSet->field(m_fieldIndex[size_t(index.column())]);
    const std::optional<QVariant> read = readCell(value, field.type());
    if (!read) {
        throw db::UsageError(tr("'%1' não é um valor válido para %2")
                                 .arg(value.toString().left(40), captionOf(index.column())));
    }
    const QVariant parsed = *read;
    // The field reads and writes the current record, so the move has to come before the comparison
    // and the write.
    if (m_dataSet->recNo() != index.row())
        m_dataSet->setRecNo(index.row());
    if (m_dataSet->state() == db::DataSet::State::Browse) {
        // Compared as plain text, so leaving an editor unchanged, or typing "10,0" over 10 under a
        // decimal comma, does not start an edit. In edit or insert state the value is written
        // without this test.
        if (db::displayText(parsed, {}) == db::displayText(field.value(), {}))
            return true; // nothing typed: stay in browse state
        m_dataSet->edit();
    }
    field.setValue(parsed);
    return true;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const int field = m_fieldIndex[size_t(index.column())];
    // Four conditions must all hold: the model is writable, the column has a field, and neither
    // column nor field is read-only. setData() relies on this flag to know that a field index is
    // valid.
    if (!m_readOnly && field >= 0 && !m_columns[index.column()].readOnly &&
        !m_dataSet->field(field).isReadOnly())
        f |= Qt::ItemIsEditable;
    return f;
}

// Falls back from the column's caption to the field's display label, then to the bare field name.
// The column must be in range, as it is not checked here.
QString DataSetModel::captionOf(int column) const
{
    const GridColumn &c = m_columns[column];
    if (!c.caption.isEmpty())
        return c.caption;
    const int field = m_fieldIndex[size_t(column)];
    return field >= 0 ? m_dataSet->field(field).displayLabel() : c.fieldName;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return captionOf(section);
    return {};
}

bool DataSetModel::canFetchMore(const QModelIndex &parent) const
{
    // Refuses while a row change is being announced, since the data set's count is then already
    // one off from what views know.
    return !parent.isValid() && !m_changing && m_dataSet && m_dataSet->isActive() &&
           m_rows < m_dataSet->recordCount();
}

void DataSetModel::fetchMore(const QModelIndex &parent)
{
    // With 256 rows exposed this asks for row 511, one full chunk more; fetchUpTo() cuts it at the
    // last record.
    if (canFetchMore(parent))
        fetchUpTo(m_rows + ChunkSize - 1);
}

} // namespace cota::widgets
