#pragma once

#include "db/user_rights.h"

namespace cota::forms {

// The user's restrictions in the session of "Data_Base", read as the quota domain reads them.
using Permissions = db::UserRights;
Permissions readPermissions();

} // namespace cota::forms
