#pragma once

#include "inconsistency.h"
#include "keys.h"
#include "quota_store.h"

#include <QMap>

#include <functional>
#include <optional>
#include <vector>

namespace cota::db {
class Database;
} // namespace cota::db

namespace cota::quota {

// A value as the grid shows it, read back as a number: a quantity arrives rounded to a whole
// number, a weight to three decimals. Nothing when the text cannot be read as a number.
std::optional<double> readShown(const QVariant &value, QStringView format);

// One row of a grid as the planner sees it, with the values as the grid holds them: a product
// row, or a region or sector row of one product.
struct ShownRow
{
    ProductKey product;
    QVariant code;       // the product's code
    QString description; // the product's description
    QVariant area;       // the region or sector (distribution rows)
    QVariant quantity;   // the quota
    QVariant weight;
    QVariant sold;
    QVariant soldWeight;
    QVariant campaign; // what campaigns reserve (product rows)
    QVariant campaignWeight;
    // the quota as this screen read it; null when unknown (the row is then written as typed)
    QVariant readQuantity;
    QVariant readWeight;
};

// A row typed here that someone else stored anew after it was read.
struct Conflict
{
    QVariant code;
    QString description;
    QVariant area; // region or sector rows
    Amount read;
    Amount stored;
    Amount typed;
};
// Decides per conflict whether the typed value is written (true) or the stored one kept.
using ConflictChoice = std::function<std::vector<bool>(const std::vector<Conflict> &)>;

// Where a save pass reports its steps: a percentage and the line of the product being written.
class PassProgress
{
public:
    virtual ~PassProgress() = default;
    virtual void step(int percent, const QString &message) = 0;
    virtual void caption(const QString &text) = 0;
};

// What one save pass stores.
struct PassInput
{
    QuotaRef quota;
    // None: the product quotas of the grid; Region or Sector: the distribution rows of one
    // product.
    Distribution distribution = Distribution::None;
    // Product rows: only quotas above 0 are passed on (the dynamic filters are on), else every
    // quota of 0 or more. Distribution rows always pass on quotas above 0.
    bool onlyPositive = false;
    // Product rows: the product line whose unread products are reset (0: every line).
    double line = 0;
    // Product rows of a company that splits its quotas: each quota is the total of the
    // product's region (sector) rows, stored with them; the pass writes no quantity of its own
    // and only brings the sold amounts up to date.
    bool totalsOfAreas = false;
    std::vector<ShownRow> rows; // in the grid's order
    // Asked once with every conflict before anything is written; without it the stored values
    // are kept.
    ConflictChoice resolveConflicts;
};

// The save pass of the quota detail. It lists the items whose quota is below what is sold (or
// sold and reserved) in the inconsistency list, fills scratch lists 10 (rows rewritten) and 11
// (rows looked at), resets or deletes what the pass did not rewrite and writes every readable
// row through the stored statements. A row whose values cannot be read is left out; an error
// of a statement ends the pass. A value someone else stored after the rows were read is never
// overwritten unawares: a row not changed here keeps it, a row changed on both sides is a
// conflict the caller decides.
class SavePass
{
public:
    SavePass(db::Database &database, Inconsistencies &inconsistencies);
    // The list of items below what is sold starts anew with each run.
    void run(const PassInput &input, PassProgress *progress = nullptr);

private:
    struct Read;
    std::optional<Read> read(const ShownRow &row, Distribution distribution) const;
    QMap<std::pair<double, double>, Amount> readStored(const PassInput &input) const;

    db::Database &m_db;
    QuotaStore m_store;
    Inconsistencies &m_inconsistencies;
};

} // namespace cota::quota
