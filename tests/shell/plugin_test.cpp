#include "cotaestoque.h"
#include "erp_fixture.h"
#include "erpdb/demo_data.h"
#include "integration/census.h"
#include "test_support.h"

#include <QProcess>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cota;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Loaded
{
    Loaded()
    {
        handle = dlopen(COTA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return;
        dbSync = reinterpret_cast<CotaDBSyncFn>(dlsym(handle, "DBSync"));
        open = reinterpret_cast<CotaOpenFn>(dlsym(handle, "Ex_F_CotaEstoqueComercial"));
        libExit = reinterpret_cast<CotaLibExitFn>(dlsym(handle, "LibExit"));
    }
    ~Loaded()
    {
        if (handle)
            dlclose(handle);
    }
    void *handle = nullptr;
    CotaDBSyncFn dbSync = nullptr;
    CotaOpenFn open = nullptr;
    CotaLibExitFn libExit = nullptr;
};

struct IntegrationEvent
{
    std::string event;
    CotaIntegrationCensus census;
};

std::vector<IntegrationEvent> &integrationEvents()
{
    static std::vector<IntegrationEvent> events;
    return events;
}

} // namespace

// What the plug-in reports when it registers and releases its integration clients.
extern "C" __attribute__((visibility("default"))) void
cota_integration_observer(const char *event, const CotaIntegrationCensus *census)
{
    integrationEvents().push_back({event, *census});
}

// The host's whole sequence, twice in one process: load, DBSync, LibExit, unload.
TEST(Plugin, LoadsUsesAndUnloadsTwice)
{
    test::ErpDatabase erp(db::Backend::SQLite);
    for (int round = 0; round < 2; ++round) {
        erp.db().execute(
            u"INSERT INTO vargo.vargo_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '3', 1)"_s);
        Loaded plugin;
        ASSERT_NE(plugin.handle, nullptr) << dlerror();
        ASSERT_TRUE(plugin.dbSync && plugin.open && plugin.libExit);
        const CotaConnection connection{COTA_BACKEND_SQLITE, erp.db().connection().native().handle};
        EXPECT_EQ(plugin.dbSync(nullptr, &connection, nullptr), nullptr) << "round " << round;
        EXPECT_EQ(erp.db().scalar(u"SELECT COUNT(*) FROM vargo.vargo_session"_s).toDouble(), 0.0)
            << "the hand-over rows are consumed";
        const char *error = plugin.dbSync(nullptr, nullptr, nullptr);
        ASSERT_NE(error, nullptr) << "an error comes back as text";
        EXPECT_STREQ(error, "Nenhuma conexão foi entregue.");
        plugin.libExit();
    }
    // the host's connection survived both rounds
    EXPECT_EQ(erp.db().scalar(u"SELECT COUNT(*) FROM VARGO_FIS.EMPRESA"_s).toDouble(), 0.0);
}

TEST(Plugin, LibExitWithoutDBSync)
{
    Loaded plugin;
    ASSERT_NE(plugin.handle, nullptr) << dlerror();
    plugin.libExit();
}

// The integration clients are registered at start-up and released when the library unloads,
// on each of two loads in one process.
TEST(Plugin, IntegrationRegisteredAndReleasedOnEachLoad)
{
    integrationEvents().clear();
    for (int round = 0; round < 2; ++round) {
        Loaded plugin;
        ASSERT_NE(plugin.handle, nullptr) << dlerror();
        plugin.libExit(); // starts the library when nothing else did
        ASSERT_EQ(integrationEvents().size(), size_t(2 * round + 1)) << "round " << round;
        const IntegrationEvent &load = integrationEvents().back();
        EXPECT_EQ(load.event, "load");
        EXPECT_EQ(load.census.interfaces, 14);
        EXPECT_EQ(load.census.operations, 269);
        EXPECT_EQ(load.census.messageTypes, 20);
        EXPECT_EQ(load.census.maps, 5);
        EXPECT_EQ(load.census.mapEntries, 95);
        EXPECT_EQ(load.census.liveMapEntries, 95) << "a fresh library";
    } // each round unloads the library
    ASSERT_EQ(integrationEvents().size(), 4u);
    for (int round = 0; round < 2; ++round) {
        const IntegrationEvent &unload = integrationEvents()[size_t(2 * round + 1)];
        EXPECT_EQ(unload.event, "unload") << "round " << round;
        EXPECT_EQ(unload.census.interfaces, 0);
        EXPECT_EQ(unload.census.operations, 0);
        EXPECT_EQ(unload.census.messageTypes, 0);
        EXPECT_EQ(unload.census.maps, 0);
        EXPECT_EQ(unload.census.liveMapEntries, 0);
        EXPECT_EQ(unload.census.liveMessages, 0);
    }
}

// Many hosts never unload their plug-ins, and some never call LibExit: the process must end
// cleanly either way, after a quota list was opened on the host's connection and after a failed
// open without DBSync. Each host is a child process that returns from main.
TEST(Plugin, ProcessExitsCleanlyWithOrWithoutLibExitAndUnloading)
{
    test::ErpDatabase erp(db::Backend::SQLite);
    erpdb::fillDemoData(erp.db());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    // the library's own connection, for the open without DBSync: a database that is not there
    environment.insert(u"COTA_DRIVER"_s, u"SQLITE"_s);
    environment.insert(u"COTA_SERVER_NAME"_s, erp.location() + u"/missing/erp.db"_s);
    struct Case
    {
        bool sync;
        bool libExit;
        bool unload;
        QString output;
    };
    const QString synced = u"DBSync: ok\nEx_F_CotaEstoqueComercial: ok\n"_s;
    const QString failed = u"Ex_F_CotaEstoqueComercial: falhou\n"_s;
    const std::vector<Case> cases = {
        {true, true, true, synced},   {true, true, false, synced},   {true, false, true, synced},
        {true, false, false, synced}, {false, true, true, failed},   {false, true, false, failed},
        {false, false, true, failed}, {false, false, false, failed},
    };
    for (const Case &c : cases) {
        QProcess host;
        QProcessEnvironment forHost = environment;
        if (!c.unload) {
            // a library never unloaded leaves its objects to the process's end on purpose: leak
            // checking needs the unload; every other check of the sanitizers stays on
            forHost.insert(u"ASAN_OPTIONS"_s,
                           environment.value(u"ASAN_OPTIONS"_s) + u":detect_leaks=0"_s);
        }
        host.setProcessEnvironment(forHost);
        host.start(QStringLiteral(EXIT_PROBE),
                   {QStringLiteral(COTA_PLUGIN_PATH), c.sync ? erp.location() : u"-"_s,
                    c.libExit ? u"1"_s : u"0"_s, c.unload ? u"1"_s : u"0"_s});
        const std::string what = std::string(c.sync ? "after DBSync" : "without DBSync") +
                                 (c.libExit ? ", LibExit" : ", no LibExit") +
                                 (c.unload ? ", unloaded" : ", never unloaded");
        ASSERT_TRUE(host.waitForFinished(120000)) << what;
        const QString errors = QString::fromLocal8Bit(host.readAllStandardError());
        EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << what << "\n" << errors.toStdString();
        EXPECT_EQ(host.exitCode(), 0) << what << "\n" << errors.toStdString();
        EXPECT_EQ(QString::fromLocal8Bit(host.readAllStandardOutput()), c.output) << what;
    }
}
