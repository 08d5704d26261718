// The plug-in's three exports: no exception crosses them; an error comes back as its text.

#define COTAESTOQUE_BUILD
#include "cotaestoque.h"

#include "library.h"

#include "db/error.h"

#include <string>

namespace {

std::string &lastError()
{
    static std::string text;
    return text;
}

template<typename F> const char *guarded(F &&call)
{
    try {
        call();
        return nullptr;
    } catch (const cota::db::AbortSilently &) {
        return nullptr;
    } catch (const std::exception &e) {
        lastError() = cota::db::errorText(e).toStdString();
    } catch (...) {
        lastError() = "erro desconhecido";
    }
    return lastError().c_str();
}

// Unloading the library releases what LibExit leaves and the application object it created.
// When the process exits with the library still loaded, the C++ objects of the process (ours and
// Qt's) are already destroyed by the time this runs: nothing is torn down then, the process's end
// releases it all.
__attribute__((destructor)) void unloadLibrary()
{
    if (cota::shell::library::processExiting())
        return;
    guarded([] { cota::shell::library::unload(); });
}

} // namespace

extern "C" {

const char *DBSync(void *, const CotaConnection *connection, void *)
{
    return guarded([connection] {
        if (!connection || !connection->native)
            throw cota::db::UsageError(QStringLiteral("Nenhuma conexão foi entregue."));
        cota::shell::library::DBSync({connection->backend == COTA_BACKEND_POSTGRES
                                          ? cota::db::Backend::PostgreSQL
                                          : cota::db::Backend::SQLite,
                                      connection->native});
    });
}

const char *Ex_F_CotaEstoqueComercial(void *, unsigned char modal)
{
    return guarded([modal] { cota::shell::library::Ex_F_CotaEstoqueComercial(modal != 0); });
}

void LibExit(void)
{
    guarded([] { cota::shell::library::LibExit(); });
}

} // extern "C"
