#pragma once

#include "available.h"
#include "keys.h"

#include <optional>

namespace cota::db {
class Database;
}

namespace cota::quota {

// What decides whether a quota may lie on a date.
struct DateFacts
{
    // The latest ordinary quota of the company other than this one, counted only when the
    // company does not validate day by day; invalid when none.
    QDate latestOtherOrdinary;
    // The company validates its quotas day by day (tipo_validacao_cota "D").
    bool validatesByDay = false;
    QDate serverDay;
};
DateFacts readDateFacts(db::Database &database, CompanyKey company, QuotaKey quota);

enum class DateVerdict {
    Allowed,
    InvalidDate,      // no date, or an impossible one
    LaterQuotaExists, // an ordinary quota of the company lies on that date or later
    BeforeToday,      // day-by-day validation and the date lies before the server's day
};
// The date rule of quota headers: the list refuses to store a header the rule does not allow.
DateVerdict dateVerdict(const DateFacts &facts, const QDate &date);

// The date rule of a stored quota: it may no longer be changed once a later ordinary quota of
// the company exists (one of the same day does not count) or, validated day by day, once its day
// is past. Gives Allowed, LaterQuotaExists or BeforeToday.
DateVerdict storedDateVerdict(const DateFacts &facts, const QDate &date);

// The read-only rule of the detail: a stored quota whose date rule no longer allows changes, or
// a quota of a FIFO campaign, may not be changed. A new quota's date is still to be chosen.
bool isReadOnly(DateVerdict verdict, bool stored, bool campaign);

// The zero-quota rule: a quota with something sold cannot be set from a positive value to 0;
// the sold quantity takes its place. Gives the replacement, or nothing when the typed value
// stands.
std::optional<double> zeroQuotaReplacement(const QVariant &before, const QVariant &typed,
                                           double sold);

// What a quota column refuses: quantities are counted units, whole and not negative; weights
// keep three decimals and are not negative. Both are carried as binary floating point, which
// holds fifteen digits exactly: a larger figure would be stored changed.
enum class EntryProblem { None, Negative, Fraction, TooLarge };
constexpr double MaxQuantity = 999'999'999'999'999.0;
constexpr double MaxWeight = 999'999'999'999.999;
EntryProblem checkQuantity(double quantity);
EntryProblem checkWeight(double weight);

// The day whose order book gives a quota's sold amounts: the quota's own day when the company
// validates day by day, else the server's day.
QDate referenceDay(bool validatesByDay, const QDate &quotaDay, const QDate &serverDay);

} // namespace cota::quota
