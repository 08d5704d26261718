#include "cotaestoque.h"
#include "erp_fixture.h"
#include "test_support.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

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

} // namespace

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
