// Puts the verified installer on disk where only this user can reach it until it runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "platform/result.h"

namespace lmf::updater {

// Writes `bytes` as `folder`/`file_name`, executable by this user alone, replacing a file of that
// name. The folder is created with mode 0700, or made so, and refused when it is a link or belongs
// to another user; the bytes go to a fresh temporary name first and are renamed into place, so the
// name never shows a partial file. Faults read "Failed to write installer: {error}".
Result<std::filesystem::path> write_installer(const std::filesystem::path& folder, std::string_view file_name,
                                              std::span<const std::uint8_t> bytes);

}  // namespace lmf::updater
