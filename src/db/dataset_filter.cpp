/*
 * Picks the stored records to show, as a list of their indexes, and compares values for locate().
 */
#include "dataset_filter.h"

#include "values_p.h"

#include <QDate>
#include <QDateTime>

namespace cota::db {

namespace {

bool sameValue(const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    // Settled before the conversions below, where null would turn into 0 or empty text and match
    // those.
    if (aNull || bNull)
        return aNull == bNull;
    if (detail::isNumeric(a) || detail::isNumeric(b))
        return a.toDouble() == b.toDouble();
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(),
                                    caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
    // A date equals a date-time of the same day only if that is the start of the day.
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate)
        return a.toDate() == b.toDate() && a.toDateTime() == b.toDateTime();
    return a == b;
}

} // namespace

std::vector<int> DataSetFilter::shownRecords(const DataSet &dataSet, int count, int kept) const
{
    std::vector<int> shown;
    shown.reserve(size_t(count));
    const bool filtering = isFiltering();
    for (int i = 0; i < count; ++i) {
        // kept is tested before the filter runs, so the filter is not asked about a blank record.
        if (!filtering || i == kept || m_predicate(dataSet, i))
            shown.push_back(i);
    }
    return shown;
}

bool DataSetFilter::matches(const QList<QVariant> &values, const std::vector<int> &columns,
                            const QList<QVariant> &wanted, bool caseInsensitive)
{
    bool match = true;
    // A column without a wanted value is compared with null, and an empty column list matches any
    // row.
    for (size_t i = 0; i < columns.size() && match; ++i)
        match = sameValue(values[columns[i]], wanted.value(qsizetype(i)), caseInsensitive);
    return match;
}

} // namespace cota::db
