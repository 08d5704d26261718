/*
 * Builds two short queries: a company's quotas between two days, and the current day in the
 * dialect's own date expression.
 */
#include "week.h"

#include "db/dialect.h"

namespace cota::quota::statements::week {

using namespace Qt::Literals::StringLiterals;

QStringList ordinaryQuotas()
{
    // BETWEEN includes both end days; the key settles the order of quotas on one day.
    return {
        u"SELECT D.ID_DISPONIBILIDADE_VENDA, D.DATA"_s,
        u"  FROM VARGO_VEN.DISPONIBILIDADE_VENDA D"_s,
        u" WHERE D.CODIGO_EMPRESA = :CODIGO_EMPRESA"_s,
        u"   AND D.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL"_s,
        u"   AND D.ID_CAMPANHA_FIFO IS NULL"_s,
        u" ORDER BY D.DATA, D.ID_DISPONIBILIDADE_VENDA"_s,
    };
}

QStringList serverDay(const db::Dialect &dialect)
{
    return {u"SELECT "_s + dialect.serverDate() + u" HOJE"_s};
}

} // namespace cota::quota::statements::week
