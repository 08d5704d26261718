#include "error.h"

#include "backend.h"

namespace cota::db {

using namespace Qt::Literals::StringLiterals;

DbError::DbError(const QString &message, const QString &code, const QString &statement, Kind kind)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_code(code)
    , m_statement(statement)
    , m_kind(kind)
{}

namespace {

// The engine codes of a unique key taken and of a missing reference: PostgreSQL's SQLSTATE, and
// SQLite's extended result codes (CONSTRAINT_UNIQUE, _PRIMARYKEY, _ROWID; CONSTRAINT_FOREIGNKEY).
constexpr int SqliteUnique = 2067, SqlitePrimaryKey = 1555, SqliteRowId = 2579,
              SqliteForeignKey = 787;

bool keyTakenCode(const QString &code)
{
    return code == u"23505"_s || code == QString::number(SqliteUnique) ||
           code == QString::number(SqlitePrimaryKey) || code == QString::number(SqliteRowId);
}

} // namespace

bool DbError::keyTaken() const
{
    return keyTakenCode(m_code);
}

bool DbError::missingReference() const
{
    return m_code == u"23503"_s || m_code == QString::number(SqliteForeignKey);
}

DbError::Kind DbError::kindOfSqlState(const QString &state)
{
    if (state == u"55P03"_s) // lock_not_available
        return Kind::Busy;
    // a key taken meanwhile: another planner inserted the same row first
    if (keyTakenCode(state))
        return Kind::Transient;
    const QStringView cls = QStringView(state).left(2);
    // deadlocks and serialization failures (40), connections (08), resources (53), operator
    // intervention: statement timeouts, cancels, shutdowns (57), objects in use (55)
    if (cls == u"40" || cls == u"08" || cls == u"53" || cls == u"57" || cls == u"55")
        return Kind::Transient;
    // data exceptions (22), other integrity violations (23), a rule of a routine or trigger
    // that raised an exception (P0001)
    if (cls == u"22" || cls == u"23" || state == u"P0001"_s)
        return Kind::RowData;
    return Kind::Failure;
}

DbError::Kind DbError::kindOfSqliteCode(int code)
{
    // the engine's result codes: primary in the low byte, extended above it
    enum : int {
        Busy = 5,
        Locked = 6,
        NoMem = 7,
        Interrupt = 9,
        IoErr = 10,
        Full = 13,
        TooBig = 18,
        Constraint = 19,
        Mismatch = 20,
    };
    switch (code & 0xff) {
    case Busy:
    case Locked:
        return Kind::Busy;
    case NoMem:
    case Interrupt:
    case IoErr:
    case Full:
        return Kind::Transient;
    case TooBig:
    case Mismatch:
        return Kind::RowData;
    case Constraint:
        // a key taken meanwhile; every other constraint (check, not null, foreign key, a
        // trigger's RAISE) refuses the row's own data
        return keyTakenCode(QString::number(code)) ? Kind::Transient : Kind::RowData;
    default:
        return Kind::Failure;
    }
}

UsageError::UsageError(const QString &message)
    : std::runtime_error(message.toStdString())
{}

QString errorText(const std::exception &e)
{
    // DbError also keeps its message as a QString, which needs no decoding.
    if (auto db = dynamic_cast<const DbError *>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

QString backendName(Backend backend)
{
    return backend == Backend::PostgreSQL ? u"postgres"_s : u"sqlite"_s;
}

} // namespace cota::db
