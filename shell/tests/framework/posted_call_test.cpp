/*
 * Checks how a posted request becomes a command call. Arguments come either from a JSON body or,
 * beside a binary body, from a separate head; the content type decides how the body is read. The
 * table runs each combination through posted_call() and expects either the call's arguments and
 * bytes or an exact refusal. posted_length() is tested on its own, as the parser of an announced
 * body length.
 */
#include "framework/posted_call.h"

#include <gtest/gtest.h>

#include <string>

namespace lmf {
namespace {

using nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

struct PostedCase {
  const char* name;
  const char* content_type;
  std::optional<std::string> head;
  std::string body;
  // What the call carries: its arguments as JSON text ("" for bytes alone) and its bytes, or the
  // rejection.
  std::string args;
  // No value means the call has no body; an empty string means it has one of zero bytes.
  std::optional<std::string> bytes;
  std::string refusal;
};

// gtest finds this overload and prints the case by name instead of dumping its raw bytes.
void PrintTo(const PostedCase& c, std::ostream* out) { *out << c.name; }

class PostedCall : public ::testing::TestWithParam<PostedCase> {};

TEST_P(PostedCall, CarriesItsArgumentsItsBytesOrBoth) {
  const auto& c = GetParam();
  // A null head stands for an absent one, which differs from a head of "{}".
  auto call = posted_call("app_fetch", c.content_type, c.head ? c.head->c_str() : nullptr, bytes_of(c.body));
  if (!c.refusal.empty()) {
    ASSERT_FALSE(call);
    EXPECT_EQ(call.error(), c.refusal);
    return;
  }
  ASSERT_TRUE(call) << call.error();
  // A call counts as bytes only when it has no arguments; bytes beside arguments do not make it
  // one.
  EXPECT_EQ(call->is_bytes(), c.args.empty());
  if (!c.args.empty()) {
    EXPECT_EQ(call->json_value(), json::parse(c.args));
  }
  // Presence is compared first, so an absent body cannot pass for an empty one.
  ASSERT_EQ(call->body() != nullptr, c.bytes.has_value());
  if (c.bytes) {
    EXPECT_EQ(*call->body(), bytes_of(*c.bytes));
  }
}

// The length is given because the text begins with a zero byte; without it the string would end up
// empty.
const std::string kBinary("\0\xff\r\n--x", 7);

INSTANTIATE_TEST_SUITE_P(
    Cases, PostedCall,
    ::testing::Values(
        PostedCase{"arguments_alone", "application/json", std::nullopt, R"({"request":{"url":"http://a/"}})",
                   R"({"request":{"url":"http://a/"}})", std::nullopt, ""},
        PostedCase{"no_body_is_no_arguments", "application/json", std::nullopt, "", "{}", std::nullopt, ""},
        PostedCase{"bytes_alone", "application/octet-stream", std::nullopt, kBinary, "", kBinary, ""},
        PostedCase{"arguments_and_bytes", "application/octet-stream", R"({"request":{"url":"http://a/","n":"\u00fc"}})",
                   kBinary, R"({"request":{"url":"http://a/","n":"ü"}})", kBinary, ""},
        PostedCase{"arguments_and_no_bytes", "application/octet-stream", "{}", "", "{}", "", ""},
        PostedCase{"a_head_that_is_no_json", "application/octet-stream", R"({"request":)", kBinary, "", std::nullopt,
                   "invalid args `request` for command `app_fetch`: the payload is not JSON"},
        PostedCase{"a_head_naming_a_member_twice", "application/octet-stream", R"({"request":{"url":"a","url":"b"}})",
                   kBinary, "", std::nullopt, "invalid args `request` for command `app_fetch`: duplicate field `url`"},
        PostedCase{"a_head_nested_too_deep", "application/octet-stream",
                   "{\"request\":" + std::string(300, '['), kBinary, "", std::nullopt,
                   "invalid args `request` for command `app_fetch`: nested deeper than 256 levels"},
        PostedCase{"a_json_body_too_deep", "application/json", std::nullopt, std::string(100'000, '['), "", std::nullopt,
                   "invalid args for command `app_fetch`: nested deeper than 256 levels"},
        PostedCase{"arguments_twice", "application/json", "{}", "{}", "", std::nullopt,
                   "invalid args for command `app_fetch`: arguments come in the body or in the head, not both"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(PostedLength, IsACountOfBytesOrNone) {
  // A missing length is a success without a value, distinct from the errors below.
  EXPECT_FALSE(posted_length("c", nullptr)->has_value());
  EXPECT_EQ(posted_length("c", "209715200")->value(), 209715200u);
  // Nothing, a sign, trailing letters, a leading space, and a number too large for 64 bits.
  for (const char* bad : {"", "-1", "12a", " 12", "99999999999999999999999"}) {
    auto length = posted_length("c", bad);
    ASSERT_FALSE(length) << bad;
    EXPECT_EQ(length.error(), "invalid args for command `c`: the body length " + std::string(bad) + " is no count of bytes");
  }
}

}  // namespace
}  // namespace lmf
