/*
 * Builds the SQL text of the quota detail; nothing is run here. products() and areas() give the
 * lists, while storedArea() and productTotals() read the same figures back for one product. The
 * balances come from availableSql(), so a list and its read-back follow one formula, and
 * distributionTable() supplies the table and column names that differ between regions and sectors.
 * Weights of region and sector rows are worked out from the product's PESO_LIQUIDO, a missing one
 * counted 0. The shared pieces refer to fixed aliases such as PR, DP and D, so a select that uses
 * them must declare those aliases.
 */
#include "detail.h"

#include "tables.h"

#include "quota/available.h"

#include "db/dialect.h"

namespace cota::quota::statements::detail {

using namespace Qt::Literals::StringLiterals;

namespace {

// The amounts of one region (sector) row with their weights; rows are outer-joined, so an
// area without a row shows empty amounts.
QString distribuicaoColunas(const QString &alias)
{
    // The operands keep the %1 marker, so the alias gets into the balance together with the other
    // columns. Unlike in areaDisponivel(), they are not wrapped in COALESCE.
    const QString disponivel = availableSql(u"%1.QUANTIDADE_INICIAL"_s, u"%1.VENDIDO"_s);
    // The parentheses around the balance make the net weight multiply all of it: with 10 initial,
    // 4 sold and a net weight of 2 the balance weighs (10 - 4) * 2 = 12, where a bare difference
    // would give 10 - 4 * 2 = 2.
    const QString colunas =
        u"       %1.QUANTIDADE_INICIAL, %1.QUANTIDADE_REALOCADA, %1.VENDIDO,"_s + u"       "_s +
        disponivel + u" QUANTIDADE_DISPONIVEL,"_s + u"       ("_s + disponivel +
        u") * COALESCE(PR.PESO_LIQUIDO, 0) PESO_DISPONIVEL,"
        "       %1.QUANTIDADE_INICIAL * COALESCE(PR.PESO_LIQUIDO, 0) PESO_INICIAL,"
        "       %1.QUANTIDADE_REALOCADA * COALESCE(PR.PESO_LIQUIDO, 0) PESO_REALOCADO,"
        "       %1.VENDIDO * COALESCE(PR.PESO_LIQUIDO, 0) PESO_VENDIDO"_s;
    // One arg() call replaces every %1, those inside the balance included.
    return colunas.arg(alias);
}

// The balance of a stored region (sector) row, a missing amount counted 0.
QString areaDisponivel()
{
    // The alias D is fixed, so the calling select must name its distribution table D.
    return availableSql(u"COALESCE(D.QUANTIDADE_INICIAL, 0)"_s, u"COALESCE(D.VENDIDO, 0)"_s);
}

// Joins to each listed area its row of the product, and through that row the product itself, whose
// PESO_LIQUIDO distribuicaoColunas() needs. The product row's key is tested in the ON clause: in a
// WHERE clause it would drop the areas that have no row yet. For such areas DP and PR are NULL
// too.
QString distribuicaoJuncao(Distribution d, const QString &alias, const QString &area)
{
    // %1 is the distribution table, %2 its alias, %3 the area's key column and %4 the alias of the
    // area list. %3 stands on both sides, so the key column must have the same name in both.
    return u"  LEFT JOIN %1 %2"
           "    ON %2.%3 = %4.%3"
           "   AND %2.ID_DISPONIBILIDADE_PRODUTO = :ID_DISPONIBILIDADE_PRODUTO"
           "  LEFT JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
           "    ON DP.ID_DISPONIBILIDADE_PRODUTO = %2.ID_DISPONIBILIDADE_PRODUTO"
           "  LEFT JOIN VARGO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = DP.SEQUENCIAL_PRODUTO"_s
               .arg(distributionTable(d).table, alias, distributionTable(d).area, area);
}

} // namespace

QStringList companyParameters()
{
    return {
        u"select p.cota_estoque_segmentar, p.tipo_validacao_cota"_s,
        u"  from vargo_ven.parametros p"_s,
        u" where p.codigo_empresa = :codigo_empresa"_s,
    };
}

// The products of a quota in one of the four layouts; every branch lists the quota products
// (finished goods of a material in use) of the chosen line (0: every line).
QStringList products()
{
    // The selects start from the products and not from the quota's rows, so that products without
    // a row in the quota can be listed too. The line is joined only for its description.
    const QString produtos =
        u"  FROM VARGO_VEN.PRODUTO PR"
        "  JOIN VARGO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL"
        "  LEFT JOIN VARGO_VEN.LINHA L ON L.SEQUENCIAL_LINHA = PR.SEQUENCIAL_LINHA"_s;
    const QString daCota =
        u" WHERE M.SITUACAO = 'D' AND M.TIPO_MATERIAL = 'P'"
        "   AND PR.SEQUENCIAL_LINHA = CASE WHEN :SEQUENCIAL_LINHA = 0 THEN PR.SEQUENCIAL_LINHA"
        "                                  ELSE :SEQUENCIAL_LINHA END"_s;
    // The quota is tested in the ON clause, so a product without a row in it stays in the list
    // with NULL columns, which the selects turn into 0. The campaign select does not use this
    // piece: its inner join drops such products.
    const QString produtoDaCota =
        u"  LEFT JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
        "    ON DP.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO"
        "   AND DP.ID_DISPONIBILIDADE_VENDA = :ID_DISPONIBILIDADE_VENDA"_s;
    // what FIFO campaigns in force at the quota date (other than the quota's own) still
    // reserve, when the company deducts it
    const QString reserva =
        u"  LEFT JOIN (SELECT CI.SEQUENCIAL_PRODUTO,"
        "                    SUM(CI.QUANTIDADE_DISPONIVEL) QUANTIDADE,"
        "                    SUM(CI.QUANTIDADE_DISPONIVEL * COALESCE(PC.PESO_LIQUIDO, 0)) PESO"
        "               FROM VARGO_VEN.CAMPANHA_FIFO CF"
        "               JOIN VARGO_VEN.CAMPANHA_FIFO_ITEM CI ON CI.ID_CAMPANHA_FIFO = "
        "CF.ID_CAMPANHA_FIFO"
        "               JOIN VARGO_VEN.PRODUTO PC ON PC.SEQUENCIAL_PRODUTO = CI.SEQUENCIAL_PRODUTO"
        "               JOIN VARGO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = CF.CODIGO_EMPRESA"
        "              WHERE CF.CODIGO_EMPRESA = :CODIGO_EMPRESA"
        "                AND PA.FIFO_DESCONTAR_QTD_RESERVADA = 1"
        "                AND CF.ID_CAMPANHA_FIFO <> :ID_CAMPANHA_FIFO"
        "                AND :VIGENCIA_FINAL BETWEEN CF.DATA_VIGENCIA_INICIAL AND "
        "CF.DATA_VIGENCIA_FINAL"
        "              GROUP BY CI.SEQUENCIAL_PRODUTO"
        "             HAVING SUM(CI.QUANTIDADE_DISPONIVEL) > 0) RES"
        "    ON RES.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO"_s;
    // The quota key comes from the parameter and not from DP, because DP is NULL for a product
    // without a row; ID_DISPONIBILIDADE_PRODUTO is then NULL and tells such products apart. These
    // columns end the select list, so no comma follows them.
    const QString chaves =
        u"       CAST(:ID_DISPONIBILIDADE_VENDA AS NUMERIC) ID_DISPONIBILIDADE_VENDA,"
        "       DP.ID_DISPONIBILIDADE_PRODUTO ID_DISPONIBILIDADE_PRODUTO, PR.DESCRICAO DESCRICAO,"
        "       PR.SEQUENCIAL_LINHA SEQUENCIAL_LINHA, L.DESCRICAO LINHA_DESCRICAO,"
        "       PR.SEQUENCIAL_PRODUTO SEQUENCIAL_PRODUTO"_s;
    // Opens each of the four selects. UNION ALL matches columns by position, so a column added,
    // removed or moved in one select needs the same change in the other three.
    const QString codigo = u"SELECT CAST(PR.CODIGO_PRODUTO AS NUMERIC) CODIGO_PRODUTO,"_s;
    // A condition on the parameter alone, which switches a whole select on or off: when
    // :TIPO_COTACAO is 'R', the selects made with P and S return no rows. The letter becomes part
    // of the SQL text, so it has to be a literal code as in the calls below.
    const auto modo = [](const QString &m) -> QString {
        return u"   AND CAST(:TIPO_COTACAO AS VARCHAR(20)) = '"_s + m + u'\'';
    };

    // a product row's balance: its quota less what is sold and what campaigns reserve of it
    const QString quantidadeDisponivel =
        availableSql(u"COALESCE(DP.QUANTIDADE, 0)"_s, u"COALESCE(DP.QUANTIDADE_VENDA, 0)"_s,
                     {u"COALESCE(DP.QUANTIDADE_CAMPANHA, 0)"_s, u"COALESCE(RES.QUANTIDADE, 0)"_s});
    // No campaign amount is deducted here, in keeping with the constant 0 campaign columns of the
    // region and sector selects.
    const QString distribuidoDisponivel =
        availableSql(u"COALESCE(DIST.QUANTIDADE, 0)"_s, u"COALESCE(DIST.VENDIDO, 0)"_s);

    // The ordinary quota split by product. The campaign column adds the row's own amount to what
    // other campaigns reserve, and the balance deducts both: with a quota of 100, 30 sold, 10 in
    // the row and 5 reserved, the campaign column shows 15 and the balance is 100 - 30 - 10 - 5 =
    // 55. Weights follow the same pattern from the stored weight columns, not from PESO_LIQUIDO.
    const QString produtoComum =
        codigo +
        u"       COALESCE(DP.QUANTIDADE, 0) QUANTIDADE, COALESCE(DP.PESO, 0) PESO,"
        "       COALESCE(DP.QUANTIDADE_VENDA, 0) QUANTIDADE_VENDA,"
        "       COALESCE(DP.PESO_VENDA, 0) PESO_VENDA,"
        "       COALESCE(DP.QUANTIDADE_CAMPANHA, 0) + COALESCE(RES.QUANTIDADE, 0) "
        "QUANTIDADE_CAMPANHA,"
        "       COALESCE(DP.PESO_CAMPANHA, 0) + COALESCE(RES.PESO, 0) PESO_CAMPANHA,"_s +
        u"       "_s + quantidadeDisponivel + u" QUANTIDADE_DISPO,"_s + u"       "_s +
        availableSql(u"COALESCE(DP.PESO, 0)"_s, u"COALESCE(DP.PESO_VENDA, 0)"_s,
                     {u"COALESCE(DP.PESO_CAMPANHA, 0)"_s, u"COALESCE(RES.PESO, 0)"_s}) +
        u" PESO_DISPO,"_s + chaves + produtos + produtoDaCota + reserva + daCota + modo(u"P"_s) +
        u"   AND :ID_CAMPANHA_FIFO = 0"_s;

    // a campaign quota lists only its own rows; its weight column is the row's alone
    const QString produtoCampanha =
        codigo +
        u"       COALESCE(DP.QUANTIDADE, 0) QUANTIDADE, COALESCE(DP.PESO, 0) PESO,"
        "       COALESCE(DP.QUANTIDADE_VENDA, 0) QUANTIDADE_VENDA,"
        "       COALESCE(DP.PESO_VENDA, 0) PESO_VENDA,"
        "       COALESCE(DP.QUANTIDADE_CAMPANHA, 0) + COALESCE(RES.QUANTIDADE, 0) "
        "QUANTIDADE_CAMPANHA,"
        "       COALESCE(DP.PESO_CAMPANHA, 0) PESO_CAMPANHA,"_s +
        u"       "_s + quantidadeDisponivel + u" QUANTIDADE_DISPO,"_s + u"       "_s +
        availableSql(u"COALESCE(DP.PESO, 0)"_s, u"COALESCE(DP.PESO_VENDA, 0)"_s,
                     {u"COALESCE(DP.PESO_CAMPANHA, 0)"_s}) +
        u" PESO_DISPO,"_s + chaves + produtos +
        u"  JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
        "    ON DP.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO"
        "   AND DP.ID_DISPONIBILIDADE_VENDA = :ID_DISPONIBILIDADE_VENDA"
        "  JOIN VARGO_VEN.DISPONIBILIDADE_VENDA DV"
        "    ON DV.ID_DISPONIBILIDADE_VENDA = DP.ID_DISPONIBILIDADE_VENDA"
        "   AND DV.ID_CAMPANHA_FIFO = :ID_CAMPANHA_FIFO"_s +
        reserva + daCota + modo(u"P"_s) + u"   AND :ID_CAMPANHA_FIFO <> 0"_s;

    // in region or sector mode a product's quota is the sum of its distribution rows
    const auto distribuido = [&](Distribution d, const QString &m) -> QString {
        // The distribution rows are summed in a subquery before the join, so a product stays one
        // line however many areas it has. Two regions with 10 and 20 initial and 5 and 0 sold give
        // a quota of 30, 5 sold and a balance of 25; at a net weight of 2 the weights are 60, 10
        // and 50. A product without distribution rows shows 0.
        return codigo +
               u"       COALESCE(DIST.QUANTIDADE, 0) QUANTIDADE,"
               "       COALESCE(DIST.QUANTIDADE, 0) * COALESCE(PR.PESO_LIQUIDO, 0) PESO,"
               "       COALESCE(DIST.VENDIDO, 0) QUANTIDADE_VENDA,"
               "       COALESCE(DIST.VENDIDO, 0) * COALESCE(PR.PESO_LIQUIDO, 0) PESO_VENDA,"
               "       0 QUANTIDADE_CAMPANHA, 0 PESO_CAMPANHA,"_s +
               u"       "_s + distribuidoDisponivel + u" QUANTIDADE_DISPO,"_s + u"       ("_s +
               distribuidoDisponivel + u") * COALESCE(PR.PESO_LIQUIDO, 0) PESO_DISPO,"_s + chaves +
               produtos + produtoDaCota +
               u"  LEFT JOIN (SELECT D.ID_DISPONIBILIDADE_PRODUTO,"
               "                    SUM(COALESCE(D.QUANTIDADE_INICIAL, 0)) QUANTIDADE,"
               "                    SUM(COALESCE(D.VENDIDO, 0)) VENDIDO"
               "               FROM "_s +
               distributionTable(d).table +
               u" D"
               "               JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO DD"
               "                 ON DD.ID_DISPONIBILIDADE_PRODUTO = D.ID_DISPONIBILIDADE_PRODUTO"
               "              WHERE DD.ID_DISPONIBILIDADE_VENDA = :ID_DISPONIBILIDADE_VENDA"
               "              GROUP BY D.ID_DISPONIBILIDADE_PRODUTO) DIST"
               "    ON DIST.ID_DISPONIBILIDADE_PRODUTO = DP.ID_DISPONIBILIDADE_PRODUTO"_s +
               daCota + modo(m) + u"   AND :ID_CAMPANHA_FIFO = 0"_s;
    };

    // At most one select returns rows: P without a campaign the first, P with a campaign the
    // second, R or S without a campaign the third or fourth. R or S with a campaign returns
    // nothing. The ORDER BY applies to the whole union and so uses output column names; the
    // product key settles the order of equal descriptions.
    return {produtoComum,
            u"UNION ALL"_s,
            produtoCampanha,
            u"UNION ALL"_s,
            distribuido(Distribution::Region, u"R"_s),
            u"UNION ALL"_s,
            distribuido(Distribution::Sector, u"S"_s),
            u"ORDER BY DESCRICAO, SEQUENCIAL_PRODUTO"_s};
}

// Both forms return the key, the name and then the same amount columns, so the two results can be
// read alike by position.
QStringList areas(const db::Dialect &dialect, Distribution distribution)
{
    if (distribution == Distribution::Region) {
        // only the regions of the quota's company
        return {u"SELECT RV.SEQUENCIAL_REGIAO_VENDA, RV.NOME,"_s + distribuicaoColunas(u"DR"_s),
                u" FROM ("_s + visibleRegions(dialect, true).join(u'\n') + u") RV"_s,
                distribuicaoJuncao(distribution, u"DR"_s, u"RV"_s), u" ORDER BY RV.NOME"_s};
    }
    // The visibility test may stand in the WHERE clause because it concerns SV, the side that the
    // outer join keeps; the same kind of test on DS would drop the sectors without a row. Any
    // value other than Region reaches this select, which is written for Sector.
    return {u"SELECT SV.SEQUENCIAL_SETOR_VENDA, SV.NOME,"_s + distribuicaoColunas(u"DS"_s),
            u" FROM VARGO_FIN.SETOR_VENDA SV"_s, distribuicaoJuncao(distribution, u"DS"_s, u"SV"_s),
            u" WHERE SV.SEQUENCIAL_SETOR_VENDA IN ("_s +
                visibleAreaKeys(dialect, distribution).join(u'\n') + u')',
            u" ORDER BY SV.NOME"_s};
}

// Only this list looks at ativado: products() still returns the products of an inactive line.
QStringList productLines()
{
    return {
        u"select l.sequencial_linha, l.descricao"_s,
        u"  from vargo_ven.linha l"_s,
        u" where l.ativado = 1"_s,
        u" order by l.descricao"_s,
    };
}

// Converts both ways in one row, so both :QUANTIDADE and :PESO must be bound. With a net weight of
// 2.5, a quantity of 4 gives the weight 10 and a weight of 10 gives the quantity 4. The CASE
// avoids a division by zero: a product with no net weight gives 0 for both.
QStringList productWeight()
{
    return {
        u"SELECT (COALESCE(PR.PESO_LIQUIDO, 0) * :QUANTIDADE) PESO_CALCULADO,"_s,
        u" (CASE WHEN COALESCE(PR.PESO_LIQUIDO, 0) = 0 THEN 0"_s,
        u"  ELSE :PESO / PR.PESO_LIQUIDO END) QUANTIDADE_CALCULADA"_s,
        u" FROM VARGO_VEN.PRODUTO PR WHERE PR.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"_s,
    };
}

// The joins are inner, so an area without a stored row gives an empty result, where areas() would
// list it with empty amounts. QUANTIDADE_INICIAL and VENDIDO come back as stored and may be NULL
// while the balance counts NULL as 0: 10 initial with a NULL sold amount gives a balance of 10.
QStringList storedArea(Distribution distribution)
{
    // Table and column names cannot be bound as parameters, so they are written into the text; the
    // key values stay parameters.
    const DistributionTable &t = distributionTable(distribution);
    return {
        u"SELECT D.QUANTIDADE_INICIAL, D.VENDIDO,"_s,
        u"       D.QUANTIDADE_INICIAL * COALESCE(PR.PESO_LIQUIDO, 0) PESO_INICIAL,"_s,
        u"       D.VENDIDO * COALESCE(PR.PESO_LIQUIDO, 0) PESO_VENDIDO,"_s,
        u"       "_s + areaDisponivel() + u" QUANTIDADE_DISPONIVEL,"_s,
        u"       ("_s + areaDisponivel() + u") * COALESCE(PR.PESO_LIQUIDO, 0) PESO_DISPONIVEL"_s,
        u"  FROM "_s + t.table + u" D"_s,
        u"  JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"_s,
        u"    ON DP.ID_DISPONIBILIDADE_PRODUTO = D.ID_DISPONIBILIDADE_PRODUTO"_s,
        u"  JOIN VARGO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = DP.SEQUENCIAL_PRODUTO"_s,
        u" WHERE DP.SEQUENCIAL_PRODUTO = :V_SEQUENCIAL_PRODUTO"_s,
        u"   AND D."_s + t.area + u" = :V_AREA"_s,
        u"   AND DP.ID_DISPONIBILIDADE_VENDA = :V_ID_DISPONIBILIDADE_VENDA"_s,
    };
}

// The amount columns bear the names that products() gives them, so the result can replace the
// figures of the product's line. The rows are not limited to the areas the user sees, just as in
// the sums of products(). Without distribution rows the GROUP BY yields no row at all, not a row
// of zeros.
QStringList productTotals(Distribution distribution)
{
    // The select covers one product, so summing the row weights equals weighing the sum: 10 and 20
    // at a net weight of 2 give 20 + 40 = 60, the same as 30 * 2.
    return {
        u"SELECT SUM(COALESCE(D.QUANTIDADE_INICIAL, 0)) QUANTIDADE,"_s,
        u"       SUM(COALESCE(D.QUANTIDADE_INICIAL, 0) * COALESCE(PR.PESO_LIQUIDO, 0)) PESO,"_s,
        u"       SUM(COALESCE(D.VENDIDO, 0)) QUANTIDADE_VENDA,"_s,
        u"       SUM(COALESCE(D.VENDIDO, 0) * COALESCE(PR.PESO_LIQUIDO, 0)) PESO_VENDA,"_s,
        u"       SUM("_s + areaDisponivel() + u") QUANTIDADE_DISPO,"_s,
        u"       SUM(("_s + areaDisponivel() + u") * COALESCE(PR.PESO_LIQUIDO, 0)) PESO_DISPO,"_s,
        u"       DP.ID_DISPONIBILIDADE_PRODUTO"_s,
        u"  FROM "_s + distributionTable(distribution).table + u" D"_s,
        u"  JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"_s,
        u"    ON DP.ID_DISPONIBILIDADE_PRODUTO = D.ID_DISPONIBILIDADE_PRODUTO"_s,
        u"  JOIN VARGO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = DP.SEQUENCIAL_PRODUTO"_s,
        u" WHERE DP.ID_DISPONIBILIDADE_VENDA = :ID_DISPONIBILIDADE_VENDA"_s,
        u"   AND DP.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"_s,
        u" GROUP BY DP.ID_DISPONIBILIDADE_PRODUTO"_s,
    };
}

} // namespace cota::quota::statements::detail
