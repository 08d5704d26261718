/*
 * Runs a parameterised SQL statement and loads its rows into the data set it derives from. Both
 * open() and execSql() go through run(), which gets the statement from parsed(), lines up the
 * stored values with its names and executes it on the named database's connection. Constructor and
 * destructor keep a static list of live objects, which closeAll() walks.
 */
#include "query.h"

#include "database.h"
#include "error.h"

namespace cota::db {

using namespace Qt::Literals::StringLiterals;

namespace {

std::vector<Query *> &liveQueries()
{
    static std::vector<Query *> queries;
    return queries;
}

} // namespace

Query::Query(QObject *parent, const QString &databaseName)
    : DataSet(parent)
    , m_databaseName(databaseName)
{
    liveQueries().push_back(this);
}

Query::~Query()
{
    std::erase(liveQueries(), this);
}

void Query::closeAll(Database &database)
{
    const std::vector<Query *> queries = liveQueries();
    for (Query *q : queries) {
        // Compared by address, so queries under another name that leads to the same Database close
        // too.
        if (q->isActive() && Database::find(q->databaseName()) == &database)
            q->close();
    }
}

Database &Query::database() const
{
    return Database::byName(m_databaseName);
}

const ParsedStatement &Query::parsed() const
{
    // Rebuilt and compared on each call because sql() lets callers edit the lines in place, unseen
    // by any setter.
    const QString text = m_sql.join(u'\n');
    if (text != m_parsedText || m_parsed.sql().isNull()) {
        m_parsed = ParsedStatement(text);
        m_parsedText = text;
    }
    return m_parsed;
}

QStringList Query::paramNames() const
{
    QStringList names;
    for (const QString &name : parsed().names())
        names.append(name);
    return names;
}

bool Query::hasParam(const QString &name) const
{
    return parsed().indexOf(name) >= 0;
}

void Query::setParam(const QString &name, const QVariant &value)
{
    // Checked against the current text, so the SQL has to be set before its parameters.
    if (!hasParam(name))
        throw UsageError(objectName() + u": Parâmetro '"_s + name + u"' não encontrado"_s);
    m_values.insert(name.toUpper(), value);
}

QVariant Query::param(const QString &name) const
{
    return m_values.value(name.toUpper());
}

Result Query::run()
{
    const ParsedStatement &statement = parsed();
    if (statement.sql().trimmed().isEmpty())
        throw UsageError(objectName() + u": instrução SQL vazia"_s);
    QList<QVariant> bound;
    for (const QString &name : statement.names())
        bound.append(m_values.value(name.toUpper()));
    Connection &conn = database().connection();
    return conn.execute(statement.render([&](int i) { return conn.placeholder(i); }), bound);
}

void Query::open()
{
    if (isActive())
        return;
    // Fires ahead of run(), so a handler can still change the SQL or the parameters.
    fire(events.beforeOpen);
    Result result = run();
    m_rowsAffected = result.rowsAffected;
    // the data set's own open runs the rest of the opening; its beforeOpen already ran
    const Event beforeOpen = std::exchange(events.beforeOpen, nullptr);
    setContents(result.columns, std::move(result.rows));
    try {
        DataSet::open();
    } catch (...) {
        // Without this, a failed open would leave the handler detached for later ones.
        events.beforeOpen = beforeOpen;
        throw;
    }
    events.beforeOpen = beforeOpen;
}

void Query::execSql()
{
    m_rowsAffected = run().rowsAffected;
}

void Query::refresh(const QStringList &keyFields)
{
    // Stays empty when the query is closed, has no rows or keyFields is empty; locate() is then
    // skipped.
    QList<QVariant> key;
    if (isActive() && !isEmpty()) {
        for (const QString &name : keyFields)
            key.append(value(name));
    }
    close();
    open();
    if (!key.isEmpty())
        locate(keyFields, key);
}

} // namespace cota::db
