/*
 * Supplies the table names and SELECT text for quotas distributed over regions or sectors. Nothing
 * here runs SQL: the builders return lines for a caller to execute. visibleAreaKeys wraps the
 * statement of visibleRegions as a subquery, so a change to the visibility rule reaches both.
 */
#include "tables.h"

#include "db/dialect.h"
#include "db/error.h"

namespace cota::quota::statements {

using namespace Qt::Literals::StringLiterals;

const DistributionTable &distributionTable(Distribution distribution)
{
    static const DistributionTable region{
        u"VARGO_VEN.DISPONIBILIDADE_REGIAO"_s, u"ID_DISPONIBILIDADE_REGIAO"_s,
        u"SEQUENCIAL_REGIAO_VENDA"_s, u"VARGO_VEN.SQ_DISPONIBILIDADE_REGIAO"_s};
    static const DistributionTable sector{
        u"VARGO_VEN.DISPONIBILIDADE_SETOR"_s, u"ID_DISPONIBILIDADE_SETOR"_s,
        u"SEQUENCIAL_SETOR_VENDA"_s, u"VARGO_VEN.SQ_DISPONIBILIDADE_SETOR"_s};
    switch (distribution) {
    case Distribution::Region:
        return region;
    case Distribution::Sector:
        return sector;
    case Distribution::None:
        break;
    }
    throw db::UsageError(u"a cota por produto não tem distribuição"_s);
}

// With VISUALIZAR_PEDIDOS 0 the CASE keeps only the regions REGIAO_USUARIO links to the user;
// otherwise, null included, it compares the region with itself and keeps them all. The user still
// needs a REGIAO_USUARIO row, or the join is empty; DISTINCT drops the repeats several such rows
// cause.
QStringList visibleRegions(const db::Dialect &dialect, bool byCompany)
{
    QStringList lines = {
        u"SELECT DISTINCT RV.SEQUENCIAL_REGIAO_VENDA, RV.NOME, RV.SEQUENCIAL_SETOR_VENDA"_s,
        u"  FROM VARGO_FIN.REGIAO_VENDA RV, VARGO_FIN.REGIAO_USUARIO RU, VARGO_RH.FUNCIONARIO F"_s,
        u" WHERE RU.USUARIO = F.USERNAME"_s,
        u"   AND UPPER(F.USERNAME) = UPPER("_s + dialect.currentUser() + u')',
        u"   AND RV.SEQUENCIAL_REGIAO_VENDA = CASE WHEN F.VISUALIZAR_PEDIDOS = 0"_s,
        u"       THEN RU.SEQUENCIAL_REGIAO_VENDA ELSE RV.SEQUENCIAL_REGIAO_VENDA END"_s,
    };
    if (byCompany)
        lines << u"   AND RV.CODIGO_EMPRESA = :CODIGO_EMPRESA"_s;
    return lines;
}

QStringList visibleAreaKeys(const db::Dialect &dialect, Distribution distribution)
{
    // Regions can share a sector, so sector keys need their own DISTINCT.
    const QString area = distribution == Distribution::Region
                             ? u"SELECT V.SEQUENCIAL_REGIAO_VENDA AREA FROM ("_s
                             : u"SELECT DISTINCT V.SEQUENCIAL_SETOR_VENDA AREA FROM ("_s;
    return QStringList{area} + visibleRegions(dialect, true) + QStringList{u") V"_s};
}

} // namespace cota::quota::statements
