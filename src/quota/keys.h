#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cmath>

namespace cota::quota {

// How a company splits its quotas: per product only, or per product and sales region or sector.
enum class Distribution { None, Region, Sector };

// The company's quota mode as stored ("P", "R", "S"; only the first letter counts).
Distribution distributionOfMode(const QString &mode);

// Keys travel as doubles, as the database gives them.
struct QuotaKey
{
    double id = 0;
};
struct CompanyKey
{
    double code = 0;
};
struct ProductKey
{
    double sequential = 0;
};
// A sales region or a sales sector, by the distribution it belongs to.
struct AreaKey
{
    double sequential = 0;
};

// The quota a pass writes: its key, its company and the day whose order book gives the sold
// amounts (the quota's own day, or the server's day, by the company's validation).
struct QuotaRef
{
    QuotaKey quota;
    CompanyKey company;
    QDate referenceDay;
};

// A quota's quantity and the matching net weight.
struct Amount
{
    double quantity = 0;
    double weight = 0;
};

// A weight as it is stored: to the gram (three decimals), without what binary fractions add
// behind them (7 x 1,1 = 7,700000000000001).
inline double storedWeight(double weight)
{
    return std::round(weight * 1000) / 1000;
}

// Two weights are the same when they are stored alike: to the gram.
inline bool sameWeight(double a, double b)
{
    return std::llround(a * 1000) == std::llround(b * 1000);
}

// The display formats of quantities and weights.
inline constexpr auto QuantityFormat = u"###,###,##0";
inline constexpr auto WeightFormat = u"###,###,##0.000";

// A number from the database, 0 for null.
inline double number(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

// A date from the database (a date, a date-time or ISO text), invalid for null.
inline QDate dateOf(const QVariant &v)
{
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

} // namespace cota::quota
