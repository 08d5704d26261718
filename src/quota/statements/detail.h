#pragma once

#include "quota/keys.h"

#include <QStringList>

namespace cota::db {
class Dialect;
}

// The statements of the quota detail: loading its lists and reading back what was stored.
namespace cota::quota::statements::detail {

// The company's quota mode and validation type (:codigo_empresa).
QStringList companyParameters();
// The products of a quota in its mode, by description. Parameters: :ID_DISPONIBILIDADE_VENDA,
// :ID_CAMPANHA_FIFO (0: none), :VIGENCIA_FINAL (the quota's day), :CODIGO_EMPRESA,
// :TIPO_COTACAO (the mode as stored) and :SEQUENCIAL_LINHA (0: every line).
QStringList products();
// The regions (sectors) of company :CODIGO_EMPRESA visible to the user, with the quota of product
// row :ID_DISPONIBILIDADE_PRODUTO in each.
QStringList areas(const db::Dialect &dialect, Distribution distribution);
// The active product lines.
QStringList productLines();
// The weight of :QUANTIDADE of product :SEQUENCIAL_PRODUTO (PESO_CALCULADO).
QStringList productWeight();
// The stored region (sector) row :V_AREA of product :V_SEQUENCIAL_PRODUTO in quota
// :V_ID_DISPONIBILIDADE_VENDA with its weights and balance.
QStringList storedArea(Distribution distribution);
// The totals of the region (sector) rows of product :SEQUENCIAL_PRODUTO in quota
// :ID_DISPONIBILIDADE_VENDA, as the product row shows them.
QStringList productTotals(Distribution distribution);

} // namespace cota::quota::statements::detail
