/*
 * Stores the records and, apart from them, a list of record indexes that says which are shown and
 * in what order. Filtering only replaces that list, while inserting and removing change both and
 * must shift the indexes behind the changed record. Row numbers and record indexes therefore
 * differ as soon as something is hidden.
 */
#include "dataset_rows.h"

#include "dataset.h"
#include "values_p.h"

namespace cota::db {

DataSetRows::DataSetRows() = default;

DataSetRows::~DataSetRows() = default;

void DataSetRows::defineFields(DataSet *dataSet, const std::vector<Column> &columns)
{
    // Built beside the present fields, because findField() still looks up the old ones by name.
    std::vector<std::unique_ptr<Field>> fields;
    for (const Column &column : columns) {
        auto field = std::make_unique<Field>(dataSet, int(fields.size()), column.name, column.type);
        // settings made by a screen survive a new definition of the same column
        if (Field *old = findField(column.name)) {
            // displayLabel() falls back to the name, so a difference means that a label was set.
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

Field *DataSetRows::findField(const QString &name) const
{
    for (const auto &field : m_fields) {
        if (field->name().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    }
    return nullptr;
}

QVariant DataSetRows::normalised(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (detail::isNumeric(value))
        return value.toDouble();
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return {};
    return value;
}

void DataSetRows::setRecords(std::vector<QList<QVariant>> rows)
{
    m_records.clear();
    m_records.reserve(rows.size());
    for (auto &row : rows)
        m_records.push_back(DataSetRecord{std::move(row), {}, RowStatus::Unmodified});
}

void DataSetRows::appendRecords(std::vector<QList<QVariant>> rows)
{
    for (auto &row : rows) {
        // Short rows are filled up with nulls and longer ones cut, so that each record has one
        // value per field.
        row.resize(fieldCount());
        for (auto &v : row)
            v = normalised(v);
        m_records.push_back(DataSetRecord{std::move(row), {}, RowStatus::Unmodified});
    }
}

void DataSetRows::clear()
{
    m_records.clear();
    m_visible.clear();
}

QVariant DataSetRows::recordValue(int record, int column) const
{
    return m_records.at(size_t(record)).values.value(column);
}

QVariant DataSetRows::originalValue(int row, int column) const
{
    const DataSetRecord &record = at(row);
    return record.original.isEmpty() ? record.values.value(column) : record.original.value(column);
}

int DataSetRows::insertBlank(int row)
{
    // A new row takes the record position of the row it pushes down. With records 0, 2, 5 shown,
    // inserting at row 1 creates record 2, shifts the later indexes to 3 and 6, and shows 0, 2, 3,
    // 6.
    const int record = row < count() ? recordIndex(row) : int(m_records.size());
    // a record added after the last one moves no other: appending a million rows stays linear
    const bool last = record == int(m_records.size());
    m_records.insert(m_records.begin() + record,
                     DataSetRecord{QList<QVariant>(fieldCount()), {}, RowStatus::Inserted});
    if (!last) {
        for (int &index : m_visible) {
            if (index >= record)
                ++index;
        }
    }
    m_visible.insert(m_visible.begin() + row, record);
    return record;
}

void DataSetRows::remove(int row, int record)
{
    m_records.erase(m_records.begin() + record);
    m_visible.erase(m_visible.begin() + row);
    // Records behind the removed one moved down by one: taking row 1, record 2, out of 0, 2, 3, 6
    // leaves 0, 2, 5.
    for (int &index : m_visible) {
        if (index > record)
            --index;
    }
}

} // namespace cota::db
