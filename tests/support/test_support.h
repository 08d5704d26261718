#pragma once

#include "db/backend.h"
#include "db/database.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <ostream>

// Readable QString and QStringList in test failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}
QT_END_NAMESPACE

namespace cota::test {

// Both backends, for INSTANTIATE_TEST_SUITE_P(..., testing::ValuesIn(backends()), backendName).
std::vector<db::Backend> backends();
std::string backendName(const testing::TestParamInfo<db::Backend> &info);

// A fresh PostgreSQL database on the private cluster of the test run (COTA_TEST_PG), or on
// the cluster admin names, dropped again by the destructor.
class TempPgDatabase
{
public:
    explicit TempPgDatabase(const QString &admin = adminConninfo());
    ~TempPgDatabase();
    QString name() const { return m_name; }
    QString conninfo() const;       // the cluster's connection string with this database's name
    static QString adminConninfo(); // fails the test when the test run gives no cluster

private:
    QString m_admin;
    QString m_name;
};

// A PostgreSQL cluster of the test's own, for tests that stop or restart the server under a
// connection (the test run names the script that makes one in COTA_TEST_PG_CLUSTER); stopped and
// removed again by the destructor.
class OwnPgCluster
{
public:
    OwnPgCluster();
    ~OwnPgCluster();
    QString conninfo() const { return m_conninfo; }
    // "fast" ends the sessions as a shutdown does; "immediate" as a crash of the server does.
    void restart(const QString &mode);
    void stop();
    void start();

private:
    QString script(const QStringList &arguments) const;

    QString m_script;
    QString m_folder;
    QString m_conninfo;
};

// A scratch database of one backend: a SQLite file in a temporary folder or a fresh PostgreSQL
// database. connection() is a handle the test owns; database() is a Database ("Database1",
// alias "Data_Base") that adopted it.
class ScratchDatabase
{
public:
    explicit ScratchDatabase(db::Backend backend);
    ~ScratchDatabase();

    db::Backend backend() const { return m_backend; }
    db::Connection &connection() { return *m_connection; }
    db::Database &database() { return *m_database; }
    QString folder() const { return m_dir.path(); }
    // Opens a second, independent connection to the same database.
    std::unique_ptr<db::Connection> openAnother() const;

private:
    db::Backend m_backend;
    QTemporaryDir m_dir;
    std::unique_ptr<TempPgDatabase> m_pg;
    std::unique_ptr<db::Connection> m_connection;
    std::unique_ptr<db::Database> m_database;
};

// What a PDF file says, as poppler's tools read it: its text (pdftotext, the layout kept, pages
// separated by form feeds), its number of pages and the size of its first page in points (pdfinfo).
// A file the tools cannot read fails the test.
struct PdfFile
{
    QString text;
    int pages = 0;
    double width = 0;
    double height = 0;
    bool landscape() const { return width > height; }
};
PdfFile readPdf(const QString &file);

} // namespace cota::test
