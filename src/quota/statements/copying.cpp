/*
 * Builds the SQL for copying a quota to another day: the search for ordinary quotas on a day, a
 * new header key, and the header insert that takes that key as :VENDA.
 */
#include "copying.h"

#include "db/dialect.h"

namespace cota::quota::statements::copying {

using namespace Qt::Literals::StringLiterals;

QStringList ordinaryQuotasOn()
{
    return {
        u"SELECT D.ID_DISPONIBILIDADE_VENDA FROM VARGO_VEN.DISPONIBILIDADE_VENDA D"_s,
        u" WHERE D.CODIGO_EMPRESA = :EMPRESA"_s,
        u"   AND D.DATA = :DATA"_s,
        u"   AND D.ID_CAMPANHA_FIFO IS NULL"_s,
        u" ORDER BY D.ID_DISPONIBILIDADE_VENDA"_s,
    };
}

QStringList newQuotaKey(const db::Dialect &dialect)
{
    return {u"SELECT "_s + dialect.nextValue(u"VARGO_VEN.SQ_DISPONIBILIDADE_VENDA"_s) + u" ID"_s};
}

// ID_CAMPANHA_FIFO is not set here; ordinaryQuotasOn() finds the new header as long as that column
// stays NULL.
QStringList insertHeader()
{
    return {
        u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA (ID_DISPONIBILIDADE_VENDA, DATA, CODIGO_EMPRESA)"_s,
        u" VALUES (:VENDA, :DATA, :EMPRESA)"_s,
    };
}

} // namespace cota::quota::statements::copying
