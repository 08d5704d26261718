// exit_probe PLUGIN SQLITE_DIR|- LIBEXIT UNLOAD: a host that loads the plug-in, hands over its
// connection to the ERP database in SQLITE_DIR (none for "-": the quota list then opens a
// connection of its own, which fails), opens the quota list without waiting, calls LibExit when
// LIBEXIT is 1, unloads the library when UNLOAD is 1 and returns from main. Prints what each
// export returned.
#include "cotaestoque.h"

#include "db/database.h"
#include "erpdb/erpdb.h"

#include <sqlite3.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <exception>

using namespace Qt::Literals::StringLiterals;
using namespace cota;

int main(int argc, char *argv[])
{
    if (argc != 5) {
        std::fputs("usage: exit_probe PLUGIN SQLITE_DIR|- LIBEXIT UNLOAD\n", stderr);
        return 2;
    }
    const bool sync = std::strcmp(argv[2], "-") != 0;
    const bool libExit = std::strcmp(argv[3], "1") == 0;
    const bool unload = std::strcmp(argv[4], "1") == 0;
    void *plugin = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!plugin) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto dbSync = reinterpret_cast<CotaDBSyncFn>(dlsym(plugin, "DBSync"));
    auto open = reinterpret_cast<CotaOpenFn>(dlsym(plugin, "Ex_F_CotaEstoqueComercial"));
    auto exitLibrary = reinterpret_cast<CotaLibExitFn>(dlsym(plugin, "LibExit"));
    sqlite3 *connection = nullptr;
    try {
        if (sync) {
            connection = erpdb::openSqlite(QString::fromLocal8Bit(argv[2]));
            // what the ERP's main program does after logging in
            db::Database session(u"probe"_s, u"probe"_s);
            session.adopt({db::Backend::SQLite, connection});
            session.execute(session.dialect().callStatement(u"VARGO.SET_NLS_PARAMETERS"_s));
            session.execute(
                session.dialect().callStatement(u"VARGO.PKG_VARGO.SET_EMPRESA"_s, {u":empresa"_s}),
                {{u"empresa"_s, 1.0}});
            const CotaConnection handle{COTA_BACKEND_SQLITE, connection};
            const char *error = dbSync(nullptr, &handle, nullptr);
            std::printf("DBSync: %s\n", error ? error : "ok");
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    const char *error = open(nullptr, 0);
    std::printf("Ex_F_CotaEstoqueComercial: %s\n", error ? "falhou" : "ok");
    std::fflush(stdout);
    if (libExit)
        exitLibrary();
    if (unload)
        dlclose(plugin);
    // a host that never unloads keeps its connection open to the end as well
    if (unload && connection)
        sqlite3_close(connection);
    return 0;
}
