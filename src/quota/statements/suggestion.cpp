/*
 * Builds the SELECT that totals ordered quantities per product, or per product and area, over a
 * set of days. The text varies with the distribution and the number of days, while the dates
 * themselves are left as named parameters for the caller to bind.
 */
#include "suggestion.h"

#include "orders.h"
#include "tables.h"

namespace cota::quota::statements::suggestion {

using namespace Qt::Literals::StringLiterals;

QStringList orderHistory(Distribution distribution, int days)
{
    // Three days give :D0, :D1, :D2. At least one day is needed, as an empty IN list is not
    // portable SQL.
    QString list;
    for (int i = 0; i < days; ++i)
        list += (i ? u", :D"_s : u":D"_s) + QString::number(i);
    const QString area = distribution == Distribution::Region   ? u"P.SEQUENCIAL_REGIAO_VENDA"_s
                         : distribution == Distribution::Sector ? u"R.SEQUENCIAL_SETOR_VENDA"_s
                                                                : u"0"_s;
    QStringList lines = {
        u"SELECT I.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO, COALESCE(PR.PESO_LIQUIDO, 0) PESO_LIQUIDO,"_s,
        u"       "_s + area + u" AREA, SUM(I.QUANTIDADE) QUANTIDADE"_s,
        u"  FROM VARGO_VEN.PEDIDO_ITEM I"_s,
        u"  JOIN VARGO_VEN.PEDIDO P ON P.NUMERO_PEDIDO = I.NUMERO_PEDIDO"_s,
        u"  JOIN VARGO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"_s,
    };
    if (distribution == Distribution::Sector)
        lines << u"  JOIN VARGO_FIN.REGIAO_VENDA R"_s
              << u"    ON R.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA"_s;
    lines << u" WHERE 1 = 1"_s;
    lines += orders::orderBook(u"IN ("_s + list + u')');
    // Without a distribution the area is the constant 0, which needs no grouping.
    lines << u" GROUP BY I.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO, PR.PESO_LIQUIDO"_s +
                 (distribution == Distribution::None ? QString() : u", "_s + area);
    return lines;
}

} // namespace cota::quota::statements::suggestion
