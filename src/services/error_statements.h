#pragma once

#include <QStringList>

namespace cota::db {
class Dialect;
}

// The statements of the error form, window-free.
namespace cota::services::errors {

// The readable text the ERP gives for the technical message :1, as MENSAGEM.
QStringList readableMessage(const db::Dialect &dialect);

} // namespace cota::services::errors

// The accounting inconsistencies of a failed posting: the error form records and clears them,
// the inconsistency window lists them.
namespace cota::services::accounting {

// The recorded inconsistencies with their description cut to 250 characters, by date and kind.
QStringList inconsistencies();
// Records the inconsistencies of the posting that failed.
QStringList record(const db::Dialect &dialect);
// Clears them: the package's own reset, then the table.
QStringList zero(const db::Dialect &dialect);
QStringList clear();

} // namespace cota::services::accounting
