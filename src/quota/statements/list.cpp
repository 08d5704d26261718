/*
 * Puts together the SQL behind the quota list: the list itself, the writes of a quota header, the
 * company choice and the facts for the date rule. Nothing runs here; each function hands back text
 * with named parameters for the caller to bind. Weekday, server day, two-digit codes and routine
 * calls are spelled by the Dialect, as databases differ there.
 */
#include "list.h"

#include "db/dialect.h"
#include "db/sql_lines.h"

namespace cota::quota::statements::list {

using namespace Qt::Literals::StringLiterals;

QStringList quotas(const db::Dialect &dialect)
{
    // The CASE below counts from 0 for Sunday, so 3 gives 'Quarta-Feira'; a number outside 0 to 6
    // would give null.
    const QString weekday = dialect.weekday(u"D.DATA"_s);
    // The outer SELECT lets the filter and order clauses name aliases such as "Código".
    // EXISTE_CAMPANHA is counted inside, before that filter: every row carries the number of
    // quotas in the period with a campaign in force.
    return {
        u"SELECT * FROM("_s,
        u"SELECT D.ID_DISPONIBILIDADE_VENDA \"Código\","_s,
        u"       D.DATA \"Data\","_s,
        u"       CASE "_s + weekday + u" WHEN 0 THEN 'Domingo' WHEN 1 THEN 'Segunda-Feira'"_s,
        u"            WHEN 2 THEN 'Terça-Feira' WHEN 3 THEN 'Quarta-Feira' WHEN 4 THEN 'Quinta-Feira'"_s,
        u"            WHEN 5 THEN 'Sexta-Feira' WHEN 6 THEN 'Sábado' END \"Dia_Semana\","_s,
        u"       D.CODIGO_EMPRESA \"Empresa\","_s,
        u"       COUNT(CF.ID_CAMPANHA_FIFO) OVER () EXISTE_CAMPANHA,"_s,
        u"       D.ID_CAMPANHA_FIFO,"_s,
        u"       CF.DESCRICAO \"Campanha\""_s,
        u"  FROM VARGO_VEN.DISPONIBILIDADE_VENDA D"_s,
        u"  LEFT JOIN VARGO_VEN.CAMPANHA_FIFO CF"_s,
        u"    ON D.CODIGO_EMPRESA   = CF.CODIGO_EMPRESA"_s,
        u"   AND D.DATA             BETWEEN CF.DATA_VIGENCIA_INICIAL  AND  CF.DATA_VIGENCIA_FINAL"_s,
        u"   AND D.ID_CAMPANHA_FIFO = CF.ID_CAMPANHA_FIFO"_s,
        u" WHERE D.CODIGO_EMPRESA = :CODIGO_EMPRESA"_s,
        u"   AND D.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL"_s,
        u" ORDER BY D.DATA ASC"_s,
        u") COTAS"_s,
        QStringView(db::WhereMarker).toString(),
        QStringView(db::OrderByMarker).toString(),
    };
}

db::UpdateStatements quotaUpdates()
{
    // The parameters carry the list's column names; :OLD_Código is the key before the edit. An
    // update changes the date alone.
    return {
        {u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA (ID_DISPONIBILIDADE_VENDA, DATA, CODIGO_EMPRESA)"_s,
         u"VALUES (:Código, :Data, :EMPRESA)"_s},
        {u"UPDATE VARGO_VEN.DISPONIBILIDADE_VENDA SET DATA = :Data"_s,
         u" WHERE ID_DISPONIBILIDADE_VENDA = :OLD_Código"_s},
        {deleteQuota(u":OLD_Código"_s)},
    };
}

// key is pasted in as SQL text, so pass a parameter name, not a value.
QString deleteQuota(const QString &key)
{
    return u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_VENDA WHERE ID_DISPONIBILIDADE_VENDA = "_s + key;
}

QStringList companies(const db::Dialect &dialect)
{
    // A company without a row in parametros drops out of the join. The label starts with the code,
    // so sorting by it orders by code, not by name.
    return {
        u"SELECT * FROM ("_s,
        u"SELECT e.codigo_empresa,"_s,
        u"       '(' || "_s + dialect.twoDigits(u"e.codigo_empresa"_s) +
            u" || ') ' || e.razao_social razao_social,"_s,
        u"       p.tipo_validacao_cota"_s,
        u"  FROM vargo_fis.empresa e, vargo_ven.parametros p"_s,
        u" WHERE p.codigo_empresa = e.codigo_empresa"_s,
        u"   AND "_s + dialect.routine(u"VARGO.PERMISSAO_EMPRESA"_s, {u"e.codigo_empresa"_s}) +
            u" = 1"_s,
        u") EMPRESAS"_s,
        u"order by razao_social"_s,
    };
}

QStringList latestOrdinaryDay()
{
    // MAX without GROUP BY gives one row even when no quota matches, with a null DATA.
    return {
        u"SELECT MAX(DATA) DATA"_s,
        u"  FROM VARGO_VEN.DISPONIBILIDADE_VENDA"_s,
        u" WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"_s,
        u"   AND ID_CAMPANHA_FIFO IS NULL"_s,
    };
}

QStringList dateFacts(const db::Dialect &dialect)
{
    // Always one row, as each fact is its own subselect. A null :VENDA would make the <> test
    // unknown and leave MAIOR_DATA null, so a new quota needs some value there.
    return {
        u"SELECT (SELECT MAX(DV.DATA)"_s,
        u"          FROM VARGO_VEN.DISPONIBILIDADE_VENDA DV, VARGO_VEN.PARAMETROS P"_s,
        u"         WHERE DV.CODIGO_EMPRESA = :EMPRESA"_s,
        u"           AND DV.ID_CAMPANHA_FIFO IS NULL"_s,
        u"           AND P.CODIGO_EMPRESA = DV.CODIGO_EMPRESA"_s,
        u"           AND DV.ID_DISPONIBILIDADE_VENDA <> :VENDA"_s,
        // an empty type is no type (the ERP's database reads '' as null): no date rule
        u"           AND NULLIF(P.TIPO_VALIDACAO_COTA, '') <> 'D') MAIOR_DATA,"_s,
        u"       (SELECT P.TIPO_VALIDACAO_COTA FROM VARGO_VEN.PARAMETROS P"_s,
        u"         WHERE P.CODIGO_EMPRESA = :EMPRESA) VALIDACAO,"_s,
        u"       "_s + dialect.serverDate() + u" HOJE"_s,
    };
}

QStringList quotaHeader()
{
    // The validity dates belong to the join, not to WHERE: a quota whose campaign is out of force
    // still returns its header, with a null DESCRICAO.
    return {
        u"SELECT D.ID_DISPONIBILIDADE_VENDA, D.DATA, D.CODIGO_EMPRESA, D.ID_CAMPANHA_FIFO,"_s,
        u"       CF.DESCRICAO"_s,
        u"  FROM VARGO_VEN.DISPONIBILIDADE_VENDA D"_s,
        u"  LEFT JOIN VARGO_VEN.CAMPANHA_FIFO CF"_s,
        u"    ON D.CODIGO_EMPRESA   = CF.CODIGO_EMPRESA"_s,
        u"   AND D.DATA             BETWEEN CF.DATA_VIGENCIA_INICIAL  AND  CF.DATA_VIGENCIA_FINAL"_s,
        u"   AND D.ID_CAMPANHA_FIFO = CF.ID_CAMPANHA_FIFO"_s,
        u" WHERE D.ID_DISPONIBILIDADE_VENDA = :VENDA"_s,
    };
}

} // namespace cota::quota::statements::list
