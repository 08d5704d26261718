#pragma once

#include "quota/keys.h"

#include <QStringList>

// The statements of quotas suggested from the order book's history.
namespace cota::quota::statements::suggestion {

// What the order book holds of each product on days :D0 .. :D<days - 1>, orders of company
// :EMPRESA counted as the sold amounts count them (statements::orders::orderBook): per product,
// or per product and region (sector: the sector of the order's region) for those distributions.
// Columns: SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, PESO_LIQUIDO (0 when unknown), AREA (0 per
// product), QUANTIDADE (the total over the days).
QStringList orderHistory(Distribution distribution, int days);

} // namespace cota::quota::statements::suggestion
