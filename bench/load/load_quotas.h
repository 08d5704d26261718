#pragma once

#include "quota/keys.h"

#include <QDate>
#include <QString>

#include <optional>
#include <set>
#include <vector>

namespace cota::db {
class Database;
}

// The quotas of the load benchmark: the scratch database's editable quotas, the workbooks the
// planners import and the check that every quota ends as one complete write left it.
namespace cota::bench::load {

// What a planner writes: every quantity of one write is the same signature, so a quota whose
// rows carry two of them mixes two writes.
enum class Write { Import = 1, Save = 2 };
inline double signature(int planner, int round, Write write)
{
    return (planner + 1) * 10000.0 + round * 10.0 + int(write);
}
// The quantities the set-up writes before the planners start.
inline constexpr double SetupSignature = 9;

struct LoadProduct
{
    QString code;
    quota::ProductKey key;
    double netWeight = 0;
};

// One quota the planners write.
struct LoadQuota
{
    quota::QuotaKey key;
    quota::CompanyKey company;
    QString mode; // "P", "R" or "S"
    quota::Distribution distribution = quota::Distribution::None;
    std::vector<LoadProduct> products; // those every write covers, by code
    std::vector<double> areas;         // the regions (sectors) the user sees, in order
    std::vector<int> planners;         // who writes it
};

struct SetupOptions
{
    int planners = 16;
    int sharing = 4; // the last planners share one quota
    QString sharedMode = QStringLiteral("R");
    int products = 30;   // products per quota
    bool prefill = true; // the set-up writes every quota once before the planners start
};

// Makes the companies of each mode (P, R, S) validate day by day, so that every quota dated
// from today on may be changed, and adds one new ordinary quota per planner that works alone
// and one for the planners that share, of the modes in turn (the shared one of sharedMode), on
// days of their own after the demo's quotas. Returns them, with the planners of each.
std::vector<LoadQuota> createQuotas(db::Database &db, const SetupOptions &options);

// Writes the workbook of the quota's import layout that sets every product (in each area) to
// quantity; the weight is left to the net weight.
void writeWorkbook(const QString &path, const LoadQuota &quota, double quantity);

// What a quota must hold at the end: every row of its products (in every area) one single
// signature, one of allowed; the product rows of split companies the totals of their areas;
// weights the quantity times the net weight; rows of other products no quota. A copy carries
// its source's products and areas. The first mismatch, described; nothing when it holds.
std::optional<QString> checkQuota(db::Database &db, quota::QuotaKey key, const LoadQuota &source,
                                  const std::set<double> &allowed);

// A planner's or a signature's text for messages ("planner 3 round 7 save").
QString signatureText(double signature);

} // namespace cota::bench::load
