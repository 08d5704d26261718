/*
 * Looks up the database by name and passes it to readUserRights.
 */
#include "permissions.h"

#include "db/database.h"

namespace cota::forms {

using namespace Qt::Literals::StringLiterals;

Permissions readPermissions()
{
    return db::readUserRights(db::Database::byName(u"Data_Base"_s));
}

} // namespace cota::forms
