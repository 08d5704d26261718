#pragma once

#include "keys.h"
#include "rules.h"

#include <QCoreApplication>

namespace cota::db {
class Database;
}

namespace cota::quota {

// What became of copying a quota to another day.
struct QuotaCopy
{
    enum class Refusal {
        None,
        UnknownQuota, // no quota has that key
        Campaign,     // the quota belongs to a FIFO campaign
        DateRule,     // the company's date rule refuses the day (verdict says which)
        QuotaOnDay,   // the company already has an ordinary quota on that day
        NoInsert,     // the user may not insert records
    };
    Refusal refusal = Refusal::None;
    DateVerdict verdict = DateVerdict::Allowed;
    QString message; // why it was refused, for the user
    QuotaKey quota;  // the new quota
    CompanyKey company;
    QDate day;
    int products = 0; // product, region and sector rows copied
    int regions = 0;
    int sectors = 0;
    bool copied() const { return refusal == Refusal::None; }
};

// Copies an ordinary quota to another day of its company: a new quota with the same product,
// region and sector quotas, whose sold amounts the order book gives for the new quota's
// reference day (the ERP routines the save pass uses); a quota per product also has the sold
// amounts of every other product brought up to date. The list's date rule applies to the day;
// a campaign quota is not copied and an ordinary quota already on that day is not merged into;
// a user restricted from inserting records copies nothing.
// All or nothing: a refusal writes nothing, a database error undoes the copy and is thrown.
QuotaCopy copyQuota(db::Database &database, QuotaKey source, const QDate &day);
// The refusals that do not depend on the day (unknown quota, campaign quota); copied() when
// the quota may be copied to some day.
QuotaCopy checkCopySource(db::Database &database, QuotaKey source);

// The list's message for a date the rule refuses (empty for Allowed); the error kind is a
// warning for BeforeToday and an error otherwise.
QString dateRuleMessage(DateVerdict verdict);

} // namespace cota::quota
