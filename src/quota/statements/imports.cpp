/*
 * Builds the selects that give an import the stored state of a quota: whether it has product rows,
 * what is already sold, which products the codes belong to, and the current rows. Product figures
 * carry their stored weight, while region and sector weights are worked out from PESO_LIQUIDO.
 */
#include "imports.h"

#include "tables.h"

namespace cota::quota::statements::imports {

using namespace Qt::Literals::StringLiterals;

// The answer lies in whether the result is empty: one row of constants comes back for each product
// row of the quota.
QStringList productRowsExist()
{
    return {
        u"SELECT 2 TIPO, NULL, NULL"_s,
        u"  FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO D"_s,
        u" WHERE D.ID_DISPONIBILIDADE_VENDA = :V_ID_DISPONIBILIDADE_VENDA"_s,
    };
}

// The comparison drops rows with a NULL sold quantity as well as those with 0.
QStringList quotaSold()
{
    return {
        u"SELECT P.CODIGO_PRODUTO, D.QUANTIDADE_VENDA, D.PESO_VENDA"_s,
        u"  FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO D"_s,
        u"  JOIN VARGO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = D.SEQUENCIAL_PRODUTO"_s,
        u" WHERE D.QUANTIDADE_VENDA > 0"_s,
        u"   AND D.ID_DISPONIBILIDADE_VENDA = :V_ID_DISPONIBILIDADE_VENDA"_s,
    };
}

// The filter tests the product row's sold quantity, not the area's: if a product sold 5, all in
// one region, its other region rows come back too, with their own VENDIDO.
QStringList areaSold(Distribution distribution)
{
    const DistributionTable &t = distributionTable(distribution);
    return {
        u"SELECT R.%1 AREA, P.CODIGO_PRODUTO, R.VENDIDO QUANTIDADE_VENDA,"_s.arg(t.area),
        u"       (R.VENDIDO * COALESCE(P.PESO_LIQUIDO, 0)) PESO_VENDA"_s,
        u"  FROM %1 R"_s.arg(t.table),
        u"  JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO D"_s,
        u"    ON D.ID_DISPONIBILIDADE_PRODUTO = R.ID_DISPONIBILIDADE_PRODUTO"_s,
        u"  JOIN VARGO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = D.SEQUENCIAL_PRODUTO"_s,
        u" WHERE D.QUANTIDADE_VENDA > 0"_s,
        u"   AND D.ID_DISPONIBILIDADE_VENDA = :V_ID_DISPONIBILIDADE_VENDA"_s,
    };
}

// A count of 3 gives ':C0, :C1, :C2', and the caller binds the codes under these names. The count
// must be at least 1, since standard SQL has no empty IN list. Unknown codes return no row.
QStringList productsByCode(int count)
{
    QString codes;
    for (int i = 0; i < count; ++i)
        codes += (i ? u", :C"_s : u":C"_s) + QString::number(i);
    return {
        u"SELECT PR.CODIGO_PRODUTO, PR.SEQUENCIAL_PRODUTO, PR.DESCRICAO,"_s,
        u"       COALESCE(PR.PESO_LIQUIDO, 0) PESO_LIQUIDO"_s,
        u"  FROM VARGO_VEN.PRODUTO PR"_s,
        u" WHERE PR.CODIGO_PRODUTO IN ("_s + codes + u')',
    };
}

// Both forms return seven columns in the same order, but the third is QUANTIDADE in one and
// QUANTIDADE_INICIAL in the other, so only reading by position suits both.
QStringList quotaRows(Distribution distribution)
{
    if (distribution == Distribution::None) {
        return {
            u"SELECT P.CODIGO_PRODUTO, 0 AREA, D.QUANTIDADE, D.PESO, D.SEQUENCIAL_PRODUTO,"_s,
            u"       D.QUANTIDADE_VENDA VENDIDO, D.PESO_VENDA PESO_VENDIDO"_s,
            u"  FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO D"_s,
            u"  JOIN VARGO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = D.SEQUENCIAL_PRODUTO"_s,
            u" WHERE D.ID_DISPONIBILIDADE_VENDA = :V_ID_DISPONIBILIDADE_VENDA"_s,
        };
    }
    const DistributionTable &t = distributionTable(distribution);
    return {
        u"SELECT P.CODIGO_PRODUTO, R.%1 AREA, R.QUANTIDADE_INICIAL,"_s.arg(t.area),
        u"       R.QUANTIDADE_INICIAL * COALESCE(P.PESO_LIQUIDO, 0) PESO, D.SEQUENCIAL_PRODUTO,"_s,
        u"       R.VENDIDO, R.VENDIDO * COALESCE(P.PESO_LIQUIDO, 0) PESO_VENDIDO"_s,
        u"  FROM %1 R"_s.arg(t.table),
        u"  JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO D"_s,
        u"    ON D.ID_DISPONIBILIDADE_PRODUTO = R.ID_DISPONIBILIDADE_PRODUTO"_s,
        u"  JOIN VARGO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = D.SEQUENCIAL_PRODUTO"_s,
        u" WHERE D.ID_DISPONIBILIDADE_VENDA = :V_ID_DISPONIBILIDADE_VENDA"_s,
    };
}

} // namespace cota::quota::statements::imports
