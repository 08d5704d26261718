#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace cota::db {

enum class Backend { SQLite, PostgreSQL };

QString backendName(Backend backend); // "sqlite" or "postgres"

// A native connection handle: a sqlite3* or a PGconn*, typed by its backend.
struct NativeHandle
{
    Backend backend = Backend::SQLite;
    void *handle = nullptr;
};

enum class FieldType { Unknown, Number, Text, Date, DateTime, Blob };

struct Column
{
    QString name;
    FieldType type = FieldType::Unknown;
};

// The whole result of one statement: its columns, its rows and the rows it changed.
struct Result
{
    std::vector<Column> columns;
    std::vector<QList<QVariant>> rows;
    qint64 rowsAffected = 0;
};

// Receives the rows of a query one at a time, with the result's columns. The columns' types
// are those the backend declares; SQLite's computed columns may stay Unknown.
using RowSink = std::function<void(const std::vector<Column> &columns, const QList<QVariant> &row)>;

// One backend's connection. Statements arrive with positional placeholders made by
// placeholder(); values are QVariant (double, QString, QDate, QDateTime, QByteArray, null).
class Connection
{
public:
    virtual ~Connection() = default;

    virtual Backend backend() const = 0;
    virtual QString placeholder(int index) const = 0; // 1-based
    // Runs one statement. Inside a transaction a failing statement undoes only itself.
    virtual Result execute(const QString &sql, const QList<QVariant> &params) = 0;
    // Runs one query and hands its rows to sink as they arrive, holding one row at a time where
    // the backend can (the default holds the whole result, as execute() does). The sink must not
    // use the connection. An exception from the sink ends the query and reaches the caller;
    // the connection stays usable. Returns the result's columns.
    virtual std::vector<Column> forEachRow(const QString &sql, const QList<QVariant> &params,
                                           const RowSink &sink);
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
    // Runs a transaction-control command (SAVEPOINT, RELEASE, ...) as it stands, unwrapped.
    virtual void control(const char *sql) = 0;
    // A transaction-control command that may travel with the next command instead of alone
    // (it is sent, in order, before anything else that follows it).
    virtual void deferControl(const char *sql) { control(sql); }
    virtual NativeHandle native() const = 0;
    // False when the connection was adopted: the destructor then only lets go of the handle.
    virtual bool ownsHandle() const = 0;
    // Whether the link to the server stands (a failed statement found it lost).
    virtual bool alive() const { return true; }
    // Makes a lost link again on the same handle, a new server session without a transaction;
    // false when the server does not answer (the connection stays lost).
    virtual bool reconnect() { return alive(); }
};

// Opens a connection of one's own. Throws DbError naming what is wrong, leaving nothing open.
std::unique_ptr<Connection> openSqlite(const QString &path);
std::unique_ptr<Connection> openPostgres(const QString &conninfo);
// Wraps a handle the caller keeps owning; the connection never closes it.
std::unique_ptr<Connection> adoptConnection(NativeHandle handle);

} // namespace cota::db
