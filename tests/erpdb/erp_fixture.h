#pragma once

#include "db/backend.h"
#include "db/database.h"
#include "db/dialect.h"

#include <QTemporaryDir>

#include <memory>

struct sqlite3;

namespace cota::test {

class TempPgDatabase;

// One connection to the ERP database of an ErpDatabase, with its own Database object.
class ErpSession
{
public:
    ErpSession(db::Backend backend, const QString &location);
    ~ErpSession();
    ErpSession(const ErpSession &) = delete;
    ErpSession &operator=(const ErpSession &) = delete;

    db::Database &db() { return *m_db; }
    sqlite3 *sqliteHandle() const { return m_sqlite; }

private:
    sqlite3 *m_sqlite = nullptr;
    std::unique_ptr<db::Connection> m_pg;
    std::unique_ptr<db::Database> m_db;
};

// A freshly created, empty ERP database of one backend (a SQLite folder in a temporary folder,
// or a new PostgreSQL database on the test cluster) and a first connection to it.
class ErpDatabase
{
public:
    explicit ErpDatabase(db::Backend backend);
    // A PostgreSQL ERP database on the cluster admin names (a test's own, which it restarts).
    explicit ErpDatabase(const QString &admin);
    ~ErpDatabase();

    db::Backend backend() const { return m_backend; }
    db::Database &db() { return m_session->db(); }
    ErpSession &session() { return *m_session; }
    // The SQLite folder or the PostgreSQL connection string.
    QString location() const { return m_location; }
    // Another, independent connection to the same database.
    std::unique_ptr<ErpSession> connect() const;
    // "SELECT routine(args)" in this backend's notation.
    QString call(const QString &routine, const QStringList &args = {}) const;
    QString expr(const QString &routine, const QStringList &args = {}) const;

private:
    db::Backend m_backend;
    QTemporaryDir m_dir;
    std::unique_ptr<TempPgDatabase> m_pg;
    QString m_location;
    std::unique_ptr<ErpSession> m_session;
};

} // namespace cota::test
