#pragma once

#include "backend.h"
#include "dialect.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace cota::db {

using ParamValues = std::vector<std::pair<QString, QVariant>>;

// The one shared connection of the library (name "Database1", alias "Data_Base"). Either it
// opens a connection of its own from its parameter list, then runs the after-connect step, or it
// adopts a host's native handle, which it only lets go of and never closes. Outside an explicit
// transaction every statement commits by itself.
class Database : public QObject
{
    Q_OBJECT
public:
    explicit Database(const QString &name = QStringLiteral("Database1"),
                      const QString &alias = QStringLiteral("Data_Base"),
                      QObject *parent = nullptr);
    ~Database() override;

    // The database registered under this name or alias, in any letter case; null when none.
    static Database *find(const QString &nameOrAlias);
    // As find(), but an unknown name is an error naming it.
    static Database &byName(const QString &nameOrAlias);

    QString name() const { return m_name; }
    QString alias() const { return m_alias; }

    // "KEY=value" lines. Replacing them while a connection is in use is an error.
    QStringList params() const { return m_params; }
    void setParams(const QStringList &lines);
    void setParamsText(const QString &text);
    // Value of one parameter (key compared without regard to letter case); empty when missing.
    QString param(const QString &key) const;

    // Run after a connection of its own was opened (not after adopting a handle), and after a lost
    // connection was made again. An exception from it after opening closes the connection again
    // and reaches whoever wanted the connection.
    void setAfterConnect(std::function<void(Database &)> step) { m_afterConnect = std::move(step); }

    // Opens a connection of its own from the parameters: "DRIVER" is "POSTGRES" (default) or
    // "SQLITE"; on PostgreSQL "SERVER NAME" is a libpq connection string or service name with
    // "USER NAME" and "PASSWORD"; on SQLite "SERVER NAME" is the main database file, which the
    // SQLite set-up (below) prepares; without one the other "*.db" files of its folder are
    // attached under their names.
    void open();
    void adopt(NativeHandle handle);
    // Lets go of an adopted handle or closes a connection of its own; a no-op when closed.
    void close();
    bool connected() const { return m_connection != nullptr; }
    bool adopted() const;

    // The connection, opened from the parameters when closed. A connection found lost is made
    // again on the same handle first, when the server answers and the session can be set up
    // again: for a connection of its own, or an adopted one given an after-connect step (which
    // then runs again).
    Connection &connection();
    // How many times a lost connection was made again.
    int restorations() const { return m_restorations; }
    // Throws the lost connection's DbError when the connection is lost and cannot be made again
    // yet: for what would rather keep what it shows than empty it over a failure.
    void requireReachable();
    Backend backend();
    Dialect dialect();

    bool inTransaction() const;
    void startTransaction();
    void commit();
    void rollback();

    // Runs one statement with named parameters (":name"). Values not given bind null.
    Result execute(const QStringList &lines, const ParamValues &values = {});
    Result execute(const QString &sql, const ParamValues &values = {});
    // Runs one query as execute() does, handing its rows to sink as they arrive instead of
    // holding them all (Connection::forEachRow). Returns the number of rows.
    std::size_t forEachRow(const QStringList &lines, const ParamValues &values,
                           const RowSink &sink);
    // First column of the first row, or null when no row.
    QVariant scalar(const QString &sql, const ParamValues &values = {});

    // Prepares a SQLite handle opened from the parameters (attach schemas, register routines),
    // given the handle and the database's folder; set by the program that knows the database.
    static void
    setSqliteSetup(std::function<void(void *sqlite3Handle, const QString &folder)> setup);

private:
    struct Rendered;
    // The statement parsed and written with the connection's placeholders, kept for the
    // statements run again and again (a save pass runs a few, each hundreds of times).
    std::shared_ptr<const Rendered> rendered(const QString &sql);

    QString m_name;
    QString m_alias;
    QStringList m_params;
    std::function<void(Database &)> m_afterConnect;
    std::unique_ptr<Connection> m_connection;
    int m_restorations = 0;
    bool m_restoring = false;
    std::unique_ptr<QHash<QString, std::shared_ptr<const Rendered>>> m_rendered;
};

// Guard for an explicit transaction: rolls back unless commit() was called.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Database &m_db;
    bool m_done = false;
};

// Runs a group of statements as one: inside a transaction a failure undoes the group only (a
// savepoint), outside one the group commits or rolls back as a whole. Undone unless commit().
class AtomicBlock
{
public:
    explicit AtomicBlock(Database &db);
    ~AtomicBlock();
    AtomicBlock(const AtomicBlock &) = delete;
    AtomicBlock &operator=(const AtomicBlock &) = delete;
    void commit();

private:
    Database &m_db;
    bool m_savepoint = false;
    bool m_done = false;
};

} // namespace cota::db
