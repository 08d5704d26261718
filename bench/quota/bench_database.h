#pragma once

#include "db/backend.h"
#include "db/database.h"

#include <QTemporaryDir>

#include <memory>

struct sqlite3;

namespace cota::bench {

// A demo ERP database made for one benchmark run: a SQLite folder in a temporary folder, or a
// new database on the PostgreSQL cluster named by COTA_TEST_PG, dropped again by the destructor.
// The schema is created by the constructor; fill() adds the demo rows and may run on another
// thread than the one that made the object (nothing else may use it meanwhile).
class BenchDatabase
{
public:
    explicit BenchDatabase(db::Backend backend);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase &) = delete;
    BenchDatabase &operator=(const BenchDatabase &) = delete;

    // Fills the demo data of the given size; returns the seconds it took.
    double fill(int size);

    db::Backend backend() const { return m_backend; }
    // A connection of the benchmark's own (not the library's "Data_Base").
    db::Database &db() { return *m_db; }
    // The native handle the library adopts.
    db::NativeHandle native() const;
    // The SQLite folder or the PostgreSQL connection string, for a program of its own.
    QString location() const;

    // The admin connection string of the cluster, empty when COTA_TEST_PG is not set.
    static QString clusterConninfo();

private:
    db::Backend m_backend;
    QTemporaryDir m_dir;
    QString m_pgName;
    QString m_location;
    sqlite3 *m_sqlite = nullptr;
    std::unique_ptr<db::Connection> m_pg;
    std::unique_ptr<db::Database> m_db;
};

} // namespace cota::bench
