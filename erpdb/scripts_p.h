#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace cota::erpdb::detail {

// The text of one embedded script (":/erpdb/..."); a missing resource is a SetupError.
QString script(const QString &path);
// The statements of a script: comment lines dropped, a statement ends with ";" at a line end.
QStringList splitStatements(const QString &text);
// One statement of the shared table script as SQLite statements: foreign keys kept only
// within a schema, index names qualified instead of tables, sequences as rows of SEQUENCIAS.
QStringList sqliteStatements(const QString &statement);
// A foreign key between two schemas, which SQLite cannot declare: the installer enforces it
// with triggers instead.
struct CrossReference
{
    QString schema, table, column;                   // the referencing column
    QString parentSchema, parentTable, parentColumn; // the referenced key
};
std::vector<CrossReference> crossSchemaReferences();
// The shared table script as PostgreSQL text.
QString postgresTables();

// A routine of the SQLite routine script: its function name, argument count and body (UTF-8).
struct Routine
{
    QByteArray function;
    int arguments = 0;
    QByteArray body;
    bool writes = false; // holds an INSERT, UPDATE or DELETE
};
const std::vector<Routine> &sqliteRoutines();

// "VARGO_VEN.PKG_X.ROUTINE" as a SQLite function name: "vargo_ven_pkg_x_routine".
QByteArray sqliteFunctionName(const QString &routine);

} // namespace cota::erpdb::detail
