/*
 * Builds the queries that work out sold quantities from order items. They share the conditions of
 * orderBook, so the item list of soldItems and the sums of the other two rest on the same orders.
 * Those conditions are AND lines on alias P, so each query must name its order table P and open a
 * WHERE before adding them. The sums look at orders alone, while soldItems also asks which rows
 * the quota holds for the product.
 */
#include "orders.h"

#include "tables.h"

#include "db/dialect.h"

namespace cota::quota::statements::orders {

using namespace Qt::Literals::StringLiterals;

// An invoiced order stays sold against its quota: only a cancelled one stops counting.
QStringList orderBook(const QString &delivered)
{
    // The text in delivered goes into the SQL as it stands, so it must be a whole comparison with
    // its operator. An order whose SITUACAO is null fails the last test and does not count.
    return {
        u"   AND P.CODIGO_EMPRESA = :EMPRESA"_s,
        u"   AND P.DATA_ENTREGA "_s + delivered,
        u"   AND P.SITUACAO <> 'C'"_s,
    };
}

namespace {

// Filled while the program starts, so initialisers of globals in other source files must not call
// the queries below: the list could still be empty then.
const QStringList OrderBook = orderBook(u"= :DATA_COTA"_s);

} // namespace

QStringList soldItems(const db::Dialect &dialect, Distribution mode, Distribution scope)
{
    QStringList lines = {
        u"SELECT P.NUMERO_PEDIDO, P.CLIENTE, P.DATA_ENTREGA, P.SEQUENCIAL_REGIAO_VENDA,"_s,
        u"       R.NOME NOME_REGIAO, I.QUANTIDADE,"_s,
        u"       I.QUANTIDADE * COALESCE(PR.PESO_LIQUIDO, 0) PESO,"_s,
        u"       CASE WHEN P.SEQUENCIAL_REGIAO_VENDA IN (SELECT V.SEQUENCIAL_REGIAO_VENDA FROM ("_s,
    };
    // Visibility marks an item and does not filter it. Orders of regions the user cannot see stay
    // in the result with VISIVEL 0, so the items still add up to the sold quantity.
    lines += visibleRegions(dialect, false);
    lines += {
        u"       ) V) THEN 1 ELSE 0 END VISIVEL"_s,
        u"  FROM VARGO_VEN.PEDIDO_ITEM I"_s,
        u"  JOIN VARGO_VEN.PEDIDO P ON P.NUMERO_PEDIDO = I.NUMERO_PEDIDO"_s,
        u"  JOIN VARGO_FIN.REGIAO_VENDA R ON R.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA"_s,
        u"  JOIN VARGO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"_s,
        u" WHERE I.SEQUENCIAL_PRODUTO = :PRODUTO"_s,
    };
    lines += OrderBook;
    // A scope wins over the mode: scope Region in a quota split by sector compares regions. With
    // both None the area expression below is built but not used.
    const Distribution by = scope != Distribution::None ? scope : mode;
    // the order's region, or the sector of its region
    const QString area =
        by == Distribution::Region ? u"P.SEQUENCIAL_REGIAO_VENDA"_s : u"R.SEQUENCIAL_SETOR_VENDA"_s;
    if (scope != Distribution::None) {
        // a region (sector) without a row of the product counts nothing
        const DistributionTable &t = distributionTable(scope);
        // :AREA and :PRODUTO occur more than once in the text, and each place needs the same
        // value.
        lines << u"   AND "_s + area + u" = :AREA"_s
              << u"   AND EXISTS (SELECT 1 FROM "_s + t.table + u" D"_s
              << u"         JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"_s
              << u"           ON DP.ID_DISPONIBILIDADE_PRODUTO = D.ID_DISPONIBILIDADE_PRODUTO"_s
              << u"        WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA"_s
              << u"          AND DP.SEQUENCIAL_PRODUTO = :PRODUTO AND D."_s + t.area +
                     u" = :AREA)"_s;
    } else if (mode != Distribution::None) {
        // a split product's sold quantity is the sum over its stored region (sector) rows
        const DistributionTable &t = distributionTable(mode);
        // If the product has rows for regions 3 and 5, an order from region 7 is left out,
        // although it holds the product.
        lines << u"   AND "_s + area + u" IN (SELECT D."_s + t.area + u" FROM "_s + t.table +
                     u" D"_s
              << u"         JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"_s
              << u"           ON DP.ID_DISPONIBILIDADE_PRODUTO = D.ID_DISPONIBILIDADE_PRODUTO"_s
              << u"        WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA"_s
              << u"          AND DP.SEQUENCIAL_PRODUTO = :PRODUTO)"_s;
    } else {
        // a product without a row in the quota counts nothing
        lines << u"   AND EXISTS (SELECT 1 FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"_s
              << u"        WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA"_s
              << u"          AND DP.SEQUENCIAL_PRODUTO = :PRODUTO)"_s;
    }
    lines << u" ORDER BY P.NUMERO_PEDIDO, I.SEQUENCIAL_ITEM"_s;
    return lines;
}

QStringList soldByProduct()
{
    // The condition 1 = 1 gives the AND lines a WHERE to follow. No quota is asked for, so
    // products without a row in it are summed too.
    return QStringList{
               u"SELECT I.SEQUENCIAL_PRODUTO, SUM(I.QUANTIDADE) QUANTIDADE"_s,
               u"  FROM VARGO_VEN.PEDIDO_ITEM I"_s,
               u"  JOIN VARGO_VEN.PEDIDO P ON P.NUMERO_PEDIDO = I.NUMERO_PEDIDO"_s,
               u" WHERE 1 = 1"_s,
           } +
           OrderBook + QStringList{u" GROUP BY I.SEQUENCIAL_PRODUTO"_s};
}

QStringList soldByProductAndArea(Distribution distribution)
{
    // Whatever is not Region is treated as Sector, so None must not be passed.
    const bool region = distribution == Distribution::Region;
    const QString area = region ? u"P.SEQUENCIAL_REGIAO_VENDA"_s : u"R.SEQUENCIAL_SETOR_VENDA"_s;
    QStringList lines = {
        u"SELECT I.SEQUENCIAL_PRODUTO, "_s + area + u" AREA, SUM(I.QUANTIDADE) QUANTIDADE"_s,
        u"  FROM VARGO_VEN.PEDIDO_ITEM I"_s,
        u"  JOIN VARGO_VEN.PEDIDO P ON P.NUMERO_PEDIDO = I.NUMERO_PEDIDO"_s,
    };
    // An order holds its region but not its sector, so the join is needed for sectors alone.
    if (!region)
        lines << u"  JOIN VARGO_FIN.REGIAO_VENDA R"_s
              << u"    ON R.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA"_s;
    lines << u" WHERE 1 = 1"_s;
    lines += OrderBook;
    // Two orders of 10 and 5 from one region give a single row of 15; by sector, the regions of a
    // sector add up as well.
    lines << u" GROUP BY I.SEQUENCIAL_PRODUTO, "_s + area;
    return lines;
}

} // namespace cota::quota::statements::orders
