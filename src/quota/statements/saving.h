#pragma once

#include "quota/keys.h"

#include "db/database.h"

#include <QStringList>

#include <initializer_list>
#include <vector>

namespace cota::db {
class Dialect;
}

// The statements that write quotas. Parameters: :VENDA (quota), :EMPRESA (company),
// :DATA_COTA (the day of the order book), :PRODUTO, :CHAVE (region or sector), :QUANTIDADE,
// :PESO, :LINHA (product line, 0 for every line).
namespace cota::quota::statements::saving {

// The quota of one product: update, else insert with a new key; then its sold amounts.
QStringList updateProduct();
QStringList insertProduct(const db::Dialect &dialect);
QStringList refreshProductSold(const db::Dialect &dialect);

// What is stored now: the quota and weight of every product of quota :VENDA (SEQUENCIAL_PRODUTO,
// QUANTIDADE, PESO), or the quota of every region or sector row (SEQUENCIAL_PRODUTO, AREA,
// QUANTIDADE_INICIAL).
QStringList storedProductQuotas();
QStringList storedAreaQuotas(Distribution distribution);
// A product row with quota 0 unless the product has one (:VENDA, :PRODUTO).
QStringList insertMissingProduct(const db::Dialect &dialect);

// The product row of a quota (ID) and the sold quantity of one region or sector (VENDIDO).
QStringList productRowAndAreaSold(const db::Dialect &dialect, Distribution distribution);
QStringList newProductKey(const db::Dialect &dialect);
// A product row with quota 0 under the key :ID.
QStringList insertZeroProduct();
// The region or sector row of product row :ID: update (:VENDIDO given) or insert.
QStringList updateArea(Distribution distribution);
QStringList insertArea(const db::Dialect &dialect, Distribution distribution);
// Product row :ID as stored (QUANTIDADE, QUANTIDADE_VENDA), the product's net weight
// (PESO_LIQUIDO, 0 without one), the total quota of its region or sector rows (AREAS) and its
// stored weight (PESO).
QStringList productRowAndAreaTotal(Distribution distribution);
// The quota and weight of product row :ID.
QStringList updateProductRow();

// The product rows of the quota with nothing sold that are not in scratch list 10.
QString unsoldNotRewritten();
// Resets to 0 the distribution rows (table of distribution) or the product rows (None) of the
// products of list 11 not in list 10 with nothing sold, within product line :LINHA.
QStringList resetUnrewritten(Distribution table);

// The regions (or the sectors) of the company visible to the user, as AREA.
QStringList visibleAreas(const db::Dialect &dialect, Distribution distribution);
// The quota products sold in a region (sector) the user sees, that have no distribution row of
// this table in the quota: SEQUENCIAL_PRODUTO, AREA, the sold QUANTIDADE and the net weight,
// by product and area.
QStringList soldWithoutArea(const db::Dialect &dialect, Distribution distribution);
// Product rows with quota 0 and the sold amounts of V (product, sold quantity, sold weight), for
// the products without one.
QStringList insertSoldProducts(const db::Dialect &dialect, const QString &rows);
// Distribution rows with quota 0 and the sold quantity of V (product, area, sold quantity) for
// the products' rows.
QStringList insertSoldAreas(const db::Dialect &dialect, Distribution distribution,
                            const QString &rows);
// The sold amounts of the whole quota from the order book.
QStringList refreshQuotaSold(const db::Dialect &dialect);

// Rows of numbers handed to one statement, read there as the rows of V (columns column1,
// column2, ...): on PostgreSQL one array parameter per column (:<name>), which the server plans
// as quickly for a thousand rows as for one; elsewhere a list of VALUES (:<name><row>).
class NumberRows
{
public:
    NumberRows(const db::Dialect &dialect, QStringList names);
    void add(std::initializer_list<double> row);
    int size() const { return int(m_columns.front().size()); }
    bool empty() const { return m_columns.front().empty(); }
    // "... V" for a statement's FROM; its text depends only on the number of rows
    QString source() const;
    void bindTo(db::ParamValues &values) const;

private:
    bool m_arrays;
    QStringList m_names;
    std::vector<std::vector<double>> m_columns;
};

// The same for many products at once, the rows of V (product, quantity, weight; NumberRows
// given as rows): rows whose stored quota differs take the new one; products without a row get
// one.
QStringList updateProducts(const QString &rows);
QStringList insertMissingProducts(const db::Dialect &dialect, const QString &rows);
// The sold amounts of the products of V (product, sold quantity as the order book gives it)
// set to that quantity and that quantity times the product's net weight, as the ERP's
// per-product routine sets them: rows whose sold amounts stand as they are are not written.
QStringList setProductsSold(const QString &rows);

// The same for the region or sector rows of many products, one row per product in V:
// product rows with quota 0 for the products of V (product) without one;
QStringList insertZeroProducts(const db::Dialect &dialect, const QString &rows);
// the rows of V (product, region or sector, quantity, sold quantity) written where the product
// has a row there (rows that stand as they are left alone), else inserted;
QStringList updateAreas(Distribution distribution, const QString &rows);
QStringList insertAreas(const db::Dialect &dialect, Distribution distribution, const QString &rows);
// the product rows of the products of V (product) as productRowAndAreaTotal reads one, with
// their key first (ID_DISPONIBILIDADE_PRODUTO);
QStringList productRowsAndAreaTotals(Distribution distribution, const QString &rows);
// the quota and weight of the product rows of V (key, quantity, weight) in quota :VENDA.
QStringList updateProductRows(const QString &rows);

// Scratch lists of VARGO.CLAUSULA_IN: clear one key; add the numbers of V under :CHAVE; the
// numbers under :CHAVE; delete the numbers of V under :CHAVE; delete the rows under :CHAVE that
// hold no number.
QStringList clearScratchList();
QStringList insertScratchNumbers(const QString &rows);
QStringList scratchNumbers();
QStringList deleteScratchNumbers(const QString &rows);
QStringList deleteScratchRowsWithoutNumber();

} // namespace cota::quota::statements::saving
