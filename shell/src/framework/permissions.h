// The permission authority: decides whether a page may call a service command ("plugin:fs|read")
// and hands the command the scopes its grants carry. The program's own commands never pass
// through it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/result.h"

namespace lmf {

struct CallOrigin {
  std::string_view window;
  std::string_view webview;
  bool local = true;  // served by the program's own page protocol
};

// Allow and deny entries of one scope, in the service's own shape ({"url": ...}, {"path": ...}).
struct ScopeLists {
  std::vector<nlohmann::json> allow, deny;
};

// What a permitted command receives: the scopes of every grant that let it through, joined with
// its service's global scope. Services apply it themselves.
using CommandScope = ScopeLists;

// One grant of a command: where it may come from, and the scope it brings.
struct Grant {
  bool local_only = true;
  std::vector<std::string> windows;   // glob patterns over window labels
  std::vector<std::string> webviews;  // glob patterns over web-view labels
  std::optional<std::uint64_t> scope;
};

// The resolved permission set of the program's windows, as data.
struct ResolvedPermissions {
  std::map<std::string, std::vector<Grant>, std::less<>> allowed;
  std::map<std::string, std::vector<Grant>, std::less<>> denied;
  std::map<std::uint64_t, ScopeLists> command_scopes;
  std::map<std::string, ScopeLists, std::less<>> global_scopes;  // by service name
};

class PermissionAuthority {
 public:
  virtual ~PermissionAuthority() = default;
  // The command's scope, or the refusal text "Command {key} not allowed by ACL".
  virtual Result<CommandScope> check(std::string_view key, const CallOrigin& origin) const = 0;
};

// The authority over a resolved set: a key passes when a grant matches the calling window, web
// view and origin and no denial does.
class ResolvedAuthority final : public PermissionAuthority {
 public:
  explicit ResolvedAuthority(ResolvedPermissions set) : set_(std::move(set)) {}
  Result<CommandScope> check(std::string_view key, const CallOrigin& origin) const override;
  const ResolvedPermissions& set() const { return set_; }

 private:
  ResolvedPermissions set_;
};

// Glob over a whole text: "?" one character, "*" any run without `separator` (any run at all when
// it is 0), "**" any run at all.
bool glob_match(std::string_view pattern, std::string_view text, char separator = 0);

}  // namespace lmf
