// The comparison of an import, a suggestion or a write: every stored row of the quota before
// and after, as the preview window and `cota import --dry-run` list them.

#include "imports.h"

#include "statements/imports.h"

#include "db/database.h"

#include <QSet>

#include <algorithm>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;
namespace imports = statements::imports;

// Tells a row by its situation, and by its reason just when the situation is Skipped, the one case
// that leaves the first switch. A reason set on a row of another situation has no effect on the
// text.
QString previewSituationText(const PreviewRow &row)
{
    switch (row.situation) {
    case PreviewRow::Situation::Changed:
        return u"alterado"_s;
    case PreviewRow::Situation::New:
        return u"novo"_s;
    case PreviewRow::Situation::BelowSold:
        return u"abaixo do vendido"_s;
    case PreviewRow::Situation::Removed:
        return u"removido"_s;
    case PreviewRow::Situation::NoHistory:
        return u"sem histórico"_s;
    case PreviewRow::Situation::SoldOnly:
        return u"vendido sem cota"_s;
    case PreviewRow::Situation::Skipped:
        break;
    }
    switch (row.reason) {
    case SkipReason::UnknownCode:
        return u"ignorado: código desconhecido"_s;
    case SkipReason::NotListed:
        return u"ignorado: fora da grade"_s;
    case SkipReason::Fraction:
        return u"ignorado: fração"_s;
    case SkipReason::Negative:
        return u"ignorado: negativo"_s;
    case SkipReason::TooLarge:
        return u"ignorado: grande demais"_s;
    case SkipReason::NoQuantity:
        return u"ignorado: sem quantidade"_s;
    case SkipReason::WriteFailed:
        return u"ignorado: erro ao gravar"_s;
    case SkipReason::UnknownArea:
        return u"ignorado: região ou setor desconhecido"_s;
    case SkipReason::NotANumber:
        return u"ignorado: texto na quantidade"_s;
    case SkipReason::InvalidCode:
        return u"ignorado: código inválido"_s;
    case SkipReason::ZeroKept:
        return u"ignorado: zero mantém a cota da região"_s;
    case SkipReason::Repeated:
        return u"ignorado: repetido"_s;
    }
    // Reached when the reason matches no case above; the text is then empty.
    return QString();
}

namespace {

using RowKey = QuotaRowKey;

// Product codes in numeric order where they are numbers, then by text; areas in order.
bool codeOrder(const RowKey &a, const RowKey &b)
{
    // Both codes are parsed first because the order depends on whether they are numbers: "9",
    // "10", "A1" come out in that sequence, numbers ahead of other codes.
    bool okA = false, okB = false;
    const double na = a.first.toDouble(&okA), nb = b.first.toDouble(&okB);
    if (okA != okB)
        return okA;
    // Equal numbers written differently, such as "7" and "07", fall through to the text
    // comparison, which keeps the order strict for the sort.
    if (okA && na != nb)
        return na < nb;
    if (a.first != b.first)
        return a.first < b.first;
    return a.second < b.second;
}

// Quantities must be exactly equal, while weights are left to sameWeight. compare uses this to
// decide whether a stored row counts as changed.
bool sameAmount(const Amount &a, const Amount &b)
{
    return a.quantity == b.quantity && sameWeight(a.weight, b.weight);
}

// Compares what the write does to a row. The sold amount and the area name are left out, so a new
// sale that alters neither situation nor figures does not make two previews differ.
bool samePreviewRow(const PreviewRow &a, const PreviewRow &b)
{
    // Two unset values match, but an unset one does not match a 0: no row and a row of 0 are
    // different outcomes.
    const auto same = [](const std::optional<double> &x, const std::optional<double> &y) {
        return x.has_value() == y.has_value() && (!x || sameWeight(*x, *y));
    };
    return a.code == b.code && number(a.area) == number(b.area) &&
           a.area.isValid() == b.area.isValid() && a.situation == b.situation &&
           a.reason == b.reason && same(a.storedQuantity, b.storedQuantity) &&
           same(a.newQuantity, b.newQuantity) && same(a.storedWeight, b.storedWeight) &&
           same(a.newWeight, b.newWeight);
}

} // namespace

// Fills in area names by code. Rows without an area are passed over, and a code missing from names
// gets an empty text.
void nameAreas(ImportPreview &preview, const QHash<double, QString> &names)
{
    for (PreviewRow &row : preview.rows) {
        if (row.area.isValid())
            row.areaName = names.value(number(row.area));
    }
}

bool sameChanges(const ImportPreview &a, const ImportPreview &b)
{
    // Rows are compared pairwise in order, and std::equal with both ends given also fails on
    // different lengths. QuotaImport::apply relies on this to refuse an import whose result no
    // longer matches the preview the user saw.
    return a.declined == b.declined && a.stoppedBy == b.stoppedBy &&
           a.unlistedSkipped == b.unlistedSkipped &&
           std::equal(a.rows.begin(), a.rows.end(), b.rows.begin(), b.rows.end(), samePreviewRow);
}

// Takes the state before the write, so the object must be built before anything is written. The
// initializer of m_before calls read, which uses m_db and m_quota and fills m_soldBefore; those
// members must therefore be declared ahead of it in the class.
QuotaComparison::QuotaComparison(db::Database &database, QuotaKey quota, Distribution level)
    : m_db(database)
    , m_quota(quota)
    , m_level(level)
    , m_before(read(level, &m_soldBefore))
{
    // In the split levels the product rows are a second set to watch. Without a split m_before
    // already holds them, and m_beforeProducts stays empty.
    if (level != Distribution::None)
        m_beforeProducts = read(Distribution::None);
}

// Reads the rows of one level as they stand now, keyed by product code and area number. The sold
// amounts go to the map passed in, if there is one.
QuotaComparison::Rows QuotaComparison::read(Distribution level,
                                            QMap<QuotaRowKey, double> *sold) const
{
    Rows rows;
    for (const auto &r :
         m_db.execute(imports::quotaRows(level), {{u"V_ID_DISPONIBILIDADE_VENDA"_s, m_quota.id}})
             .rows) {
        const RowKey key{r.at(0).toString(), number(r.at(1))};
        rows.insert(key, {number(r.at(2)), number(r.at(3))});
        if (sold)
            sold->insert(key, number(r.at(5)));
    }
    return rows;
}

// Reads the quota again and sets it against the state kept by the constructor, so it must run
// after the write and before an undo. QuotaImport::compared calls it inside its open transaction
// block, which lets a preview show real results and then roll them back.
ImportPreview QuotaComparison::compare(const std::vector<QuotaRowKey> &writtenRows,
                                       const Inconsistencies &inconsistencies,
                                       const SkippedRows &skipped,
                                       const std::vector<QuotaRowKey> &unchanged) const
{
    const Distribution level = m_level;
    const Rows &beforeLevel = m_before;
    QMap<RowKey, double> soldAfter;
    const Rows afterLevel = read(level, &soldAfter);
    const Rows afterProducts = level != Distribution::None ? read(Distribution::None) : Rows();
    ImportPreview out;

    // A row without an area gets area 0, the same value the product import puts in its written
    // keys.
    const auto areaOf = [&](const QVariant &area) { return area.isValid() ? number(area) : 0.0; };
    const QSet<RowKey> written(writtenRows.begin(), writtenRows.end());
    // an item listed below what is sold counts where the write wrote it
    QSet<RowKey> belowSold;
    for (const Inconsistency &item : inconsistencies) {
        // The key is rebuilt from the item's numbers, so a code of 12.0 becomes "12", and the area
        // comes from the region or the sector depending on the level.
        const RowKey key{codeText(number(item.code)),
                         level == Distribution::Region   ? number(item.region)
                         : level == Distribution::Sector ? number(item.sector)
                                                         : 0.0};
        // An item whose row was not written, for example one skipped for an unknown code, is not
        // marked here.
        if (written.contains(key))
            belowSold.insert(key);
    }

    // every row of the level that is new, changed or gone, and, in the split levels, every
    // product row that is gone (the others follow their areas' totals); then the rows left as
    // they are on purpose
    struct Change
    {
        RowKey key;
        bool productLevel;
        // Set for a row left as it is on purpose, which is shown as NoHistory and kept out of the
        // totals.
        bool kept = false;
    };
    std::vector<Change> changes;
    // Keys of this level already in changes, so that the unchanged rows added last do not repeat
    // them.
    QSet<RowKey> listed;
    for (auto a = afterLevel.cbegin(); a != afterLevel.cend(); ++a) {
        const auto b = beforeLevel.constFind(a.key());
        // A row below what is sold is listed even when its amount did not change: 50 written over
        // a stored 50 with 80 sold still appears.
        if (b == beforeLevel.cend() || !sameAmount(*b, *a) || belowSold.contains(a.key())) {
            changes.push_back({a.key(), level == Distribution::None});
            listed.insert(a.key());
        }
    }
    for (auto b = beforeLevel.cbegin(); b != beforeLevel.cend(); ++b) {
        if (!afterLevel.contains(b.key())) {
            changes.push_back({b.key(), level == Distribution::None});
            listed.insert(b.key());
        }
    }
    // Does nothing without a split, as m_beforeProducts is then empty and the loop above has
    // already found the product rows that are gone.
    for (auto b = m_beforeProducts.cbegin(); b != m_beforeProducts.cend(); ++b) {
        if (!afterProducts.contains(b.key()))
            changes.push_back({b.key(), true});
    }
    for (const RowKey &key : unchanged) {
        // A row left alone must exist on both sides; one that also changed keeps its entry as a
        // change.
        if (!listed.contains(key) && beforeLevel.contains(key) && afterLevel.contains(key)) {
            changes.push_back({key, level == Distribution::None, true});
            listed.insert(key);
        }
    }
    // Sorted by product, then area. A product row and an area row can share a key when the area is
    // 0, and then the product row goes first.
    std::sort(changes.begin(), changes.end(), [](const Change &a, const Change &b) {
        if (a.key != b.key)
            return codeOrder(a.key, b.key);
        return a.productLevel && !b.productLevel;
    });
    // a row each: the skipped rows may be a million
    out.rows.reserve(changes.size() + skipped.size());
    for (const Change &change : changes) {
        // True for a product row that vanished in a split level; its figures are looked up in the
        // product maps, since the level's own maps are keyed by area.
        const bool products = change.productLevel && level != Distribution::None;
        const Rows &was = products ? m_beforeProducts : beforeLevel;
        const Rows &is = products ? afterProducts : afterLevel;
        PreviewRow row;
        row.code = change.key.first;
        if (!change.productLevel)
            row.area = change.key.second;
        const auto b = was.constFind(change.key);
        const auto a = is.constFind(change.key);
        // An unset pair tells that the row did not exist on that side: a new row has no stored
        // figures and a removed one no new figures.
        if (b != was.cend()) {
            row.storedQuantity = b->quantity;
            row.storedWeight = b->weight;
        }
        if (a != is.cend()) {
            row.newQuantity = a->quantity;
            row.newWeight = a->weight;
        }
        // what is sold as the write leaves it; of a row gone, what it had
        const QMap<RowKey, double> &sold = a != is.cend() ? soldAfter : m_soldBefore;
        // The sold maps hold the keys of the compared level, so a product row in a split level is
        // given no sold amount.
        if (const auto v = sold.constFind(change.key); !products && v != sold.cend())
            row.sold = *v;
        if (change.kept) {
            row.situation = PreviewRow::Situation::NoHistory;
            out.rows.push_back(std::move(row));
            continue;
        }
        if (b != was.cend()) {
            out.storedTotal.quantity += b->quantity;
            out.storedTotal.weight += b->weight;
        }
        if (a != is.cend()) {
            out.newTotal.quantity += a->quantity;
            out.newTotal.weight += a->weight;
        }
        // The order of the tests matters. Removed comes first because a points to no row then, and
        // BelowSold goes ahead of Changed so the warning is not hidden. A row that appears with
        // quantity 0 without having been written is SoldOnly, as the closing refresh adds for a
        // product sold in an area where it had no row; a 0 that was written is New.
        row.situation = a == is.cend()                   ? PreviewRow::Situation::Removed
                        : belowSold.contains(change.key) ? PreviewRow::Situation::BelowSold
                        : b != was.cend()                ? PreviewRow::Situation::Changed
                        : !written.contains(change.key) && a->quantity == 0
                            ? PreviewRow::Situation::SoldOnly
                            : PreviewRow::Situation::New;
        out.rows.push_back(std::move(row));
    }
    // Skipped rows follow the changes in the order they were given and add nothing to the totals.
    for (const SkippedRow &s : skipped) {
        PreviewRow row;
        row.code = s.code;
        row.area = s.area;
        const RowKey key{s.code, areaOf(s.area)};
        const auto b = beforeLevel.constFind(key);
        if (b != beforeLevel.cend()) {
            row.storedQuantity = b->quantity;
            row.storedWeight = b->weight;
        }
        if (const auto sold = soldAfter.constFind(key); sold != soldAfter.cend())
            row.sold = *sold;
        // The quantity the sheet asked for, not one that was stored; it is unset when none could
        // be read, and the new weight stays unset.
        row.newQuantity = s.quantity;
        row.situation = PreviewRow::Situation::Skipped;
        row.reason = s.reason;
        out.rows.push_back(std::move(row));
    }
    // Rows beyond the number SkippedRows keeps are passed on as a count.
    out.unlistedSkipped = skipped.unlisted();
    return out;
}

} // namespace cota::quota
