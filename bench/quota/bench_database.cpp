/*
 * Builds and removes the database a benchmark measures. The constructor opens a native handle,
 * creates the schema and lends the handle to m_db, through which fill() and native() then work the
 * same way for both backends.
 */
#include "bench_database.h"

#include "erpdb/demo_data.h"
#include "erpdb/erpdb_schema.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>

namespace cota::bench {

using namespace Qt::Literals::StringLiterals;

QString BenchDatabase::clusterConninfo()
{
    return qEnvironmentVariable("COTA_TEST_PG");
}

BenchDatabase::BenchDatabase(db::Backend backend)
    : m_backend(backend)
{
    const QString name = u"Bench_"_s + db::backendName(backend);
    m_db = std::make_unique<db::Database>(name, name + u"_alias"_s);
    if (backend == db::Backend::SQLite) {
        const QString folder = m_dir.filePath(u"erp"_s);
        m_location = folder;
        m_sqlite = erpdb::openSqlite(folder, true);
        erpdb::createSqliteSchema(m_sqlite);
        m_db->adopt({db::Backend::SQLite, m_sqlite});
        return;
    }
    // The process id keeps benchmarks running at once apart: process 4711 gets cota_bench_4711. A
    // second PostgreSQL object in the same process would ask for the same name.
    m_pgName = u"cota_bench_%1"_s.arg(QCoreApplication::applicationPid());
    auto admin = db::openPostgres(clusterConninfo());
    admin->execute(u"CREATE DATABASE "_s + m_pgName, {});
    // A later dbname overrides an earlier one, provided the cluster's string is in key=value form.
    const QString conninfo = clusterConninfo() + u" dbname="_s + m_pgName;
    erpdb::createPostgresSchema(conninfo);
    m_location = conninfo;
    m_pg = db::openPostgres(conninfo);
    m_db->adopt(m_pg->native());
}

BenchDatabase::~BenchDatabase()
{
    // m_db goes first, as it still uses the handle that m_pg or m_sqlite owns.
    m_db.reset();
    m_pg.reset();
    if (m_sqlite)
        sqlite3_close(m_sqlite);
    if (m_pgName.isEmpty())
        return;
    // An exception leaving the destructor would end the program, so a failed drop is only
    // reported.
    try {
        auto admin = db::openPostgres(clusterConninfo());
        // FORCE ends sessions still connected, which would otherwise block the drop.
        admin->execute(u"DROP DATABASE IF EXISTS "_s + m_pgName + u" WITH (FORCE)"_s, {});
    } catch (const std::exception &e) {
        std::fprintf(stderr, "dropping the benchmark database %s failed: %s\n",
                     qPrintable(m_pgName), e.what());
    }
}

double BenchDatabase::fill(int size)
{
    const auto start = std::chrono::steady_clock::now();
    erpdb::DemoOptions options;
    options.size = size;
    erpdb::fillDemoData(*m_db, options);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

QString BenchDatabase::location() const
{
    return m_location;
}

db::NativeHandle BenchDatabase::native() const
{
    return m_db->connection().native();
}

} // namespace cota::bench
