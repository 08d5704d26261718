#pragma once

namespace cota::forms {

// The user's restrictions in the database session, from the ERP package; a null counts as 0
// and a flag is set exactly when its value is 1.
struct Permissions
{
    bool noInsert = false;
    bool noUpdate = false;
    bool noDelete = false;
};

// Runs one statement on "Data_Base" with a query of its own, released also on failure.
Permissions readPermissions();

} // namespace cota::forms
