#pragma once

#include <QList>
#include <QVariant>

#include <functional>
#include <vector>

namespace cota::db {

class DataSet;

// Which stored records a data set shows: all of them, or those its filter keeps while filtering
// is on; and the comparison by which locate() finds a row among them.
class DataSetFilter
{
public:
    using Predicate = std::function<bool(const DataSet &, int record)>;

    void setPredicate(Predicate predicate) { m_predicate = std::move(predicate); }
    void setOn(bool on) { m_on = on; }
    // Filtering was switched on, with or without a filter.
    bool isSwitchedOn() const { return m_on; }
    bool isFiltering() const { return m_on && m_predicate; }

    // The records of 0 .. count - 1 shown, in their order; kept always shows, as a record being
    // inserted stays until it is posted.
    std::vector<int> shownRecords(const DataSet &dataSet, int count, int kept) const;

    // The values hold the wanted ones at columns: numbers by value, text without regard to letter
    // case when caseInsensitive, null only as null.
    static bool matches(const QList<QVariant> &values, const std::vector<int> &columns,
                        const QList<QVariant> &wanted, bool caseInsensitive);

private:
    Predicate m_predicate;
    bool m_on = false;
};

} // namespace cota::db
