/*
 * Creates an empty ERP database for a test, in a temporary folder or on PostgreSQL, and opens
 * sessions on it. The schema is created before the first session, which only connects to the
 * stored location. connect() reuses that location, giving each caller a separate connection and
 * Database.
 */
#include "erp_fixture.h"

#include "erpdb/erpdb_schema.h"
#include "test_support.h"

#include <sqlite3.h>

#include <atomic>

namespace cota::test {

using namespace Qt::Literals::StringLiterals;

namespace {
QString uniqueName()
{
    // Atomic, so concurrent callers get different names; the first is ErpTest1, with alias
    // ErpTest1_alias.
    static std::atomic<int> counter{0};
    return u"ErpTest%1"_s.arg(++counter);
}
} // namespace

ErpSession::ErpSession(db::Backend backend, const QString &location)
{
    const QString name = uniqueName();
    m_db = std::make_unique<db::Database>(name, name + u"_alias"_s);
    if (backend == db::Backend::SQLite) {
        m_sqlite = erpdb::openSqlite(location);
        m_db->adopt({db::Backend::SQLite, m_sqlite});
    } else {
        m_pg = db::openPostgres(location);
        m_db->adopt(m_pg->native());
    }
}

ErpSession::~ErpSession()
{
    // The Database works on a handle this session owns, so it goes before either connection is
    // closed.
    m_db.reset();
    m_pg.reset();
    if (m_sqlite)
        sqlite3_close(m_sqlite);
}

ErpDatabase::ErpDatabase(db::Backend backend)
    : m_backend(backend)
{
    if (backend == db::Backend::SQLite) {
        m_location = m_dir.filePath(u"erp"_s);
        sqlite3 *handle = erpdb::openSqlite(m_location, true);
        try {
            erpdb::createSqliteSchema(handle);
        } catch (...) {
            // The handle is a raw pointer and no destructor runs for a half-built ErpDatabase, so
            // it is closed here before rethrowing.
            sqlite3_close(handle);
            throw;
        }
        sqlite3_close(handle);
    } else {
        m_pg = std::make_unique<TempPgDatabase>();
        m_location = m_pg->conninfo();
        erpdb::createPostgresSchema(m_location);
    }
    m_session = std::make_unique<ErpSession>(backend, m_location);
}

ErpDatabase::ErpDatabase(const QString &admin)
    : m_backend(db::Backend::PostgreSQL)
    , m_pg(std::make_unique<TempPgDatabase>(admin))
    , m_location(m_pg->conninfo())
{
    erpdb::createPostgresSchema(m_location);
    m_session = std::make_unique<ErpSession>(m_backend, m_location);
}

ErpDatabase::~ErpDatabase()
{
    // Disconnects before the database or folder is removed; sessions from connect() belong to
    // their callers.
    m_session.reset();
}

std::unique_ptr<ErpSession> ErpDatabase::connect() const
{
    return std::make_unique<ErpSession>(m_backend, m_location);
}

QString ErpDatabase::call(const QString &routine, const QStringList &args) const
{
    return db::Dialect(m_backend).callStatement(routine, args);
}

QString ErpDatabase::expr(const QString &routine, const QStringList &args) const
{
    return db::Dialect(m_backend).routine(routine, args);
}

} // namespace cota::test
