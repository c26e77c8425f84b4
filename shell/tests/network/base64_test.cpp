/*
 * Pins the base64 encoder and its strict decoder. Encoding pads to groups of four symbols, and
 * decoding takes only the canonical form of a text. Anything else fails with a message that gives
 * the fault and, for a symbol, its decimal byte value and offset.
 */
#include "network/base64.h"

#include <gtest/gtest.h>

namespace lmf::network {
namespace {

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64, EncodesWithPadding) {
  EXPECT_EQ(base64_encode({}), "");
  EXPECT_EQ(base64_encode(bytes_of("A")), "QQ==");
  EXPECT_EQ(base64_encode(bytes_of("AB")), "QUI=");
  EXPECT_EQ(base64_encode(bytes_of("ABC")), "QUJD");
  // The bits 111110 111111 1111(00) are the values 62, 63 and 60, which reach the two symbols
  // outside letters and digits.
  const std::vector<std::uint8_t> high = {0xFB, 0xFF};
  EXPECT_EQ(base64_encode(high), "+/8=");
}

TEST(Base64, DecodesCanonicalText) {
  EXPECT_EQ(base64_decode("").value(), bytes_of(""));
  EXPECT_EQ(base64_decode("QQ==").value(), bytes_of("A"));
  EXPECT_EQ(base64_decode("QUI=").value(), bytes_of("AB"));
  EXPECT_EQ(base64_decode("QUJDRA==").value(), bytes_of("ABCD"));
  EXPECT_EQ(base64_decode("+/8=").value(), (std::vector<std::uint8_t>{0xFB, 0xFF}));
}

TEST(Base64, NamesTheFirstFault) {
  struct Case {
    const char* text;
    const char* fault;
  };
  // A lone fifth symbol carries six bits, too few for a byte, hence the length fault. In "QR=="
  // the R is 17, or 010001, and its last four bits would be dropped. They must be zero, so it is
  // refused although it would decode to the same byte as "QQ==".
  const Case cases[] = {
      {"QQ", "Invalid padding"},
      {"QUI", "Invalid padding"},
      {"QQ=", "Invalid padding"},
      {"Q", "Invalid input length: 1"},
      {"QUJDR", "Invalid input length: 5"},
      {"QUJD!A==", "Invalid symbol 33, offset 4."},
      {"QQ==\n", "Invalid symbol 61, offset 2."},
      {"QUJD\n", "Invalid symbol 10, offset 4."},
      {"Q===", "Invalid symbol 61, offset 1."},
      {"====", "Invalid symbol 61, offset 0."},
      {"QQ===", "Invalid symbol 61, offset 2."},
      {"QQ=A", "Invalid symbol 61, offset 2."},
      {"QUJD=", "Invalid symbol 61, offset 4."},
      {"QR==", "Invalid last symbol 82, offset 1."},
      {"QUJ=", "Invalid last symbol 74, offset 2."},
      {"QU-D", "Invalid symbol 45, offset 2."},
  };
  for (const auto& c : cases) {
    auto decoded = base64_decode(c.text);
    ASSERT_FALSE(decoded.ok()) << c.text;
    EXPECT_EQ(decoded.error(), c.fault) << c.text;
  }
}

}  // namespace
}  // namespace lmf::network
