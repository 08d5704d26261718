/*
 * Fetches three right flags in a single one-row SELECT, worded for the connection's dialect, and
 * returns them as a UserRights.
 */
#include "user_rights.h"

#include "database.h"

namespace cota::db {

using namespace Qt::Literals::StringLiterals;

UserRights readUserRights(Database &database)
{
    const Dialect dialect = database.dialect();
    // A null answer from the routine becomes 0 and so allows.
    const auto flag = [&dialect](const QString &routine, const QString &name) -> QString {
        return u"COALESCE("_s + dialect.routine(routine) + u", 0) "_s + name;
    };
    const Result result = database.execute(QStringList{
        u"SELECT "_s + flag(u"VARGO.PKG_VARGO.GET_NO_INSERT"_s, u"NO_INSERT"_s) + u","_s,
        u"       "_s + flag(u"VARGO.PKG_VARGO.GET_NO_UPDATE"_s, u"NO_UPDATE"_s) + u","_s,
        u"       "_s + flag(u"VARGO.PKG_VARGO.GET_NO_DELETE"_s, u"NO_DELETE"_s)});
    const auto &row = result.rows.at(0);
    const auto set = [](const QVariant &v) { return v.toDouble() == 1; };
    // Read by position: the SELECT list and the fields of UserRights must keep the same order.
    return {set(row.at(0)), set(row.at(1)), set(row.at(2))};
}

} // namespace cota::db
