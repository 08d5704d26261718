#pragma once

#include "quota/keys.h"

#include <QStringList>

// The statements of the workbook imports. Parameters: :V_ID_DISPONIBILIDADE_VENDA (quota),
// :V_CODIGO_PRODUTO (product code, bound as text), :V_AREA (region or sector).
namespace cota::quota::statements::imports {

// One row per product row of the quota (TIPO 2): whether the quota has any.
QStringList productRowsExist();
// The sold amounts of the quota's products, where something is sold: CODIGO_PRODUTO,
// QUANTIDADE_VENDA, PESO_VENDA.
QStringList quotaSold();
// The sold amounts of the region (sector) rows of the quota's products where something is sold:
// AREA, CODIGO_PRODUTO, QUANTIDADE_VENDA, PESO_VENDA.
QStringList areaSold(Distribution distribution);
// The products with codes :C0 .. :C<count - 1>: CODIGO_PRODUTO, SEQUENCIAL_PRODUTO, DESCRICAO,
// net weight (0 when unknown).
QStringList productsByCode(int count);
// The quota's rows at one level (products for None, else the regions or sectors):
// CODIGO_PRODUTO, the area (0 for products), the quantity, the weight (of a region or sector:
// the quantity times the product's net weight), SEQUENCIAL_PRODUTO, what is sold (VENDIDO) and
// its weight (PESO_VENDIDO).
QStringList quotaRows(Distribution distribution);

} // namespace cota::quota::statements::imports
