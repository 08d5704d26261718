#pragma once

#include "quota/keys.h"

#include <QStringList>

// The statements of the workbook imports. Parameters: :V_ID_DISPONIBILIDADE_VENDA (quota),
// :V_CODIGO_PRODUTO (product code, bound as text), :V_AREA (region or sector).
namespace cota::quota::statements::imports {

// One row per product row of the quota (TIPO 2): whether the quota has any.
QStringList productRowsExist();
// The sold amounts of one product of the quota, when something is sold: CODIGO_PRODUTO,
// QUANTIDADE_VENDA, PESO_VENDA.
QStringList productSold();
// The sold amounts of one product in one region or sector of the quota: the area,
// CODIGO_PRODUTO, QUANTIDADE_VENDA, PESO_VENDA.
QStringList areaSold(Distribution distribution);
// The weight of :QUANTIDADE of the product with code :CODIGO_PRODUTO (PESO_CALCULADO).
QStringList productWeightByCode();
// The product with code :CODIGO_PRODUTO: SEQUENCIAL_PRODUTO, DESCRICAO.
QStringList productByCode();

} // namespace cota::quota::statements::imports
