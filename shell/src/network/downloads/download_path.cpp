#include "network/downloads/download_path.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "network/downloads/cache_file.h"

namespace lmf::downloads {
namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

// The last component of a Windows path, as the system's path rules see it: a drive or share
// prefix is never part of it, "." components are ignored, and a path ending in ".." has none.
std::optional<std::string_view> final_component(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    path.remove_prefix(2);
  } else if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) {
    // \\server\share (or \\?\...): the first two components after the separators are the prefix.
    path.remove_prefix(2);
    for (int skipped = 0; skipped < 2 && !path.empty(); ++skipped) {
      std::size_t end = 0;
      while (end < path.size() && !is_separator(path[end])) ++end;
      path.remove_prefix(end);
      while (!path.empty() && is_separator(path.front())) path.remove_prefix(1);
    }
  }
  std::optional<std::string_view> last;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || is_separator(path[i])) {
      std::string_view component = path.substr(start, i - start);
      if (!component.empty() && component != ".") last = component;
      start = i + 1;
    }
  }
  if (!last || *last == "..") return std::nullopt;
  return last;
}

// Creates each missing folder of `path` with mode 0700. Something other than a folder under the
// last name is the system's "exists", as its creation would report it.
Status create_private_folders(const std::filesystem::path& path) {
  std::filesystem::path partial;
  for (const auto& part : path) {
    partial /= part;
    if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return fail("Failed to create directory: " + os_error_text(errno));
  }
  std::error_code error;
  if (!std::filesystem::is_directory(path, error)) return fail("Failed to create directory: " + os_error_text(EEXIST));
  return ok();
}

}  // namespace

Status check_download_name(std::string_view name) {
  auto component = final_component(name);
  if (!component) return fail(std::string(no_component_text));
  if (*component != name || name.find("..") != std::string_view::npos) return fail(std::string(traversal_text));
  return ok();
}

std::filesystem::path cache_folder(const std::filesystem::path& app_data_dir) { return app_data_dir / "lumenleaf"; }

Result<std::filesystem::path> prepare_cache_folder(const std::filesystem::path& app_data_dir) {
  if (app_data_dir.empty()) return fail("Failed to get app data directory: app_data_dir() returned None");
  auto folder = cache_folder(app_data_dir);
  if (auto created = create_private_folders(folder); !created) return created.failure();
  return folder;
}

Result<std::filesystem::path> resolve_download_path(const std::filesystem::path& app_data_dir, std::string_view name) {
  if (auto checked = check_download_name(name); !checked) return checked.failure();
  auto folder = prepare_cache_folder(app_data_dir);
  if (!folder) return folder.failure();
  return *folder / std::string(name);
}

}  // namespace lmf::downloads
