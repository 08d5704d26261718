/*
 * Reads three restriction flags from the database package in a single SELECT, so one round of open
 * and read fills the whole Permissions value.
 */
#include "permissions.h"

#include "db/database.h"
#include "db/query.h"

#include <memory>

namespace cota::forms {

using namespace Qt::Literals::StringLiterals;

Permissions readPermissions()
{
    auto query = std::make_unique<db::Query>();
    const db::Dialect dialect = query->database().dialect();
    query->setSql(
        QStringList{u"SELECT COALESCE("_s + dialect.routine(u"VARGO.PKG_VARGO.GET_NO_INSERT"_s) +
                        u", 0) AS NO_INSERT,"_s,
                    u"       COALESCE("_s + dialect.routine(u"VARGO.PKG_VARGO.GET_NO_UPDATE"_s) +
                        u", 0) AS NO_UPDATE,"_s,
                    u"       COALESCE("_s + dialect.routine(u"VARGO.PKG_VARGO.GET_NO_DELETE"_s) +
                        u", 0) AS NO_DELETE"_s});
    query->open();
    Permissions p;
    // The comparison is exact: 0, 2 or a null turned into 0 by COALESCE all leave the flag false.
    // The column names must match the aliases in the statement.
    p.noInsert = query->fieldByName(u"NO_INSERT"_s).asFloat() == 1;
    p.noUpdate = query->fieldByName(u"NO_UPDATE"_s).asFloat() == 1;
    p.noDelete = query->fieldByName(u"NO_DELETE"_s).asFloat() == 1;
    return p;
}

} // namespace cota::forms
