// The folders the page names by name ("AppData") in file-system and path commands.
#pragma once

#include <filesystem>
#include <string_view>

#include "framework/app.h"

namespace lmf {

// "AppData", "AppLocalData", "AppCache", "Temp"; a failure names the unknown directory.
Result<std::filesystem::path> base_directory(const AppHandle& app, std::string_view name);

}  // namespace lmf
