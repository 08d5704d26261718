/*
 * Builds the SQL of the error form and the inconsistency list as lists of lines, without running
 * it. Routine and package calls take their syntax from the Dialect; the plain SELECT and DELETE
 * are fixed text.
 */
#include "error_statements.h"

#include "db/dialect.h"

using namespace Qt::Literals::StringLiterals;

namespace cota::services::errors {

QStringList readableMessage(const db::Dialect &dialect)
{
    return {u"SELECT "_s + dialect.routine(u"vargo.pkg_erro.mensagem_erro"_s, {u":1"_s}) +
            u" mensagem"_s};
}

} // namespace cota::services::errors

namespace cota::services::accounting {

QStringList inconsistencies()
{
    // i.* already brings the full descricao_erro, so the shortened copy needs its own name,
    // descricao.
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
