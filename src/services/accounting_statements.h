#pragma once

#include <QStringList>

namespace cota::db {
class Dialect;
}

// The statements of the accounting inconsistencies of a failed posting, window-free: the error
// form records and clears them, the inconsistency window lists them.
namespace cota::services::accounting {

// The recorded inconsistencies with their description cut to 250 characters, by date and kind.
QStringList inconsistencies();
// Records the inconsistencies of the posting that failed.
QStringList record(const db::Dialect &dialect);
// Clears them: the package's own reset, then the table.
QStringList zero(const db::Dialect &dialect);
QStringList clear();

} // namespace cota::services::accounting
