#pragma once

#include <QString>

#include <array>

struct sqlite3;

// What the runtime of a SQLite ERP database shares with the creation of its schema.
namespace cota::erpdb::detail {

// Tables private to the connection, as Oracle's global temporary tables: a virtual table in the
// schema's file whose rows live in a temporary table of the connection.
struct PrivateTable
{
    const char *name;     // in the schema's file
    const char *rows;     // the connection's temporary table
    const char *columns;  // column definitions of both
    const char *extraDdl; // more for the temporary table
};
extern const std::array<PrivateTable, 2> privateTables;

// Runs statements; a failure is a SetupError naming the statement.
void exec(sqlite3 *db, const QString &sql);
bool tableExists(sqlite3 *db, const char *schema, const char *table);
// The change-logging triggers and the keys between schemas, once the tables exist.
void installTriggers(sqlite3 *db);

} // namespace cota::erpdb::detail
