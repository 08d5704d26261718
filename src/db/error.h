#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace cota::db {

// An error of the database or of a statement. Keeps the server's own text (what the ERP's
// message function is given), the SQLSTATE or engine code, and the statement that failed. The
// message names the database it came from, after the server's own text.
class DbError : public std::runtime_error
{
public:
    // What a failure tells of its cause, told once here from the engine's code, so that every
    // use case treats it alike. Only the row's own data is a fault one row of a batch may be
    // skipped for; every other failure ends the whole use case, undone.
    enum class Kind {
        Failure, // the statement or the database itself (a file that cannot be read, ...)
        // another connection held a lock the statement needed for longer than the wait allows
        // (SQLite's busy timeout, PostgreSQL's lock_timeout or NOWAIT); trying again may succeed
        Busy,
        // other planners or the server got in the way: a deadlock, a serialization failure, a
        // statement timeout, a key taken meanwhile, a lost connection, a server shutting down,
        // no resources; trying again may succeed
        Transient,
        // the row's own data: a value a column refuses, a row another table or a rule of the
        // database refuses
        RowData,
    };

    explicit DbError(const QString &message, const QString &code = {},
                     const QString &statement = {}, Kind kind = Kind::Failure);

    QString message() const { return m_message; }
    QString code() const { return m_code; }
    QString statement() const { return m_statement; }
    Kind kind() const { return m_kind; }
    // What the failure was about in the user's words ("a cota 2, produto 1363 ..."), when the
    // code that met it knows; empty otherwise.
    QString subject() const { return m_subject; }
    DbError withSubject(const QString &subject) const
    {
        DbError copy = *this;
        copy.m_subject = subject;
        return copy;
    }
    bool busy() const { return m_kind == Kind::Busy; }
    // Nothing of the failed use case was kept and the same may succeed later.
    bool retryable() const { return m_kind == Kind::Busy || m_kind == Kind::Transient; }
    // The failure lies in the row's own data: skipping the row is all a batch needs to do.
    bool rowData() const { return m_kind == Kind::RowData; }
    // The link to the database server was lost (PostgreSQL's connection class, 08).
    bool lostConnection() const { return m_code.startsWith(QLatin1String("08")); }
    // A unique key another connection stored first.
    bool keyTaken() const;
    // A reference to a record another table does not hold (a foreign key).
    bool missingReference() const;

    // The kind of a PostgreSQL failure by its SQLSTATE, and of a SQLite one by its extended
    // result code.
    static Kind kindOfSqlState(const QString &sqlState);
    static Kind kindOfSqliteCode(int code);

private:
    QString m_message;
    QString m_code;
    QString m_statement;
    Kind m_kind;
    QString m_subject;
};

// A misuse of the layer by the program (unknown parameter, no current row, wrong state).
class UsageError : public std::runtime_error
{
public:
    explicit UsageError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// Stops an operation without any message (the ERP's silent abort). Whoever catches it shows
// nothing.
class AbortSilently : public std::exception
{
public:
    const char *what() const noexcept override { return "operation aborted"; }
};

// The text a user should see for any exception the layer throws.
QString errorText(const std::exception &e);

} // namespace cota::db
