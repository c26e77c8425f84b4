/*
 * Fixes the text format of the bridge in both directions. A call is the run key followed directly
 * by a JSON array of command and arguments. An answer starts with a letter for its kind: j for
 * JSON, e for an error, b for parked bytes, t for parked JSON text. The answer tests pass in their
 * own park callback, which records what it gets and returns an invented address, so no server is
 * needed.
 */
#include "framework/bridge_messages.h"

#include <gtest/gtest.h>

namespace lmf {
namespace {

constexpr std::string_view kKey = "0123456789abcdef0123456789abcdef";

TEST(BridgeCalls, CarryTheRunKeyThenCommandAndArguments) {
  // No separator stands between key and JSON: the key fills the first 32 characters and the array
  // begins right after it.
  auto call = read_bridge_call(std::string(kKey) + R"(["plugin:fs|stat",{"path":"a"}])", kKey);
  ASSERT_TRUE(call) << call.error();
  EXPECT_EQ(call->command, "plugin:fs|stat");
  EXPECT_EQ(call->args, (nlohmann::json{{"path", "a"}}));
}

TEST(BridgeCalls, AreRefusedAlikeWithoutTheKeyOrInAnotherShape) {
  std::string key(kKey);
  std::string other_key = key;
  // The real key ends in "f", so this one differs in its last character only and would slip past a
  // comparison that stops early.
  other_key.back() = '0';
  // Each case must give the same kRefused text, so the caller cannot tell a wrong key from a wrong
  // shape.
  const std::pair<const char*, std::string> cases[] = {
      {"no key", R"(["get_pending_deep_link",{}])"},
      {"another key", other_key + R"(["get_pending_deep_link",{}])"},
      {"a key cut short", key.substr(0, 10)},
      {"the key only", key},
      {"not JSON", key + "[\"x\","},
      {"not an array", key + R"({"command":"x"})"},
      {"one member", key + R"(["x"])"},
      {"three members", key + R"(["x",{},1])"},
      {"a command that is no text", key + R"([1,{}])"},
  };
  for (const auto& [what, message] : cases) {
    auto call = read_bridge_call(message, kKey);
    ASSERT_FALSE(call) << what;
    EXPECT_EQ(call.error(), kRefused) << what;
  }
}

TEST(BridgeAnswers, NameTheirKindInTheFirstLetter) {
  std::vector<std::size_t> parked;
  auto park = [&](SharedBytes bytes) {
    parked.push_back(bytes->size());
    // The number depends on the size so that it can be followed into the answer: 5 bytes give "b5
    // 1", and 70000 bytes give "b70000 2".
    return ParkedAt{bytes->size() > 10 ? 2u : 1u, "http://127.0.0.1:1/answers/t"};
  };
  EXPECT_EQ(answer_text(Answer(nlohmann::json{{"a", 1}}), park), R"(j{"a":1})");
  EXPECT_EQ(answer_text(Answer(nlohmann::json(nullptr)), park), "jnull");
  EXPECT_EQ(answer_text(Answer(JsonText{"[1,2]"}), park), "j[1,2]");
  EXPECT_EQ(answer_text(Failure{"Command nope not found"}, park), "eCommand nope not found");
  EXPECT_EQ(answer_text(Answer(Bytes(5, 1)), park), "b5 1 http://127.0.0.1:1/answers/t");
  EXPECT_EQ(answer_text(Answer(std::make_shared<const Bytes>(70000, 2)), park), "b70000 2 http://127.0.0.1:1/answers/t");
  // Only the two byte answers reached the callback; the JSON and error answers travelled in the
  // message itself.
  EXPECT_EQ(parked, (std::vector<std::size_t>{5, 70000}));
}

TEST(BridgeAnswers, ParkALongJsonTextWithNonAsciiLettersAsItsUtf8Bytes) {
  std::vector<std::string> parked;
  auto park = [&](SharedBytes bytes) {
    parked.emplace_back(bytes->begin(), bytes->end());
    return ParkedAt{1, "lmf://localhost/answers/t"};
  };
  auto ticket = [](const std::string& text) { return "t" + std::to_string(text.size()) + " 1 lmf://localhost/answers/t"; };
  const std::string letters = "Zoë 日本 😀";
  // The 4 stands for two brackets and two quotes, and size() counts UTF-8 bytes, so the text lands
  // exactly on the limit. The next one lies above it, which shows that the limit itself still goes
  // as a message.
  const std::string longest = "[\"" + letters + std::string(kLargestMessageAnswer - 4 - letters.size(), 'a') + "\"]";
  const std::string longer = "[\"" + letters + std::string(kLargestMessageAnswer, 'a') + "\"]";
  const std::string ascii = "[\"" + std::string(4 * kLargestMessageAnswer, 'a') + "\"]";
  // A JSON value, unlike the ready texts above, has to be serialised first; its dump must then be
  // parked in the same way.
  const auto built = nlohmann::json::array({letters + std::string(kLargestMessageAnswer, 'b')});
  ASSERT_EQ(longest.size(), kLargestMessageAnswer);

  EXPECT_EQ(answer_text(Answer(JsonText{longest}), park), "j" + longest);
  EXPECT_EQ(answer_text(Answer(JsonText{ascii}), park), "j" + ascii) << "ASCII text is quicker as a message";
  EXPECT_TRUE(parked.empty());
  EXPECT_EQ(answer_text(Answer(JsonText{longer}), park), ticket(longer));
  EXPECT_EQ(answer_text(Answer(built), park), ticket(built.dump()));
  EXPECT_EQ(parked, (std::vector<std::string>{longer, built.dump()}));
}

TEST(BridgeAnswers, ParkRawBytesWithoutCopyingThem) {
  auto bytes = std::make_shared<const Bytes>(1000, 3);
  const void* seen = nullptr;
  answer_text(Answer(bytes), [&](SharedBytes parked) {
    seen = parked->data();
    return ParkedAt{1, "x"};
  });
  // Equal addresses show that the callback got the caller's own buffer. The test still holds
  // `bytes`, so the address stays valid for the comparison.
  EXPECT_EQ(seen, bytes->data());
}

}  // namespace
}  // namespace lmf
