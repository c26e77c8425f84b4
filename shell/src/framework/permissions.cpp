/*
 * Answers whether a call from a given window and web view may run a command, and gathers the
 * scopes that come with the permission. check looks at denials first, then collects from the
 * fitting allow grants, and last adds the global scope of the command's service. The scopes are
 * only joined here, not applied. glob_match serves the label patterns of the grants and can also
 * match paths with a separator.
 */
#include "framework/permissions.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/input_excerpt.h"

namespace lmf {

namespace {

bool any_matches(const std::vector<std::string>& patterns, std::string_view label) {
  for (const auto& pattern : patterns) {
    // No separator is given, so a single star in a label pattern matches any run of characters.
    if (glob_match(pattern, label)) return true;
  }
  return false;
}

bool grant_fits(const Grant& grant, const CallOrigin& origin) {
  // All three conditions must hold, and an empty pattern list matches nothing. A page that is not
  // local needs a grant with local_only off.
  return (origin.local || !grant.local_only) && any_matches(grant.windows, origin.window) &&
         any_matches(grant.webviews, origin.webview);
}

void append(ScopeLists& to, const ScopeLists& from) {
  to.allow.insert(to.allow.end(), from.allow.begin(), from.allow.end());
  to.deny.insert(to.deny.end(), from.deny.begin(), from.deny.end());
}

// "plugin:fs|read_file" -> "fs".
std::string_view service_of(std::string_view key) {
  constexpr std::string_view prefix = "plugin:";
  if (key.rfind(prefix, 0) == 0) key.remove_prefix(prefix.size());
  // Without a '|' the whole rest is the name, as substr accepts npos as a length.
  return key.substr(0, key.find('|'));
}

}  // namespace

Result<CommandScope> ResolvedAuthority::check(std::string_view key, const CallOrigin& origin) const {
  auto refused = [&] { return Failure{fmt::format("Command {} not allowed by ACL", excerpt(key))}; };
  if (auto denied = set_.denied.find(key); denied != set_.denied.end()) {
    for (const auto& grant : denied->second) {
      // One fitting denial settles it, whatever the allow grants say.
      if (grant_fits(grant, origin)) return refused();
    }
  }
  auto allowed = set_.allowed.find(key);
  if (allowed == set_.allowed.end()) return refused();
  CommandScope scope;
  bool fits = false;
  std::vector<std::uint64_t> taken;
  for (const auto& grant : allowed->second) {
    if (!grant_fits(grant, origin)) continue;
    // Set before the scope is looked at: a grant that brings no scope still permits the command.
    fits = true;
    // Identical grants add nothing to each other.
    if (!grant.scope || std::find(taken.begin(), taken.end(), *grant.scope) != taken.end()) continue;
    taken.push_back(*grant.scope);
    if (auto lists = set_.command_scopes.find(*grant.scope); lists != set_.command_scopes.end()) {
      append(scope, lists->second);
    }
  }
  if (!fits) return refused();
  if (auto global = set_.global_scopes.find(service_of(key)); global != set_.global_scopes.end()) {
    append(scope, global->second);
  }
  return scope;
}

bool glob_match(std::string_view pattern, std::string_view text, char separator) {
  // Patterns are short (a label, a URL or a path with one or two stars), so plain backtracking
  // serves; a double star may cross separators, a single one only when there are none.
  if (pattern.empty()) return text.empty();
  if (pattern[0] == '*') {
    bool crosses = separator == 0 || (pattern.size() > 1 && pattern[1] == '*');
    std::string_view rest = pattern.substr(pattern.size() > 1 && pattern[1] == '*' ? 2 : 1);
    // Tries the shortest run first, starting with none, so "a*" also matches "a".
    for (std::size_t taken = 0;; ++taken) {
      if (glob_match(rest, text.substr(taken), separator)) return true;
      // The run ends at the text's end or, for a single star, before a separator.
      if (taken == text.size() || (!crosses && text[taken] == separator)) return false;
    }
  }
  if (text.empty()) return false;
  // A '?' takes one character but not the separator.
  if (pattern[0] != text[0] && !(pattern[0] == '?' && text[0] != separator)) return false;
  return glob_match(pattern.substr(1), text.substr(1), separator);
}

}  // namespace lmf
