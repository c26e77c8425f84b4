/*
 * Works out the user's base folders from environment variables, with fixed fallbacks for all but
 * the runtime folder. The environment is read again on each call, and nothing is created on disk.
 */
#include "platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace lmf::platform {

namespace {

// An absolute path from the environment, or nothing: the base directory rules ignore relative ones.
std::filesystem::path absolute_env(const char* name) {
  const char* value = std::getenv(name);
  // An empty value fails this test too, so it counts as unset.
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

// HOME wins over the account database, and "/" is the last resort.
std::filesystem::path home_dir() {
  if (auto home = absolute_env("HOME"); !home.empty()) return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return "/";
}

std::filesystem::path base_dir(const char* variable, const char* fallback_under_home) {
  if (auto dir = absolute_env(variable); !dir.empty()) return dir;
  return home_dir() / fallback_under_home;
}

}  // namespace

std::filesystem::path data_home() { return base_dir("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path config_home() { return base_dir("XDG_CONFIG_HOME", ".config"); }

// The identifier must be relative, since joining an absolute path would discard the base folder.
std::filesystem::path app_data_dir(std::string_view identifier) { return data_home() / identifier; }

std::filesystem::path app_local_data_dir(std::string_view identifier) { return app_data_dir(identifier); }

std::filesystem::path app_cache_dir(std::string_view identifier) {
  return base_dir("XDG_CACHE_HOME", ".cache") / identifier;
}

std::filesystem::path temp_dir() {
  if (auto dir = absolute_env("TMPDIR"); !dir.empty()) return dir;
  return "/tmp";
}

// Empty when the variable is unset or relative, so callers must test for that.
std::filesystem::path runtime_dir() { return absolute_env("XDG_RUNTIME_DIR"); }

}  // namespace lmf::platform
