/*
 * Names and classifies an installer and turns its kind, the mode and the launch arguments into a
 * program with its argument list. Arguments stay separate strings, so a path with spaces needs no
 * quoting here.
 */
#include "updater/install_command.h"

#include <algorithm>

namespace lmf::updater {
namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `suffix` must already be lower-case, because only the characters of `text` are lowered.
bool ends_with_ignoring_case(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) { return a == ascii_lower(b); });
}

}  // namespace

std::string installer_extension(std::string_view url) { return ends_with_ignoring_case(url, ".deb") ? "deb" : "run"; }

std::string installer_file_name(std::string_view version, std::string_view extension) {
  return "Lumenleaf_update_" + std::string(version) + "." + std::string(extension);
}

InstallerKind installer_kind(std::string_view file_name) {
  auto dot = file_name.rfind('.');
  // A leading dot starts no extension, so ".deb" counts as a program.
  if (dot == std::string_view::npos || dot == 0) return InstallerKind::Program;
  auto ext = file_name.substr(dot + 1);
  // The length check keeps "a.xdeb" from passing as a package.
  return ext.size() == 3 && ends_with_ignoring_case(ext, "deb") ? InstallerKind::Package : InstallerKind::Program;
}

InstallCommand install_command(InstallerKind kind, const std::string& installer_path, std::string_view mode,
                               std::span<const std::string> launch_args) {
  if (kind == InstallerKind::Package) {
    // The package manager needs the administrator's consent and has no interface levels of its own,
    // so every mode asks through polkit and installs without further questions.
    return {"pkexec", {"apt-get", "install", "--yes", installer_path}};
  }
  InstallCommand command{installer_path, {}};
  // "basicUi" adds no flag here. Mode "quiet" with the launch argument "x" gives "/S /R /UPDATE
  // /ARGS x".
  if (mode == "quiet")
    command.args = {"/S", "/R"};
  else if (mode != "basicUi")
    command.args = {"/P", "/R"};
  command.args.emplace_back("/UPDATE");
  // "/ARGS" and the launch arguments come last, behind the installer's own switches, and are left
  // out when there are none.
  if (!launch_args.empty()) {
    command.args.emplace_back("/ARGS");
    command.args.insert(command.args.end(), launch_args.begin(), launch_args.end());
  }
  return command;
}

}  // namespace lmf::updater
