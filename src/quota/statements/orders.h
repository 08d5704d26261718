#pragma once

#include "quota/keys.h"

#include <QStringList>

namespace cota::db {
class Dialect;
}

// The order items behind a sold quantity.
namespace cota::quota::statements::orders {

// The conditions (AND lines) on order P whose items count as sold: company :EMPRESA's, delivered
// as delivered tells of P.DATA_ENTREGA ("= :DATA_COTA" for the quota's day), not cancelled.
QStringList orderBook(const QString &delivered);

// The items of the order book that the sold quantity of product :PRODUTO in quota :VENDA
// counts: orders of company :EMPRESA delivered on :DATA_COTA and not cancelled. scope Region or
// Sector narrows them to region (sector) :AREA, when the product has a row there; with scope
// None, a quota split by region or sector (mode) counts the regions (sectors) that hold a row of
// the product, a quota per product every order when the product has a row. Columns: NUMERO_PEDIDO,
// CLIENTE, DATA_ENTREGA, SEQUENCIAL_REGIAO_VENDA, NOME_REGIAO, QUANTIDADE, PESO (the quantity times
// the net weight) and VISIVEL (1 when the connected user sees the order's region), by order and
// item.
QStringList soldItems(const db::Dialect &dialect, Distribution mode, Distribution scope);

// The sold quantity of every product in the order book of company :EMPRESA for :DATA_COTA (the
// same orders as soldItems): SEQUENCIAL_PRODUTO, QUANTIDADE; products sold nothing are missing.
QStringList soldByProduct();
// The same per product and region (or sector, the sector of the order's region): the quantity
// the order book sells of a product there, as SEQUENCIAL_PRODUTO, AREA, QUANTIDADE.
QStringList soldByProductAndArea(Distribution distribution);

} // namespace cota::quota::statements::orders
