#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

struct sqlite3;

namespace cota::erpdb {

// A failure to create, open or prepare the ERP database; the text names what went wrong, in the
// interface's language. The statement of the set-up's own that failed, if any, is kept apart:
// it is for a log, never for the user.
class SetupError : public std::runtime_error
{
public:
    explicit SetupError(const QString &message, const QString &statement = {})
        : std::runtime_error(message.toStdString())
        , m_statement(statement)
    {}
    QString message() const { return QString::fromUtf8(what()); }
    QString statement() const { return m_statement; }

private:
    QString m_statement;
};

// The schemas of the ERP database, in the order they are created.
QStringList schemaNames();
// The file of a schema in a SQLite database folder ("vargo_ven.db", "corvanta_aud.db").
QString sqliteFileName(const QString &schema);
// The user a SQLite connection reports until setSqliteUser() names another.
inline constexpr auto DefaultSqliteUser = u"VARGO";

// Opens the SQLite ERP database in dir (its main file "erp.db" plus one file per schema) and
// prepares the connection with setupSqlite(). With create, missing files are created (then run
// createSqliteSchema()); without it a folder that holds no ERP database is an error. The caller
// owns the handle and closes it with sqlite3_close().
sqlite3 *openSqlite(const QString &dir, bool create = false);

// Prepares a connection that a program opened itself: attaches each schema's file of dir under
// the schema's name in rollback-journal mode, switches foreign keys on, registers the ERP's
// routines as SQL functions, nextval() and current_db_user(), the connection-private tables
// (hand-over rows, scratch lists), the change-logging triggers and the keys between schemas. The
// main database must be a file, so that a commit that writes several schemas stays atomic. Every
// program that opens such a database calls it. The routines keep their prepared statements per
// connection and finalize them from the connection's trace callback (SQLITE_TRACE_CLOSE) when
// it closes, so the program must not install a trace callback of its own on the connection.
void setupSqlite(sqlite3 *db, const QString &dir, bool create = false);

// The database user the connection reports (current_db_user(), the change logs, the
// restrictions and company permissions).
void setSqliteUser(sqlite3 *db, const QString &user);

} // namespace cota::erpdb
