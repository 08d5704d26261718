/*
 * Rewrites the tail of a SQL line list so that it sorts by one column, then lets the caller run it
 * again through reopen.
 */
#include "title_order.h"

#include "db/query.h"
#include "db/sql_lines.h"
#include "widgets/cursor_guard.h"

namespace cota::forms {

using namespace Qt::Literals::StringLiterals;

namespace {

// Field NAME with direction DESC gives ORDER BY "NAME" DESC; an empty direction leaves the
// database's default order.
QString orderByLine(const QString &fieldName, const QString &direction)
{
    QString line = u"ORDER BY "_s + db::quoteColumn(fieldName);
    if (!direction.isEmpty())
        line += u' ' + direction;
    return line;
}

} // namespace

void orderListStatement(QStringList &sql, const QString &fieldName, const QString &direction)
{
    // Looked up before the cut, so a marker anywhere in the incoming statement counts.
    const bool hasWhere = sql.join(u'\n').contains(db::WhereMarker);
    db::cutFromMarker(sql, db::OrderByMarker);
    if (!hasWhere)
        sql.append(QStringView(db::WhereMarker).toString());
    sql.append(QStringView(db::OrderByMarker).toString());
    sql.append(orderByLine(fieldName, direction));
}

void orderDetailStatement(QStringList &sql, const QString &fieldName)
{
    if (!db::cutFromMarker(sql, db::OrderByMarker))
        sql.append(QStringView(db::WhereMarker).toString());
    sql.append(QStringView(db::OrderByMarker).toString());
    sql.append(orderByLine(fieldName, {}));
}

void reopen(db::Query &query)
{
    const widgets::HourglassCursor hourglass;
    query.close();
    query.open();
}

} // namespace cota::forms
