// The erpdb command: creates and fills a database on either backend, refuses bad input.
#include "erp_fixture.h"
#include "test_support.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace cota;

namespace {

struct Outcome
{
    // Stays -1 when the command does not start or finish in time, a value none of the cases
    // expects.
    int exitCode = -1;
    QString output;
};

Outcome runErpdb(const QStringList &args)
{
    QProcess process;
    // Messages on standard output and standard error are read as one text, so the cases need not
    // say which stream carries them.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(ERPDB_BINARY), args);
    // Waits up to five minutes, as a run may fill a whole database. On failure the default Outcome
    // is returned, and the QProcess destructor kills a process that is still running.
    if (!process.waitForFinished(300000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

TEST(ErpdbCommand, createsAndRefusesOnSqlite)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"demo"_s);
    struct Case
    {
        QStringList args;
        int exitCode;
        QString output;
    };
    // The order matters: the first case creates the database that the second must refuse to
    // overwrite. An existing database gives exit code 1 and bad arguments give 2. The first case
    // fixes the day because its output is compared with exact counts.
    const Case cases[] = {
        {{u"create"_s, u"--sqlite"_s, folder, u"--today"_s, u"2026-12-15"_s},
         0,
         u"300 products, 2211 orders"_s},
        {{u"create"_s, u"--sqlite"_s, folder}, 1, u"already holds an ERP database"_s},
        {{u"create"_s}, 2, u"usage: erpdb create"_s},
        {{u"create"_s, u"--sqlite"_s, folder, u"--postgres"_s, u"dbname=x"_s}, 2, u"usage"_s},
        {{u"drop"_s, u"--sqlite"_s, folder}, 2, u"usage"_s},
        {{u"create"_s, u"--sqlite"_s, dir.filePath(u"b"_s), u"--size"_s, u"0"_s}, 2, u"--size"_s},
        {{u"create"_s, u"--sqlite"_s, dir.filePath(u"b"_s), u"--today"_s, u"15/12/2026"_s},
         2,
         u"--today"_s},
    };
    for (const Case &c : cases) {
        const Outcome o = runErpdb(c.args);
        EXPECT_EQ(o.exitCode, c.exitCode) << qPrintable(c.args.join(u' ')) << "\n"
                                          << qPrintable(o.output);
        EXPECT_TRUE(o.output.contains(c.output)) << qPrintable(o.output);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"b"_s))) << "bad input creates nothing";

    // What it made opens as an ERP database with its data.
    test::ErpSession session(db::Backend::SQLite, folder);
    EXPECT_EQ(session.db().scalar(u"SELECT COUNT(*) FROM VARGO_VEN.PRODUTO"_s).toInt(), 300);
}

TEST(ErpdbCommand, createsOnPostgresIntoAnEmptyDatabaseOnly)
{
    // Declared before the session, so the session is destroyed first, while the database it uses
    // still exists.
    test::TempPgDatabase database;
    const Outcome first = runErpdb({u"create"_s, u"--postgres"_s, database.conninfo()});
    EXPECT_EQ(first.exitCode, 0) << qPrintable(first.output);
    // The first run made the schema, so the same call now meets a database that is no longer
    // empty.
    const Outcome second = runErpdb({u"create"_s, u"--postgres"_s, database.conninfo()});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.output.contains(u"already holds the schema"_s)) << qPrintable(second.output);

    test::ErpSession session(db::Backend::PostgreSQL, database.conninfo());
    EXPECT_EQ(session.db().scalar(u"SELECT COUNT(*) FROM VARGO_VEN.PRODUTO"_s).toInt(), 300);
}

} // namespace
