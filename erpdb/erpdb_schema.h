#pragma once

#include "erpdb.h"

struct sqlite3;
struct pg_conn;

// Creating the stand-in ERP database: only the tools (erpdb, the tests, the benchmarks) link
// this; the plug-in and the programs that open a database link the runtime (erpdb.h) alone.
namespace cota::erpdb {

// Creates the tables, sequences and fixed rows in the empty files of a prepared connection.
void createSqliteSchema(sqlite3 *db);

// Creates role VARGO_USER (when the cluster lacks it), the schemas, tables, sequences,
// routines and change-logging triggers in an empty PostgreSQL database. The connection must be
// a superuser's. Nothing is created when a statement fails.
void createPostgresSchema(pg_conn *conn);
// The same over a connection of its own, opened from a libpq connection string; a password
// comes from the environment or the password file, never from the command line.
void createPostgresSchema(const QString &conninfo);

} // namespace cota::erpdb
