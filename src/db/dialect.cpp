/*
 * Builds SQL text for PostgreSQL or, with any other backend, SQLite, and executes nothing itself.
 * Callers splice the returned expressions into their statements, so arguments go in verbatim and
 * must already be valid SQL. serverDate() wraps serverClock(), which like callStatement() gets its
 * function name from routine(), so a change to the naming there reaches all three.
 */
#include "dialect.h"

namespace cota::db {

using namespace Qt::Literals::StringLiterals;

QString Dialect::nextValue(const QString &sequence) const
{
    // The sequence name is the program's own constant, never user input.
    if (m_backend == Backend::PostgreSQL)
        return u"nextval('"_s + sequence.toLower() + u"')"_s;
    return u"nextval('"_s + sequence.toUpper() + u"')"_s;
}

QString Dialect::serverClock() const
{
    return routine(u"VARGO.SYSDATE"_s);
}

QString Dialect::serverDate() const
{
    if (m_backend == Backend::PostgreSQL)
        return u"CAST("_s + serverClock() + u" AS DATE)"_s;
    return u"DATE("_s + serverClock() + u')';
}

QString Dialect::currentUser() const
{
    return m_backend == Backend::PostgreSQL ? u"SESSION_USER"_s : u"current_db_user()"_s;
}

QString Dialect::routine(const QString &name, const QStringList &args) const
{
    // "VARGO.PKG_VARGO.SET_EMPRESA" becomes vargo.pkg_vargo_set_empresa on PostgreSQL, where only
    // the first dot survives, and vargo_pkg_vargo_set_empresa on SQLite.
    const QStringList parts = name.toLower().split(u'.');
    QString function;
    if (m_backend == Backend::PostgreSQL && parts.size() > 1)
        function = parts.first() + u'.' + parts.mid(1).join(u'_');
    else
        function = parts.join(u'_');
    return function + u'(' + args.join(u", "_s) + u')';
}

QString Dialect::weekday(const QString &date) const
{
    if (m_backend == Backend::PostgreSQL)
        return u"CAST(EXTRACT(DOW FROM "_s + date + u") AS INTEGER)"_s;
    return u"CAST(strftime('%w', "_s + date + u") AS INTEGER)"_s;
}

QString Dialect::twoDigits(const QString &number) const
{
    if (m_backend == Backend::PostgreSQL)
        return u"to_char("_s + number + u", '09')"_s;
    // Rounding comes first, so 99.6 counts as 100 and gives ' ##'. Prefixing '0' and keeping the
    // last two characters pads 5 to 05 and leaves 42 as 42.
    const QString n = u"CAST(ROUND("_s + number + u") AS INTEGER)"_s;
    return u"(CASE WHEN "_s + n + u" BETWEEN 0 AND 99 THEN ' ' || substr('0' || "_s + n +
           u", -2) WHEN "_s + n + u" BETWEEN -99 AND -1 THEN '-' || substr('0' || (-"_s + n +
           u"), -2) ELSE ' ##' END)"_s;
}

QString Dialect::callStatement(const QString &name, const QStringList &args) const
{
    return u"SELECT "_s + routine(name, args);
}

} // namespace cota::db
