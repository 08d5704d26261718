#pragma once

#include <QString>

namespace cota::db {

// Refuses (UsageError) a libpq connection string or URI given on a command line when it holds a
// password, since anyone on the machine can read a process's arguments; the message names the
// password file and PGPASSWORD. A text libpq cannot read is refused as well.
void refusePasswordInConninfo(const QString &conninfo);

} // namespace cota::db
