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

QString Dialect::currentUser() const
{
    return m_backend == Backend::PostgreSQL ? u"SESSION_USER"_s : u"current_db_user()"_s;
}

QString Dialect::routine(const QString &name, const QStringList &args) const
{
    const QStringList parts = name.toLower().split(u'.');
    QString function;
    if (m_backend == Backend::PostgreSQL && parts.size() > 1)
        function = parts.first() + u'.' + parts.mid(1).join(u'_');
    else
        function = parts.join(u'_');
    return function + u'(' + args.join(u", "_s) + u')';
}

QString Dialect::callStatement(const QString &name, const QStringList &args) const
{
    return u"SELECT "_s + routine(name, args);
}

} // namespace cota::db
