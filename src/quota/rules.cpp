/*
 * Decides whether a quota may lie on a date, whether it may still be edited and which amounts it
 * accepts. Only readDateFacts queries the database; the verdict functions work on the DateFacts it
 * returns, and isReadOnly takes a verdict already reached.
 */
#include "rules.h"

#include "statements/list.h"

#include "db/database.h"

#include <cmath>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

DateFacts readDateFacts(db::Database &database, CompanyKey company, QuotaKey quota)
{
    const db::Result r = database.execute(statements::list::dateFacts(database.dialect()),
                                          {{u"EMPRESA"_s, company.code}, {u"VENDA"_s, quota.id}});
    const QList<QVariant> &row = r.rows.at(0);
    return {dateOf(row.at(0)), row.at(1).toString() == u"D"_s, dateOf(row.at(2))};
}

DateVerdict dateVerdict(const DateFacts &facts, const QDate &date)
{
    // Must come first: an invalid QDate orders before every valid one, so the next test would
    // answer LaterQuotaExists.
    if (!date.isValid())
        return DateVerdict::InvalidDate;
    // Equality refuses too: with another quota on the 10th, the 10th fails here and the 11th
    // passes, whereas storedDateVerdict accepts both.
    if (facts.latestOtherOrdinary.isValid() && facts.latestOtherOrdinary >= date)
        return DateVerdict::LaterQuotaExists;
    if (facts.validatesByDay && facts.serverDay > date)
        return DateVerdict::BeforeToday;
    return DateVerdict::Allowed;
}

DateVerdict storedDateVerdict(const DateFacts &facts, const QDate &date)
{
    // A stored quota without a valid date matches neither test and stays Allowed.
    if (facts.latestOtherOrdinary.isValid() && date.isValid() && facts.latestOtherOrdinary > date)
        return DateVerdict::LaterQuotaExists;
    if (facts.validatesByDay && date.isValid() && facts.serverDay > date)
        return DateVerdict::BeforeToday;
    return DateVerdict::Allowed;
}

bool isReadOnly(DateVerdict verdict, bool stored, bool campaign)
{
    return campaign || (stored && verdict != DateVerdict::Allowed);
}

std::optional<double> zeroQuotaReplacement(const QVariant &before, const QVariant &typed,
                                           double sold)
{
    // A null converts to 0, so without the null test a cleared cell would count as a typed zero.
    const bool typedZero = typed.isValid() && !typed.isNull() && typed.toDouble() == 0;
    // Before 50, typed 0 and sold 12 gives 12; with nothing sold the 0 stands.
    if (number(before) > 0 && typedZero && sold > 0)
        return sold;
    return std::nullopt;
}

EntryProblem checkQuantity(double quantity)
{
    if (quantity < 0)
        return EntryProblem::Negative;
    // Negated so that NaN, which fails every comparison, ends as TooLarge.
    if (!(quantity <= MaxQuantity))
        return EntryProblem::TooLarge;
    return quantity == std::floor(quantity) ? EntryProblem::None : EntryProblem::Fraction;
}

EntryProblem checkWeight(double weight)
{
    if (weight < 0)
        return EntryProblem::Negative;
    // NaN also ends as TooLarge; extra decimals are not refused.
    return weight <= MaxWeight ? EntryProblem::None : EntryProblem::TooLarge;
}

QDate referenceDay(bool validatesByDay, const QDate &quotaDay, const QDate &serverDay)
{
    return validatesByDay ? quotaDay : serverDay;
}

} // namespace cota::quota
