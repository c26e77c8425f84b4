/*
 * Checks typed reads of command arguments by key and the exact wording of each refusal.
 * CommandArgs pairs a command name with a JSON or bytes payload, and get<T> gives either the value
 * or an error text that names key and command. Optional types read an absent or null JSON value as
 * empty, where a plain string reports an error.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "framework/command_args.h"

namespace lmf {
namespace {

using nlohmann::json;

struct TextCase {
  const char* name;
  json args;
  std::string expected;  // "" means the read succeeds
};

class StringArgument : public ::testing::TestWithParam<TextCase> {};

// Each successful case must carry the id d1, since that value is fixed below; a new passing row
// with another id would fail.
TEST_P(StringArgument, ReportsTheDecodersReasonInTheInvalidArgsFrame) {
  const auto& c = GetParam();
  auto args = CommandArgs::json("cancel_download", c.args);
  auto id = args.get<std::string>("id");
  if (c.expected.empty()) {
    ASSERT_TRUE(id) << id.error();
    EXPECT_EQ(*id, "d1");
  } else {
    ASSERT_FALSE(id);
    EXPECT_EQ(id.error(), c.expected);
  }
}

// A payload that is an array is reported as a missing key, not as a wrong payload type. Integers,
// booleans and floats are quoted in the text, while null, sequences and maps are named by kind
// alone. The closing lambda makes each case name part of the test name, so names must be unique
// and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringArgument,
    ::testing::Values(
        TextCase{"present", json{{"id", "d1"}}, ""},
        TextCase{"extra_keys_ignored", json{{"id", "d1"}, {"other", 1}}, ""},
        TextCase{"missing", json::object(),
                 "invalid args `id` for command `cancel_download`: command cancel_download missing required key id"},
        TextCase{"not_an_object", json::array({1}),
                 "invalid args `id` for command `cancel_download`: command cancel_download missing required key id"},
        TextCase{"null", json{{"id", nullptr}},
                 "invalid args `id` for command `cancel_download`: invalid type: null, expected a string"},
        TextCase{"integer", json{{"id", 5}},
                 "invalid args `id` for command `cancel_download`: invalid type: integer `5`, expected a string"},
        TextCase{"boolean", json{{"id", true}},
                 "invalid args `id` for command `cancel_download`: invalid type: boolean `true`, expected a string"},
        TextCase{"float", json{{"id", 1.5}},
                 "invalid args `id` for command `cancel_download`: invalid type: floating point `1.5`, expected a string"},
        TextCase{"sequence", json{{"id", json::array()}},
                 "invalid args `id` for command `cancel_download`: invalid type: sequence, expected a string"},
        TextCase{"map", json{{"id", json::object()}},
                 "invalid args `id` for command `cancel_download`: invalid type: map, expected a string"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Two layers are checked: the outer result says that the read succeeded, the inner optional
// whether there was a value. Absent and null both give a success holding an empty optional.
TEST(OptionalArgument, AbsentAndNullReadAsNone) {
  using Headers = std::optional<std::map<std::string, std::string>>;
  auto absent = CommandArgs::json("download_file", json::object()).get<Headers>("headers");
  ASSERT_TRUE(absent);
  EXPECT_FALSE(absent->has_value());
  auto null = CommandArgs::json("download_file", json{{"headers", nullptr}}).get<Headers>("headers");
  ASSERT_TRUE(null);
  EXPECT_FALSE(null->has_value());
  // nlohmann takes a braced list of pairs that each begin with a string as an object, so this is
  // {"headers":{"Range":"bytes=0-"}}.
  auto set = CommandArgs::json("download_file", json{{"headers", {{"Range", "bytes=0-"}}}}).get<Headers>("headers");
  ASSERT_TRUE(set);
  EXPECT_EQ(set->value().at("Range"), "bytes=0-");
}

// Being optional excuses only absence: a value that is present must have the right type
// throughout. The text names the argument `headers`, not the entry `X` that holds the number.
TEST(OptionalArgument, AMapWithANonTextValueIsRefused) {
  using Headers = std::optional<std::map<std::string, std::string>>;
  auto bad = CommandArgs::json("download_file", json{{"headers", {{"X", 1}}}}).get<Headers>("headers");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), "invalid args `headers` for command `download_file`: invalid type: integer `1`, expected a string");
  auto not_map = CommandArgs::json("download_file", json{{"headers", "x"}}).get<Headers>("headers");
  ASSERT_FALSE(not_map);
  EXPECT_EQ(not_map.error(),
            "invalid args `headers` for command `download_file`: invalid type: string \"x\", expected a map");
}

// A bytes payload has no keys, and that is an error even for an optional type, which would
// otherwise read a missing key as empty. The text stands without the "invalid args" frame.
TEST(BytesPayload, EveryKeyedReadIsRefusedWithTheBytesPayloadText) {
  auto args = CommandArgs::bytes("cancel_download", {1, 2, 3});
  auto id = args.get<std::string>("id");
  ASSERT_FALSE(id);
  EXPECT_EQ(id.error(), "command cancel_download expected a value for key id but the IPC call used a bytes payload");
  auto token = args.get<std::optional<std::string>>("token");
  ASSERT_FALSE(token);
}

// 1 << 20 is 1048576 bytes, of which the message quotes 160 and then gives the full size, so the
// error stays short however long the argument is. This plain test can share its suite name because
// the parameterized one registers under the prefix Cases.
TEST(StringArgument, AWrongTypeQuotesALongTextByItsFirstBytes) {
  auto args = CommandArgs::json("plugin:fs|truncate", json{{"len", std::string(1 << 20, 'x')}});
  EXPECT_EQ(args.get<std::uint64_t>("len").error(),
            "invalid args `len` for command `plugin:fs|truncate`: invalid type: string \"" + std::string(160, 'x') +
                "… (1048576 bytes)\", expected u64");
}

// A negative integer is an "invalid value", being a number out of range, while text is an "invalid
// type": "7" is not converted.
TEST(NumberArguments, UnsignedRefusesNegativesAndText) {
  // json stores the literal 7 as a signed integer, and it must still read as unsigned.
  EXPECT_EQ(*CommandArgs::json("c", json{{"n", 7}}).get<std::uint64_t>("n"), 7u);
  EXPECT_EQ(CommandArgs::json("c", json{{"n", -1}}).get<std::uint64_t>("n").error(),
            "invalid args `n` for command `c`: invalid value: integer `-1`, expected u64");
  EXPECT_EQ(CommandArgs::json("c", json{{"n", "7"}}).get<std::uint64_t>("n").error(),
            "invalid args `n` for command `c`: invalid type: string \"7\", expected u64");
}

}  // namespace
}  // namespace lmf
