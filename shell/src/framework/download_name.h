// Where a file the page saves lands in the user's download folder: the name the page suggested,
// cleaned so that it is one plain file name, and never one that is already taken there, so a second
// save of "backup.json" keeps the first as it was.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace lmf {

// One plain file name from a suggested one: separators ("/", "\") become "_", control characters
// go, as do leading dots and spaces (no hidden file, no "." or ".."), trailing spaces go; nothing
// left gives "download". At most 255 bytes, cut in the stem so that the extension stays.
std::string clean_download_name(std::string_view suggested);

// The n-th other name for a taken one: "backup (1).json", "notes (2)", "archive.tar (1).gz"; the
// stem is shortened where the number would take the name past 255 bytes. n = 0 is the name itself.
std::string numbered_download_name(std::string_view name, unsigned n);

// Creates `folder` if it is missing, then the first free one of the cleaned name and its numbered
// names as an empty file, exclusively, so that no other save and no existing file shares it. The
// file takes the user's ordinary mode (0666 less the umask). Gives its path.
Result<std::filesystem::path> reserve_download_file(const std::filesystem::path& folder, std::string_view suggested);

}  // namespace lmf
