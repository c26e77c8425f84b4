/*
 * Checks how the update feed's JSON becomes a manifest, and what is said when it can't. The first
 * tests cover accepted input: optional members, nulls and repeated platform keys. The
 * ManifestFaults table then fixes the whole failure text for JSON that is well formed but has the
 * wrong shape, apart from its byte order mark case, and the last test covers broken syntax. Lines
 * count from 1, and a column is the number of bytes read on that line when the fault was noticed.
 */
#include "updater/manifest.h"

#include <gtest/gtest.h>

namespace lmf::updater {
namespace {

TEST(ParseManifest, ReadsEveryMember) {
  // The members come in mixed order, with url and signature swapped between the platforms. Unknown
  // ones such as size and the nested channel are skipped without a fault.
  auto m = parse_manifest(R"({
    "pub_date": "2025-03-01T10:00:00Z",
    "platforms": {
      "linux-x86_64": {"url": "https://cdn.test/Lumenleaf_6.2.0.run", "signature": "c2ln", "size": 12},
      "windows-x86_64": {"signature": "d2lu", "url": "https://cdn.test/Lumenleaf_6.2.0.msi"}
    },
    "version": "6.2.0",
    "notes": "Faster search.\nFixes.",
    "mandatory": true,
    "channel": {"name": "stable", "rollout": [1, 2, {"x": null}]}
  })");
  ASSERT_TRUE(m.ok()) << m.error();
  EXPECT_EQ(m->version, "6.2.0");
  EXPECT_EQ(m->notes, "Faster search.\nFixes.");
  EXPECT_EQ(m->pub_date, "2025-03-01T10:00:00Z");
  EXPECT_TRUE(m->mandatory);
  // The entry for the other platform is kept as well; parsing doesn't pick one.
  ASSERT_EQ(m->platforms.size(), 2u);
  EXPECT_EQ(m->platforms.at("linux-x86_64").url, "https://cdn.test/Lumenleaf_6.2.0.run");
  EXPECT_EQ(m->platforms.at("linux-x86_64").signature, "c2ln");
}

TEST(ParseManifest, VersionAloneIsEnough) {
  // Space, tab, carriage return and newline are the whitespace JSON allows, so they may surround
  // the object. The form feed in SyntaxFaultsNameTheirPlace may not.
  auto m = parse_manifest(" \t\r\n{\"version\":\"6.2.0\"}\r\n ");
  ASSERT_TRUE(m.ok()) << m.error();
  EXPECT_FALSE(m->notes);
  EXPECT_FALSE(m->pub_date);
  EXPECT_FALSE(m->mandatory);
  EXPECT_TRUE(m->platforms.empty());
}

// Null stands for absence only in these optional texts; for mandatory, platforms and version the
// fault table expects a type fault.
TEST(ParseManifest, NullNotesAndDateMeanNone) {
  auto m = parse_manifest(R"({"version":"6.2.0","notes":null,"pub_date":null})");
  ASSERT_TRUE(m.ok()) << m.error();
  EXPECT_FALSE(m->notes);
  EXPECT_FALSE(m->pub_date);
}

// Platform names are keys of a map, where the last one wins. The manifest's own members and those
// of an entry are fields, and a repeated one is refused, as duplicate_version and duplicate_url
// show.
TEST(ParseManifest, ALaterPlatformKeyReplacesTheEarlier) {
  auto m = parse_manifest(R"({"version":"6.2.0","platforms":{
      "linux-x86_64":{"signature":"a","url":"https://first"},
      "linux-x86_64":{"signature":"b","url":"https://second"}}})");
  ASSERT_TRUE(m.ok()) << m.error();
  EXPECT_EQ(m->platforms.at("linux-x86_64").url, "https://second");
}

// The name is used as the test's name suffix, so it is limited to letters, digits and underscores.
// PrintTo makes a failure show that name in place of the struct's contents.
struct FaultCase {
  const char* name;
  std::string body;
  const char* text;  // the whole failure text
  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class ManifestFaults : public testing::TestWithParam<FaultCase> {};

// Compares the complete text, so a change in wording or position fails as much as an accepted body
// would.
TEST_P(ManifestFaults, AreRefusedWithTheirPlace) {
  auto m = parse_manifest(GetParam().body);
  ASSERT_FALSE(m.ok());
  EXPECT_EQ(m.error(), GetParam().text);
}

// The position tells when a fault is noticed. A missing field shows only at the closing brace, so
// {"notes":"x"} gives column 13. A duplicate is noticed at the end of the second key: in
// duplicate_version that key fills columns 20 to 28. A wrong scalar is reported at its last
// character, as 6.2 in columns 12 to 14 gives 14, but a sequence at its opening bracket. In
// missing_url the count restarts after the line break. A null counts as a first value, so
// duplicate_null_notes is still a duplicate.
INSTANTIATE_TEST_SUITE_P(Cases, ManifestFaults, testing::Values(
  FaultCase{"missing_version", R"({"notes":"x"})", "Invalid update manifest: missing field `version` at line 1 column 13"},
  FaultCase{"duplicate_version", R"({"version":"6.2.0","version":"6.3.0"})",
            "Invalid update manifest: duplicate field `version` at line 1 column 28"},
  FaultCase{"duplicate_null_notes", R"({"version":"6.2.0","notes":null,"notes":"x"})",
            "Invalid update manifest: duplicate field `notes` at line 1 column 39"},
  FaultCase{"missing_url", "{\"version\":\"6.2.0\",\n\"platforms\":{\"linux-x86_64\":{\"signature\":\"s\"}}}",
            "Invalid update manifest: missing field `url` at line 2 column 45"},
  FaultCase{"missing_signature", R"({"version":"6.2.0","platforms":{"linux-x86_64":{"url":"u"}}})",
            "Invalid update manifest: missing field `signature` at line 1 column 58"},
  FaultCase{"duplicate_url", R"({"version":"6.2.0","platforms":{"k":{"url":"u","url":"v","signature":"s"}}})",
            "Invalid update manifest: duplicate field `url` at line 1 column 52"},
  FaultCase{"null_mandatory", R"({"version":"6.2.0","mandatory":null})",
            "Invalid update manifest: invalid type: null, expected a boolean at line 1 column 35"},
  FaultCase{"text_mandatory", R"({"version":"6.2.0","mandatory":"true"})",
            "Invalid update manifest: invalid type: string \"true\", expected a boolean at line 1 column 37"},
  FaultCase{"null_platforms", R"({"version":"6.2.0","platforms":null})",
            "Invalid update manifest: invalid type: null, expected a map at line 1 column 35"},
  FaultCase{"array_platforms", R"({"version":"6.2.0","platforms":[]})",
            "Invalid update manifest: invalid type: sequence, expected a map at line 1 column 32"},
  FaultCase{"entry_not_object", R"({"version":"6.2.0","platforms":{"k":"u"}})",
            "Invalid update manifest: invalid type: string \"u\", expected struct PlatformEntry at line 1 column 39"},
  FaultCase{"numeric_version", R"({"version":6.2})",
            "Invalid update manifest: invalid type: floating point `6.2`, expected a string at line 1 column 14"},
  FaultCase{"null_version", R"({"version":null})",
            "Invalid update manifest: invalid type: null, expected a string at line 1 column 15"},
  FaultCase{"numeric_url", R"({"version":"6.2.0","platforms":{"k":{"url":5,"signature":"s"}}})",
            "Invalid update manifest: invalid type: integer `5`, expected a string at line 1 column 44"},
  FaultCase{"not_an_object", R"(["6.2.0"])",
            "Invalid update manifest: invalid type: sequence, expected struct Manifest at line 1 column 1"},
  FaultCase{"byte_order_mark", "\xEF\xBB\xBF{\"version\":\"6.2.0\"}",
            "Invalid update manifest: expected value at line 1 column 1"}),
  [](const auto& param_info) { return std::string(param_info.param.name); });

// Faults the JSON parser itself finds: only the prefix and the position form are fixed.
TEST(ParseManifest, SyntaxFaultsNameTheirPlace) {
  struct Case { std::string body; const char* where; };
  // The column is that of the first byte that can't be accepted. The object {"version":"6.2.0"}
  // fills 19 columns, so a second object directly after it fails at 20, and an x after a space at
  // 21. Empty input has read nothing and gives column 0. In the two-line case the comma is column
  // 8 and the brace after it column 9. Comments aren't JSON, so one fails at its first slash.
  for (const auto& c : {Case{R"({"version":"6.2.0"} x)", " at line 1 column 21"},
                        Case{R"({"version":"6.2.0"}{})", " at line 1 column 20"},
                        Case{"{\"version\":\"6.2.0\"}\f", " at line 1 column 20"},
                        Case{"", " at line 1 column 0"},
                        Case{"{\"version\":\n\"6.2.0\",}", " at line 2 column 9"},
                        Case{"{\"version\":\"6.2\xff\"}", " at line 1 column 16"},
                        Case{R"({"version":"6.2.0" /* c */})", " at line 1 column 20"}}) {
    auto m = parse_manifest(c.body);
    ASSERT_FALSE(m.ok()) << c.body;
    EXPECT_TRUE(m.error().starts_with("Invalid update manifest: ")) << m.error();
    EXPECT_TRUE(m.error().ends_with(c.where)) << m.error();
    // A lone 0xFF isn't valid UTF-8, so quoting it would make the failure text invalid too.
    EXPECT_EQ(m.error().find('\xff'), std::string::npos) << "the feed's bytes stay out of the text";
  }
}

}  // namespace
}  // namespace lmf::updater
