#include "imports.h"

#include "tables.h"

namespace cota::quota::statements::imports {

using namespace Qt::Literals::StringLiterals;

QStringList productRowsExist()
{
    return {
        u"SELECT 2 TIPO, NULL, NULL"_s,
        u"  FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO D"_s,
        u" WHERE D.ID_DISPONIBILIDADE_VENDA = :V_ID_DISPONIBILIDADE_VENDA"_s,
    };
}

QStringList productSold()
{
    return {
        u"SELECT P.CODIGO_PRODUTO, D.QUANTIDADE_VENDA, D.PESO_VENDA"_s,
        u"  FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO D"_s,
        u"  JOIN VARGO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = D.SEQUENCIAL_PRODUTO"_s,
        u" WHERE D.QUANTIDADE_VENDA > 0"_s,
        u"   AND D.ID_DISPONIBILIDADE_VENDA = :V_ID_DISPONIBILIDADE_VENDA"_s,
        u"   AND P.CODIGO_PRODUTO = :V_CODIGO_PRODUTO"_s,
    };
}

QStringList areaSold(Distribution distribution)
{
    const DistributionTable &t = distributionTable(distribution);
    return {
        u"SELECT R.%1, P.CODIGO_PRODUTO, R.VENDIDO QUANTIDADE_VENDA,"_s.arg(t.area),
        u"       (R.VENDIDO * COALESCE(P.PESO_LIQUIDO, 0)) PESO_VENDA"_s,
        u"  FROM %1 R"_s.arg(t.table),
        u"  JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO D"_s,
        u"    ON D.ID_DISPONIBILIDADE_PRODUTO = R.ID_DISPONIBILIDADE_PRODUTO"_s,
        u"  JOIN VARGO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = D.SEQUENCIAL_PRODUTO"_s,
        u" WHERE D.QUANTIDADE_VENDA > 0"_s,
        u"   AND R.%1 = :V_AREA"_s.arg(t.area),
        u"   AND D.ID_DISPONIBILIDADE_VENDA = :V_ID_DISPONIBILIDADE_VENDA"_s,
        u"   AND P.CODIGO_PRODUTO = :V_CODIGO_PRODUTO"_s,
    };
}

QStringList productWeightByCode()
{
    return {
        u"SELECT (COALESCE(PR.PESO_LIQUIDO, 0) * :QUANTIDADE) PESO_CALCULADO"_s,
        u"  FROM VARGO_VEN.PRODUTO PR"_s,
        u" WHERE PR.CODIGO_PRODUTO = :CODIGO_PRODUTO"_s,
    };
}

QStringList productByCode()
{
    return {
        u"SELECT PR.SEQUENCIAL_PRODUTO, PR.DESCRICAO"_s,
        u"  FROM VARGO_VEN.PRODUTO PR"_s,
        u" WHERE PR.CODIGO_PRODUTO = :CODIGO_PRODUTO"_s,
    };
}

} // namespace cota::quota::statements::imports
