// Where the program keeps its files on this desktop: the per-user folders of the freedesktop base
// directory rules, each named after the program's identifier.
#pragma once

#include <filesystem>
#include <string_view>

namespace lmf::platform {

// $XDG_DATA_HOME/<identifier> (default ~/.local/share/<identifier>): the per-user application
// data folder; the roaming and the local one are the same folder on this desktop.
std::filesystem::path app_data_dir(std::string_view identifier);
std::filesystem::path app_local_data_dir(std::string_view identifier);
// $XDG_CACHE_HOME/<identifier> (default ~/.cache/<identifier>).
std::filesystem::path app_cache_dir(std::string_view identifier);
// $XDG_DATA_HOME (default ~/.local/share) and $XDG_CONFIG_HOME (default ~/.config).
std::filesystem::path data_home();
std::filesystem::path config_home();
// $TMPDIR, else /tmp.
std::filesystem::path temp_dir();
// $XDG_RUNTIME_DIR, or empty when it is not set: the shared temporary folder is no stand-in for
// a folder of the user's own.
std::filesystem::path runtime_dir();

}  // namespace lmf::platform
