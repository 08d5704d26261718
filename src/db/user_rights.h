#pragma once

namespace cota::db {

class Database;

// What the connected user may not do to records, as the ERP's package tells it for the session:
// a flag is set exactly when its value is 1 (a null allows). The form framework and the quota
// domain read it with this one statement.
struct UserRights
{
    bool noInsert = false;
    bool noUpdate = false;
    bool noDelete = false;
};
UserRights readUserRights(Database &database);

} // namespace cota::db
