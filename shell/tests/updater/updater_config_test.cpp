/*
 * Feeds JSON snippets to updater_config and install_mode and checks what they return for complete,
 * partial, mistyped and absent entries. The two differ in how they treat bad input: updater_config
 * reports an error text, while install_mode falls back to "passive". Both take a pointer to the
 * entry, with null meaning that there is none.
 */
#include "updater/updater_config.h"

#include <gtest/gtest.h>

namespace lmf::updater {
namespace {

using json = nlohmann::ordered_json;

struct ConfigCase {
  const char* name;
  const char* entry;  // nullptr: the configuration has no `updater` entry
  const char* expect; // the endpoint, or the failure text
  // GoogleTest finds this through argument-dependent lookup and prints the case name instead of
  // the raw bytes of the struct.
  friend void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }
};

class UpdaterConfigTable : public testing::TestWithParam<ConfigCase> {};

TEST_P(UpdaterConfigTable, ReadsTheEntry) {
  const auto& c = GetParam();
  // For the absent case this is only a placeholder, since the call below then gets nullptr rather
  // than a pointer to a JSON null.
  json entry = c.entry ? json::parse(c.entry) : json();
  auto config = updater_config(c.entry ? &entry : nullptr);
  EXPECT_EQ(config.ok() ? config->endpoint : config.error(), c.expect);
}

// Only the first endpoint counts: a number in front of a valid URL is an error, not skipped. Types
// are checked but content is not, so empty strings pass. Each name also becomes part of the test
// name, so it must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, UpdaterConfigTable, testing::Values(
  ConfigCase{"absent", nullptr, "No updater config present"},
  ConfigCase{"not_an_object", R"([1])", "No updater endpoint configured"},
  ConfigCase{"empty_object", R"({})", "No updater endpoint configured"},
  ConfigCase{"only_pubkey", R"({"pubkey":"k"})", "No updater endpoint configured"},
  ConfigCase{"endpoints_not_array", R"({"endpoints":"https://a","pubkey":"k"})", "No updater endpoint configured"},
  ConfigCase{"endpoints_empty", R"({"endpoints":[],"pubkey":"k"})", "No updater endpoint configured"},
  ConfigCase{"first_not_string", R"({"endpoints":[1,"https://a"],"pubkey":"k"})", "No updater endpoint configured"},
  // The endpoint is checked before the key.
  ConfigCase{"no_pubkey", R"({"endpoints":["https://a"]})", "No updater pubkey configured"},
  ConfigCase{"pubkey_not_string", R"({"endpoints":["https://a"],"pubkey":null})", "No updater pubkey configured"},
  ConfigCase{"first_of_two", R"({"endpoints":["https://a","https://b"],"pubkey":"k"})", "https://a"},
  ConfigCase{"empty_strings_accepted", R"({"endpoints":[""],"pubkey":""})", ""}),
  [](const auto& param_info) { return std::string(param_info.param.name); });

// The key comes back exactly as configured, still in base64; decoding is left to the signature
// check.
TEST(UpdaterConfig, KeepsTheKeyText) {
  json entry = json::parse(R"({"endpoints":["https://a"],"pubkey":"dW50cnVzdGVk"})");
  EXPECT_EQ(updater_config(&entry)->pubkey, "dW50cnVzdGVk");
}

TEST(InstallMode, ReadsTheConfiguredTextOrPassive) {
  struct Case { const char* entry; const char* mode; };
  // Any string under windows.installMode is returned unchanged, with no check against known modes
  // and no case folding, so "Quiet" stays distinct from "quiet". A wrong type at any level, such
  // as the number 7 or a bare JSON string as the whole entry, gives "passive".
  for (auto c : {Case{nullptr, "passive"}, Case{R"({})", "passive"}, Case{R"({"windows":"quiet"})", "passive"},
                 Case{R"({"windows":{}})", "passive"}, Case{R"({"windows":{"installMode":7}})", "passive"},
                 Case{R"({"windows":{"installMode":"quiet"}})", "quiet"},
                 Case{R"({"windows":{"installMode":"Quiet"}})", "Quiet"},
                 Case{R"({"windows":{"installMode":"basicUi"}})", "basicUi"}, Case{R"("text")", "passive"}}) {
    json entry = c.entry ? json::parse(c.entry) : json();
    EXPECT_EQ(install_mode(c.entry ? &entry : nullptr), c.mode) << (c.entry ? c.entry : "absent");
  }
}

}  // namespace
}  // namespace lmf::updater
