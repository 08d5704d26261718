#pragma once

#include "quota/keys.h"

#include <QStringList>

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

// The product rows of the quota with nothing sold that are not in scratch list 10.
QString unsoldNotRewritten();
// Resets to 0 the distribution rows (table of distribution) or the product rows (None) of the
// products of list 11 not in list 10 with nothing sold, within product line :LINHA.
QStringList resetUnrewritten(Distribution table);
// Deletes the distribution rows (table of distribution) or the product rows (None) of the
// unsold product rows not in list 10.
QStringList deleteUnsold(Distribution table);

// The regions (or the sectors) of the company visible to the user, as AREA.
QStringList visibleAreas(const db::Dialect &dialect, Distribution distribution);
// Quota products sold in area :AREA with no distribution row of this table in the quota.
QStringList soldWithoutArea(const db::Dialect &dialect, Distribution distribution);
// A product row with quota 0 and the sold amounts :VENDIDO / :PESO_VENDA, unless it exists.
QStringList insertSoldProduct(const db::Dialect &dialect);
// A distribution row with quota 0 and the sold quantity :VENDIDO for the product's row.
QStringList insertSoldArea(const db::Dialect &dialect, Distribution distribution);
// The sold amounts of the whole quota from the order book.
QStringList refreshQuotaSold(const db::Dialect &dialect);

// The same for many products at once, :P<i>, :Q<i>, :W<i> (product, quantity, weight) for
// i < count: rows whose stored quota differs take the new one; products without a row get one.
QStringList updateProducts(int count);
QStringList insertMissingProducts(const db::Dialect &dialect, int count);
// The sold amounts of products :P<i> set to the sold quantity :S<i> (as the order book gives it)
// and that quantity times the product's net weight, as the ERP's per-product routine sets them:
// rows whose sold amounts stand as they are are not written.
QStringList setProductsSold(int count);

// Scratch lists of VARGO.CLAUSULA_IN: clear one key; add :N0..:N<count - 1> under :CHAVE.
QStringList clearScratchList();
QStringList insertScratchNumbers(int count);

} // namespace cota::quota::statements::saving
