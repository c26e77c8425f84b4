/*
 * Decides whether a requested file path lies within a scope of allow and deny patterns.
 * scoped_path first brings the request to canonical form, then has the lists searched; the folders
 * behind the pattern variables go through the same canonical_path, so both sides of the comparison
 * are spelled alike. Nothing is kept between calls, and the file system is consulted anew each
 * time.
 */
#include "framework/path_scope.h"

#include <system_error>
#include "platform/input_excerpt.h"

namespace lmf {

namespace {

namespace fs = std::filesystem;

// "$APPDATA/**" with the variable replaced by its folder's canonical form.
std::string expand(std::string_view pattern, const PathVariables& variables) {
  struct Variable {
    std::string_view name;
    const fs::path* folder;
  };
  // The longer name first: "$APPDATA" is a prefix of neither, but keep the rule obvious.
  const Variable known[] = {{"$APPLOCALDATA", &variables.app_local_data}, {"$APPDATA", &variables.app_data}};
  for (const auto& variable : known) {
    if (pattern.rfind(variable.name, 0) != 0) continue;
    auto rest = pattern.substr(variable.name.size());
    // The name must end at a slash or at the pattern's end, so "$APPDATAX/a" is not taken for the
    // variable and stays as literal text.
    if (!rest.empty() && rest.front() != '/') continue;
    auto folder = canonical_path(variable.folder->string());
    if (!folder) return {};  // a folder we cannot name admits nothing
    return folder->string() + std::string(rest);
  }
  return std::string(pattern);
}

bool listed(const std::vector<nlohmann::json>& entries, const PathVariables& variables, const std::string& path) {
  for (const auto& entry : entries) {
    // An entry is either an object with a "path" or the pattern itself; one that yields no string
    // is skipped.
    const nlohmann::json* pattern = entry.is_object() && entry.contains("path") ? &entry.at("path") : &entry;
    if (!pattern->is_string()) continue;
    auto expanded = expand(pattern->get<std::string>(), variables);
    if (!expanded.empty() && glob_match(expanded, path, '/')) return true;
  }
  return false;
}

}  // namespace

Result<fs::path> canonical_path(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return Failure{"path holds a NUL character"};
  fs::path given{std::string(path)};
  // A relative path would otherwise be resolved against the process's current folder.
  if (!given.is_absolute()) return Failure{"path must be absolute: " + excerpt(path)};
  std::error_code error;
  fs::path canonical = fs::weakly_canonical(given, error);
  if (error) return Failure{"cannot resolve path " + excerpt(path) + ": " + error.message()};
  // weakly_canonical keeps a trailing separator of a missing tail; the scope matches without it.
  auto text = canonical.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  // The size test in the loop above keeps the root "/" from being trimmed to nothing.
  return fs::path(text);
}

Result<fs::path> scoped_path(const ScopeLists& scope, const PathVariables& variables, std::string_view requested) {
  auto canonical = canonical_path(requested);
  auto forbidden = [&] { return Failure{"forbidden path: " + excerpt(requested)}; };
  // A path that cannot be resolved gets the same answer as one outside the scope, so the reason is
  // not passed on.
  if (!canonical) return forbidden();
  const std::string text = canonical->string();
  // A path must be free of deny matches and have an allow match; with an empty allow list nothing
  // gets through.
  if (listed(scope.deny, variables, text) || !listed(scope.allow, variables, text)) return forbidden();
  return *canonical;
}

ScopeLists path_scope(const std::vector<std::string>& allow, const std::vector<std::string>& deny) {
  ScopeLists scope;
  // The braces hold one name and value, which nlohmann::json turns into an object {"path": p}, the
  // shape listed looks for.
  for (const auto& p : allow) scope.allow.push_back({{"path", p}});
  for (const auto& p : deny) scope.deny.push_back({{"path", p}});
  return scope;
}

}  // namespace lmf
