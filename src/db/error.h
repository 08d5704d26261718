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
    // Busy: another connection held a lock the statement needed for longer than the wait allows
    // (SQLite's busy timeout, PostgreSQL's lock_timeout or NOWAIT); nothing of it was written and
    // trying again later may succeed.
    enum class Kind { Failure, Busy };

    explicit DbError(const QString &message, const QString &code = {},
                     const QString &statement = {}, Kind kind = Kind::Failure);

    QString message() const { return m_message; }
    QString code() const { return m_code; }
    QString statement() const { return m_statement; }
    bool busy() const { return m_kind == Kind::Busy; }

private:
    QString m_message;
    QString m_code;
    QString m_statement;
    Kind m_kind;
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
