#include "erpdb.h"
#include "scripts_p.h"
#include "sqlite_runtime_p.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace cota::erpdb {

using namespace Qt::Literals::StringLiterals;
using detail::exec;
using detail::installTriggers;
using detail::PrivateTable;
using detail::privateTables;
using detail::tableExists;

namespace {

// The runtime's messages, in the interface's language (Portuguese is the source language).
class Texts
{
    Q_DECLARE_TR_FUNCTIONS(cota::erpdb::Texts)
};

// The prepared statements of one routine on one connection, kept between calls: preparing
// them again on every call took a good part of a routine's time. They are prepared as the calls
// reach them, so a call runs the statements in the order and at the moment it did before.
struct SessionState;
struct RoutineStatements
{
    RoutineStatements(const detail::Routine *r, SessionState *s)
        : routine(r)
        , state(s)
        , unprepared(r->body.constData())
    {}
    const detail::Routine *routine;
    SessionState *state;
    std::vector<std::pair<const char *, sqlite3_stmt *>> statements; // text, statement
    const char *unprepared;                                          // the rest of the body

    void finalize()
    {
        for (const auto &[sql, stmt] : statements)
            sqlite3_finalize(stmt);
        statements.clear();
        unprepared = routine->body.constData();
    }
};

// What the ERP keeps per session: who is connected, the current company, the shift of the
// server clock (tests move it) and whether day/month/year dates are understood; and the
// statements of the routines and sequences, prepared once per connection.
struct SessionState
{
    QByteArray user = QStringView(DefaultSqliteUser).toUtf8();
    bool hasCompany = false;
    double company = 0;
    qint64 clockOffset = 0;
    bool dayMonthYear = false;
    std::vector<std::unique_ptr<RoutineStatements>> routines;
    std::unordered_map<QByteArray, sqlite3_stmt *> sequences; // by schema
    sqlite3_stmt *savepoint = nullptr;
    sqlite3_stmt *release = nullptr;

    // Must happen before the connection closes: sqlite3_close() refuses a connection with
    // statements left, and sqlite3_close_v2() would keep it open until they go.
    void finalizeStatements()
    {
        for (const auto &r : routines)
            r->finalize();
        for (const auto &[schema, stmt] : sequences)
            sqlite3_finalize(stmt);
        sequences.clear();
        sqlite3_finalize(savepoint);
        sqlite3_finalize(release);
        savepoint = release = nullptr;
    }
};

std::mutex registryMutex;
std::unordered_map<sqlite3 *, SessionState *> &registry()
{
    static std::unordered_map<sqlite3 *, SessionState *> map;
    return map;
}

// Called by SQLite when the connection closes (the state rides on current_db_user()).
void releaseState(void *p)
{
    auto *state = static_cast<SessionState *>(p);
    {
        std::lock_guard lock(registryMutex);
        auto &map = registry();
        for (auto it = map.begin(); it != map.end();) {
            if (it->second == state)
                it = map.erase(it);
            else
                ++it;
        }
    }
    state->finalizeStatements(); // none are left when the connection closes
    delete state;
}

// The connection is closing: its cached statements go first, or it could not close.
int onTrace(unsigned type, void *p, void *, void *)
{
    if (type == SQLITE_TRACE_CLOSE)
        static_cast<SessionState *>(p)->finalizeStatements();
    return 0;
}

// A statement of the connection's own, prepared once and reset after use; a fresh one when the
// cached one is still running (a nested call of the same routine). Finalizes what it prepared.
class StatementUse
{
public:
    StatementUse(sqlite3 *db, sqlite3_stmt *&cached, const char *sql)
    {
        if (cached && !sqlite3_stmt_busy(cached)) {
            m_stmt = cached;
            return;
        }
        const bool keep = !cached;
        if (sqlite3_prepare_v3(db, sql, -1, keep ? SQLITE_PREPARE_PERSISTENT : 0, &m_stmt,
                               nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
        } else if (keep) {
            cached = m_stmt;
        } else {
            m_owned = true;
        }
    }
    ~StatementUse()
    {
        if (m_owned) {
            sqlite3_finalize(m_stmt);
        } else if (m_stmt) {
            sqlite3_reset(m_stmt);
            sqlite3_clear_bindings(m_stmt);
        }
    }
    StatementUse(const StatementUse &) = delete;
    StatementUse &operator=(const StatementUse &) = delete;

    sqlite3_stmt *get() const { return m_stmt; }

private:
    sqlite3_stmt *m_stmt = nullptr;
    bool m_owned = false;
};

SessionState &stateOf(sqlite3_context *ctx)
{
    return *static_cast<SessionState *>(sqlite3_user_data(ctx));
}

void resultNumber(sqlite3_context *ctx, double value)
{
    if (std::trunc(value) == value && std::fabs(value) < 9.0e15)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(value));
    else
        sqlite3_result_double(ctx, value);
}

void currentDbUser(sqlite3_context *ctx, int, sqlite3_value **)
{
    const QByteArray &user = stateOf(ctx).user;
    sqlite3_result_text(ctx, user.constData(), int(user.size()), SQLITE_TRANSIENT);
}

void sysdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    const QByteArray text = QDateTime::currentDateTime()
                                .addSecs(stateOf(ctx).clockOffset)
                                .toString(u"yyyy-MM-dd HH:mm:ss"_s)
                                .toUtf8();
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

void setClockOffset(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    stateOf(ctx).clockOffset = std::llround(sqlite3_value_double(argv[0]));
    sqlite3_result_null(ctx);
}

void setNlsParameters(sqlite3_context *ctx, int, sqlite3_value **)
{
    stateOf(ctx).dayMonthYear = true;
    sqlite3_result_null(ctx);
}

void nlsDayMonthYear(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_int(ctx, stateOf(ctx).dayMonthYear ? 1 : 0);
}

void setCompany(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    SessionState &state = stateOf(ctx);
    state.hasCompany = sqlite3_value_type(argv[0]) != SQLITE_NULL;
    state.company = sqlite3_value_double(argv[0]);
    sqlite3_result_null(ctx);
}

void getCompany(sqlite3_context *ctx, int, sqlite3_value **)
{
    const SessionState &state = stateOf(ctx);
    if (state.hasCompany)
        resultNumber(ctx, state.company);
    else
        sqlite3_result_null(ctx);
}

void raiseError(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    sqlite3_result_error(ctx, text ? text : "error", -1);
}

bool sameValue(sqlite3_value *a, sqlite3_value *b)
{
    const int ta = sqlite3_value_type(a), tb = sqlite3_value_type(b);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL)
        return ta == tb;
    const bool na = ta == SQLITE_INTEGER || ta == SQLITE_FLOAT;
    const bool nb = tb == SQLITE_INTEGER || tb == SQLITE_FLOAT;
    if (na && nb)
        return sqlite3_value_double(a) == sqlite3_value_double(b);
    if (na != nb)
        return false;
    const int la = sqlite3_value_bytes(a), lb = sqlite3_value_bytes(b);
    return la == lb && std::memcmp(sqlite3_value_blob(a), sqlite3_value_blob(b), size_t(la)) == 0;
}

QByteArray valueText(sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return {};
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return QByteArray(text, sqlite3_value_bytes(v));
}

// One field of an audit row's VALORES1, "#field: old»new"; empty when an update left it alone,
// or when an insert (delete) has no new (old) value for it.
void auditedField(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const QByteArray operation = valueText(argv[0]);
    sqlite3_value *oldValue = argv[2];
    sqlite3_value *newValue = argv[3];
    const bool skip = (operation == "U" && sameValue(oldValue, newValue)) ||
                      (operation == "I" && sqlite3_value_type(newValue) == SQLITE_NULL) ||
                      (operation == "D" && sqlite3_value_type(oldValue) == SQLITE_NULL);
    QByteArray text;
    if (!skip)
        text = '#' + valueText(argv[1]) + ": " + valueText(oldValue) + "\xC2\xBB" +
               valueText(newValue);
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// A SQL identifier made of letters, digits, "_" and "$" only, so it can be written into a
// statement; anything else is refused.
bool plainIdentifier(const QByteArray &name)
{
    if (name.isEmpty() || !(std::isalpha(uchar(name[0])) || name[0] == '_'))
        return false;
    for (char c : name) {
        if (!(std::isalnum(uchar(c)) || c == '_' || c == '$'))
            return false;
    }
    return true;
}

// nextval('SCHEMA.SEQUENCE'): the sequence is a row of the schema's SEQUENCIAS table.
void nextValue(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const QByteArray full = valueText(argv[0]).trimmed().toUpper();
    const qsizetype dot = full.indexOf('.');
    const QByteArray schema = dot > 0 ? full.left(dot) : QByteArray();
    const QByteArray name = dot > 0 ? full.mid(dot + 1) : full;
    sqlite3 *db = sqlite3_context_db_handle(ctx);
    const QByteArray missing = "sequence \"" + full + "\" does not exist";
    if (!plainIdentifier(schema) || !plainIdentifier(name) ||
        sqlite3_db_filename(db, schema.constData()) == nullptr) {
        sqlite3_result_error(ctx, missing.constData(), -1);
        return;
    }
    const QByteArray sql = "UPDATE " + schema +
                           ".SEQUENCIAS SET ULTIMO_VALOR = ULTIMO_VALOR + 1 WHERE NOME = ?1 "
                           "RETURNING ULTIMO_VALOR";
    const StatementUse use(db, stateOf(ctx).sequences[schema], sql.constData());
    sqlite3_stmt *stmt = use.get();
    if (!stmt) {
        sqlite3_result_error(ctx, missing.constData(), -1);
        return;
    }
    sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const sqlite3_int64 value = sqlite3_column_int64(stmt, 0);
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            sqlite3_result_int64(ctx, value);
    } else if (rc == SQLITE_DONE) {
        sqlite3_result_error(ctx, missing.constData(), -1);
    }
    if (rc != SQLITE_DONE)
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
}

// True while a statement that writes is running on the connection.
bool writerRunning(sqlite3 *db)
{
    for (sqlite3_stmt *s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s)) {
        if (sqlite3_stmt_busy(s) && !sqlite3_stmt_readonly(s))
            return true;
    }
    return false;
}

// Runs a statement of the connection's own that gives no rows (SAVEPOINT, RELEASE).
bool runOwn(sqlite3 *db, sqlite3_stmt *&cached, const char *sql)
{
    const StatementUse use(db, cached, sql);
    return use.get() && sqlite3_step(use.get()) == SQLITE_DONE;
}

// Runs the statements of a routine with its arguments as ?1, ?2, ...; the result is the first
// column of the first row of the last statement. A routine that writes runs under a savepoint,
// so that when it fails nothing it wrote stays, as a failed call does on the server. (Outside a
// transaction, under a running write statement, its release would be a commit SQLite refuses;
// there the savepoint is left out.)
void runRoutine(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    auto *cache = static_cast<RoutineStatements *>(sqlite3_user_data(ctx));
    const detail::Routine *routine = cache->routine;
    SessionState &state = *cache->state;
    sqlite3 *db = sqlite3_context_db_handle(ctx);
    const bool savepoint = routine->writes && (!sqlite3_get_autocommit(db) || !writerRunning(db));
    if (savepoint && !runOwn(db, state.savepoint, "SAVEPOINT vargo_routine")) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        return;
    }
    const auto fail = [&](sqlite3_value *partial, const QByteArray &error) {
        sqlite3_value_free(partial);
        if (savepoint)
            sqlite3_exec(db, "ROLLBACK TO vargo_routine; RELEASE vargo_routine", nullptr, nullptr,
                         nullptr);
        sqlite3_result_error(ctx, error.constData(), -1);
    };
    sqlite3_value *result = nullptr;
    for (size_t index = 0;; ++index) {
        if (index == cache->statements.size()) {
            // the next statement of the body, when the calls have not reached it before
            sqlite3_stmt *stmt = nullptr;
            while (!stmt && *cache->unprepared) {
                const char *next = nullptr;
                if (sqlite3_prepare_v3(db, cache->unprepared, -1, SQLITE_PREPARE_PERSISTENT, &stmt,
                                       &next) != SQLITE_OK) {
                    fail(result, sqlite3_errmsg(db));
                    return;
                }
                if (stmt)
                    cache->statements.emplace_back(cache->unprepared, stmt);
                cache->unprepared = next;
            }
            if (!stmt)
                break;
        }
        QByteArray error;
        {
            auto &[sql, cached] = cache->statements[index];
            const StatementUse use(db, cached, sql);
            sqlite3_stmt *stmt = use.get();
            if (!stmt) {
                fail(result, sqlite3_errmsg(db));
                return;
            }
            for (int i = 1; i <= sqlite3_bind_parameter_count(stmt) && i <= argc; ++i)
                sqlite3_bind_value(stmt, i, argv[i - 1]);
            sqlite3_value_free(result);
            result = nullptr;
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW)
                result = sqlite3_value_dup(sqlite3_column_value(stmt, 0));
            while (rc == SQLITE_ROW)
                rc = sqlite3_step(stmt);
            if (rc != SQLITE_DONE)
                error = sqlite3_errmsg(db);
        } // the statement is reset before a savepoint is rolled back
        if (!error.isNull()) {
            fail(result, error);
            return;
        }
    }
    if (savepoint && !runOwn(db, state.release, "RELEASE vargo_routine")) {
        fail(result, sqlite3_errmsg(db));
        return;
    }
    if (result)
        sqlite3_result_value(ctx, result);
    else
        sqlite3_result_null(ctx);
    sqlite3_value_free(result);
}

// Tables private to the connection, as Oracle's global temporary tables: a virtual table in the
// schema's file whose rows live in a temporary table of the connection, so another connection
// neither sees nor changes them, and they vanish when it closes.

// The statements of one private table, made from the module's arguments: the temporary table
// and the column definitions. The statements that write a row are prepared at their first use
// and kept: preparing them for every row made filling a list of thousands slow.
struct PrivateVtab
{
    sqlite3_vtab base;
    sqlite3 *db;
    char *select;
    char *insert;
    char *update;
    char *remove;
    sqlite3_stmt *prepared[3]; // insert, update, remove
    int columns;
};

struct PrivateCursor
{
    sqlite3_vtab_cursor base;
    sqlite3_stmt *stmt;
    bool eof;
};

void freeVtab(PrivateVtab *t)
{
    for (sqlite3_stmt *stmt : t->prepared)
        sqlite3_finalize(stmt);
    sqlite3_free(t->select);
    sqlite3_free(t->insert);
    sqlite3_free(t->update);
    sqlite3_free(t->remove);
    sqlite3_free(t);
}

int privateConnect(sqlite3 *db, void *, int argc, const char *const *argv, sqlite3_vtab **vtab,
                   char **error)
{
    // argv: module, schema, table, temporary table, column definitions...
    if (argc < 5 || !plainIdentifier(QByteArray(argv[3]))) {
        *error = sqlite3_mprintf("vargo_private needs a temporary table and its columns");
        return SQLITE_ERROR;
    }
    QByteArray declaration = "CREATE TABLE x(";
    QList<QByteArray> names;
    for (int i = 4; i < argc; ++i) {
        const QByteArray definition = QByteArray(argv[i]).trimmed();
        const QByteArray name = definition.left(definition.indexOf(' '));
        if (!plainIdentifier(name)) {
            *error = sqlite3_mprintf("bad column definition: %s", argv[i]);
            return SQLITE_ERROR;
        }
        declaration += (i > 4 ? ", " : "") + definition;
        names << name;
    }
    declaration += ')';
    int rc = sqlite3_declare_vtab(db, declaration.constData());
    if (rc != SQLITE_OK)
        return rc;
    auto *t = static_cast<PrivateVtab *>(sqlite3_malloc(sizeof(PrivateVtab)));
    if (!t)
        return SQLITE_NOMEM;
    std::memset(t, 0, sizeof(PrivateVtab));
    t->db = db;
    t->columns = int(names.size());
    const QByteArray rows = "temp." + QByteArray(argv[3]);
    QByteArray params, assignments;
    for (int i = 0; i < names.size(); ++i) {
        params += (i ? ", ?" : "?") + QByteArray::number(i + 1);
        assignments += (i ? ", " : "") + names[i] + " = ?" + QByteArray::number(i + 1);
    }
    const QByteArray key = "?" + QByteArray::number(names.size() + 1);
    const QByteArray list = names.join(", ");
    t->select = sqlite3_mprintf("SELECT rowid, %s FROM %s ORDER BY rowid", list.constData(),
                                rows.constData());
    t->insert = sqlite3_mprintf("INSERT INTO %s (%s) VALUES (%s)", rows.constData(),
                                list.constData(), params.constData());
    t->update = sqlite3_mprintf("UPDATE %s SET %s WHERE rowid = %s", rows.constData(),
                                assignments.constData(), key.constData());
    t->remove = sqlite3_mprintf("DELETE FROM %s WHERE rowid = ?1", rows.constData());
    if (!t->select || !t->insert || !t->update || !t->remove) {
        freeVtab(t);
        return SQLITE_NOMEM;
    }
    *vtab = &t->base;
    return SQLITE_OK;
}

int privateDisconnect(sqlite3_vtab *vtab)
{
    freeVtab(reinterpret_cast<PrivateVtab *>(vtab));
    return SQLITE_OK;
}

int privateBestIndex(sqlite3_vtab *, sqlite3_index_info *info)
{
    info->estimatedCost = 100;
    info->estimatedRows = 100;
    return SQLITE_OK;
}

int privateOpen(sqlite3_vtab *, sqlite3_vtab_cursor **cursor)
{
    auto *c = static_cast<PrivateCursor *>(sqlite3_malloc(sizeof(PrivateCursor)));
    if (!c)
        return SQLITE_NOMEM;
    std::memset(c, 0, sizeof(PrivateCursor));
    c->eof = true;
    *cursor = &c->base;
    return SQLITE_OK;
}

int privateClose(sqlite3_vtab_cursor *cursor)
{
    auto *c = reinterpret_cast<PrivateCursor *>(cursor);
    sqlite3_finalize(c->stmt);
    sqlite3_free(c);
    return SQLITE_OK;
}

int privateStep(PrivateCursor *c, sqlite3_vtab *vtab)
{
    const int rc = sqlite3_step(c->stmt);
    c->eof = rc != SQLITE_ROW;
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        return SQLITE_OK;
    vtab->zErrMsg =
        sqlite3_mprintf("%s", sqlite3_errmsg(reinterpret_cast<PrivateVtab *>(vtab)->db));
    return rc;
}

int privateFilter(sqlite3_vtab_cursor *cursor, int, const char *, int, sqlite3_value **)
{
    auto *c = reinterpret_cast<PrivateCursor *>(cursor);
    auto *t = reinterpret_cast<PrivateVtab *>(cursor->pVtab);
    sqlite3_finalize(c->stmt);
    c->stmt = nullptr;
    const int rc = sqlite3_prepare_v2(t->db, t->select, -1, &c->stmt, nullptr);
    if (rc != SQLITE_OK) {
        cursor->pVtab->zErrMsg = sqlite3_mprintf("%s", sqlite3_errmsg(t->db));
        return rc;
    }
    return privateStep(c, cursor->pVtab);
}

int privateNext(sqlite3_vtab_cursor *cursor)
{
    return privateStep(reinterpret_cast<PrivateCursor *>(cursor), cursor->pVtab);
}

int privateEof(sqlite3_vtab_cursor *cursor)
{
    return reinterpret_cast<PrivateCursor *>(cursor)->eof ? 1 : 0;
}

int privateColumn(sqlite3_vtab_cursor *cursor, sqlite3_context *ctx, int column)
{
    sqlite3_result_value(
        ctx, sqlite3_column_value(reinterpret_cast<PrivateCursor *>(cursor)->stmt, column + 1));
    return SQLITE_OK;
}

int privateRowid(sqlite3_vtab_cursor *cursor, sqlite3_int64 *rowid)
{
    *rowid = sqlite3_column_int64(reinterpret_cast<PrivateCursor *>(cursor)->stmt, 0);
    return SQLITE_OK;
}

// argc 1: delete row argv[0]; argv[0] null: insert argv[2...]; otherwise update row argv[0].
int privateUpdate(sqlite3_vtab *vtab, int argc, sqlite3_value **argv, sqlite3_int64 *rowid)
{
    auto *t = reinterpret_cast<PrivateVtab *>(vtab);
    const bool inserting = argc > 1 && sqlite3_value_type(argv[0]) == SQLITE_NULL;
    const int which = argc == 1 ? 2 : inserting ? 0 : 1;
    const char *sql = which == 2 ? t->remove : which == 0 ? t->insert : t->update;
    sqlite3_stmt *&stmt = t->prepared[which];
    int rc = stmt ? SQLITE_OK
                  : sqlite3_prepare_v3(t->db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        if (argc == 1) {
            sqlite3_bind_value(stmt, 1, argv[0]);
        } else {
            for (int i = 0; i < t->columns && i + 2 < argc; ++i)
                sqlite3_bind_value(stmt, i + 1, argv[i + 2]);
            if (!inserting)
                sqlite3_bind_value(stmt, t->columns + 1, argv[0]);
        }
        rc = sqlite3_step(stmt);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        if (rc == SQLITE_OK && inserting)
            *rowid = sqlite3_last_insert_rowid(t->db);
    }
    if (rc != SQLITE_OK)
        vtab->zErrMsg = sqlite3_mprintf("%s", sqlite3_errmsg(t->db));
    if (stmt) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    return rc;
}

const sqlite3_module privateModule = [] {
    sqlite3_module m;
    std::memset(&m, 0, sizeof m);
    m.iVersion = 1;
    m.xCreate = privateConnect;
    m.xConnect = privateConnect;
    m.xBestIndex = privateBestIndex;
    m.xDisconnect = privateDisconnect;
    m.xDestroy = privateDisconnect;
    m.xOpen = privateOpen;
    m.xClose = privateClose;
    m.xFilter = privateFilter;
    m.xNext = privateNext;
    m.xEof = privateEof;
    m.xColumn = privateColumn;
    m.xRowid = privateRowid;
    m.xUpdate = privateUpdate;
    return m;
}();

using Callback = void (*)(sqlite3_context *, int, sqlite3_value **);

void createFunction(sqlite3 *db, const char *name, int args, void *data, Callback f,
                    void (*destroy)(void *) = nullptr)
{
    if (sqlite3_create_function_v2(db, name, args, SQLITE_UTF8, data, f, nullptr, nullptr,
                                   destroy) != SQLITE_OK)
        throw SetupError(Texts::tr("não foi possível registrar %1: %2")
                             .arg(QString::fromUtf8(name), QString::fromUtf8(sqlite3_errmsg(db))));
}

void registerFunctions(sqlite3 *db)
{
    auto *state = new SessionState;
    {
        std::lock_guard lock(registryMutex);
        registry()[db] = state;
    }
    // current_db_user() owns the state: SQLite releases it when the connection closes.
    createFunction(db, "current_db_user", 0, state, currentDbUser, releaseState);
    createFunction(db, "vargo_sysdate", 0, state, sysdate);
    createFunction(db, "vargo_set_clock_offset", 1, state, setClockOffset);
    createFunction(db, "vargo_set_nls_parameters", 0, state, setNlsParameters);
    createFunction(db, "vargo_nls_dmy", 0, state, nlsDayMonthYear);
    createFunction(db, "vargo_pkg_vargo_set_empresa", 1, state, setCompany);
    createFunction(db, "vargo_pkg_vargo_get_empresa", 0, state, getCompany);
    createFunction(db, "vargo_raise", 1, nullptr, raiseError);
    createFunction(db, "vargo_campo_auditado", 4, nullptr, auditedField);
    createFunction(db, "nextval", 1, state, nextValue);
    for (const detail::Routine &routine : detail::sqliteRoutines()) {
        state->routines.push_back(std::make_unique<RoutineStatements>(&routine, state));
        createFunction(db, routine.function.constData(), routine.arguments,
                       state->routines.back().get(), runRoutine);
    }
    sqlite3_trace_v2(db, SQLITE_TRACE_CLOSE, onTrace, state);
    if (sqlite3_create_module(db, "vargo_private", &privateModule, nullptr) != SQLITE_OK)
        throw SetupError(Texts::tr("não foi possível registrar as tabelas privadas da conexão: %1")
                             .arg(QString::fromUtf8(sqlite3_errmsg(db))));
}

// Foreign keys between schemas as temporary triggers (the only kind that may look into another
// file): a referencing value must exist, a referenced key may not go while it is used.
QString crossSchemaKeyTriggers()
{
    QString sql;
    const QString fail = u" BEGIN SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed'); END;\n"_s;
    for (const detail::CrossReference &r : detail::crossSchemaReferences()) {
        const QString name = u"FK_%1_%2"_s.arg(r.table, r.column);
        const QString missing =
            u" WHEN NEW.%1 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %2.%3 WHERE "
            "%4 = NEW.%1)"_s.arg(r.column, r.parentSchema, r.parentTable, r.parentColumn);
        const QString used = u"EXISTS (SELECT 1 FROM %1.%2 WHERE %3 = OLD.%4)"_s.arg(
            r.schema, r.table, r.column, r.parentColumn);
        sql += u"CREATE TEMP TRIGGER %1_I BEFORE INSERT ON %2.%3"_s.arg(name, r.schema, r.table) +
               missing + fail;
        sql += u"CREATE TEMP TRIGGER %1_U BEFORE UPDATE OF %2 ON %3.%4"_s.arg(name, r.column,
                                                                              r.schema, r.table) +
               missing + fail;
        sql += u"CREATE TEMP TRIGGER %1_D BEFORE DELETE ON %2.%3 WHEN "_s.arg(name, r.parentSchema,
                                                                              r.parentTable) +
               used + fail;
        sql +=
            u"CREATE TEMP TRIGGER %1_K BEFORE UPDATE OF %2 ON %3.%4 WHEN NEW.%2 IS NOT OLD.%2 AND "_s
                .arg(name, r.parentColumn, r.parentSchema, r.parentTable) +
            used + fail;
    }
    return sql;
}

// Page cache of each file, in KiB (negative: a size, not a number of pages). SQLite's default
// of 2 MiB made the order-book routines read the same pages from the files again and again;
// the cache only grows as far as pages are read.
constexpr int PageCacheKiB = -65536;

SetupError damagedFile(const QString &file, const QString &error)
{
    return SetupError(
        Texts::tr("o arquivo %1 está danificado ou não é um banco de dados SQLite (%2); nada foi "
                  "alterado")
            .arg(file, error));
}

// Another program holds a lock on the file (or on one of the files of the folder): nothing was
// done, and trying again once it lets go may succeed.
SetupError lockedFile(const QString &where)
{
    return SetupError(Texts::tr("o banco de dados do ERP está em uso por outro programa (%1); "
                                "nada foi alterado, tente de novo")
                          .arg(where));
}

bool isLock(int code)
{
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

// A damaged file, one that is no SQLite database, or one another program holds locked is named
// before anything is done with it. Returns the number of objects the file holds.
qint64 checkReadable(sqlite3 *db, const char *schema, const QString &file)
{
    const QByteArray sql = "SELECT COUNT(*) FROM \"" + QByteArray(schema) + "\".sqlite_master";
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt);
    const qint64 objects = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    const QString error = QString::fromUtf8(sqlite3_errmsg(db));
    const int code = sqlite3_extended_errcode(db);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && isLock(code))
        throw lockedFile(file);
    if (rc != SQLITE_ROW)
        throw damagedFile(file, error);
    return objects;
}

} // namespace

namespace detail {

const std::array<PrivateTable, 2> privateTables = {{
    {"VARGO.VARGO_SESSION", "vargo_session_data",
     "name VARCHAR(200), c_value VARCHAR(4000), n_value NUMERIC", ""},
    {"VARGO.CLAUSULA_IN", "clausula_in_data",
     "CHAVE NUMERIC NOT NULL, NUMERO NUMERIC, DATA TIMESTAMP(0), CARACTER VARCHAR(4000)",
     "CREATE INDEX IF NOT EXISTS temp.clausula_in_data_chave ON clausula_in_data (CHAVE, NUMERO)"},
}};

void exec(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString text = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        const int code = sqlite3_extended_errcode(db);
        sqlite3_free(error);
        const QString folder =
            QFileInfo(QString::fromUtf8(sqlite3_db_filename(db, "main"))).absolutePath();
        if (isLock(code))
            throw lockedFile(folder);
        // the statement is the runtime's own: it is kept apart, never put before the user
        throw SetupError(
            Texts::tr("não foi possível preparar o banco de dados do ERP em %1: %2; nada foi "
                      "alterado")
                .arg(folder, text),
            sql);
    }
}

bool tableExists(sqlite3 *db, const char *schema, const char *table)
{
    return sqlite3_table_column_metadata(db, schema, table, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr) == SQLITE_OK;
}

void installTriggers(sqlite3 *db)
{
    exec(db, detail::script(u":/erpdb/sqlite/triggers.sql"_s));
    exec(db, crossSchemaKeyTriggers());
}

} // namespace detail

void setupSqlite(sqlite3 *db, const QString &dir, bool create)
{
    if (!db)
        throw SetupError(Texts::tr("nenhuma conexão SQLite foi entregue"));
    const char *mainFile = sqlite3_db_filename(db, "main");
    if (!mainFile || !*mainFile)
        throw SetupError(Texts::tr("o banco de dados principal da conexão deve ser um arquivo, "
                                   "senão uma gravação em vários esquemas não seria atômica"));
    if (sqlite3_db_filename(db, "VARGO") != nullptr)
        throw SetupError(Texts::tr("a conexão já está preparada para o banco de dados do ERP"));
    const QDir folder(dir);
    if (create && !folder.exists() && !QDir().mkpath(dir))
        throw SetupError(Texts::tr("não foi possível criar a pasta %1").arg(dir));
    const QStringList schemas = schemaNames();
    if (!create) {
        for (const QString &schema : schemas) {
            if (!QFileInfo::exists(folder.filePath(sqliteFileName(schema))))
                throw SetupError(Texts::tr("o banco de dados do ERP em %1 está incompleto: falta o "
                                           "arquivo %2; nada foi aberto nem alterado")
                                     .arg(dir, sqliteFileName(schema)));
        }
    }

    sqlite3_busy_timeout(db, 10000);
    checkReadable(db, "main", QString::fromUtf8(mainFile));
    exec(db, u"PRAGMA foreign_keys = ON"_s);
    registerFunctions(db);
    for (const QString &schema : schemas) {
        sqlite3_stmt *stmt = nullptr;
        const QByteArray file =
            QDir::toNativeSeparators(folder.absoluteFilePath(sqliteFileName(schema))).toUtf8();
        const QByteArray name = schema.toUtf8();
        int rc = sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS ?2", -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, file.constData(), int(file.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(stmt);
        }
        const QString error = QString::fromUtf8(sqlite3_errmsg(db));
        const int code = sqlite3_errcode(db);
        sqlite3_finalize(stmt);
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
            throw damagedFile(QString::fromUtf8(file), error);
        if (rc != SQLITE_DONE && isLock(code))
            throw lockedFile(QString::fromUtf8(file));
        if (rc != SQLITE_DONE)
            throw SetupError(
                Texts::tr("não foi possível abrir %1: %2").arg(QString::fromUtf8(file), error));
        // a file emptied (truncated to nothing) reads as a database without tables
        if (checkReadable(db, name.constData(), QString::fromUtf8(file)) == 0 && !create)
            throw SetupError(Texts::tr("o arquivo %1 está vazio ou danificado: não contém as "
                                       "tabelas do banco de dados do ERP; nada foi alterado")
                                 .arg(QString::fromUtf8(file)));
        // Rollback journals (not WAL) keep a commit over several files atomic.
        exec(db, u"PRAGMA %1.journal_mode = DELETE"_s.arg(schema));
        exec(db, u"PRAGMA %1.cache_size = %2"_s.arg(schema).arg(PageCacheKiB));
    }
    exec(db, u"PRAGMA main.journal_mode = DELETE"_s);
    exec(db, u"PRAGMA main.cache_size = %1"_s.arg(PageCacheKiB));
    // Hand-over rows may hold credentials: temporary tables stay in memory, never on disk.
    exec(db, u"PRAGMA temp_store = MEMORY"_s);
    for (const PrivateTable &t : privateTables) {
        exec(db, u"CREATE TEMP TABLE IF NOT EXISTS %1 (%2)"_s.arg(QString::fromUtf8(t.rows),
                                                                  QString::fromUtf8(t.columns)));
        if (*t.extraDdl)
            exec(db, QString::fromUtf8(t.extraDdl));
    }
    if (tableExists(db, "VARGO_VEN", "DISPONIBILIDADE_PRODUTO"))
        installTriggers(db);
}

sqlite3 *openSqlite(const QString &dir, bool create)
{
    if (create && !QDir().mkpath(dir))
        throw SetupError(Texts::tr("não foi possível criar a pasta %1").arg(dir));
    const QString mainFile = QDir(dir).absoluteFilePath(u"erp.db"_s);
    if (!create && !QFileInfo(dir).isDir())
        throw SetupError(
            Texts::tr("a pasta %1 não existe; nenhum banco de dados do ERP foi aberto").arg(dir));
    if (!create && !QFileInfo::exists(mainFile))
        throw SetupError(
            Texts::tr("a pasta %1 não contém um banco de dados do ERP (falta o arquivo erp.db)")
                .arg(dir));
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(mainFile.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        const QString error = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        throw SetupError(Texts::tr("não foi possível abrir %1: %2").arg(mainFile, error));
    }
    try {
        setupSqlite(db, dir, create);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    return db;
}

void setSqliteUser(sqlite3 *db, const QString &user)
{
    std::lock_guard lock(registryMutex);
    const auto it = registry().find(db);
    if (it == registry().end())
        throw SetupError(Texts::tr("a conexão não foi preparada para o banco de dados do ERP"));
    it->second->user = user.toUtf8();
}

} // namespace cota::erpdb
