#include "backend.h"
#include "error.h"
#include "values_p.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>

#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace cota::db {

using namespace Qt::Literals::StringLiterals;

namespace {

// The backend's own words around SQLite's, in the interface's language (Portuguese is the
// source language); SQLite's own text is kept as it comes.
class SqliteTexts
{
    Q_DECLARE_TR_FUNCTIONS(cota::db::SqliteTexts)
};

struct StmtDeleter
{
    void operator()(sqlite3_stmt *stmt) const { sqlite3_finalize(stmt); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// A quick check of one database of the connection (only run once an error said one is damaged).
bool isSound(sqlite3 *db, const char *schema)
{
    const QByteArray sql = "PRAGMA \"" + QByteArray(schema) + "\".quick_check(1)";
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &raw, nullptr) != SQLITE_OK)
        return false;
    const StmtPtr stmt(raw);
    return sqlite3_step(raw) == SQLITE_ROW &&
           qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(raw, 0)), "ok") == 0;
}

enum class Pick { All, ReadOnly, Damaged };

// The files of the connection's databases (main and attached) that answer pick: all of them,
// those SQLite could open for reading only, those whose check finds damage.
QStringList databaseFiles(sqlite3 *db, Pick pick)
{
    QStringList files;
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA database_list", -1, &raw, nullptr) != SQLITE_OK)
        return files;
    const StmtPtr stmt(raw);
    while (sqlite3_step(raw) == SQLITE_ROW) {
        const auto *name = reinterpret_cast<const char *>(sqlite3_column_text(raw, 1));
        const auto *file = reinterpret_cast<const char *>(sqlite3_column_text(raw, 2));
        if (!name || !file || !*file)
            continue;
        if (pick == Pick::ReadOnly && sqlite3_db_readonly(db, name) != 1)
            continue;
        if (pick == Pick::Damaged && isSound(db, name))
            continue;
        files.append(QString::fromUtf8(file));
    }
    return files;
}

// The file of the connection's database number index (0 main, 1 temp, then the attached ones);
// empty for the temporary database and for one held in memory.
QString fileOf(sqlite3 *db, int index)
{
    const char *name = sqlite3_db_name(db, index);
    const char *file = name ? sqlite3_db_filename(db, name) : nullptr;
    return QString::fromUtf8(file ? file : "");
}

// The files of the databases a statement uses, read from its program (one Transaction
// instruction per database); empty when it cannot be compiled.
QStringList statementFiles(sqlite3 *db, const QString &sql)
{
    QStringList files;
    if (sql.isEmpty())
        return files;
    const QByteArray explain = "EXPLAIN " + sql.toUtf8();
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, explain.constData(), int(explain.size()), &raw, nullptr) !=
        SQLITE_OK)
        return files;
    const StmtPtr stmt(raw);
    while (sqlite3_step(raw) == SQLITE_ROW) {
        if (qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(raw, 1)), "Transaction"))
            continue;
        const QString file = fileOf(db, sqlite3_column_int(raw, 2));
        if (!file.isEmpty() && !files.contains(file))
            files.append(file);
    }
    return files;
}

// The files of the connection's databases on which another connection holds the write lock.
QStringList lockedFiles(sqlite3 *db)
{
    QStringList files;
    for (int i = 0; const char *name = sqlite3_db_name(db, i); ++i) {
        sqlite3_file *file = nullptr;
        int reserved = 0;
        if (sqlite3_file_control(db, name, SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file &&
            file->pMethods && file->pMethods->xCheckReservedLock(file, &reserved) == SQLITE_OK &&
            reserved) {
            if (const QString path = fileOf(db, i); !path.isEmpty())
                files.append(path);
        }
    }
    return files;
}

// The error of the last call on the connection (sql is what was run), saying which database
// and that nothing was changed where SQLite's own text names no file: a database that cannot be
// written, a damaged file or one that is no database. Any other error keeps SQLite's text first
// and names the files: those another connection holds locked when busy, else those the statement
// uses, else the main one.
QString failureText(sqlite3 *db, const QString &sql, const char *message = nullptr)
{
    const QString text = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
    const int code = sqlite3_extended_errcode(db);
    switch (code & 0xff) {
    case SQLITE_READONLY: {
        const QString main = QString::fromUtf8(sqlite3_db_filename(db, "main"));
        const QString folder = QFileInfo(main).absolutePath();
        const QStringList files = databaseFiles(db, Pick::ReadOnly);
        QString what;
        if (files.isEmpty())
            what = SqliteTexts::tr("sem permissão de gravação na pasta %1").arg(folder);
        else if (files.size() == databaseFiles(db, Pick::All).size())
            what = SqliteTexts::tr("todos os seus arquivos são somente leitura");
        else
            what = SqliteTexts::tr("somente leitura: %1").arg(files.join(u", "_s));
        return SqliteTexts::tr("O banco de dados em %1 não pode ser gravado (%2); nada foi "
                               "alterado. [%3]")
            .arg(folder, what, text);
    }
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: {
        QStringList files = databaseFiles(db, Pick::Damaged);
        if (files.isEmpty())
            files = databaseFiles(db, Pick::All);
        return SqliteTexts::tr("O banco de dados está danificado ou não é um banco de dados SQLite "
                               "(%1); nada foi alterado. [%2]")
            .arg(files.join(u", "_s), text);
    }
    default: {
        QStringList files = (code & 0xff) == SQLITE_BUSY ? lockedFiles(db) : QStringList();
        if (files.isEmpty())
            files = statementFiles(db, sql);
        if (files.isEmpty())
            files.append(fileOf(db, 0));
        return SqliteTexts::tr("%1 (banco de dados: %2)").arg(text, files.join(u", "_s));
    }
    }
}

FieldType typeFromDeclaration(const char *declared)
{
    if (!declared)
        return FieldType::Unknown;
    const QByteArray d = QByteArray(declared).toUpper();
    if (d.contains("TIME"))
        return FieldType::DateTime;
    if (d.contains("DATE"))
        return FieldType::Date;
    if (d.contains("CHAR") || d.contains("TEXT") || d.contains("CLOB"))
        return FieldType::Text;
    if (d.contains("BLOB") || d.contains("RAW"))
        return FieldType::Blob;
    if (d.contains("INT") || d.contains("NUM") || d.contains("REAL") || d.contains("FLOA") ||
        d.contains("DOUB") || d.contains("DEC"))
        return FieldType::Number;
    return FieldType::Unknown;
}

class SqliteConnection final : public Connection
{
public:
    SqliteConnection(sqlite3 *db, bool owns)
        : m_db(db)
        , m_owns(owns)
    {}

    ~SqliteConnection() override
    {
        // Prepared statements must go before a handle is closed or handed back.
        m_cache.clear();
        m_order.clear();
        if (m_owns)
            sqlite3_close_v2(m_db);
    }

    Backend backend() const override { return Backend::SQLite; }
    QString placeholder(int index) const override { return u'?' + QString::number(index); }
    NativeHandle native() const override { return {Backend::SQLite, m_db}; }
    bool ownsHandle() const override { return m_owns; }

    Result execute(const QString &sql, const QList<QVariant> &params) override
    {
        beginPending();
        if (auto it = m_cache.find(sql); it != m_cache.end()) {
            m_order.splice(m_order.begin(), m_order, it->second.order);
            return run(it->second.stmt.get(), sql, params);
        }
        // A text of several statements runs them in turn and gives the last one's result.
        const QByteArray utf8 = sql.toUtf8();
        const char *p = utf8.constData();
        const char *end = p + utf8.size();
        Result result;
        bool first = true;
        while (p < end) {
            sqlite3_stmt *raw = nullptr;
            const char *tail = nullptr;
            if (sqlite3_prepare_v3(m_db, p, int(end - p), SQLITE_PREPARE_PERSISTENT, &raw, &tail) !=
                SQLITE_OK)
                fail(sql);
            if (!raw)
                break; // only blanks or comments left
            StmtPtr owned(raw);
            if (first && isBlank(tail, end))
                raw = remember(sql, std::move(owned));
            result = run(raw, sql, params);
            first = false;
            p = tail;
        }
        return result;
    }

    std::vector<Column> forEachRow(const QString &sql, const QList<QVariant> &params,
                                   const RowSink &sink) override
    {
        beginPending();
        sqlite3_stmt *stmt = nullptr;
        if (auto it = m_cache.find(sql); it != m_cache.end()) {
            m_order.splice(m_order.begin(), m_order, it->second.order);
            stmt = it->second.stmt.get();
        } else {
            const QByteArray utf8 = sql.toUtf8();
            sqlite3_stmt *raw = nullptr;
            const char *tail = nullptr;
            if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()),
                                   SQLITE_PREPARE_PERSISTENT, &raw, &tail) != SQLITE_OK)
                fail(sql);
            StmtPtr owned(raw);
            // several statements, or none, run as execute() runs them
            if (!raw || !isBlank(tail, utf8.constData() + utf8.size()))
                return Connection::forEachRow(sql, params, sink);
            stmt = remember(sql, std::move(owned));
        }
        std::vector<Column> columns;
        step(stmt, sql, params, columns, [&](QList<QVariant> &&row) { sink(columns, row); });
        return columns;
    }

    void control(const char *sql) override
    {
        beginPending();
        simple(sql);
    }

    // A writer takes the write lock of every file as its transaction begins, waiting for it
    // within the busy timeout: a deferred transaction that read first and wants to write later
    // fails at once when another connection writes (SQLite does not wait to upgrade a lock). As
    // SQLite's own BEGIN, it begins with its first statement, so a screen that holds a
    // transaction open while the user types locks nobody out until it stores. A file attached
    // read-only gets a read transaction only.
    void begin() override
    {
        m_beginPending = true;
        m_inTransaction = true;
    }
    void commit() override
    {
        if (!std::exchange(m_beginPending, false))
            simple("COMMIT");
        m_inTransaction = false;
    }
    void rollback() override
    {
        m_inTransaction = false;
        m_beginPending = false;
        if (!sqlite3_get_autocommit(m_db))
            simple("ROLLBACK");
    }
    bool inTransaction() const override
    {
        return m_inTransaction && (m_beginPending || !sqlite3_get_autocommit(m_db));
    }

private:
    // Begins the transaction begin() asked for. When the lock cannot be had the transaction
    // stays asked for, and the next statement tries again.
    void beginPending()
    {
        if (!m_beginPending)
            return;
        simple("BEGIN IMMEDIATE");
        m_beginPending = false;
    }

    static bool isBlank(const char *p, const char *end)
    {
        for (; p < end; ++p) {
            if (!isspace(static_cast<unsigned char>(*p)) && *p != ';')
                return false;
        }
        return true;
    }

    sqlite3_stmt *remember(const QString &sql, StmtPtr stmt)
    {
        if (m_cache.size() >= MaxCached) {
            m_cache.erase(m_order.back());
            m_order.pop_back();
        }
        m_order.push_front(sql);
        sqlite3_stmt *raw = stmt.get();
        m_cache.emplace(sql, Cached{std::move(stmt), m_order.begin()});
        return raw;
    }

    Result run(sqlite3_stmt *stmt, const QString &sql, const QList<QVariant> &params)
    {
        Result result;
        step(stmt, sql, params, result.columns,
             [&](QList<QVariant> &&row) { result.rows.push_back(std::move(row)); });
        result.rowsAffected = sqlite3_stmt_readonly(stmt) ? 0 : sqlite3_changes64(m_db);
        detail::inferColumnTypes(result);
        return result;
    }

    // Binds the parameters, sets the columns and hands each row to row as it is stepped; the
    // statement is reset afterwards, also when row throws.
    void step(sqlite3_stmt *stmt, const QString &sql, const QList<QVariant> &params,
              std::vector<Column> &columns, const std::function<void(QList<QVariant> &&)> &row)
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        const int count = sqlite3_bind_parameter_count(stmt);
        for (int i = 1; i <= count && i <= params.size(); ++i)
            bind(stmt, i, params[i - 1], sql);

        const int n = sqlite3_column_count(stmt);
        columns.resize(size_t(n));
        for (int c = 0; c < n; ++c) {
            columns[size_t(c)].name = QString::fromUtf8(sqlite3_column_name(stmt, c));
            columns[size_t(c)].type = typeFromDeclaration(sqlite3_column_decltype(stmt, c));
        }
        const auto reset = qScopeGuard([stmt] { sqlite3_reset(stmt); });
        for (;;) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
                fail(sql);
            QList<QVariant> values;
            values.reserve(n);
            for (int c = 0; c < n; ++c)
                values.append(read(stmt, c, columns[size_t(c)].type));
            row(std::move(values));
        }
    }

    void bind(sqlite3_stmt *stmt, int index, const QVariant &value, const QString &sql)
    {
        int rc = SQLITE_OK;
        if (!value.isValid() || value.isNull()) {
            rc = sqlite3_bind_null(stmt, index);
        } else if (detail::isNumeric(value) || value.typeId() == QMetaType::Bool) {
            rc = sqlite3_bind_double(stmt, index, value.toDouble());
        } else if (value.typeId() == QMetaType::QDate) {
            rc = bindText(stmt, index, detail::dateText(value.toDate()));
        } else if (value.typeId() == QMetaType::QDateTime) {
            rc = bindText(stmt, index, detail::dateTimeText(value.toDateTime()));
        } else if (value.typeId() == QMetaType::QByteArray) {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
        } else {
            const QString text = value.toString();
            rc = text.isEmpty() ? sqlite3_bind_null(stmt, index) : bindText(stmt, index, text);
        }
        if (rc != SQLITE_OK)
            fail(sql);
    }

    static int bindText(sqlite3_stmt *stmt, int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        return sqlite3_bind_text64(stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }

    static QVariant read(sqlite3_stmt *stmt, int c, FieldType declared)
    {
        switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt, c);
        case SQLITE_BLOB: {
            const void *data = sqlite3_column_blob(stmt, c);
            return QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(stmt, c));
        }
        default: {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
            const int bytes = sqlite3_column_bytes(stmt, c);
            if (bytes == 0)
                return {}; // empty text is null in the ERP's database
            const QString s = QString::fromUtf8(text, bytes);
            FieldType type = declared;
            if (type == FieldType::Date || type == FieldType::DateTime ||
                (type == FieldType::Unknown && detail::looksLikeDate(s, &type))) {
                const QVariant date = detail::parseDateText(s, type);
                if (date.isValid())
                    return date;
            }
            if (declared == FieldType::Number) {
                bool ok = false;
                const double d = s.toDouble(&ok);
                if (ok)
                    return d;
            }
            return s;
        }
        }
    }

    void simple(const char *sql)
    {
        char *message = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            const int code = sqlite3_extended_errcode(m_db);
            const QString text = failureText(m_db, QString::fromUtf8(sql), message);
            sqlite3_free(message);
            throw DbError(text, QString::number(code), QString::fromUtf8(sql), kindOf(code));
        }
    }

    [[noreturn]] void fail(const QString &sql)
    {
        const int code = sqlite3_extended_errcode(m_db);
        throw DbError(failureText(m_db, sql), QString::number(code), sql, kindOf(code));
    }

    static DbError::Kind kindOf(int code) { return DbError::kindOfSqliteCode(code); }

    static constexpr qsizetype MaxCached = 128;
    struct Cached
    {
        StmtPtr stmt;
        std::list<QString>::iterator order;
    };

    sqlite3 *m_db;
    bool m_owns;
    bool m_inTransaction = false;
    bool m_beginPending = false; // begin() was called, no statement ran since
    std::unordered_map<QString, Cached> m_cache;
    std::list<QString> m_order;
};

} // namespace

std::unique_ptr<Connection> openSqlite(const QString &path)
{
    sqlite3 *db = nullptr;
    const int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        const QString message =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw DbError(SqliteTexts::tr("Não foi possível abrir o banco de dados \"%1\": %2")
                          .arg(path, message),
                      QString::number(rc));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
    return std::make_unique<SqliteConnection>(db, true);
}

std::unique_ptr<Connection> adoptSqlite(void *handle)
{
    return std::make_unique<SqliteConnection>(static_cast<sqlite3 *>(handle), false);
}

} // namespace cota::db
