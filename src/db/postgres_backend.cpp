#include "backend.h"
#include "conninfo.h"
#include "error.h"
#include "values_p.h"

#include <libpq-fe.h>

#include <cstring>
#include <exception>

#include <utility>

#include <QCoreApplication>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>

#include <atomic>
#include <list>

namespace cota::db {

using namespace Qt::Literals::StringLiterals;

namespace {

// Type identifiers of the PostgreSQL catalogue the layer binds and reads.
enum Oid_ : Oid {
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    TextOid = 25,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    DateOid = 1082,
    TimestampOid = 1114,
    TimestampTzOid = 1184,
    NumericOid = 1700,
};

struct ResultDeleter
{
    void operator()(PGresult *r) const { PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

struct Bound
{
    std::vector<Oid> types;
    std::vector<QByteArray> values;
    std::vector<bool> nulls;
    std::vector<int> formats;
};

FieldType typeOf(Oid oid)
{
    switch (oid) {
    case BoolOid:
    case Int8Oid:
    case Int2Oid:
    case Int4Oid:
    case OidOid:
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
        return FieldType::Number;
    case DateOid:
        return FieldType::Date;
    case TimestampOid:
    case TimestampTzOid:
        return FieldType::DateTime;
    case ByteaOid:
        return FieldType::Blob;
    default:
        return FieldType::Text;
    }
}

QVariant readValue(const PGresult *r, int row, int col, Oid oid)
{
    if (PQgetisnull(r, row, col))
        return {};
    const char *text = PQgetvalue(r, row, col);
    const int length = PQgetlength(r, row, col);
    switch (typeOf(oid)) {
    case FieldType::Number:
        if (oid == BoolOid)
            return text[0] == 't' ? 1.0 : 0.0;
        return QByteArray::fromRawData(text, length).toDouble();
    case FieldType::Date:
    case FieldType::DateTime:
        return detail::parseDateText(QString::fromLatin1(text, length), typeOf(oid));
    case FieldType::Blob: {
        size_t size = 0;
        unsigned char *bytes =
            PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &size);
        QByteArray out(reinterpret_cast<const char *>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return out;
    }
    default:
        if (length == 0)
            return {}; // empty text is null in the ERP's database
        return QString::fromUtf8(text, length);
    }
}

// The layer's own words around the server's text, in the user's language.
class PostgresTexts
{
    Q_DECLARE_TR_FUNCTIONS(cota::db::PostgresTexts)
};

// A name for a new prepared statement, never given twice in the process. A host and the plug-in
// each link their own copy of this layer and may share one server session, so a counter alone
// would repeat the other copy's names: each copy adds a random tag of its own.
QByteArray newStatementName()
{
    static const QByteArray tag = QByteArray::number(QRandomGenerator::system()->generate64(), 36);
    static std::atomic<quint64> counter{0};
    return "cota_" + tag + '_' + QByteArray::number(++counter);
}

// Where a connection leads, for error messages: "(servidor HOST:PORT, banco NAME)". Host, port
// and database name only: nothing else of the connection string shows.
QString serverText(const PGconn *conn)
{
    const auto part = [](const char *text) { return QString::fromUtf8(text ? text : ""); };
    QString server = part(PQhost(conn));
    if (const QString port = part(PQport(conn)); !port.isEmpty())
        server += u':' + port;
    return u"(servidor %1, banco %2)"_s.arg(server, part(PQdb(conn)));
}

class PostgresConnection final : public Connection
{
public:
    PostgresConnection(PGconn *conn, bool owns)
        : m_conn(conn)
        , m_owns(owns)
        , m_session(PQbackendPID(conn))
    {
        m_inTransaction = PQtransactionStatus(m_conn) == PQTRANS_INTRANS;
    }

    ~PostgresConnection() override
    {
        if (m_owns) {
            PQfinish(m_conn);
        } else if (PQstatus(m_conn) == CONNECTION_OK &&
                   PQtransactionStatus(m_conn) == PQTRANS_IDLE &&
                   PQbackendPID(m_conn) == m_session) {
            // leave the host's connection as it was given; its own statements stay
            for (const Prepared &p : std::as_const(m_prepared)) {
                const QByteArray deallocate = QByteArray("DEALLOCATE ") + p.name;
                ResultPtr(PQexec(m_conn, deallocate.constData()));
            }
        }
    }

    Backend backend() const override { return Backend::PostgreSQL; }
    QString placeholder(int index) const override { return u'$' + QString::number(index); }
    NativeHandle native() const override { return {Backend::PostgreSQL, m_conn}; }
    bool ownsHandle() const override { return m_owns; }
    bool inTransaction() const override { return m_inTransaction; }
    bool alive() const override { return !m_lost && PQstatus(m_conn) == CONNECTION_OK; }

    bool reconnect() override
    {
        if (alive())
            return true;
        PQreset(m_conn);
        if (PQstatus(m_conn) != CONNECTION_OK)
            return false;
        m_lost = false;
        // the old session took its transaction and its prepared statements with it
        m_inTransaction = false;
        m_deferred.clear();
        followSession();
        return true;
    }

    void control(const char *sql) override
    {
        if (m_deferred.isEmpty()) {
            simple(sql);
            return;
        }
        // what waits goes first, in the same round trip
        const QByteArray all = m_deferred.join("; ") + "; " + sql;
        m_deferred.clear();
        simple(all.constData());
    }
    // Savepoints of atomic blocks ride with the next statement: two round trips less a block.
    void deferControl(const char *sql) override { m_deferred.append(QByteArray(sql)); }

    void begin() override
    {
        simple("BEGIN");
        m_inTransaction = true;
    }
    void commit() override
    {
        m_deferred.clear(); // the end of the transaction ends its savepoints too
        if (PQtransactionStatus(m_conn) == PQTRANS_INERROR) {
            rollback();
            throw failure(PostgresTexts::tr("A transação foi abortada e desfeita."), u"25P02"_s,
                          u"COMMIT"_s);
        }
        m_inTransaction = false;
        simple("COMMIT");
    }
    void rollback() override
    {
        m_deferred.clear();
        m_inTransaction = false;
        if (PQtransactionStatus(m_conn) != PQTRANS_IDLE)
            simple("ROLLBACK");
    }

    Result execute(const QString &sql, const QList<QVariant> &params) override
    {
        return runBound(sql, params, nullptr);
    }

    std::vector<Column> forEachRow(const QString &sql, const QList<QVariant> &params,
                                   const RowSink &sink) override
    {
        return runBound(sql, params, &sink).columns;
    }

private:
    Result runBound(const QString &sql, const QList<QVariant> &params, const RowSink *sink)
    {
        Bound bound = bind(params, false);
        try {
            return run(sql, bound, sink);
        } catch (const DbError &e) {
            // A parameter whose type the server could not infer (only null, say) goes as text;
            // the server refuses it before any row comes.
            if (e.code() != u"42P18"_s)
                throw;
            bound = bind(params, true);
            return run(sql, bound, sink);
        }
    }

    static Bound bind(const QList<QVariant> &params, bool untypedAsText)
    {
        Bound b;
        for (const QVariant &v : params) {
            Oid type = 0;
            QByteArray value;
            int format = 0;
            bool isNull = !v.isValid() || v.isNull();
            if (isNull) {
            } else if (detail::isNumeric(v) || v.typeId() == QMetaType::Bool) {
                type = NumericOid;
                value = detail::numberText(v.toDouble()).toLatin1();
            } else if (v.typeId() == QMetaType::QDate) {
                type = DateOid;
                value = detail::dateText(v.toDate()).toLatin1();
            } else if (v.typeId() == QMetaType::QDateTime) {
                type = TimestampOid;
                value = v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s).toLatin1();
            } else if (v.typeId() == QMetaType::QByteArray) {
                type = ByteaOid;
                value = v.toByteArray();
                format = 1;
            } else {
                // text goes untyped, as a literal would, so the server takes the column's type
                value = v.toString().toUtf8();
                isNull = value.isEmpty();
            }
            if (type == 0 && untypedAsText)
                type = TextOid;
            b.types.push_back(type);
            b.values.push_back(value);
            b.nulls.push_back(isNull);
            b.formats.push_back(format);
        }
        return b;
    }

    // Sends, in one round trip: [SAVEPOINT] [PREPARE when new] EXECUTE [RELEASE] SYNC. With a
    // sink, the rows come one at a time (single-row mode) and go to it; the result then holds
    // only the columns.
    Result run(const QString &sql, const Bound &b, const RowSink *sink = nullptr, int attempt = 0)
    {
        checkConnection(sql);
        followSession();
        QByteArray key = sql.toUtf8();
        for (Oid t : b.types)
            key += ',' + QByteArray::number(t);
        const QByteArray utf8 = sql.toUtf8();
        QByteArray name;
        bool prepare = false;
        if (auto it = m_prepared.find(key); it != m_prepared.end()) {
            name = it->name;
            m_order.splice(m_order.begin(), m_order, it->order);
        } else {
            name = newStatementName();
            prepare = true;
        }
        const bool savepoint = m_inTransaction;

        std::vector<const char *> values;
        std::vector<int> lengths;
        for (size_t i = 0; i < b.values.size(); ++i) {
            values.push_back(b.nulls[i] ? nullptr : b.values[i].constData());
            lengths.push_back(int(b.values[i].size()));
        }

        if (!PQenterPipelineMode(m_conn))
            throw failure(connectionMessage(), u"08000"_s, sql);
        bool sent = true;
        const QList<QByteArray> deferred = std::exchange(m_deferred, {});
        for (const QByteArray &command : deferred)
            sent = sent && PQsendQueryParams(m_conn, command.constData(), 0, nullptr, nullptr,
                                             nullptr, nullptr, 0);
        if (savepoint)
            sent = sent && PQsendQueryParams(m_conn, "SAVEPOINT cota_statement", 0, nullptr,
                                             nullptr, nullptr, nullptr, 0);
        if (prepare)
            sent = sent && PQsendPrepare(m_conn, name.constData(), utf8.constData(),
                                         int(b.types.size()), b.types.data());
        sent = sent && PQsendQueryPrepared(m_conn, name.constData(), int(values.size()),
                                           values.data(), lengths.data(), b.formats.data(), 0);
        if (savepoint)
            sent = sent && PQsendQueryParams(m_conn, "RELEASE SAVEPOINT cota_statement", 0, nullptr,
                                             nullptr, nullptr, nullptr, 0);
        sent = sent && PQpipelineSync(m_conn);

        // Collect every result up to the sync point, keeping the first error.
        ResultPtr statementResult;
        QString errorMessage;
        QString errorCode;
        int errorStep = -1;
        bool prepared = !prepare;
        int step = 0;
        const int statementStep = int(deferred.size()) + (savepoint ? 1 : 0) + (prepare ? 1 : 0);
        const int commands = statementStep + 1 + (savepoint ? 1 : 0);
        bool synced = false;
        bool singleRow = false;
        std::vector<Column> columns;
        std::vector<Oid> oids;
        std::exception_ptr sinkError;
        for (;;) {
            if (sink && !singleRow && step == statementStep) {
                // set for the statement's results, before the first of them is read
                PQsetSingleRowMode(m_conn);
                singleRow = true;
            }
            ResultPtr r(PQgetResult(m_conn));
            if (!r) {
                if (PQstatus(m_conn) != CONNECTION_OK)
                    break;
                // Past the last command's results only the sync point may come. A server gone
                // while the commands were sent (a write that failed) leaves the link looking
                // sound and hands out nothing more: the session is lost all the same.
                if (++step > commands) {
                    m_lost = true;
                    break;
                }
                continue;
            }
            const ExecStatusType status = PQresultStatus(r.get());
            if (status == PGRES_PIPELINE_SYNC) {
                synced = true;
                break;
            }
            if (status == PGRES_FATAL_ERROR && errorMessage.isEmpty()) {
                errorMessage =
                    QString::fromUtf8(PQresultErrorField(r.get(), PG_DIAG_MESSAGE_PRIMARY));
                if (const char *detailText = PQresultErrorField(r.get(), PG_DIAG_MESSAGE_DETAIL))
                    errorMessage += u'\n' + QString::fromUtf8(detailText);
                errorCode = QString::fromLatin1(PQresultErrorField(r.get(), PG_DIAG_SQLSTATE));
                errorStep = step;
            }
            if (prepare && step == statementStep - 1 && status == PGRES_COMMAND_OK)
                prepared = true;
            if (step == statementStep && status == PGRES_SINGLE_TUPLE) {
                // the rest of the rows are read and dropped once the sink failed
                if (errorMessage.isEmpty() && !sinkError) {
                    if (columns.empty())
                        describe(r.get(), columns, oids);
                    try {
                        (*sink)(columns, rowOf(r.get(), 0, oids));
                    } catch (...) {
                        sinkError = std::current_exception();
                    }
                }
                continue;
            }
            if (step == statementStep && (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK))
                statementResult = std::move(r);
        }
        PQexitPipelineMode(m_conn);

        if (!sent || !synced || !alive()) {
            m_lost = true;
            forgetPrepared();
            throw failure(connectionMessage(), u"08006"_s, sql);
        }
        if (prepare && prepared)
            remember(key, name);
        if (!errorMessage.isEmpty() || !statementResult) {
            if (savepoint)
                simple("ROLLBACK TO SAVEPOINT cota_statement; RELEASE SAVEPOINT cota_statement");
            // A name someone else took on this session, or a statement the session no longer
            // holds (DEALLOCATE, DISCARD ALL by the host): prepared again under a new name.
            if (attempt < 3 && prepare && errorStep == statementStep - 1 && errorCode == u"42P05"_s)
                return run(sql, b, sink, attempt + 1);
            if (attempt < 3 && !prepare && errorStep == statementStep && errorCode == u"26000"_s) {
                forget(key);
                return run(sql, b, sink, attempt + 1);
            }
            throw failure(errorMessage.isEmpty() ? connectionMessage() : errorMessage, errorCode,
                          sql);
        }
        if (sinkError)
            std::rethrow_exception(sinkError);
        if (sink) {
            Result result;
            describe(statementResult.get(), result.columns, oids);
            return result;
        }
        return convert(statementResult.get());
    }

    static void describe(const PGresult *r, std::vector<Column> &columns, std::vector<Oid> &oids)
    {
        const int n = PQnfields(r);
        oids.resize(size_t(n));
        columns.resize(size_t(n));
        for (int c = 0; c < n; ++c) {
            oids[size_t(c)] = PQftype(r, c);
            columns[size_t(c)] = {QString::fromUtf8(PQfname(r, c)), typeOf(oids[size_t(c)])};
        }
    }

    static QList<QVariant> rowOf(const PGresult *r, int row, const std::vector<Oid> &oids)
    {
        QList<QVariant> values;
        values.reserve(qsizetype(oids.size()));
        for (int c = 0; c < int(oids.size()); ++c)
            values.append(readValue(r, row, c, oids[size_t(c)]));
        return values;
    }

    static Result convert(const PGresult *r)
    {
        Result result;
        std::vector<Oid> oids;
        describe(r, result.columns, oids);
        const int rows = PQntuples(r);
        result.rows.reserve(size_t(rows));
        for (int row = 0; row < rows; ++row)
            result.rows.push_back(rowOf(r, row, oids));
        result.rowsAffected = QByteArray(PQcmdTuples(const_cast<PGresult *>(r))).toLongLong();
        return result;
    }

    void forget(const QByteArray &key)
    {
        if (auto it = m_prepared.find(key); it != m_prepared.end()) {
            m_order.erase(it->order);
            m_prepared.erase(it);
        }
    }

    void forgetPrepared()
    {
        m_prepared.clear();
        m_order.clear();
    }

    // A host that reconnected its handle (PQreset) hands over a new server session, which holds
    // none of the statements prepared on the old one.
    void followSession()
    {
        const int session = PQbackendPID(m_conn);
        if (session != m_session) {
            forgetPrepared();
            m_session = session;
        }
    }

    void remember(const QByteArray &key, const QByteArray &name)
    {
        if (m_prepared.size() >= MaxPrepared) {
            const QByteArray oldest = m_order.back();
            m_order.pop_back();
            const QByteArray oldName = m_prepared.take(oldest).name;
            // a failed deallocation only leaves a statement behind on the server
            const QByteArray deallocate = QByteArray("DEALLOCATE ") + oldName;
            ResultPtr(PQexec(m_conn, deallocate.constData()));
        }
        m_order.push_front(key);
        m_prepared.insert(key, Prepared{name, m_order.begin()});
    }

    void simple(const char *sql)
    {
        checkConnection(QString::fromUtf8(sql));
        ResultPtr r(PQexec(m_conn, sql));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
            const char *code = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
            throw failure(connectionMessage(), QString::fromLatin1(code ? code : "08006"),
                          QString::fromUtf8(sql));
        }
    }

    void checkConnection(const QString &sql)
    {
        if (!alive())
            throw failure(PostgresTexts::tr("A conexão com o banco de dados foi perdida."),
                          u"08003"_s, sql);
    }

    QString connectionMessage() const
    {
        return QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
    }

    // The server's text first, as it came, then the server and database it came from, of the
    // kind its SQLSTATE tells.
    DbError failure(const QString &text, const QString &code, const QString &sql) const
    {
        // however the server put it (a shutdown, a session ended), a link that no longer stands
        // is a lost connection
        const QString state = alive() ? code : u"08006"_s;
        return DbError(text + u' ' + serverText(m_conn), state, sql,
                       DbError::kindOfSqlState(state));
    }

    static constexpr qsizetype MaxPrepared = 256;
    struct Prepared
    {
        QByteArray name;
        std::list<QByteArray>::iterator order;
    };

    PGconn *m_conn;
    bool m_owns;
    bool m_inTransaction = false;
    bool m_lost = false;          // the session is gone though libpq has not noticed yet
    QList<QByteArray> m_deferred; // transaction-control commands waiting for the next one
    int m_session; // the server process of the session the prepared statements live in
    QHash<QByteArray, Prepared> m_prepared;
    std::list<QByteArray> m_order;
};

} // namespace

std::unique_ptr<Connection> openPostgres(const QString &conninfo)
{
    PGconn *conn = PQconnectdb(conninfo.toUtf8().constData());
    if (!conn)
        throw DbError(
            PostgresTexts::tr("Não foi possível conectar ao banco de dados: memória insuficiente"),
            u"08001"_s);
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString message =
            QString::fromUtf8(PQerrorMessage(conn)).trimmed() + u' ' + serverText(conn);
        PQfinish(conn);
        throw DbError(
            PostgresTexts::tr("Não foi possível conectar ao banco de dados: %1").arg(message),
            u"08001"_s);
    }
    PQsetClientEncoding(conn, "UTF8");
    return std::make_unique<PostgresConnection>(conn, true);
}

void refusePasswordInConninfo(const QString &conninfo)
{
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(conninfo.toUtf8().constData(), &error);
    if (!options) {
        const QString reason =
            error ? QString::fromUtf8(error).trimmed() : u"memória insuficiente"_s;
        PQfreemem(error);
        throw UsageError(u"conexão PostgreSQL inválida: "_s + reason);
    }
    // the keywords libpq itself keeps secret (shown as "*"), the two known ones in any case
    QSet<QByteArray> secrets{"password", "sslpassword"};
    if (PQconninfoOption *defaults = PQconndefaults()) {
        for (const PQconninfoOption *o = defaults; o->keyword; ++o) {
            if (o->dispchar && std::strchr(o->dispchar, '*'))
                secrets.insert(o->keyword);
        }
        PQconninfoFree(defaults);
    }
    QString secret;
    for (const PQconninfoOption *o = options; o->keyword && secret.isEmpty(); ++o) {
        if (o->val && secrets.contains(o->keyword))
            secret = QString::fromLatin1(o->keyword);
    }
    PQconninfoFree(options);
    if (!secret.isEmpty())
        throw UsageError(
            u"a conexão traz um dado sigiloso (%1), e qualquer usuário da máquina lê os argumentos "
            u"de "
            "um processo: tire-o da linha de comando; a senha vai no arquivo de senhas do libpq "
            "(~/.pgpass, ou o arquivo que PGPASSFILE indicar) ou na variável de ambiente "
            "PGPASSWORD, os demais no arquivo de serviços (PGSERVICEFILE)"_s.arg(secret));
}

std::unique_ptr<Connection> adoptPostgres(void *handle)
{
    return std::make_unique<PostgresConnection>(static_cast<PGconn *>(handle), false);
}

} // namespace cota::db
