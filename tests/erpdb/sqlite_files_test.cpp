// The SQLite form of the ERP database: one file per schema, atomic commits across them, and
// what the set-up library refuses.
#include "erp_fixture.h"

#include "erpdb/erpdb_schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

using namespace Qt::Literals::StringLiterals;
using namespace cota;

namespace {

QString text(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    QString out;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    else
        out = u"error: "_s + QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    return out;
}

void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    ASSERT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << sql;
}

TEST(ErpSqliteFiles, everySchemaIsItsOwnFileInRollbackJournalMode)
{
    test::ErpDatabase erp(db::Backend::SQLite);
    sqlite3 *db = erp.session().sqliteHandle();
    for (const QString &schema : erpdb::schemaNames()) {
        const QByteArray pragma = u"PRAGMA %1.journal_mode"_s.arg(schema).toUtf8();
        EXPECT_EQ(text(db, pragma.constData()), u"delete"_s) << qPrintable(schema);
        const QByteArray cache = u"PRAGMA %1.cache_size"_s.arg(schema).toUtf8();
        EXPECT_EQ(text(db, cache.constData()), u"-65536"_s) << "64 MiB of pages for each file";
        const QString file =
            QString::fromUtf8(sqlite3_db_filename(db, schema.toUtf8().constData()));
        EXPECT_EQ(QFileInfo(file).fileName(), erpdb::sqliteFileName(schema));
    }
    EXPECT_EQ(erpdb::sqliteFileName(u"CORVANTA$AUD"_s), u"corvanta_aud.db"_s);
    EXPECT_EQ(text(db, "PRAGMA foreign_keys"), u"1"_s);
    EXPECT_EQ(text(db, "PRAGMA temp_store"), u"2"_s) << "hand-over rows never reach the disk";
}

TEST(ErpSqliteFiles, setupRefusesWhatWouldNotWork)
{
    QTemporaryDir dir;
    // No database in the folder: nothing is created there.
    EXPECT_THROW(erpdb::openSqlite(dir.filePath(u"none"_s)), erpdb::SetupError);
    EXPECT_FALSE(QDir(dir.filePath(u"none"_s)).exists());

    // A main database in memory would make commits over several files non-atomic.
    sqlite3 *memory = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &memory), SQLITE_OK);
    EXPECT_THROW(erpdb::setupSqlite(memory, dir.filePath(u"erp"_s), true), erpdb::SetupError);
    sqlite3_close(memory);

    test::ErpDatabase erp(db::Backend::SQLite);
    sqlite3 *db = erp.session().sqliteHandle();
    EXPECT_THROW(erpdb::setupSqlite(db, erp.location()), erpdb::SetupError) << "prepared twice";
    EXPECT_THROW(erpdb::createSqliteSchema(db), erpdb::SetupError) << "created twice";

    sqlite3 *plain = nullptr;
    ASSERT_EQ(sqlite3_open(dir.filePath(u"plain.db"_s).toUtf8().constData(), &plain), SQLITE_OK);
    EXPECT_THROW(erpdb::setSqliteUser(plain, u"X"_s), erpdb::SetupError);
    sqlite3_close(plain);
}

// A file of the folder that cannot be used is named, itself and no other: an emptied file, one
// that is no database, one another program holds locked (told as a lock, to be tried again). No
// statement of the set-up's own is put into the message.
TEST(ErpSqliteFiles, aFileThatCannotBeUsedIsNamed)
{
    const test::ErpDatabase erp(db::Backend::SQLite);
    QTemporaryDir scratch;
    struct Case
    {
        const char *what;
        QString file;
        enum { Emptied, Garbage, Locked } fault;
        QString says;
    };
    const Case cases[] = {
        {"an emptied schema file", u"vargo_ven.db"_s, Case::Emptied,
         u" está vazio ou danificado"_s},
        {"an emptied file other schemas refer to", u"vargo_fis.db"_s, Case::Emptied,
         u" está vazio ou danificado"_s},
        {"a file that is no database", u"corvanta_aud.db"_s, Case::Garbage,
         u" está danificado ou não é um banco de dados SQLite"_s},
        {"a schema file locked by another connection", u"vargo_ven.db"_s, Case::Locked,
         u"o banco de dados do ERP está em uso por outro programa"_s},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString dir = scratch.filePath(QString::number(++n));
        ASSERT_TRUE(QDir().mkpath(dir));
        for (const QFileInfo &f : QDir(erp.location()).entryInfoList(QDir::Files))
            ASSERT_TRUE(QFile::copy(f.absoluteFilePath(), dir + u'/' + f.fileName()));
        const QString path = dir + u'/' + c.file;
        sqlite3 *holder = nullptr;
        if (c.fault == Case::Locked) {
            ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &holder), SQLITE_OK);
            exec(holder, "BEGIN EXCLUSIVE");
        } else {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            if (c.fault == Case::Garbage)
                f.write(QByteArray(4096, 'x'));
        }
        QString message;
        try {
            sqlite3_close(erpdb::openSqlite(dir));
        } catch (const erpdb::SetupError &e) {
            message = e.message();
        }
        sqlite3_close(holder);
        const QString start = c.fault == Case::Locked ? QString(c.says + u" ("_s + path + u')')
                                                      : QString(u"o arquivo "_s + path + c.says);
        EXPECT_TRUE(message.startsWith(start)) << message.toStdString();
        EXPECT_TRUE(message.endsWith(c.fault == Case::Locked
                                         ? u"; nada foi alterado, tente de novo"_s
                                         : u"; nada foi alterado"_s))
            << message.toStdString();
        for (const QFileInfo &f : QDir(dir).entryInfoList(QDir::Files)) {
            if (f.fileName() != c.file) {
                EXPECT_FALSE(message.contains(f.fileName())) << message.toStdString();
            }
        }
        for (const QString &internal : {u"CREATE"_s, u"TRIGGER"_s, u"in: "_s, u"SELECT"_s})
            EXPECT_FALSE(message.contains(internal)) << message.toStdString();
        if (c.fault == Case::Emptied) {
            EXPECT_EQ(QFileInfo(path).size(), 0) << "the emptied file stays as it was";
        }
    }
}

TEST(ErpSqliteFiles, connectionUserIsASettingOfTheConnection)
{
    test::ErpDatabase erp(db::Backend::SQLite);
    sqlite3 *db = erp.session().sqliteHandle();
    EXPECT_EQ(text(db, "SELECT current_db_user()"), u"VARGO"_s);
    erpdb::setSqliteUser(db, u"VENDEDOR_SUL"_s);
    EXPECT_EQ(text(db, "SELECT current_db_user()"), u"VENDEDOR_SUL"_s);
    auto other = erp.connect();
    EXPECT_EQ(text(other->sqliteHandle(), "SELECT current_db_user()"), u"VARGO"_s);

    exec(db, "INSERT INTO VARGO.RESTRICAO_USUARIO (USUARIO, NO_INSERT) VALUES ('VENDEDOR_SUL', 1)");
    EXPECT_EQ(text(db, "SELECT vargo_pkg_vargo_get_no_insert()"), u"1"_s);
    EXPECT_EQ(text(other->sqliteHandle(), "SELECT quote(vargo_pkg_vargo_get_no_insert())"),
              u"NULL"_s);
}

// Crash simulation: a VFS that ends the process when SQLite is about to delete a file whose
// name contains a given text, i.e. at a chosen point of a commit.
sqlite3_vfs *realVfs = nullptr;
sqlite3_vfs crashVfs;
const char *crashWhenDeleting = nullptr;

int crashingDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    if (std::strstr(name, crashWhenDeleting))
        _exit(42);
    return realVfs->xDelete(realVfs, name, syncDir);
}

// In a child process: change two schemas in one transaction and "crash" during the commit.
int commitAndCrash(const QString &dir, const char *crashPoint)
{
    const pid_t child = fork();
    if (child == 0) {
        realVfs = sqlite3_vfs_find(nullptr);
        crashVfs = *realVfs;
        crashVfs.zName = "crash-on-delete";
        crashVfs.xDelete = crashingDelete;
        crashWhenDeleting = crashPoint;
        sqlite3_vfs_register(&crashVfs, 1);
        try {
            sqlite3 *db = erpdb::openSqlite(dir);
            const char *sql = "BEGIN;"
                              "UPDATE VARGO_FIS.EMPRESA SET RAZAO_SOCIAL = 'NOVA';"
                              "UPDATE VARGO_VEN.PARAMETROS SET COTA_ESTOQUE_SEGMENTAR = 'R';"
                              "COMMIT;";
            sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        } catch (...) {
            _exit(2);
        }
        _exit(3); // the commit finished without reaching the crash point
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ErpSqliteFiles, aCommitAcrossTwoSchemasIsAtomic)
{
    struct Case
    {
        const char *crashPoint;
        QString expected; // company name and quota mode after reopening
    };
    const Case cases[] = {
        // before the super-journal is deleted: neither change counts
        {"-mj", u"VELHA|P"_s},
        // after it, while the schemas' journals are being removed: both count
        {"-journal", u"NOVA|R"_s},
    };
    for (const Case &c : cases) {
        test::ErpDatabase erp(db::Backend::SQLite);
        sqlite3 *db = erp.session().sqliteHandle();
        exec(db,
             "INSERT INTO VARGO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'VELHA')");
        exec(db, "INSERT INTO VARGO_VEN.PARAMETROS (CODIGO_EMPRESA, COTA_ESTOQUE_SEGMENTAR) VALUES "
                 "(1, 'P')");
        ASSERT_EQ(commitAndCrash(erp.location(), c.crashPoint), 42) << c.crashPoint;
        auto after = erp.connect();
        EXPECT_EQ(text(after->sqliteHandle(),
                       "SELECT E.RAZAO_SOCIAL || '|' || P.COTA_ESTOQUE_SEGMENTAR FROM"
                       " VARGO_FIS.EMPRESA E, VARGO_VEN.PARAMETROS P"),
                  c.expected)
            << c.crashPoint;
    }
}

// The routines keep their prepared statements per connection; results stay those of a fresh
// statement, and a connection closes with plain sqlite3_close() after many calls.
TEST(ErpSqliteFiles, routineStatementsAreKeptPerConnectionAndLetGoOnClose)
{
    test::ErpDatabase erp(db::Backend::SQLite);
    sqlite3 *a = erpdb::openSqlite(erp.location());
    sqlite3 *b = erpdb::openSqlite(erp.location());
    const char *next = "SELECT nextval('VARGO_VEN.SQ_DISPONIBILIDADE_PRODUTO')";
    const qlonglong first = text(a, next).toLongLong();
    for (int i = 1; i <= 300; ++i) {
        // the two connections take turns on one sequence
        EXPECT_EQ(text(i % 2 ? b : a, next).toLongLong(), first + i) << i;
        EXPECT_EQ(text(a, "SELECT vargo_pkg_erro_mensagem_erro('falha ' || 7)"),
                  u"Ocorreu um erro no banco de dados:\nfalha 7"_s);
    }
    // a failing call leaves the statements usable
    EXPECT_TRUE(text(a, "SELECT nextval('VARGO_VEN.NAO_EXISTE')").startsWith(u"error: "_s));
    EXPECT_EQ(text(a, next).toLongLong(), first + 301);
    // many calls in one statement, and a change of the schema between calls
    const char *perRow = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                         " WHERE i < 200), s(v) AS MATERIALIZED (SELECT"
                         " nextval('VARGO_VEN.SQ_DISPONIBILIDADE_PRODUTO') FROM n)"
                         " SELECT COUNT(DISTINCT v) || '/' || MIN(v) || '/' || MAX(v) FROM s";
    EXPECT_EQ(text(a, perRow), u"200/%1/%2"_s.arg(first + 302).arg(first + 501));
    exec(a, "CREATE TEMP TABLE scratch_after_calls (x)");
    EXPECT_EQ(text(a, next).toLongLong(), first + 502);
    exec(a, "BEGIN");
    EXPECT_EQ(text(a, "SELECT vargo_ven_pkg_disponibilidade_produto_estoque_disp_pedidos_carteira("
                      "1, '2026-12-20', 1, 0, 0)"),
              u"0"_s);
    EXPECT_EQ(text(a, "SELECT vargo_fis_pkg_inconsistencia_contabil_zera_inconsistencia()"), u""_s);
    exec(a, "COMMIT");
    EXPECT_EQ(sqlite3_close(a), SQLITE_OK) << "statements left on the connection";
    EXPECT_EQ(text(b, next).toLongLong(), first + 503) << "the other connection keeps its own";
    EXPECT_EQ(sqlite3_close(b), SQLITE_OK);
}

} // namespace
