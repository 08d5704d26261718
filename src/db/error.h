#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace cota::db {

// An error of the database or of a statement. Keeps the server's own text (what the ERP's
// message function is given), the SQLSTATE or engine code, and the statement that failed.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message, const QString &code = {},
                     const QString &statement = {});

    QString message() const { return m_message; }
    QString code() const { return m_code; }
    QString statement() const { return m_statement; }

private:
    QString m_message;
    QString m_code;
    QString m_statement;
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
