/*
 * Checks the steps that turn a downloaded update into a command line. The URL's ending gives the
 * extension, the extension goes into the file name, the file name gives the installer kind, and
 * the kind, the mode and the launch arguments give the program to run with its arguments.
 */
#include "updater/install_command.h"

#include <gtest/gtest.h>

namespace lmf::updater {
namespace {

using Args = std::vector<std::string>;

// The ending is looked for in the whole URL, query included, with case ignored. So a.deb?sig=1
// doesn't end in .deb and falls back to run, as does a bare deb without its dot.
TEST(InstallerExtension, TakesTheWholeUrl) {
  struct Case { const char* url; const char* ext; };
  for (auto c : {Case{"https://cdn.test/Lumenleaf_6.2.0.run", "run"}, Case{"https://cdn.test/Lumenleaf_6.2.0.deb", "deb"},
                 Case{"https://cdn.test/Lumenleaf_6.2.0.DEB", "deb"}, Case{"https://cdn.test/a.deb?sig=1", "run"},
                 Case{".deb", "deb"}, Case{"deb", "run"}, Case{"https://cdn.test/Lumenleaf", "run"}})
    EXPECT_EQ(installer_extension(c.url), c.ext) << c.url;
}

// Here .deb alone is a Program, although installer_extension takes the same text as deb: a file
// name that only starts with a dot has no extension, as in std::filesystem.
TEST(InstallerKind, FollowsTheFileNamesExtension) {
  struct Case { const char* name; InstallerKind kind; };
  for (auto c : {Case{"Lumenleaf_update_6.2.0.deb", InstallerKind::Package},
                 Case{"Lumenleaf_update_6.2.0.DeB", InstallerKind::Package},
                 Case{"Lumenleaf_update_6.2.0.run", InstallerKind::Program},
                 Case{"Lumenleaf_update_6.2.0.debx", InstallerKind::Program},
                 Case{".deb", InstallerKind::Program}, Case{"deb", InstallerKind::Program}})
    EXPECT_EQ(installer_kind(c.name), c.kind) << c.name;
  EXPECT_EQ(installer_file_name("6.2.0-rc.1+7", "run"), "Lumenleaf_update_6.2.0-rc.1+7.run");
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct CommandCase {
  const char* name;
  InstallerKind kind;
  const char* mode;
  Args launch_args;
  const char* program;
  Args args;
  friend void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }
};

class InstallCommandTable : public testing::TestWithParam<CommandCase> {};

// Package cases get this .run path too, which shows that the kind passed in decides and not the
// file's name.
TEST_P(InstallCommandTable, BuildsTheCommandLine) {
  const auto& c = GetParam();
  auto command = install_command(c.kind, "/home/u/.cache/lumenleaf/updates/Lumenleaf_update_6.2.0.run", c.mode, c.launch_args);
  EXPECT_EQ(command.program, c.program);
  EXPECT_EQ(command.args, c.args);
}

// Has to stay the same text as the path passed in BuildsTheCommandLine, since the expected
// commands contain it.
const char* const kRun = "/home/u/.cache/lumenleaf/updates/Lumenleaf_update_6.2.0.run";
const Args kLink{"lumenleaf://read/12/34", "--automation"};
// A package gets this one command whatever the mode, and the launch arguments are dropped.
const Args kPackage{"apt-get", "install", "--yes", kRun};

// Modes are matched with their case, so "Quiet" falls back to passive like other unknown text.
// /ARGS comes last because what follows it belongs to the program, and it appears as soon as there
// is one argument, even an empty one.
INSTANTIATE_TEST_SUITE_P(Cases, InstallCommandTable, testing::Values(
  CommandCase{"passive", InstallerKind::Program, "passive", {}, kRun, {"/P", "/R", "/UPDATE"}},
  CommandCase{"quiet", InstallerKind::Program, "quiet", {}, kRun, {"/S", "/R", "/UPDATE"}},
  CommandCase{"basic_ui", InstallerKind::Program, "basicUi", {}, kRun, {"/UPDATE"}},
  CommandCase{"unknown_is_passive", InstallerKind::Program, "Quiet", {}, kRun, {"/P", "/R", "/UPDATE"}},
  CommandCase{"empty_is_passive", InstallerKind::Program, "", {}, kRun, {"/P", "/R", "/UPDATE"}},
  CommandCase{"passive_args", InstallerKind::Program, "passive", kLink, kRun,
              {"/P", "/R", "/UPDATE", "/ARGS", "lumenleaf://read/12/34", "--automation"}},
  CommandCase{"quiet_args", InstallerKind::Program, "quiet", {"a b"}, kRun, {"/S", "/R", "/UPDATE", "/ARGS", "a b"}},
  CommandCase{"basic_ui_args", InstallerKind::Program, "basicUi", {""}, kRun, {"/UPDATE", "/ARGS", ""}},
  CommandCase{"package_passive", InstallerKind::Package, "passive", kLink, "pkexec", kPackage},
  CommandCase{"package_quiet", InstallerKind::Package, "quiet", {}, "pkexec", kPackage},
  CommandCase{"package_basic_ui", InstallerKind::Package, "basicUi", {}, "pkexec", kPackage}),
  [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace lmf::updater
