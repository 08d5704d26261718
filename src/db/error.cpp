/*
 * Constructs the layer's exceptions and extracts their text for display. Messages are stored in
 * std::runtime_error as UTF-8, so errorText() must decode what() the same way.
 */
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
