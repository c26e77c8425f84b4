/*
 * Checks that a bridge message, a run key followed by a JSON array of command and arguments, is
 * either read or refused with an exact text. Table cases go through read_bridge_call; later tests
 * hand parse_call_args the argument object alone and expect the same limits and wording, then read
 * single values through CommandArgs. Both ways refuse nesting beyond 256 levels and a name
 * repeated within one object.
 */
#include "framework/call_json.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/bridge_messages.h"
#include "framework/command_args.h"

namespace lmf {
namespace {

using nlohmann::json;

constexpr std::string_view kKey = "0123456789abcdef0123456789abcdef";

// Reserves the full size first, since some cases repeat a piece 100,000 times.
std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// `levels` arrays one inside the other, innermost empty.
std::string arrays(std::size_t levels) { return repeat("[", levels) + repeat("]", levels); }
// `levels` objects one inside the other under "a", the innermost holding 1.
std::string objects(std::size_t levels) { return repeat(R"({"a":)", levels - 1) + R"({"a":1})" + repeat("}", levels - 1); }

struct CallCase {
  const char* name;
  std::string message;   // after the run key
  std::string refusal;   // "" when the call is read
};

// googletest finds this overload by argument-dependent lookup and prints the case name; without it
// a failure would show the raw bytes of the struct.
void PrintTo(const CallCase& c, std::ostream* out) { *out << c.name; }

// A refusal names the top-level argument in which the trouble sits, so a repeated `k` inside a row
// of `values` is reported under `values`. When the arguments are an array there is no name to
// give, and only the command appears. Names of 1000 bytes are quoted by their first 160 bytes and
// their full size.
class CallMessage : public ::testing::TestWithParam<CallCase> {};

TEST_P(CallMessage, IsReadOrRefusedWithATextNamingTheCommand) {
  const auto& c = GetParam();
  auto call = read_bridge_call(std::string(kKey) + c.message, kKey);
  if (c.refusal.empty()) {
    ASSERT_TRUE(call) << call.error();
  } else {
    // Must be an ASSERT: it ends the test before error() is asked of a call that was read.
    ASSERT_FALSE(call);
    EXPECT_EQ(call.error(), c.refusal);
  }
}

// The argument object is one level: 255 levels inside it are the most a call may carry.
INSTANTIATE_TEST_SUITE_P(
    Cases, CallMessage,
    ::testing::Values(
        CallCase{"deepest_allowed", R"(["plugin:path|join",{"paths":)" + arrays(255) + "}]", ""},
        CallCase{"one_level_too_deep", R"(["plugin:path|join",{"paths":)" + arrays(256) + "}]",
                 "invalid args `paths` for command `plugin:path|join`: nested deeper than 256 levels"},
        CallCase{"arrays_100000_deep_unclosed", R"(["plugin:path|join",{"paths":)" + repeat("[", 100'000),
                 "invalid args `paths` for command `plugin:path|join`: nested deeper than 256 levels"},
        CallCase{"objects_100000_deep", R"(["plugin:fs|exists",{"path":"/x","options":)" + objects(100'000) + "}]",
                 "invalid args `options` for command `plugin:fs|exists`: nested deeper than 256 levels"},
        CallCase{"sql_values", R"(["plugin:sql|execute",{"db":"sqlite:a","query":"","values":[)" + arrays(100'000) + "]}]",
                 "invalid args `values` for command `plugin:sql|execute`: nested deeper than 256 levels"},
        CallCase{"http_client_config", R"(["plugin:http|fetch",{"clientConfig":{"url":"http://a/","x":)" + objects(300) + "}}]",
                 "invalid args `clientConfig` for command `plugin:http|fetch`: nested deeper than 256 levels"},
        CallCase{"arguments_that_are_an_array", R"(["app_fetch",)" + arrays(300) + "]",
                 "invalid args for command `app_fetch`: nested deeper than 256 levels"},
        CallCase{"duplicate_member_of_a_record", R"(["app_fetch",{"request":{"url":"http://a/","url":"http://b/"}}])",
                 "invalid args `request` for command `app_fetch`: duplicate field `url`"},
        CallCase{"duplicate_argument", R"(["cancel_download",{"id":"a","id":"b"}])",
                 "invalid args `id` for command `cancel_download`: duplicate field `id`"},
        CallCase{"duplicate_deep_in_a_list", R"(["plugin:sql|execute",{"db":"x","values":[{"k":1},{"k":1,"k":2}]}])",
                 "invalid args `values` for command `plugin:sql|execute`: duplicate field `k`"},
        CallCase{"same_name_in_two_objects", R"(["plugin:sql|execute",{"db":"x","values":[{"k":1},{"k":2}]}])", ""},
        CallCase{"long_names_quoted_by_a_prefix", "[\"" + repeat("c", 1000) + R"(",{")" + repeat("k", 1000) + R"(":1,")" +
                                                      repeat("k", 1000) + R"(":2}])",
                 "invalid args `" + repeat("k", 160) + "… (1000 bytes)` for command `" + repeat("c", 160) +
                     "… (1000 bytes)`: duplicate field `" + repeat("k", 160) + "… (1000 bytes)`"},
        // Not a call at all: refused without a hint, as before.
        CallCase{"nested_before_the_command", arrays(100'000), std::string(kRefused)},
        CallCase{"not_an_array", R"({"a":1})", std::string(kRefused)},
        CallCase{"a_trailing_value", R"(["x",{}] 1)", std::string(kRefused)}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Compares parsed JSON, not text, so the null, the non-ASCII letter, the nested object and the
// negative fraction must all arrive unchanged.
TEST(CallMessage, KeepsTheArgumentsAsSentWithTheCommand) {
  auto call = read_bridge_call(std::string(kKey) + R"(["plugin:sql|execute",{"db":"a","values":[1,"ü",null,{"b":[true]}],"n":-2.5}])", kKey);
  ASSERT_TRUE(call) << call.error();
  EXPECT_EQ(call->command, "plugin:sql|execute");
  EXPECT_EQ(call->args, json::parse(R"({"db":"a","values":[1,"ü",null,{"b":[true]}],"n":-2.5})"));
  // An empty command name is still a well-formed call at this stage and is handed on as it is.
  auto empty_name = read_bridge_call(std::string(kKey) + R"(["",{}])", kKey);
  ASSERT_TRUE(empty_name);
  EXPECT_EQ(empty_name->command, "");
}

TEST(CallArguments, AloneAreBoundAndCheckedAlike) {
  // The command is passed separately because the text holds only the argument object. Text that
  // breaks off inside `paths` is reported under `paths`, while empty text has no argument to name.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"paths":)" + arrays(255) + "}", ""},
      {R"({"paths":)" + arrays(256) + "}", "invalid args `paths` for command `plugin:path|join`: nested deeper than 256 levels"},
      {R"({"request":{"url":"a","url":"b"}})", "invalid args `request` for command `plugin:path|join`: duplicate field `url`"},
      {R"({"paths":[)", "invalid args `paths` for command `plugin:path|join`: the payload is not JSON"},
      {"", "invalid args for command `plugin:path|join`: the payload is not JSON"},
  };
  for (const auto& [text, refusal] : cases) {
    auto args = parse_call_args("plugin:path|join", text);
    if (refusal.empty()) {
      ASSERT_TRUE(args) << args.error();
      // The dump can equal the input because the one accepted case is compact JSON with a single
      // key.
      EXPECT_EQ(args->dump(), text);
    } else {
      // Shows only the start of the text, as the deep case is over 500 bytes long.
      ASSERT_FALSE(args) << text.substr(0, 40);
      EXPECT_EQ(args.error(), refusal);
    }
  }
}

// Compares addresses, not values: JsonRef and string_view must point into the document that args
// holds, without a copy. Both are therefore good only as long as args lives.
TEST(CallArguments, AreReadWhereTheyStand) {
  auto args = CommandArgs::json("plugin:path|join", *parse_call_args("c", R"({"paths":["a","b"],"q":"text"})"));
  auto paths = args.get<JsonRef>("paths");
  auto query = args.get<std::string_view>("q");
  ASSERT_TRUE(paths && query);
  EXPECT_EQ(&paths->get(), &args.json_value().at("paths"));
  EXPECT_EQ(query->data(), args.json_value().at("q").get_ref<const std::string&>().data());
  // The command named here is the one given to CommandArgs::json, not the "c" given to the parser.
  // The failed read concerns the type alone; the same key was read as a JsonRef above.
  EXPECT_EQ(args.get<std::string_view>("paths").error(),
            "invalid args `paths` for command `plugin:path|join`: invalid type: sequence, expected a string");
}

}  // namespace
}  // namespace lmf
