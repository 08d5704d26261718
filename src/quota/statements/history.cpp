/*
 * Builds the two selects of a quota's change history, which start from the quota's rows and join
 * the log entries by table name and row key. Because the joins are inner, entries whose row no
 * longer exists do not appear. products() unites two logs of different shape, and areas() unites a
 * region and a sector select, both made by areaSelection(), of which :TIPO_COTA lets one return
 * rows.
 */
#include "history.h"

#include "tables.h"

namespace cota::quota::statements::history {

using namespace Qt::Literals::StringLiterals;

namespace {

// The product rows of the quota, of quota products, with their line.
const auto ProdutosDaCota =
    u"  FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
    "  JOIN VARGO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = DP.SEQUENCIAL_PRODUTO"
    "  JOIN VARGO_MAT.MATERIAL MT ON MT.CODIGO_MATERIAL = PR.CODIGO_MATERIAL"
    "   AND MT.SITUACAO = 'D' AND MT.TIPO_MATERIAL = 'P'"
    "  JOIN VARGO_VEN.LINHA L ON L.SEQUENCIAL_LINHA = PR.SEQUENCIAL_LINHA"_s;

// The logged changes of one distribution table, in the areas the user sees.
QStringList areaSelection(const db::Dialect &dialect, Distribution distribution,
                          const QString &alias, const QString &areaTable, const QString &areaAlias,
                          const QString &letter, const QString &caption)
{
    // t.table is both the table read and the text compared with NOME_TABELA, so the log must spell
    // the name exactly as distributionTable() does.
    const DistributionTable &t = distributionTable(distribution);
    // The list ends inside an open IN parenthesis, which the lines after it fill and close. The
    // :TIPO_COTA condition involves no column: it empties the select when the other kind of area
    // is asked for.
    QStringList sql = {
        u"SELECT L.DESCRICAO LINHA_DESCRICAO, PR.DESCRICAO PRODUTO, %1.NOME DESCRICAO,"_s.arg(
            areaAlias),
        u"       PG.DATA_ALTERACAO, PG.NOME_CAMPO, PG.USUARIO, PG.VALOR_ANTERIOR, PG.VALOR_ATUAL,"_s,
        u"       '%1' CAPTION_FIELD"_s.arg(caption),
        u"  FROM %1 %2"_s.arg(t.table, alias),
        u"  JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"_s,
        u"    ON DP.ID_DISPONIBILIDADE_PRODUTO = %1.ID_DISPONIBILIDADE_PRODUTO"_s.arg(alias),
        u"  JOIN %1 %2 ON %2.%3 = %4.%3"_s.arg(areaTable, areaAlias, t.area, alias),
        u"  JOIN VARGO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = DP.SEQUENCIAL_PRODUTO"_s,
        u"  JOIN VARGO_MAT.MATERIAL MT ON MT.CODIGO_MATERIAL = PR.CODIGO_MATERIAL"_s,
        u"   AND MT.SITUACAO = 'D' AND MT.TIPO_MATERIAL = 'P'"_s,
        u"  JOIN VARGO_VEN.LINHA L ON L.SEQUENCIAL_LINHA = PR.SEQUENCIAL_LINHA"_s,
        u"  JOIN VARGO.PARAMETRO_LOG PG ON PG.NOME_TABELA = '%1'"_s.arg(t.table),
        u"   AND %1.%2 = CAST(PG.CHAVE_TABELA AS NUMERIC)"_s.arg(alias, t.key),
        u" WHERE DP.ID_DISPONIBILIDADE_VENDA = :ID_DISPONIBILIDADE_VENDA"_s,
        u"   AND :TIPO_COTA = '%1'"_s.arg(letter),
        u"   AND %1.%2 IN ("_s.arg(alias, t.area),
    };
    sql += visibleAreaKeys(dialect, distribution);
    sql << u"       )"_s;
    return sql;
}

} // namespace

// The field-change log fills the two value columns and leaves VALORES1 NULL; the audit log does
// the reverse. The casts give those NULLs a type so that the columns of both halves agree. The
// colon in the LIKE pattern limits it to the field itself: an entry holding only
// '#quantidade_venda:' does not match.
QStringList products()
{
    return {
        u"SELECT DP.ID_DISPONIBILIDADE_PRODUTO, PR.CODIGO_PRODUTO, PR.DESCRICAO,"_s,
        u"       PR.SEQUENCIAL_LINHA, L.DESCRICAO LINHA_DESCRICAO, PG.DATA_ALTERACAO,"_s,
        u"       PG.NOME_CAMPO, PG.USUARIO, PG.VALOR_ANTERIOR, PG.VALOR_ATUAL,"_s,
        u"       CAST(NULL AS VARCHAR(4000)) VALORES1"_s,
        ProdutosDaCota,
        u"  JOIN VARGO.PARAMETRO_LOG PG"_s,
        u"    ON PG.NOME_TABELA = 'VARGO_VEN.DISPONIBILIDADE_PRODUTO'"_s,
        u"   AND DP.ID_DISPONIBILIDADE_PRODUTO = CAST(PG.CHAVE_TABELA AS NUMERIC)"_s,
        u" WHERE DP.ID_DISPONIBILIDADE_VENDA = :ID_DISPONIBILIDADE_VENDA"_s,
        u"UNION ALL"_s,
        u"SELECT DP.ID_DISPONIBILIDADE_PRODUTO, PR.CODIGO_PRODUTO, PR.DESCRICAO,"_s,
        u"       PR.SEQUENCIAL_LINHA, L.DESCRICAO LINHA_DESCRICAO, LA.DATA DATA_ALTERACAO,"_s,
        u"       'Quantidade' NOME_CAMPO, LA.USUARIO, CAST(NULL AS VARCHAR(4000)) VALOR_ANTERIOR,"_s,
        u"       CAST(NULL AS VARCHAR(4000)) VALOR_ATUAL, LA.VALORES1"_s,
        ProdutosDaCota,
        u"  JOIN CORVANTA$AUD.LOG_AUDITORIA LA"_s,
        u"    ON LA.DONO = 'VARGO_VEN' AND LA.TABELA = 'DISPONIBILIDADE_PRODUTO'"_s,
        u"   AND DP.ID_DISPONIBILIDADE_PRODUTO = LA.CHAVE"_s,
        u" WHERE DP.ID_DISPONIBILIDADE_VENDA = :ID_DISPONIBILIDADE_VENDA"_s,
        u"   AND LA.OPERACAO <> 'I'"_s,
        u"   AND LA.VALORES1 LIKE '%#quantidade:%'"_s,
    };
}

QStringList areas(const db::Dialect &dialect)
{
    // The first select names the columns of the whole union, and both calls give the same column
    // order because they share one builder.
    QStringList sql = areaSelection(dialect, Distribution::Region, u"DR"_s,
                                    u"VARGO_FIN.REGIAO_VENDA"_s, u"RV"_s, u"R"_s, u"Região"_s);
    sql << u"UNION ALL"_s;
    sql << areaSelection(dialect, Distribution::Sector, u"DS"_s, u"VARGO_FIN.SETOR_VENDA"_s,
                         u"SV"_s, u"S"_s, u"Setor"_s);
    // Sorts the whole union by position: line, product, area name, date of change.
    sql << u"ORDER BY 1, 2, 3, 4"_s;
    return sql;
}

} // namespace cota::quota::statements::history
