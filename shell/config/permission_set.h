// The permission set granted to the window `main`: which service commands the page may call,
// from where, and with which scopes.
#pragma once

#include "framework/permissions.h"

namespace lmf::config {

ResolvedPermissions main_window_permissions();

}  // namespace lmf::config
