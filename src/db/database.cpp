/*
 * Keeps named connections and runs SQL with named parameters over them. A statement passes through
 * rendered(), which parses it and writes the backend's placeholders, then through positional(),
 * which orders the values, and then to the connection. The connection opens on first use, so
 * parameters must be set before that, and a lost link is made again on the way to the next
 * statement. Transaction and AtomicBlock build on the same calls and undo their work in the
 * destructor unless commit() was reached. The registry of databases has no lock, so creating,
 * finding and destroying them belong on one thread.
 */
#include "database.h"

#include "error.h"
#include "statement.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace cota::db {

using namespace Qt::Literals::StringLiterals;

std::unique_ptr<Connection> adoptSqlite(void *handle);
std::unique_ptr<Connection> adoptPostgres(void *handle);

std::unique_ptr<Connection> adoptConnection(NativeHandle handle)
{
    if (!handle.handle)
        throw UsageError(u"Nenhuma conexão foi entregue."_s);
    return handle.backend == Backend::PostgreSQL ? adoptPostgres(handle.handle)
                                                 : adoptSqlite(handle.handle);
}

namespace {

// A local static exists from its first use, so a Database built during static initialisation can
// already register. The pointers don't own: the constructor adds one and the destructor takes it
// out.
std::vector<Database *> &registry()
{
    static std::vector<Database *> databases;
    return databases;
}

std::function<void(void *, const QString &)> &sqliteSetup()
{
    static std::function<void(void *, const QString &)> setup;
    return setup;
}

// A value for a libpq connection string: quoted, with quotes and backslashes escaped.
QString conninfoValue(const QString &value)
{
    QString escaped = value;
    // Backslashes must be doubled first; the other way round, the backslash put before a quote
    // would itself be doubled. For example a'b\c becomes 'a\'b\\c'.
    escaped.replace(u'\\', u"\\\\"_s).replace(u'\'', u"\\'"_s);
    return u'\'' + escaped + u'\'';
}

} // namespace

Database::Database(const QString &name, const QString &alias, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_alias(alias)
{
    setObjectName(name);
    registry().push_back(this);
}

Database::~Database()
{
    close();
    std::erase(registry(), this);
}

Database *Database::find(const QString &nameOrAlias)
{
    // the latest registered wins, so a new data module shadows a leftover one
    auto &all = registry();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if ((*it)->m_alias.compare(nameOrAlias, Qt::CaseInsensitive) == 0 ||
            (*it)->m_name.compare(nameOrAlias, Qt::CaseInsensitive) == 0)
            return *it;
    }
    return nullptr;
}

Database &Database::byName(const QString &nameOrAlias)
{
    if (Database *db = find(nameOrAlias))
        return *db;
    throw UsageError(u"Banco de dados desconhecido: "_s + nameOrAlias);
}

void Database::setParams(const QStringList &lines)
{
    // An adopted handle counts as connected too, so the parameters can change only before open()
    // or adopt(), or after close().
    if (connected())
        throw UsageError(u"Os parâmetros da conexão "_s + m_name +
                         u" não podem ser trocados enquanto ela está em uso."_s);
    m_params = lines;
}

void Database::setParamsText(const QString &text)
{
    QStringList lines = text.split(u'\n');
    // Text with Windows line ends leaves a carriage return on each line. "A=1\r\n\r\n" splits into
    // three lines, two of them empty once trimmed, and ends as the single line "A=1". Empty lines
    // between others are kept.
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    setParams(lines);
}

QString Database::param(const QString &key) const
{
    for (const QString &line : m_params) {
        const qsizetype eq = line.indexOf(u'=');
        // Only the first equals sign separates, so a value may hold more of them: "SERVER
        // NAME=host=db port=5432" yields "host=db port=5432". The first matching line wins, and
        // the value keeps its spaces.
        if (eq >= 0 && QStringView(line).left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

void Database::setSqliteSetup(std::function<void(void *, const QString &)> setup)
{
    sqliteSetup() = std::move(setup);
}

void Database::open()
{
    if (connected())
        return;
    const QString driver = param(u"DRIVER"_s).trimmed().toUpper();
    const QString server = param(u"SERVER NAME"_s).trimmed();
    // Held locally until it is fully prepared: an error while opening, setting up or attaching
    // leaves the database closed.
    std::unique_ptr<Connection> connection;
    if (driver == u"SQLITE"_s) {
        if (server.isEmpty())
            throw DbError(u"Parâmetro \"SERVER NAME\" da conexão não informado."_s);
        const QFileInfo info(server);
        if (!info.isFile())
            throw DbError(u"Banco de dados não encontrado: "_s + server);
        connection = openSqlite(info.absoluteFilePath());
        // A registered set-up replaces the attaching below altogether, so it has to attach
        // whatever schemas the statements name.
        if (sqliteSetup()) {
            sqliteSetup()(connection->native().handle, info.absolutePath());
        } else {
            // the folder holds one file per schema, attached under the schema's name
            for (const QFileInfo &file : info.dir().entryInfoList({u"*.db"_s}, QDir::Files)) {
                // The main file is already open and is skipped. A neighbour such as vargo.db
                // becomes the schema VARGO.
                if (file.absoluteFilePath() != info.absoluteFilePath())
                    connection->execute(u"ATTACH DATABASE ?1 AS "_s +
                                            file.completeBaseName().toUpper(),
                                        {file.absoluteFilePath()});
            }
        }
    } else if (driver.isEmpty() || driver == u"POSTGRES"_s || driver == u"POSTGRESQL"_s) {
        // An equals sign marks a full connection string; other text is a service name. Server erp
        // with user ana gives service='erp' user='ana'. With no server at all, libpq falls back on
        // its own defaults.
        QString conninfo = server.contains(u'=') ? server
                           : server.isEmpty()    ? QString()
                                                 : u"service="_s + conninfoValue(server);
        if (const QString user = param(u"USER NAME"_s); !user.isEmpty())
            conninfo += u" user="_s + conninfoValue(user);
        if (const QString password = param(u"PASSWORD"_s); !password.isEmpty())
            conninfo += u" password="_s + conninfoValue(password);
        connection = openPostgres(conninfo);
    } else {
        throw DbError(u"Driver de banco de dados desconhecido: "_s + driver);
    }
    // Stored before the after-connect step runs, because that step's statements go through
    // connection(), which would otherwise call open() again.
    m_connection = std::move(connection);
    m_rendered.reset();
    if (m_afterConnect) {
        try {
            m_afterConnect(*this);
        } catch (...) {
            m_connection.reset();
            throw;
        }
    }
}

void Database::adopt(NativeHandle handle)
{
    // The earlier connection goes first, so when the new handle is refused the database is left
    // closed.
    close();
    m_connection = adoptConnection(handle);
    m_rendered.reset();
}

void Database::close()
{
    m_connection.reset();
    m_rendered.reset(); // another connection may write its placeholders otherwise
}

bool Database::adopted() const
{
    return m_connection && !m_connection->ownsHandle();
}

Connection &Database::connection()
{
    // A lost link is restored only if its session can be set up again. When the server doesn't
    // answer, the lost connection is returned as it is and alive() stays false.
    if (!m_connection)
        open();
    else if (!m_connection->alive() && !m_restoring &&
             (m_connection->ownsHandle() || m_afterConnect) && m_connection->reconnect()) {
        // a new server session: what the session holds is set up again
        ++m_restorations;
        if (m_afterConnect) {
            // The step's own statements come back through connection(); the flag keeps them from
            // starting another restoration. The guard clears it even when the step throws.
            m_restoring = true;
            const auto done = qScopeGuard([this] { m_restoring = false; });
            m_afterConnect(*this);
        }
    }
    return *m_connection;
}

void Database::requireReachable()
{
    // connection() has already tried to restore the link, so a link still dead here could not be
    // made again. 08006 is the SQLSTATE for a connection failure.
    if (!connection().alive())
        throw DbError(u"A conexão com o banco de dados foi perdida."_s, u"08006"_s, {},
                      DbError::Kind::Transient);
}

Backend Database::backend()
{
    return connection().backend();
}

Dialect Database::dialect()
{
    return Dialect(backend());
}

bool Database::inTransaction() const
{
    return m_connection && m_connection->inTransaction();
}

void Database::startTransaction()
{
    if (inTransaction())
        throw UsageError(u"Já existe uma transação aberta na conexão "_s + m_name + u'.');
    connection().begin();
}

void Database::commit()
{
    if (!inTransaction())
        throw UsageError(u"Não há transação aberta na conexão "_s + m_name + u'.');
    // Uses the held connection directly: connection() could replace a lost session with a new one
    // that has no transaction to commit.
    m_connection->commit();
}

void Database::rollback()
{
    if (m_connection)
        m_connection->rollback();
}

Result Database::execute(const QStringList &lines, const ParamValues &values)
{
    return execute(lines.join(u'\n'), values);
}

// The values of a statement's named parameters by position; a name it lacks is an error.
static QList<QVariant> positional(const ParsedStatement &statement, const ParamValues &values)
{
    const std::vector<QString> &names = statement.names();
    // Starts with a null for each name, which is what a parameter without a given value binds.
    QList<QVariant> bound(qsizetype(names.size()));
    int index = -1;
    for (const auto &[name, value] : values) {
        // values mostly come in the order the statement uses them
        const size_t next = size_t(index + 1);
        // Tries the name after the last match before searching. With names A, B, C and values for
        // A and C, A matches at 0, C misses at 1 (B) and is looked up at 2. A name given twice
        // keeps its last value.
        index = next < names.size() && names[next].compare(name, Qt::CaseInsensitive) == 0
                    ? int(next)
                    : statement.indexOf(name);
        if (index < 0)
            throw UsageError(u"Parâmetro desconhecido na instrução: "_s + name);
        bound[index] = value;
    }
    return bound;
}

struct Database::Rendered
{
    ParsedStatement statement;
    QString sql; // with the connection's placeholders
};

std::shared_ptr<const Database::Rendered> Database::rendered(const QString &sql)
{
    constexpr qsizetype Kept = 64;
    // Must come before the cache is touched, since opening a connection discards m_rendered.
    Connection &conn = connection();
    if (!m_rendered)
        m_rendered = std::make_unique<QHash<QString, std::shared_ptr<const Rendered>>>();
    if (const auto found = m_rendered->constFind(sql); found != m_rendered->constEnd())
        return *found;
    // At 64 statements the whole cache is emptied rather than its oldest entry. Callers hold
    // shared pointers, so a statement in use outlives this.
    if (m_rendered->size() >= Kept)
        m_rendered->clear();
    auto made = std::make_shared<Rendered>();
    made->statement = ParsedStatement(sql);
    made->sql = made->statement.render([&](int i) { return conn.placeholder(i); });
    m_rendered->insert(sql, made);
    return made;
}

Result Database::execute(const QString &sql, const ParamValues &values)
{
    const std::shared_ptr<const Rendered> r = rendered(sql);
    return connection().execute(r->sql, positional(r->statement, values));
}

std::size_t Database::forEachRow(const QStringList &lines, const ParamValues &values,
                                 const RowSink &sink)
{
    const std::shared_ptr<const Rendered> r = rendered(lines.join(u'\n'));
    // Bound before the query starts, so an unknown parameter name fails without running anything.
    const QList<QVariant> bound = positional(r->statement, values);
    Connection &conn = connection();
    std::size_t rows = 0;
    conn.forEachRow(r->sql, bound,
                    [&](const std::vector<Column> &columns, const QList<QVariant> &row) {
                        ++rows;
                        sink(columns, row);
                    });
    return rows;
}

std::vector<Column> Connection::forEachRow(const QString &sql, const QList<QVariant> &params,
                                           const RowSink &sink)
{
    // The statement has finished before the first row is handed over, so an exception from the
    // sink interrupts nothing on the connection.
    const Result result = execute(sql, params);
    for (const QList<QVariant> &row : result.rows)
        sink(result.columns, row);
    return result.columns;
}

QVariant Database::scalar(const QString &sql, const ParamValues &values)
{
    const Result result = execute(sql, values);
    // No row, no column and a stored null all give a null value, so the caller can't tell them
    // apart.
    if (result.rows.empty() || result.rows.front().isEmpty())
        return {};
    return result.rows.front().front();
}

Transaction::Transaction(Database &db)
    : m_db(db)
{
    // Throws when a transaction is already open. The destructor of a half-built object doesn't
    // run, so the outer transaction isn't rolled back.
    m_db.startTransaction();
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            m_db.rollback();
        } catch (...) {
            // the original error is on its way; a failed rollback leaves nothing more to do here
        }
    }
}

void Transaction::commit()
{
    m_db.commit();
    // Set only after the commit succeeded; if it throws, the destructor still rolls back.
    m_done = true;
}

AtomicBlock::AtomicBlock(Database &db)
    : m_db(db)
{
    m_savepoint = m_db.inTransaction();
    // Nested blocks can share this name because both backends resolve it to the innermost
    // savepoint. Deferring lets the command travel with the block's first statement.
    if (m_savepoint)
        m_db.connection().deferControl("SAVEPOINT cota_block");
    else
        m_db.startTransaction();
}

AtomicBlock::~AtomicBlock()
{
    if (m_done)
        return;
    try {
        // ROLLBACK TO undoes the work but keeps the savepoint, so it's released as well; otherwise
        // an enclosing block would find this one under the shared name.
        if (m_savepoint)
            m_db.connection().control(
                "ROLLBACK TO SAVEPOINT cota_block; RELEASE SAVEPOINT cota_block");
        else
            m_db.rollback();
    } catch (...) {
        // the original error is on its way; nothing more can be undone here
    }
}

void AtomicBlock::commit()
{
    // Releasing only merges the group into the outer transaction, which can still undo it.
    if (m_savepoint)
        m_db.connection().deferControl("RELEASE SAVEPOINT cota_block");
    else
        m_db.commit();
    m_done = true;
}

} // namespace cota::db
