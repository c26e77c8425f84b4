// The permission authority: decides whether a page may call a service command ("plugin:fs|read").
// The program's own commands never pass through it.
#pragma once

#include <string_view>

#include "platform/result.h"

namespace lmf {

struct CallOrigin {
  std::string_view window;
  std::string_view webview;
  bool local = true;  // served by the program's own page protocol
};

class PermissionAuthority {
 public:
  virtual ~PermissionAuthority() = default;
  // ok, or the refusal text "Command {key} not allowed by ACL".
  virtual Status check(std::string_view key, const CallOrigin& origin) const = 0;
};

}  // namespace lmf
