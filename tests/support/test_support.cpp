/*
 * Supplies tests with databases, a PostgreSQL cluster and a reader for PDF files. A
 * ScratchDatabase opens a SQLite file in its own temporary folder or creates a TempPgDatabase,
 * then lets a Database adopt the connection's native handle. The cluster's address and the script
 * that runs a private cluster come from environment variables; when one is missing, the
 * constructor that needs it throws db::UsageError. Destructors turn their errors into test
 * failures, because an exception leaving a destructor would end the process.
 */
#include "test_support.h"

#include "db/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace cota::test {

using namespace Qt::Literals::StringLiterals;

std::vector<db::Backend> backends()
{
    return {db::Backend::SQLite, db::Backend::PostgreSQL};
}

std::string backendName(const testing::TestParamInfo<db::Backend> &info)
{
    return db::backendName(info.param).toStdString();
}

QString TempPgDatabase::adminConninfo()
{
    const QString conninfo = qEnvironmentVariable("COTA_TEST_PG");
    if (conninfo.isEmpty())
        throw db::UsageError(u"COTA_TEST_PG is not set: run the tests through ./run test"_s);
    return conninfo;
}

TempPgDatabase::TempPgDatabase(const QString &admin)
    : m_admin(admin)
{
    // The process id and a random number keep names apart when several test processes share a
    // cluster. The name goes into the SQL unquoted, which works because it holds just lower-case
    // letters, digits and underscores.
    m_name = u"cota_test_%1_%2"_s.arg(QCoreApplication::applicationPid())
                 .arg(QRandomGenerator::global()->generate());
    auto server = db::openPostgres(m_admin);
    server->execute(u"CREATE DATABASE "_s + m_name, {});
}

TempPgDatabase::~TempPgDatabase()
{
    try {
        auto server = db::openPostgres(m_admin);
        // The statement runs on the admin connection, since PostgreSQL refuses to drop the
        // database a session is connected to. FORCE ends sessions still open on it.
        server->execute(u"DROP DATABASE IF EXISTS "_s + m_name + u" WITH (FORCE)"_s, {});
    } catch (const std::exception &e) {
        ADD_FAILURE() << "dropping the test database failed: " << e.what();
    }
}

QString TempPgDatabase::conninfo() const
{
    // Appending a pair needs an admin string in keyword=value form, not a URI.
    return m_admin + u" dbname="_s + m_name;
}

OwnPgCluster::OwnPgCluster()
    : m_script(qEnvironmentVariable("COTA_TEST_PG_CLUSTER"))
{
    if (m_script.isEmpty())
        throw db::UsageError(
            u"COTA_TEST_PG_CLUSTER is not set: run the tests through ./run test"_s);
    QTemporaryDir folder(QDir::tempPath() + u"/cota-own-pg.XXXXXX"_s);
    folder.setAutoRemove(false); // the server's files are its user's: the script removes them
    m_folder = folder.path();
    // The script prints the connection string; trimmed() takes off the line break. Later calls of
    // start() ignore the output, so this first string stays in use.
    m_conninfo = script({u"start"_s, m_folder}).trimmed();
}

OwnPgCluster::~OwnPgCluster()
{
    try {
        script({u"remove"_s, m_folder});
    } catch (const std::exception &e) {
        ADD_FAILURE() << "removing the test's cluster failed: " << e.what();
    }
}

void OwnPgCluster::restart(const QString &mode)
{
    script({u"restart"_s, m_folder, mode});
}

void OwnPgCluster::stop()
{
    script({u"stop"_s, m_folder});
}

void OwnPgCluster::start()
{
    script({u"start"_s, m_folder});
}

QString OwnPgCluster::script(const QStringList &arguments) const
{
    QProcess process;
    process.start(m_script, arguments);
    // waitForFinished() is also false when the program could not be started, so this one test
    // covers a missing script, a run over 120 seconds, a crash and a failing exit code.
    if (!process.waitForFinished(120'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw db::UsageError(u"%1 %2 failed: %3"_s.arg(
            m_script, arguments.join(u' '), QString::fromUtf8(process.readAllStandardError())));
    return QString::fromUtf8(process.readAllStandardOutput());
}

ScratchDatabase::ScratchDatabase(db::Backend backend)
    : m_backend(backend)
{
    if (backend == db::Backend::PostgreSQL) {
        m_pg = std::make_unique<TempPgDatabase>();
        m_connection = db::openPostgres(m_pg->conninfo());
    } else {
        m_connection = db::openSqlite(m_dir.filePath(u"test.db"_s));
    }
    m_database = std::make_unique<db::Database>();
    m_database->adopt(m_connection->native());
}

ScratchDatabase::~ScratchDatabase()
{
    // The Database goes before the connection whose handle it adopted. The members left follow in
    // reverse order of declaration: the PostgreSQL database is dropped once this connection is
    // closed, and the folder goes last.
    m_database.reset();
    m_connection.reset();
}

std::unique_ptr<db::Connection> ScratchDatabase::openAnother() const
{
    if (m_backend == db::Backend::PostgreSQL)
        return db::openPostgres(m_pg->conninfo());
    return db::openSqlite(m_dir.filePath(u"test.db"_s));
}

PdfFile readPdf(const QString &file)
{
    PdfFile pdf;
    const auto run = [&](const QString &tool, const QStringList &args) {
        QProcess process;
        process.start(tool, args);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            ADD_FAILURE() << tool.toStdString() << " cannot read " << file.toStdString() << ": "
                          << process.readAllStandardError().toStdString();
            // The empty text matches neither pattern below, so pages, width and height keep their
            // zeros.
            return QString();
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    pdf.text = run(u"pdftotext"_s, {u"-layout"_s, u"-enc"_s, u"UTF-8"_s, file, u"-"_s});
    const QString info = run(u"pdfinfo"_s, {file});
    static const QRegularExpression pages(u"^Pages:\\s+(\\d+)"_s,
                                          QRegularExpression::MultilineOption);
    // A line "Page size: 842 x 595 pts" gives width 842 and height 595, which landscape() reports
    // as true.
    static const QRegularExpression size(u"^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"_s,
                                         QRegularExpression::MultilineOption);
    if (const auto m = pages.match(info); m.hasMatch())
        pdf.pages = m.captured(1).toInt();
    if (const auto m = size.match(info); m.hasMatch()) {
        pdf.width = m.captured(1).toDouble();
        pdf.height = m.captured(2).toDouble();
    }
    return pdf;
}

} // namespace cota::test
