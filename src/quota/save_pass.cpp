#include "save_pass.h"

#include "statements/saving.h"

#include "db/database.h"
#include "db/dataset.h"
#include "db/display_format.h"
#include "db/error.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMap>
#include <QSet>

#include <cmath>

#include <initializer_list>
#include <utility>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

std::optional<double> readShown(const QVariant &value, QStringView format)
{
    if (db::isNumeric(value) && !format.isEmpty()) {
        // the number the text shows, without writing and reading the text: the same number
        // while its digits fit a double exactly
        const double shown = db::roundAsShown(value.toDouble(), format);
        if (std::isfinite(shown) && std::abs(shown) < 1e12)
            return shown;
    }
    const QLocale locale;
    QString text = db::displayText(value, format.toString(), locale);
    text.remove(locale.groupSeparator());
    bool ok = false;
    const double read = locale.toDouble(text, &ok);
    if (!ok)
        return std::nullopt;
    return read;
}

namespace {

// A lock another planner holds on a row the pass writes ends the pass, told as his lock on that
// quota and product; any other failure ends it as it is.
[[noreturn]] void tellWhoseLock(const std::exception &e, const QuotaRef &quota, const ShownRow &row)
{
    if (const auto *failure = dynamic_cast<const db::DbError *>(&e); failure && failure->busy())
        throw failure->withSubject(
            QCoreApplication::translate("cota::quota::SavePass", "a cota %1, produto %2 %3")
                .arg(quota.quota.id, 0, 'f', 0)
                .arg(db::displayText(row.code, {}), row.description));
    throw;
}

// Whether a row passes the pass's condition on its quota, as the grid holds it.
bool passes(const QVariant &quantity, bool strictlyPositive)
{
    if (!quantity.isValid() || quantity.isNull())
        return false;
    const double x = quantity.toDouble();
    return strictlyPositive ? x > 0 : x >= 0;
}

// Quotas as stored, by product and area (0 for product rows).
using StoredQuotas = QMap<std::pair<double, double>, Amount>;

// Weights count to three decimals, quantities whole.
bool same(const Amount &a, const Amount &b, bool withWeight)
{
    return std::llround(a.quantity) == std::llround(b.quantity) &&
           (!withWeight || sameWeight(a.weight, b.weight));
}

// The quota a row held when it was read, as the grid shows it.
std::optional<Amount> readAmount(const ShownRow &row)
{
    if (!row.readQuantity.isValid())
        return std::nullopt;
    const auto quantity = readShown(row.readQuantity, QuantityFormat);
    const auto weight =
        readShown(row.readWeight.isValid() ? row.readWeight : QVariant(0.0), WeightFormat);
    if (!quantity || !weight)
        return std::nullopt;
    return Amount{*quantity, *weight};
}

} // namespace

StoredQuotas SavePass::readStored(const PassInput &input) const
{
    StoredQuotas stored;
    const bool products = input.distribution == Distribution::None;
    const db::Result rows =
        m_db.execute(products ? statements::saving::storedProductQuotas()
                              : statements::saving::storedAreaQuotas(input.distribution),
                     {{u"VENDA"_s, input.quota.quota.id}});
    for (const auto &row : rows.rows) {
        if (products)
            stored.insert({number(row.at(0)), 0.0}, Amount{number(row.at(1)), number(row.at(2))});
        else
            stored.insert({number(row.at(0)), number(row.at(1))}, Amount{number(row.at(2)), 0});
    }
    return stored;
}

// The amounts of a row as the grid shows them.
struct SavePass::Read
{
    double quantity;
    double weight;
    double sold;
    double soldWeight;
    double campaign;
    double campaignWeight;
};

SavePass::SavePass(db::Database &database, Inconsistencies &inconsistencies)
    : m_db(database)
    , m_store(database)
    , m_inconsistencies(inconsistencies)
{}

std::optional<SavePass::Read> SavePass::read(const ShownRow &row, Distribution distribution) const
{
    const auto quantity = [](const QVariant &v) { return readShown(v, QuantityFormat); };
    const auto weight = [](const QVariant &v) { return readShown(v, WeightFormat); };
    const bool product = distribution == Distribution::None;
    const std::optional<double> values[] = {
        quantity(row.quantity),
        weight(row.weight),
        quantity(row.sold),
        weight(row.soldWeight),
        product ? quantity(row.campaign) : 0.0,
        product ? weight(row.campaignWeight) : 0.0,
    };
    for (const auto &v : values) {
        if (!v)
            return std::nullopt;
    }
    return Read{*values[0], *values[1], *values[2], *values[3], *values[4], *values[5]};
}

void SavePass::run(const PassInput &input, PassProgress *progress)
{
    const bool products = input.distribution == Distribution::None;
    m_inconsistencies.clear();

    // the rows to write (cds_Atualizacao), in the grid's order
    struct Write
    {
        const ShownRow *row;
        double area;
        Amount amount;
        std::optional<Amount> read; // unknown: written as typed
        bool keepStored = false;
    };
    std::vector<Write> writes;
    std::vector<double> rewritten; // scratch list 10
    std::vector<double> seen;      // scratch list 11
    QSet<double> listed;           // product codes, or regions (sectors), listed once
    // a region or sector of another company is never written into this quota
    QSet<double> areasOfCompany;
    if (!products) {
        const db::Result areas =
            m_db.execute(statements::saving::visibleAreas(m_db.dialect(), input.distribution),
                         {{u"CODIGO_EMPRESA"_s, input.quota.company.code}});
        for (const auto &area : areas.rows)
            areasOfCompany.insert(number(area.at(0)));
    }
    for (const ShownRow &row : input.rows) {
        if (!passes(row.quantity, products ? input.onlyPositive : true))
            continue;
        if (!products && !areasOfCompany.contains(number(row.area)))
            continue;
        const double product = row.product.sequential;
        const double area = number(row.area);
        const std::optional<Read> r = read(row, input.distribution);
        if (r) {
            const double listedAs = products ? number(row.code) : area;
            if (r->quantity < r->sold + r->campaign && !listed.contains(listedAs)) {
                listed.insert(listedAs);
                Inconsistency item;
                item.code = products ? QVariant(number(row.code)) : row.code;
                item.quantity = r->quantity;
                item.weight = r->weight;
                item.sold = r->sold;
                item.soldWeight = r->soldWeight;
                if (products) {
                    item.campaign = r->campaign;
                    item.campaignWeight = r->campaignWeight;
                } else {
                    item.description = row.description;
                    (input.distribution == Distribution::Region ? item.region : item.sector) = area;
                }
                m_inconsistencies.push_back(std::move(item));
            }
            rewritten.push_back(product);
            if (!products)
                seen.push_back(area);
            writes.push_back({&row, area, {r->quantity, r->weight}, readAmount(row)});
        }
        // a product row that cannot be read was still looked at (and may be reset)
        if (products)
            seen.push_back(product);
    }
    // list 10 holds what this pass rewrites: a later save with the same rows writes none of it
    m_store.setScratchList(10, rewritten);
    // list 11 lasts the whole session: a later save adds only what no earlier one looked at,
    // rather than the whole list again
    const QSet<double> lookedAt = m_store.addMissingToScratchList(11, seen);

    // what others stored meanwhile decides which rows are written
    const StoredQuotas stored = readStored(input);
    const auto storedOf = [&](const Write &w) {
        return stored.value({w.row->product.sequential, products ? 0.0 : w.area}, Amount{});
    };
    std::vector<Conflict> conflicts;
    std::vector<Write *> conflicting;
    for (Write &w : writes) {
        if (!w.read || same(*w.read, w.amount, products))
            continue; // not changed here (or nothing known of what was read)
        const Amount now = storedOf(w);
        if (same(now, *w.read, products) || same(now, w.amount, products))
            continue;
        conflicts.push_back({w.row->code, w.row->description, w.row->area, *w.read, now, w.amount});
        conflicting.push_back(&w);
    }
    if (!conflicts.empty()) {
        const std::vector<bool> write =
            input.resolveConflicts ? input.resolveConflicts(conflicts) : std::vector<bool>();
        for (size_t i = 0; i < conflicting.size(); ++i)
            conflicting[i]->keepStored = i >= write.size() || !write[i];
    }
    // a row not changed here keeps what is stored now; a row typed as it is stored is not
    // written again (its sold amounts are still brought up to date)
    for (Write &w : writes) {
        if (w.read && same(*w.read, w.amount, products))
            w.keepStored = true;
        else if (products && stored.contains({w.row->product.sequential, 0.0}) &&
                 same(storedOf(w), w.amount, true))
            w.keepStored = true;
    }

    if (!products) {
        // only the rows of the grid are written: a pass over one product's areas never deletes
        // or resets what the quota holds for other products
        std::vector<QuotaStore::AreaWrite> areaWrites;
        std::vector<const ShownRow *> areaRows; // the row of each area write
        for (const Write &w : writes) {
            // an area row left as read is written again only while nobody changed it
            if (w.keepStored && !same(storedOf(w), *w.read, false))
                continue;
            areaWrites.push_back({w.row->product, AreaKey{w.area},
                                  w.keepStored ? storedOf(w).quantity : w.amount.quantity});
            areaRows.push_back(w.row);
        }
        // an error of one row ends the pass; the rows before it stay written
        m_store.Q_AtualizaDistribuicoes(input.quota, input.distribution, areaWrites,
                                        [&](size_t i, const std::exception &e) {
                                            tellWhoseLock(e, input.quota, *areaRows[i]);
                                        });
        return;
    }
    if (progress) {
        progress->caption(QCoreApplication::translate("cota::quota::SavePass",
                                                      "Aguarde, atualizando os produtos ..."));
        progress->step(33, QString());
    }
    // the reset touches only products looked at in this session and not rewritten now: when
    // every one of them is rewritten it would find no row
    const QSet<double> rewrittenNow(rewritten.begin(), rewritten.end());
    if (!rewrittenNow.contains(lookedAt))
        m_store.Q_ExcluiProduto(input.quota.quota, input.line);
    std::vector<QuotaStore::ProductWrite> batch;
    batch.reserve(writes.size());
    for (const Write &w : writes) {
        // a product's quota that is the total of its areas was stored with them
        const bool keep = w.keepStored || input.totalsOfAreas;
        batch.push_back({w.row->product, keep ? std::nullopt : std::optional(w.amount)});
    }
    const QLocale locale;
    size_t told = 0;
    m_store.Q_AtualizaProdutos(
        input.quota, batch,
        // an error of one row ends the pass; the rows before it stay written
        [&](size_t i, const std::exception &e) { tellWhoseLock(e, input.quota, *writes[i].row); },
        [&](size_t written) {
            for (; progress && told < written; ++told) {
                const Write &w = writes[told];
                progress->step(
                    33,
                    db::displayText(w.row->code, {}) + u" - "_s + w.row->description +
                        QCoreApplication::translate("cota::quota::SavePass", " - Quantidade: ") +
                        locale.toString(w.amount.quantity, 'g', QLocale::FloatingPointShortest));
            }
        });
    if (progress)
        progress->step(66, QString());
}

} // namespace cota::quota
