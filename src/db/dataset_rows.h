#pragma once

#include "backend.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace cota::db {

class DataSet;
class Field;

enum class RowStatus { Unmodified, Modified, Inserted };

// One stored row of a data set: its values, and as read before the first cached change.
struct DataSetRecord
{
    QList<QVariant> values;
    QList<QVariant> original; // empty until the first change
    RowStatus status = RowStatus::Unmodified;
};

// The fields of a data set, its stored records and the rows it shows of them: row r of the data
// set is the stored record recordIndex(r).
class DataSetRows
{
public:
    DataSetRows();
    ~DataSetRows();

    // Replaces the fields; what a screen set on a field of the same name stays.
    void defineFields(DataSet *dataSet, const std::vector<Column> &columns);
    int fieldCount() const { return int(m_fields.size()); }
    Field &field(int index) const { return *m_fields.at(size_t(index)); }
    Field *findField(const QString &name) const; // letter case ignored; null when none

    // Values as a data set keeps them: numbers as double, empty text as null.
    static QVariant normalised(const QVariant &value);

    // Replaces the records with rows as read; none is shown until show().
    void setRecords(std::vector<QList<QVariant>> rows);
    // Adds rows as read after the stored ones, each of as many values as there are fields.
    void appendRecords(std::vector<QList<QVariant>> rows);
    void clear();
    std::vector<DataSetRecord> &records() { return m_records; }
    const std::vector<DataSetRecord> &records() const { return m_records; }
    QVariant recordValue(int record, int column) const;

    // The rows shown: the given records, in that order.
    void show(std::vector<int> records) { m_visible = std::move(records); }
    int count() const { return int(m_visible.size()); }
    bool isEmpty() const { return m_visible.empty(); }
    int recordIndex(int row) const { return m_visible.at(size_t(row)); }
    DataSetRecord &at(int row) { return m_records[size_t(recordIndex(row))]; }
    const DataSetRecord &at(int row) const { return m_records.at(size_t(recordIndex(row))); }
    // The value of a row as it was read (before any change not yet committed).
    QVariant originalValue(int row, int column) const;

    // A blank record shown as row (after the last row when row is count()); its record index.
    int insertBlank(int row);
    // Takes row, which shows record, out with its record.
    void remove(int row, int record);

private:
    std::vector<std::unique_ptr<Field>> m_fields;
    std::vector<DataSetRecord> m_records;
    std::vector<int> m_visible;
};

} // namespace cota::db
