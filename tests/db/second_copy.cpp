// A second copy of the database layer in a module of its own, as the plug-in sits beside its
// host: both link the layer and may share one server session.
#include "db/backend.h"

#include <cstdio>
#include <exception>

using namespace cota::db;

// Runs a statement times times on the host's PGconn, each time on a new adoption of the handle as
// the plug-in makes one per session. Returns 0, or 1 with the error's text in error.
extern "C" __attribute__((visibility("default"))) int cotaDbSecondCopyRun(void *pgconn, int times,
                                                                          char *error, int size)
{
    try {
        for (int i = 0; i < times; ++i) {
            const auto connection = adoptConnection({Backend::PostgreSQL, pgconn});
            connection->execute(QStringLiteral("SELECT CAST($1 AS INTEGER) + 1"), {i});
        }
        return 0;
    } catch (const std::exception &e) {
        std::snprintf(error, size_t(size), "%s", e.what());
        return 1;
    }
}
