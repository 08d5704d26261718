#pragma once

#include <QString>
#include <QStringList>

namespace cota::db {
class Query;
}

namespace cota::forms {

// Re-ordering a list statement by a column title. Everything from the last ORDER BY marker on is
// replaced by the marker and one ORDER BY line naming the column in double quotes (direction
// appended when given).

// The list form's way: the WHERE marker is added when the statement has none anywhere.
void orderListStatement(QStringList &sql, const QString &fieldName, const QString &direction = {});
// The detail form's way: the WHERE marker is added when the statement had no ORDER BY marker.
void orderDetailStatement(QStringList &sql, const QString &fieldName);

// Closes and opens the query again (its parameters keep their values), with the hourglass
// shown until the end, also on failure.
void reopen(db::Query &query);

} // namespace cota::forms
