/*
 * Gives the SQL for the accounting inconsistency records as lists of lines: the query and the
 * delete are fixed text, while the two package calls are spelt by the Dialect passed in.
 */
#include "accounting_statements.h"

#include "db/dialect.h"

namespace cota::services::accounting {

using namespace Qt::Literals::StringLiterals;

QStringList inconsistencies()
{
    // i.* keeps the full row beside the shortened text.
    return {
        u"SELECT i.*,"_s,
        u"       substr(i.descricao_erro, 1, 250) descricao"_s,
        u"  FROM VARGO_FIS.INCONSISTENCIA_CONTABILIZACAO i"_s,
        u" ORDER BY i.DATA, i.ESPECIE"_s,
    };
}

QStringList record(const db::Dialect &dialect)
{
    return {dialect.callStatement(u"VARGO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"_s)};
}

QStringList zero(const db::Dialect &dialect)
{
    return {dialect.callStatement(u"VARGO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"_s)};
}

QStringList clear()
{
    return {u"DELETE FROM VARGO_FIS.INCONSISTENCIA_CONTABILIZACAO"_s};
}

} // namespace cota::services::accounting
