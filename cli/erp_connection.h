#pragma once

#include "quota/session.h"

#include <QDate>
#include <QString>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace cota::db {
class Connection;
class Database;
} // namespace cota::db

namespace cota::cli {

// Input the command refuses (exit status 2); the text says why, in the user's language.
class Refused : public std::runtime_error
{
public:
    explicit Refused(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

// The options every database command takes: --sqlite DIR | --postgres CONNINFO, --user NAME.
struct ConnectionOptions
{
    QString sqliteDir;
    QString conninfo;
    QString user; // empty: the connection's own user
    bool help = false;
};

// Takes the common option at args[i] and its value (i moves past them); false when args[i] is
// none of them. A missing value is refused.
bool takeCommonOption(const std::vector<std::string> &args, std::size_t &i,
                      ConnectionOptions &options);
// The value after the option at args[i] (i moves to it); refused when there is none.
QString optionValue(const std::vector<std::string> &args, std::size_t &i);
// An option's value as a whole number above 0 (a key); refused otherwise.
double wholeNumber(const QString &option, const QString &text);
// An option's value as a day, DD/MM/YYYY; refused otherwise.
QDate dayOf(const QString &option, const QString &text);
// The usage lines of the common options, in the chosen language.
QString commonUsage();
// The key --quota gave (id), refused when missing or not a whole number.
double quotaId(const QString &id);
// The quota given by --quota (its text, a key), refused as unknown when it is not there or the
// user may not see its company.
quota::QuotaSession openQuota(db::Database &db, const QString &id);

// The ERP database a command works on, opened as the ERP's programs open it, acting for
// options.user: on SQLite the user the connection reports, on PostgreSQL the session's user
// (SET SESSION AUTHORIZATION, which needs a superuser's connection). Throws Refused for options
// that name no database or a user the server does not accept, db::DbError or erpdb::SetupError
// when the database cannot be opened.
class ErpConnection
{
public:
    explicit ErpConnection(const ConnectionOptions &options);
    ~ErpConnection();
    ErpConnection(const ErpConnection &) = delete;
    ErpConnection &operator=(const ErpConnection &) = delete;

    db::Database &db() { return *m_db; }

private:
    sqlite3 *m_sqlite = nullptr;
    std::unique_ptr<db::Connection> m_pg;
    std::unique_ptr<db::Database> m_db;
};

// A PostgreSQL identifier in double quotes, inner quotes doubled: the name is taken as it is.
QString quotedIdentifier(const QString &name);

// Runs a command's body and turns what it throws into a message on standard error and the exit
// status: 2 refused, 3 database failure.
int runGuarded(const char *command, int (*body)(const std::vector<std::string> &),
               const std::vector<std::string> &args);

} // namespace cota::cli
