// The application context: everything the framework runs with, built once before the application
// and never changed afterwards.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/config.h"
#include "framework/page_files.h"
#include "framework/permissions.h"

namespace lmf {

struct Context {
  Config config;
  PackageInfo package;
  std::optional<Icon> default_icon;
  const PageFiles* page_files = nullptr;
  // The order in which the services' page scripts are injected after the core bridge script,
  // by service name; services not named here come after, in registration order.
  std::vector<std::string> page_script_order;
  std::shared_ptr<const PermissionAuthority> permissions;  // none: every service command passes
};

}  // namespace lmf
