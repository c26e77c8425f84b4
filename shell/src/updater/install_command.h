// How a verified installer is started: its file name, its kind, and the command line each install
// mode gives it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lmf::updater {

// A Debian package is handed to the package manager; anything else is the release's own installer
// program (the self-extracting ".run"), which replaces the program and starts it again.
enum class InstallerKind { Package, Program };

struct InstallCommand {
  std::string program;  // a path, or a bare name looked up on PATH
  std::vector<std::string> args;
};

// "deb" when the whole URL (a query included), lower-cased, ends with ".deb"; else "run".
std::string installer_extension(std::string_view url);

// "Lumenleaf_update_{version}.{ext}", the version as the feed wrote it.
std::string installer_file_name(std::string_view version, std::string_view extension);

// A package when the name's extension is "deb" in any letter case.
InstallerKind installer_kind(std::string_view file_name);

// `launch_args` are the program's own arguments after its path; they reach the relaunched program
// after "/ARGS". Modes: "basicUi", "quiet", and every other text as "passive".
InstallCommand install_command(InstallerKind kind, const std::string& installer_path, std::string_view mode,
                               std::span<const std::string> launch_args);

}  // namespace lmf::updater
