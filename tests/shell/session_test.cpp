/*
 * Checks how the shell library comes by its session, on a fresh ERP database and once per backend.
 * In the first tests a host writes rows to vargo.vargo_session and calls DBSync with its native
 * handle; the library adopts that connection, turns the rows into parameters and takes its
 * language from them. In the last two tests no DBSync runs, and the library connects by itself
 * from parameters or from the environment. The fixture creates the database before it starts the
 * library and ends the library before the database goes.
 */
#include "erp_fixture.h"
#include "test_support.h"

#include "db/query.h"
#include "erpdb/erpdb.h"
#include "services/data_module.h"
#include "services/shared_routines.h"
#include "shell/library.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace cota;
using namespace Qt::Literals::StringLiterals;

namespace {

class SessionTest : public testing::TestWithParam<db::Backend>
{
protected:
    void SetUp() override
    {
        erp = std::make_unique<test::ErpDatabase>(GetParam());
        shell::library::startUp();
    }
    // A test may have called LibExit itself, so LibExit must bear a second call here. The erp
    // member is destroyed after this method, so the library has let go of the host's connection by
    // then.
    void TearDown() override
    {
        shell::library::LibExit();
        shell::library::unload();
        // The setup hook is static and would otherwise stay in force for the tests that follow.
        db::Database::setSqliteSetup(nullptr);
    }
    db::NativeHandle host() { return erp->db().connection().native(); }
    // The order goes into n_value, which decides the place in the parameter list, whatever the
    // order of the inserts.
    void handOver(const QString &name, const QString &value, double order)
    {
        erp->db().execute(
            u"INSERT INTO vargo.vargo_session (name, c_value, n_value) VALUES (:n, :c, :o)"_s,
            {{u"n"_s, name}, {u"c"_s, value}, {u"o"_s, order}});
    }
    double sessionRows()
    {
        return erp->db().scalar(u"SELECT COUNT(*) FROM vargo.vargo_session"_s).toDouble();
    }
    // Looks the data module up on each call, because the pointer is null after LibExit and new
    // after another startUp. Call it only while the library is started.
    db::Database &library() { return *services::DataModule_Library->Database1; }
    int language() { return services::DataModule_Library->siLangDispatcher_Main->activeLanguage(); }

    std::unique_ptr<test::ErpDatabase> erp;
};

} // namespace

TEST_P(SessionTest, HandOverRowsBecomeTheParameterListAndAreDeleted)
{
    // Every "*BDE*" is cut out of a name, not just the leading one, so "*BDE*X*BDE*Y" becomes XY.
    // The prefix is case-sensitive and the list follows n_value: LANGUAGE (1), USER NAME (2), XY
    // (3). Two of the five rows do not match and stay.
    handOver(u"*BDE*USER NAME"_s, u"vendas"_s, 2);
    handOver(u"*BDE*LANGUAGE"_s, u"3"_s, 1);
    handOver(u"*BDE*X*BDE*Y"_s, u"v"_s, 3);
    handOver(u"OTHER"_s, u"kept"_s, 4);
    handOver(u"*bde*lower"_s, u"kept"_s, 5);

    shell::library::DBSync(host());
    EXPECT_EQ(library().params(), (QStringList{u"LANGUAGE=3"_s, u"USER NAME=vendas"_s, u"XY=v"_s}));
    EXPECT_EQ(language(), 3);
    EXPECT_TRUE(library().adopted());
    EXPECT_EQ(sessionRows(), 2.0) << "only the hand-over rows are deleted";
}

TEST_P(SessionTest, LanguageComesFromTheHandOver)
{
    struct Case
    {
        const char *what;
        // With nullopt no row is written at all, unlike the empty text, which is a row without a
        // value.
        std::optional<QString> value;
        int language;
    };
    const std::vector<Case> cases = {
        {"missing", std::nullopt, 1}, {"empty", u""_s, 1},    {"not a number", u"pt"_s, 1},
        {"Spanish", u"2"_s, 2},       {"English", u"3"_s, 3}, {"Portuguese", u"1"_s, 1},
    };
    // The cases share one library, and each DBSync deletes the row it read, so no case sees an
    // earlier one's row. Portuguese comes after English, so its 1 is a real change from 3.
    for (const auto &c : cases) {
        if (c.value)
            handOver(u"*BDE*LANGUAGE"_s, *c.value, 1);
        shell::library::DBSync(host());
        EXPECT_EQ(language(), c.language) << c.what;
    }
}

TEST_P(SessionTest, SecondDBSyncWithoutRowsEmptiesTheParameters)
{
    handOver(u"*BDE*LANGUAGE"_s, u"2"_s, 1);
    shell::library::DBSync(host());
    EXPECT_EQ(language(), 2);
    // The first DBSync has already deleted the row, so reading the session again finds nothing.
    EXPECT_EQ(services::DataModule_Library->LeParametrosSessao(), QString())
        << "no rows: empty text";
    // The parameters are replaced, not merged: LANGUAGE=2 is gone and the language falls back to
    // 1.
    shell::library::DBSync(host());
    EXPECT_TRUE(library().params().isEmpty());
    EXPECT_EQ(language(), 1);
}

TEST_P(SessionTest, DBSyncClosesOpenQueriesAndLibExitLeavesTheHostConnection)
{
    shell::library::DBSync(host());
    db::Query q;
    q.setSql(u"SELECT CODIGO_EMPRESA FROM VARGO_FIS.EMPRESA"_s);
    q.open();
    shell::library::DBSync(host());
    EXPECT_FALSE(q.isActive()) << "a screen open during DBSync loses its rows";
    shell::library::LibExit();
    EXPECT_EQ(services::DataModule_Library, nullptr);
    EXPECT_EQ(erp->db().scalar(u"SELECT COUNT(*) FROM VARGO_FIS.EMPRESA"_s).toDouble(), 0.0)
        << "the host's connection is still open";
}

TEST_P(SessionTest, OwnConnectionMakesTheDefaultCompanyCurrent)
{
    // Company 3 is the one row in the table, so the 1 expected for an absent or unreadable setting
    // is a plain fallback, not a company looked up.
    erp->db().execute(
        u"INSERT INTO VARGO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'TRES')"_s);
    db::Database::setSqliteSetup([](void *handle, const QString &folder) {
        erpdb::setupSqlite(static_cast<sqlite3 *>(handle), folder);
    });
    struct Case
    {
        const char *what;
        QString line;
        int company;
    };
    const std::vector<Case> cases = {
        {"absent", QString(), 1},
        {"not a number", u"DEFAULT COMPANY=abc"_s, 1},
        {"given", u"DEFAULT COMPANY=3"_s, 3},
    };
    for (const auto &c : cases) {
        // Closed first, so that the next use connects again with this case's parameters instead of
        // keeping the earlier connection and its company.
        library().close();
        QStringList params;
        if (GetParam() == db::Backend::SQLite)
            params = {u"DRIVER=SQLITE"_s, u"SERVER NAME="_s + erp->location() + u"/erp.db"_s};
        else
            params = {u"DRIVER=POSTGRES"_s, u"SERVER NAME="_s + erp->location()};
        if (!c.line.isEmpty())
            params.append(c.line);
        library().setParams(params);
        EXPECT_EQ(services::EmpresaAtual().toInt(), c.company) << c.what;
        EXPECT_FALSE(library().adopted());
    }
    // An explicit choice replaces the default 3, and no row for company 5 is needed.
    services::DataModule_Library->SetEmpresa(5);
    EXPECT_EQ(services::EmpresaAtual().toInt(), 5);
}

// Without DBSync the library opens a connection of its own from the installation's settings in
// the environment, prepared as every program of the ERP prepares its connections.
TEST_P(SessionTest, OwnConnectionFromTheEnvironment)
{
    erp->db().execute(
        u"INSERT INTO VARGO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'UM')"_s);
    // SetUp started the library before the variables existed, so it is taken down and started
    // again with them set.
    shell::library::LibExit();
    shell::library::unload();
    const bool sqlite = GetParam() == db::Backend::SQLite;
    qputenv("COTA_DRIVER", sqlite ? "SQLITE" : "POSTGRES");
    qputenv("COTA_SERVER_NAME",
            (sqlite ? erp->location() + u"/erp.db"_s : erp->location()).toUtf8());
    shell::library::startUp();
    // startUp has read the settings by now. Left set, they would reach later tests in the same
    // process.
    qunsetenv("COTA_DRIVER");
    qunsetenv("COTA_SERVER_NAME");
    EXPECT_EQ(services::EmpresaAtual().toInt(), 1);
    EXPECT_FALSE(library().adopted());
    EXPECT_EQ(library()
                  .scalar(u"SELECT RAZAO_SOCIAL FROM VARGO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1"_s)
                  .toString(),
              u"UM"_s);
    // the quota list opens on it, without a host
    shell::library::Ex_F_CotaEstoqueComercial(false);
    EXPECT_NE(shell::library::latestQuotaList(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Backends, SessionTest, testing::ValuesIn(test::backends()),
                         test::backendName);
