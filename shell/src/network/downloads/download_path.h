// Where a downloaded book or media file goes: the cache folder "lumenleaf" inside the per-user
// application-data folder, under the name the page chose, which must stay inside that folder.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/result.h"

namespace lmf::downloads {

inline constexpr std::string_view no_component_text = "Invalid filename: cannot extract file name component";
inline constexpr std::string_view traversal_text = "Invalid filename: potential path traversal detected";

// The name read as a Windows path (both "/" and "\" separate) must be one plain component without
// "..": no separator, no drive ("C:"), no two dots in a row anywhere.
Status check_download_name(std::string_view name);

// <app data>/lumenleaf, the cache folder.
std::filesystem::path cache_folder(const std::filesystem::path& app_data_dir);

// Creates <app data>/lumenleaf with its parents. The folders this creates are private to the user
// (mode 0700): the cache holds licensed books. An empty `app_data_dir` means the folder is unknown.
Result<std::filesystem::path> prepare_cache_folder(const std::filesystem::path& app_data_dir);

// The name check, then the folder, then the joined path; nothing is created for a bad name.
Result<std::filesystem::path> resolve_download_path(const std::filesystem::path& app_data_dir, std::string_view name);

}  // namespace lmf::downloads
