/*
 * Creates the ERP schema in a PostgreSQL database by sending one assembled script through libpq.
 * The overload taking a connection string opens a connection, hands it to the other overload and
 * closes it afterwards. That one checks the connection, the role and the absence of the schemas
 * before it runs the script in a transaction. Failures reach the caller as SetupError, with the
 * server's text where there is one.
 */
#include "erpdb_schema.h"
#include "scripts_p.h"

#include <libpq-fe.h>

#include <memory>

namespace cota::erpdb {

using namespace Qt::Literals::StringLiterals;

namespace {

struct ResultDeleter
{
    void operator()(PGresult *r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Without a result, or with one whose message is empty, the text comes from the connection
// instead.
QString errorOf(PGconn *conn, PGresult *result)
{
    const char *text = result ? PQresultErrorMessage(result) : PQerrorMessage(conn);
    return QString::fromUtf8(text && *text ? text : PQerrorMessage(conn)).trimmed();
}

Result query(PGconn *conn, const QString &sql)
{
    // PQexec() accepts several statements in one string, stops at the first that fails and returns
    // the last result it got. Checking that single status therefore covers a whole script.
    Result result(PQexec(conn, sql.toUtf8().constData()));
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw SetupError(errorOf(conn, result.get()));
    return result;
}

} // namespace

void createPostgresSchema(PGconn *conn)
{
    if (!conn || PQstatus(conn) != CONNECTION_OK)
        throw SetupError(u"no open PostgreSQL connection given"_s);
    Result super = query(conn, u"SELECT rolsuper FROM pg_roles WHERE rolname = current_user"_s);
    if (PQntuples(super.get()) != 1 || QByteArray(PQgetvalue(super.get(), 0, 0)) != "t")
        throw SetupError(u"the ERP database must be created by a superuser"_s);
    // The catalogue holds unquoted names in lower case, so the list is written that way. It
    // repeats schemaNames() and must grow with it.
    Result existing = query(conn, u"SELECT nspname FROM pg_namespace WHERE nspname IN "
                                  "('vargo', 'vargo_ven', 'vargo_fis', 'vargo_fin', 'vargo_mat', "
                                  "'vargo_rh', 'corvanta$aud')"_s);
    if (PQntuples(existing.get()) > 0)
        throw SetupError(u"the database already holds the schema %1"_s.arg(
            QString::fromUtf8(PQgetvalue(existing.get(), 0, 0))));

    // One transaction: a failing statement leaves the database as it was.
    const QString text = u"BEGIN;\nSET LOCAL client_min_messages = warning;\n"_s +
                         detail::script(u":/erpdb/postgres/prologue.sql"_s) +
                         detail::postgresTables() + detail::script(u":/erpdb/sql/messages.sql"_s) +
                         detail::script(u":/erpdb/postgres/routines.sql"_s) +
                         detail::script(u":/erpdb/postgres/logging.sql"_s) + u"\nCOMMIT;\n"_s;
    try {
        query(conn, text);
    } catch (const SetupError &) {
        // The failed transaction would otherwise stay open on a connection the caller owns. The
        // exception already holds its own copy of the error text, so the rollback cannot replace
        // it.
        PQclear(PQexec(conn, "ROLLBACK"));
        throw;
    }
}

void createPostgresSchema(const QString &conninfo)
{
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(conninfo.toUtf8().constData()),
                                                      &PQfinish);
    // PQconnectdb() returns an object even when connecting fails, and that object still needs
    // PQfinish(); null means memory ran out.
    if (!conn || PQstatus(conn.get()) != CONNECTION_OK)
        throw SetupError(
            u"cannot connect to PostgreSQL: "_s +
            QString::fromUtf8(conn ? PQerrorMessage(conn.get()) : "out of memory").trimmed());
    createPostgresSchema(conn.get());
}

} // namespace cota::erpdb
