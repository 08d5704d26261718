#pragma once

#include "keys.h"

#include <QSet>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace cota::db {
class Database;
}

namespace cota::quota {

// The statements that write quotas: product rows, their distribution over regions or sectors,
// the resets of a save pass and the fills from the order book. Each call runs inside the
// caller's transaction as one block (a failure undoes that call only); every value is bound.
// Arguments come in one order: the quota, the product, the region or sector, the amounts.
class QuotaStore
{
public:
    explicit QuotaStore(db::Database &database);

    // Writes the quota of one product (update, else insert with a new key) and brings its sold
    // amounts up to date from the order book of the quota's reference day.
    void Q_AtualizaProduto(const QuotaRef &quota, ProductKey product, Amount amount);
    // Leaves the quota of one product as stored (a row with quota 0 when it has none) and brings
    // its sold amounts up to date from the order book.
    void Q_AtualizaVendidoProduto(const QuotaRef &quota, ProductKey product);
    // One product of a batch: its quota to write, or none to leave the stored one as it is (as
    // Q_AtualizaVendidoProduto does).
    struct ProductWrite
    {
        ProductKey product;
        std::optional<Amount> amount;
    };
    // Told of a row of a batch that failed, by its index; rethrowing ends the batch there.
    using RowFailure = std::function<void(size_t index, const std::exception &error)>;
    // Called after rows [0, count) of a batch are written.
    using RowsWritten = std::function<void(size_t count)>;
    // Q_AtualizaProduto or Q_AtualizaVendidoProduto of every row, in order, with the same
    // stored results and change-log rows, a few hundred rows per statement. The sold amounts
    // come from the day's order book, read once at the start, instead of one routine call per
    // product. A chunk that fails is undone and written again row by row, so a failing row stops
    // only itself (or the batch, when failed rethrows) and every row before it stays written.
    void Q_AtualizaProdutos(const QuotaRef &quota, const std::vector<ProductWrite> &rows,
                            const RowFailure &failed, const RowsWritten &written = {});
    // Writes the quota of one product in one region or sector with the area's sold quantity,
    // creating the product row when it is missing. The product row's quota and weight become the
    // total of its regions (sectors); only a product with something sold whose total falls from
    // a quota to 0 keeps its sold quantity instead (the zero-quota rule).
    void Q_AtualizaDistribuicao(const QuotaRef &quota, Distribution distribution,
                                ProductKey product, AreaKey area, double quantity);
    // One region (sector) quota of a batch.
    struct AreaWrite
    {
        ProductKey product;
        AreaKey area;
        double quantity = 0;
    };
    // Q_AtualizaDistribuicao of every row, in order, with the same stored results and change-log
    // rows, a few hundred rows per statement: the sold quantities come from the day's order book
    // read once, and a product's areas are written in rounds (its first area in the first round,
    // its second in the next, ...) so that its row steps through the same totals as one by one.
    // A chunk that fails is undone and written again row by row, as Q_AtualizaProdutos does.
    void Q_AtualizaDistribuicoes(const QuotaRef &quota, Distribution distribution,
                                 const std::vector<AreaWrite> &rows, const RowFailure &failed,
                                 const RowsWritten &written = {});
    void Q_AtualizaRegiao(const QuotaRef &quota, ProductKey product, AreaKey region,
                          double quantity)
    {
        Q_AtualizaDistribuicao(quota, Distribution::Region, product, region, quantity);
    }
    void Q_AtualizaSetor(const QuotaRef &quota, ProductKey product, AreaKey sector, double quantity)
    {
        Q_AtualizaDistribuicao(quota, Distribution::Sector, product, sector, quantity);
    }
    // Resets to 0 the quotas (and their distribution) of the products a pass looked at (scratch
    // list 11) but did not rewrite (list 10), that have nothing sold, within one product line
    // (0: every line).
    void Q_ExcluiProduto(QuotaKey quota, double line);
    // Gives every product sold in a region (sector) visible to the user, and still without any
    // distribution row in the quota, a row with quota 0 and the sold quantity in the first of
    // them (in key order) that sold it; a few hundred products per statement.
    void Q_AtualizaCotaVaziaDistribuicao(const QuotaRef &quota, Distribution distribution);
    void Q_AtualizaCotaVaziaRegiao(const QuotaRef &quota)
    {
        Q_AtualizaCotaVaziaDistribuicao(quota, Distribution::Region);
    }
    void Q_AtualizaCotaVaziaSetor(const QuotaRef &quota)
    {
        Q_AtualizaCotaVaziaDistribuicao(quota, Distribution::Sector);
    }
    // Brings the sold amounts of the whole quota up to date from the order book.
    void Q_AtualizaCotaVazia(const QuotaRef &quota);

    // Scratch lists of VARGO.CLAUSULA_IN, private to the connection.
    void clearScratchList(int key);
    // Adds the numbers in order, a few hundred per statement.
    void addToScratchList(int key, const std::vector<double> &numbers);
    // Adds, in order, the numbers the list does not hold yet (each once); returns every number
    // the list holds now.
    QSet<double> addMissingToScratchList(int key, const std::vector<double> &numbers);
    // Leaves the list holding just the given numbers: the rows it holds of them stay as they are,
    // every other row is deleted and the numbers it lacks are added, once each and in order; a
    // later save of a long list writes only what changed since the last one.
    void setScratchList(int key, const std::vector<double> &numbers);

private:
    db::Database &m_db;
};

} // namespace cota::quota
