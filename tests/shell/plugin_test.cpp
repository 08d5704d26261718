#include "cotaestoque.h"
#include "erp_fixture.h"
#include "integration/census.h"
#include "test_support.h"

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
