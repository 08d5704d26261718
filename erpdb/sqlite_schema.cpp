/*
 * Builds the ERP schema in one transaction on a connection whose databases are already attached:
 * translated table definitions, then messages, then the private virtual tables, with triggers
 * installed after the commit.
 */
#include "erpdb_schema.h"
#include "scripts_p.h"
#include "sqlite_runtime_p.h"

#include <sqlite3.h>

namespace cota::erpdb {

using namespace Qt::Literals::StringLiterals;
using namespace detail;

void createSqliteSchema(sqlite3 *db)
{
    // SQLite returns null here only when no database is attached under that name.
    if (!db || sqlite3_db_filename(db, "VARGO") == nullptr)
        throw SetupError(u"the connection was not prepared for the ERP database"_s);
    if (tableExists(db, "VARGO_VEN", "DISPONIBILIDADE_PRODUTO"))
        throw SetupError(u"the folder already holds an ERP database"_s);
    exec(db, u"BEGIN"_s);
    try {
        for (const QString &statement :
             detail::splitStatements(detail::script(u":/erpdb/sql/tables.sql"_s))) {
            // One script statement may become several for SQLite; messages.sql below runs as
            // written.
            for (const QString &sql : detail::sqliteStatements(statement))
                exec(db, sql);
        }
        for (const QString &sql :
             detail::splitStatements(detail::script(u":/erpdb/sql/messages.sql"_s)))
            exec(db, sql);
        for (const PrivateTable &t : privateTables) {
            exec(db, u"CREATE VIRTUAL TABLE %1 USING vargo_private(%2, %3)"_s.arg(
                         QString::fromUtf8(t.name), QString::fromUtf8(t.rows),
                         QString::fromUtf8(t.columns)));
        }
        exec(db, u"COMMIT"_s);
    } catch (...) {
        // Calls SQLite directly and ignores the result, so a failed rollback cannot replace the
        // exception being rethrown.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    installTriggers(db);
}

} // namespace cota::erpdb
