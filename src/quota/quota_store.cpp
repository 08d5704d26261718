#include "quota_store.h"

#include "rules.h"
#include "statements/orders.h"
#include "statements/saving.h"

#include "db/database.h"
#include "db/error.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;
namespace saving = statements::saving;

namespace {

// The amounts a product row takes as the total of its regions (sectors), from the row as
// productRowAndAreaTotal reads it (QUANTIDADE, QUANTIDADE_VENDA, PESO_LIQUIDO, AREAS, PESO);
// nothing when it stands as it is.
// Runs a statement of quota :VENDA over rows of numbers.
db::Result runOver(db::Database &database, QuotaKey quota, const QStringList &sql,
                   const saving::NumberRows &values)
{
    db::ParamValues params = {{u"VENDA"_s, quota.id}};
    // Callers build the SQL from source() of these same rows, so that the placeholders in the text
    // and the values bound here belong together.
    values.bindTo(params);
    return database.execute(sql, params);
}

// Returns an amount only when the stored row differs, which spares callers an update. With areas
// totalling 30 and a net weight of 2.5, the weight is storedWeight(75); a row that already holds
// 30 and that weight gives nothing.
std::optional<Amount> totalOfAreas(const QList<QVariant> &row)
{
    double total = number(row.at(3));
    // The replacement is settled before the weight is derived, so that quantity and weight
    // describe the same total.
    if (const auto replacement = zeroQuotaReplacement(row.at(0), total, number(row.at(1))))
        total = *replacement;
    const double weight = storedWeight(total * number(row.at(2)));
    // A null quantity counts as a difference even when the total is 0. Quantities are compared
    // exactly, weights through sameWeight.
    if (row.at(0).isNull() || number(row.at(0)) != total || !sameWeight(number(row.at(4)), weight))
        return Amount{total, weight};
    return std::nullopt;
}

} // namespace

QuotaStore::QuotaStore(db::Database &database)
    : m_db(database)
{}

void QuotaStore::Q_AtualizaProduto(const QuotaRef &quota, ProductKey product, Amount amount)
{
    const db::Dialect dialect = m_db.dialect();
    const db::ParamValues row = {{u"VENDA"_s, quota.quota.id},
                                 {u"PRODUTO"_s, product.sequential},
                                 {u"QUANTIDADE"_s, amount.quantity},
                                 {u"PESO"_s, storedWeight(amount.weight)}};
    db::AtomicBlock block(m_db);
    // No affected row means the quota has no row for this product yet, and the insert takes the
    // same bindings.
    if (m_db.execute(saving::updateProduct(), row).rowsAffected == 0)
        m_db.execute(saving::insertProduct(dialect), row);
    // Runs once the product row is there to receive the sold quantity, and before the commit, so
    // that a failure here undoes the quota as well.
    m_db.execute(saving::refreshProductSold(dialect), {{u"EMPRESA"_s, quota.company.code},
                                                       {u"DATA_COTA"_s, quota.referenceDay},
                                                       {u"PRODUTO"_s, product.sequential},
                                                       {u"VENDA"_s, quota.quota.id}});
    block.commit();
}

// Serves rows that come without an amount: no quantity or weight is bound, only the keys needed to
// have a product row and to refresh what was sold.
void QuotaStore::Q_AtualizaVendidoProduto(const QuotaRef &quota, ProductKey product)
{
    const db::Dialect dialect = m_db.dialect();
    db::AtomicBlock block(m_db);
    m_db.execute(saving::insertMissingProduct(dialect),
                 {{u"VENDA"_s, quota.quota.id}, {u"PRODUTO"_s, product.sequential}});
    m_db.execute(saving::refreshProductSold(dialect), {{u"EMPRESA"_s, quota.company.code},
                                                       {u"DATA_COTA"_s, quota.referenceDay},
                                                       {u"PRODUTO"_s, product.sequential},
                                                       {u"VENDA"_s, quota.quota.id}});
    block.commit();
}

void QuotaStore::Q_AtualizaProdutos(const QuotaRef &quota, const std::vector<ProductWrite> &rows,
                                    const RowFailure &failed, const RowsWritten &written)
{
    // on PostgreSQL the rows travel as arrays, one value each whatever their count
    const size_t PerStatement = m_db.backend() == db::Backend::PostgreSQL ? 1000 : 200;
    if (rows.empty())
        return; // nothing to write, and no order book to read
    const db::Dialect dialect = m_db.dialect();
    const auto oneByOne = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            try {
                if (rows[i].amount)
                    Q_AtualizaProduto(quota, rows[i].product, *rows[i].amount);
                else
                    Q_AtualizaVendidoProduto(quota, rows[i].product);
            } catch (const std::exception &e) {
                failed(i, e);
            }
        }
    };
    // the sold quantities of the day, read once: the chunks set them as the ERP's per-product
    // routine would, without one call per product
    QHash<double, double> soldToday;
    for (const auto &row :
         m_db.execute(statements::orders::soldByProduct(),
                      {{u"EMPRESA"_s, quota.company.code}, {u"DATA_COTA"_s, quota.referenceDay}})
             .rows)
        soldToday.insert(number(row.at(0)), number(row.at(1)));
    size_t start = 0;
    while (start < rows.size()) {
        // a chunk ends before a product it already holds: the later row must win, as one by one
        QSet<double> products;
        size_t end = start;
        while (end < rows.size() && end - start < PerStatement &&
               !products.contains(rows[end].product.sequential))
            products.insert(rows[end++].product.sequential);
        saving::NumberRows changed(dialect, {u"P"_s, u"Q"_s, u"W"_s}),
            all = changed, sold(dialect, {u"P"_s, u"S"_s});
        for (size_t i = start; i < end; ++i) {
            const ProductWrite &row = rows[i];
            const double product = row.product.sequential;
            const Amount amount = row.amount.value_or(Amount{});
            all.add({product, amount.quantity, storedWeight(amount.weight)});
            sold.add({product, soldToday.value(product, 0.0)});
            if (row.amount)
                changed.add({product, amount.quantity, storedWeight(amount.weight)});
        }
        const auto run = [&](const QStringList &sql, const saving::NumberRows &values) {
            return runOver(m_db, quota.quota, sql, values);
        };
        bool chunkWritten = false;
        try {
            db::AtomicBlock block(m_db);
            if (!changed.empty())
                run(saving::updateProducts(changed.source()), changed);
            run(saving::insertMissingProducts(dialect, all.source()), all);
            run(saving::setProductsSold(sold.source()), sold);
            block.commit();
            chunkWritten = true;
        } catch (const db::DbError &e) {
            // a timeout, a lost connection: the whole write ends, as row by row it would at the
            // same row; another planner's lock is met again row by row, to tell whose it is
            if (e.retryable() && !e.busy())
                throw;
            // undone: written again row by row, so that only the failing row fails
        }
        if (!chunkWritten)
            oneByOne(start, end);
        if (written)
            written(end);
        start = end;
    }
}

// Writes one area row, then derives the product row from all its areas. The steps build on each
// other: the area row needs the product row's key, and the total needs the area row already
// written.
void QuotaStore::Q_AtualizaDistribuicao(const QuotaRef &quota, Distribution distribution,
                                        ProductKey product, AreaKey area, double quantity)
{
    const db::Dialect dialect = m_db.dialect();
    db::AtomicBlock block(m_db);
    // the product row and the sold quantity of the region (sector), in one round trip
    const db::Result found = m_db.execute(saving::productRowAndAreaSold(dialect, distribution),
                                          {{u"VENDA"_s, quota.quota.id},
                                           {u"PRODUTO"_s, product.sequential},
                                           {u"EMPRESA"_s, quota.company.code},
                                           {u"DATA_COTA"_s, quota.referenceDay},
                                           {u"CHAVE"_s, area.sequential}});
    // The statement has to give a row even when the product has none; that case must arrive as an
    // invalid QVariant in the first column. The sold quantity is needed either way.
    QVariant productRow = found.rows.at(0).at(0);
    const double sold = number(found.rows.at(0).at(1));
    const db::ParamValues areaRow = {
        {u"QUANTIDADE"_s, quantity}, {u"VENDIDO"_s, sold}, {u"CHAVE"_s, area.sequential}};
    // Stays 0 in two cases: the product has no row, so the update is skipped, or it has one but
    // none for this area. Both lead to the area insert, but only the first creates a product row.
    qint64 updated = 0;
    if (productRow.isValid()) {
        db::ParamValues values = areaRow;
        values.emplace_back(u"ID"_s, productRow);
        updated = m_db.execute(saving::updateArea(distribution), values).rowsAffected;
    }
    if (updated == 0) {
        if (!productRow.isValid()) {
            // The key is fetched before the insert because the area row and the total below refer
            // to the product row by it too.
            productRow = m_db.execute(saving::newProductKey(dialect)).rows.at(0).at(0);
            m_db.execute(saving::insertZeroProduct(), {{u"ID"_s, productRow},
                                                       {u"VENDA"_s, quota.quota.id},
                                                       {u"PRODUTO"_s, product.sequential}});
        }
        db::ParamValues values = areaRow;
        values.emplace_back(u"ID"_s, productRow);
        m_db.execute(saving::insertArea(dialect, distribution), values);
    }
    // the product's quota is the total of its regions (sectors), stored with them
    const QList<QVariant> row =
        m_db.execute(saving::productRowAndAreaTotal(distribution), {{u"ID"_s, productRow}})
            .rows.at(0);
    // With areas of 10 and 5, raising the second to 8 takes the product from 15 to 18, unless
    // zeroQuotaReplacement steps in. Nothing is written when the row already matches.
    if (const auto amount = totalOfAreas(row))
        m_db.execute(saving::updateProductRow(), {{u"QUANTIDADE"_s, amount->quantity},
                                                  {u"PESO"_s, amount->weight},
                                                  {u"ID"_s, productRow}});
    block.commit();
}

void QuotaStore::Q_AtualizaDistribuicoes(const QuotaRef &quota, Distribution distribution,
                                         const std::vector<AreaWrite> &rows,
                                         const RowFailure &failed, const RowsWritten &written)
{
    // a chunk holds at most PerRound products, and each round at most one row of each
    constexpr size_t PerRound = 500, PerChunk = 5000;
    if (rows.empty())
        return;
    const db::Dialect dialect = m_db.dialect();
    using Place = std::pair<double, double>; // product, region or sector
    QHash<Place, double> soldToday;
    for (const auto &row :
         m_db.execute(statements::orders::soldByProductAndArea(distribution),
                      {{u"EMPRESA"_s, quota.company.code}, {u"DATA_COTA"_s, quota.referenceDay}})
             .rows)
        soldToday.insert({number(row.at(0)), number(row.at(1))}, number(row.at(2)));
    const auto run = [&](const QStringList &sql, const saving::NumberRows &values) {
        return runOver(m_db, quota.quota, sql, values);
    };
    size_t start = 0;
    while (start < rows.size()) {
        // a chunk ends before a place it already holds (the later row must win, as one by one)
        // or a product past PerRound; round k holds the (k+1)-th row of each of its products
        QSet<Place> places;
        QHash<double, size_t> rowsOfProduct;
        std::vector<std::vector<size_t>> rounds;
        saving::NumberRows products(dialect, {u"P"_s});
        size_t end = start;
        for (; end < rows.size() && end - start < PerChunk; ++end) {
            const Place place{rows[end].product.sequential, rows[end].area.sequential};
            if (places.contains(place) ||
                (!rowsOfProduct.contains(place.first) && size_t(rowsOfProduct.size()) == PerRound))
                break;
            places.insert(place);
            size_t &k = rowsOfProduct[place.first];
            if (k == 0)
                products.add({place.first});
            if (rounds.size() <= k)
                rounds.emplace_back();
            rounds[k++].push_back(end);
        }
        bool chunkWritten = false;
        try {
            db::AtomicBlock block(m_db);
            run(saving::insertZeroProducts(dialect, products.source()), products);
            for (const std::vector<size_t> &round : rounds) {
                saving::NumberRows areas(dialect, {u"P"_s, u"A"_s, u"Q"_s, u"S"_s}),
                    ofRound(dialect, {u"P"_s});
                for (const size_t i : round) {
                    const AreaWrite &w = rows[i];
                    const Place place{w.product.sequential, w.area.sequential};
                    areas.add({place.first, place.second, w.quantity, soldToday.value(place)});
                    ofRound.add({place.first});
                }
                run(saving::updateAreas(distribution, areas.source()), areas);
                run(saving::insertAreas(dialect, distribution, areas.source()), areas);
                saving::NumberRows totals(dialect, {u"I"_s, u"Q"_s, u"W"_s});
                const db::Result found =
                    run(saving::productRowsAndAreaTotals(distribution, ofRound.source()), ofRound);
                for (const auto &row : found.rows) {
                    if (const auto amount = totalOfAreas(row.mid(1)))
                        totals.add({number(row.at(0)), amount->quantity, amount->weight});
                }
                if (!totals.empty())
                    run(saving::updateProductRows(totals.source()), totals);
            }
            block.commit();
            chunkWritten = true;
        } catch (const db::DbError &e) {
            // a timeout, a lost connection: the whole write ends, as row by row it would at the
            // same row; another planner's lock is met again row by row, to tell whose it is
            if (e.retryable() && !e.busy())
                throw;
            // undone: written again row by row, so that only the failing row fails
        }
        if (!chunkWritten) {
            for (size_t i = start; i < end; ++i) {
                try {
                    Q_AtualizaDistribuicao(quota, distribution, rows[i].product, rows[i].area,
                                           rows[i].quantity);
                } catch (const std::exception &e) {
                    failed(i, e);
                }
            }
        }
        if (written)
            written(end);
        start = end;
    }
}

// Applies the same quota and line to all three tables in one block, so they are reset together or
// not at all. None comes after the two area tables.
void QuotaStore::Q_ExcluiProduto(QuotaKey quota, double line)
{
    const db::ParamValues params = {{u"VENDA"_s, quota.id}, {u"LINHA"_s, line}};
    db::AtomicBlock block(m_db);
    for (Distribution table : {Distribution::Region, Distribution::Sector, Distribution::None})
        m_db.execute(saving::resetUnrewritten(table), params);
    block.commit();
}

// Gives each product found by soldWithoutArea a product row and one area row, both carrying the
// same sold quantity. All batches share one atomic block and there is no row-by-row retry, so an
// error undoes everything and reaches the caller.
void QuotaStore::Q_AtualizaCotaVaziaDistribuicao(const QuotaRef &quota, Distribution distribution)
{
    constexpr int PerStatement = 500;
    const db::Dialect dialect = m_db.dialect();
    const db::Result sold = m_db.execute(saving::soldWithoutArea(dialect, distribution),
                                         {{u"EMPRESA"_s, quota.company.code},
                                          {u"CODIGO_EMPRESA"_s, quota.company.code},
                                          {u"DATA_COTA"_s, quota.referenceDay},
                                          {u"VENDA"_s, quota.quota.id}});
    const auto run = [&](const QStringList &sql, const saving::NumberRows &values) {
        return runOver(m_db, quota.quota, sql, values);
    };
    db::AtomicBlock block(m_db);
    saving::NumberRows products(dialect, {u"P"_s, u"S"_s, u"W"_s}),
        areas(dialect, {u"P"_s, u"A"_s, u"S"_s});
    // Both lists grow by one row per product, so checking products covers areas too. Product rows
    // go in first, since the area statement gets only product numbers, not row keys. Both lists
    // are then replaced by empty ones for the next batch.
    const auto flush = [&] {
        if (products.empty())
            return;
        run(saving::insertSoldProducts(dialect, products.source()), products);
        run(saving::insertSoldAreas(dialect, distribution, areas.source()), areas);
        products = saving::NumberRows(dialect, {u"P"_s, u"S"_s, u"W"_s});
        areas = saving::NumberRows(dialect, {u"P"_s, u"A"_s, u"S"_s});
    };
    // a product takes a row in the first region (sector), in key order, that sold it
    std::optional<double> last;
    // Compares only with the previous row, so the statement must return the rows of a product
    // together. Rows (7, area 1), (7, area 2), (8, area 1) store 7 and 8 in area 1 and skip the
    // second row. As last starts empty, the first row is taken whatever its product number.
    for (const auto &row : sold.rows) {
        const double product = number(row.at(0));
        if (last == product)
            continue;
        last = product;
        const double quantity = number(row.at(2));
        // Column 3 is the weight per unit: 12 sold at 2.5 are stored with storedWeight(30).
        products.add({product, quantity, storedWeight(quantity * number(row.at(3)))});
        areas.add({product, number(row.at(1)), quantity});
        if (products.size() == PerStatement)
            flush();
    }
    // Writes the rest: 1200 products go out as 500, 500 and 200. After an exact multiple of 500 it
    // finds nothing to do.
    flush();
    block.commit();
}

// Binds no product, so the refresh applies to the quota as a whole, and opens no atomic block of
// its own.
void QuotaStore::Q_AtualizaCotaVazia(const QuotaRef &quota)
{
    m_db.execute(saving::refreshQuotaSold(m_db.dialect()), {{u"EMPRESA"_s, quota.company.code},
                                                            {u"DATA_COTA"_s, quota.referenceDay},
                                                            {u"VENDA"_s, quota.quota.id}});
}

void QuotaStore::clearScratchList(int key)
{
    m_db.execute(saving::clearScratchList(), {{u"CHAVE"_s, key}});
}

namespace {

// Runs a statement of scratch list :CHAVE over the numbers, a few hundred per statement (on
// PostgreSQL, where they travel as one array, a few thousand).
void overScratchNumbers(db::Database &database, int key, const std::vector<double> &numbers,
                        QStringList (*statement)(const QString &rows))
{
    const size_t PerStatement = database.backend() == db::Backend::PostgreSQL ? 2000 : 250;
    // With a limit of 250, 600 numbers run as 250, 250 and 100; an empty list executes nothing. No
    // atomic block is opened here, so a caller that needs all batches or none has to hold one.
    for (size_t start = 0; start < numbers.size(); start += PerStatement) {
        saving::NumberRows rows(database.dialect(), {u"N"_s});
        for (size_t i = start; i < std::min(start + PerStatement, numbers.size()); ++i)
            rows.add({numbers[i]});
        db::ParamValues values = {{u"CHAVE"_s, key}};
        rows.bindTo(values);
        // The text is built anew for each batch, because the last one may be shorter.
        database.execute(statement(rows.source()), values);
    }
}

// The numbers not held yet, in order and each once; they count as held from then on.
std::vector<double> takeUnheld(QSet<double> &held, const std::vector<double> &numbers)
{
    // With 1 and 2 held, the input 3, 1, 3 returns just 3 and leaves 1, 2 and 3 in held.
    std::vector<double> unheld;
    for (const double n : numbers) {
        if (!held.contains(n)) {
            held.insert(n);
            unheld.push_back(n);
        }
    }
    return unheld;
}

} // namespace

// Passes the numbers on as given, without checking for repeats or for what the list holds; the two
// methods below filter first.
void QuotaStore::addToScratchList(int key, const std::vector<double> &numbers)
{
    overScratchNumbers(m_db, key, numbers, saving::insertScratchNumbers);
}

QSet<double> QuotaStore::addMissingToScratchList(int key, const std::vector<double> &numbers)
{
    QSet<double> held;
    for (const auto &row : m_db.execute(saving::scratchNumbers(), {{u"CHAVE"_s, key}}).rows)
        if (!row.at(0).isNull())
            held.insert(number(row.at(0)));
    // takeUnheld also adds the new numbers to held, so the set returned is the old content plus
    // what was added, not just the additions. Rows without a number are left out of it.
    addToScratchList(key, takeUnheld(held, numbers));
    return held;
}

// Changes only the difference: a list of 1, 2, 3 set to 2, 4 loses 1 and 3, gains 4 and keeps its
// row for 2. An empty input removes all the numbers. The steps are separate statements, and no
// atomic block is opened around them.
void QuotaStore::setScratchList(int key, const std::vector<double> &numbers)
{
    const QSet<double> wanted(numbers.begin(), numbers.end());
    QSet<double> held;
    QSet<double> unwanted;
    bool withoutNumber = false;
    for (const auto &row : m_db.execute(saving::scratchNumbers(), {{u"CHAVE"_s, key}}).rows) {
        if (row.at(0).isNull())
            withoutNumber = true;
        else if (const double n = number(row.at(0)); wanted.contains(n))
            held.insert(n);
        else
            unwanted.insert(n);
    }
    // Null equals no number in SQL, so a delete by number would miss these rows and they need a
    // statement of their own.
    if (withoutNumber)
        m_db.execute(saving::deleteScratchRowsWithoutNumber(), {{u"CHAVE"_s, key}});
    overScratchNumbers(m_db, key, {unwanted.cbegin(), unwanted.cend()},
                       saving::deleteScratchNumbers);
    // Takes the input vector, not the wanted set, so new numbers go in once each and in the
    // caller's order.
    addToScratchList(key, takeUnheld(held, numbers));
}

} // namespace cota::quota
