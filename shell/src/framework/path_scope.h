// Path scopes of the file system and the asset protocol: entries such as {"path": "$APPDATA/**"}
// matched against the canonical form of a requested path, so that neither ".." nor a symbolic link
// leads out of the folders a scope names.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "framework/permissions.h"
#include "platform/result.h"

namespace lmf {

// What "$APPDATA" and "$APPLOCALDATA" stand for in scope entries.
struct PathVariables {
  std::filesystem::path app_data;
  std::filesystem::path app_local_data;
};

// An absolute path with every symbolic link of its existing part resolved and "." and ".."
// folded; fails for a relative path or one holding a NUL.
Result<std::filesystem::path> canonical_path(std::string_view path);

// The canonical path when the scope admits it (a deny entry wins over an allow entry), else
// "forbidden path: {path}".
Result<std::filesystem::path> scoped_path(const ScopeLists& scope, const PathVariables& variables,
                                          std::string_view requested);

// The plain path patterns of a scope's "path" entries ("$APPDATA/**"), for scopes given as texts.
ScopeLists path_scope(const std::vector<std::string>& allow, const std::vector<std::string>& deny);

}  // namespace lmf
