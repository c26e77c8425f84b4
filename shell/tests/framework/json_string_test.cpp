/*
 * Checks append_json_string against nlohmann's compact dump with the replace handler, on plain
 * text, escapes and both valid and broken UTF-8. The library computes each expected value during
 * the run.
 */
#include "framework/json_string.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace lmf {
namespace {

// The fast writer must write every text exactly as the library's compact dump with replacement does.
TEST(JsonStrings, AreWrittenAsTheLibraryWritesThem) {
  // In the control characters case the length 10 takes in the literal's closing null after its
  // nine characters, so two nulls stand before the z.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"plain", "Book number 1: a title"},
      {"quotes and backslashes", R"({"a":"b\"c"}\\)"},
      {"control characters", std::string("a\b\f\n\r\t\x01\x1f\x7f", 10) + std::string(1, '\0') + "z"},
      {"non-ASCII letters", "Zoë, Ærø, 日本語, 😀"},
      {"the highest code point", "\xF4\x8F\xBF\xBF"},
      {"a lone continuation byte", "a\x80z"},
      {"a byte never in UTF-8", "a\xFFz"},
      {"a sequence cut short", "日\xE6\x97"},
      {"an overlong form", "\xC0\xAF"},
      {"an overlong three-byte form", "\xE0\x80\xAF"},
      {"a surrogate", "\xED\xA0\x80"},
      {"past the highest code point", "\xF4\x90\x80\x80"},
  };
  for (const auto& [what, text] : cases) {
    // The opening bracket must survive, which shows that the writer appends.
    std::string written = "[";
    append_json_string(written, text);
    EXPECT_EQ(written, "[" + nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
        << what;
  }
}

}  // namespace
}  // namespace lmf
