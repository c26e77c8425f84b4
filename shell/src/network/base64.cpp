/*
 * Converts between bytes and base64 text with libsodium doing the conversion. Decoding first walks
 * the text itself, counting symbols and padding, so that a refusal can name the byte and offset at
 * fault. Only text that passes these checks reaches libsodium.
 */
#include "network/base64.h"

#include <sodium.h>

namespace lmf::network {
namespace {

int symbol_value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

Failure invalid_symbol(const char* what, unsigned char byte, std::size_t offset) {
  return fail(std::string(what) + " " + std::to_string(byte) + ", offset " + std::to_string(offset) + ".");
}

}  // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes) {
  std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  text.pop_back();  // the terminating NUL
  return text;
}

Result<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
  std::size_t symbols = 0;
  std::size_t padding = 0;
  std::size_t first_padding = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '=') {
      // Padding may only fill the third and fourth place of a group.
      if (i % 4 < 2) return invalid_symbol("Invalid symbol", c, padding > 0 ? first_padding : i);
      if (padding++ == 0) first_padding = i;
      continue;
    }
    // A symbol after padding blames the first "=", not itself: "QQ=A" gives byte 61 at offset 2.
    if (padding > 0) return invalid_symbol("Invalid symbol", '=', first_padding);
    if (symbol_value(c) < 0) return invalid_symbol("Invalid symbol", c, i);
    ++symbols;
  }
  if (symbols % 4 == 1) return fail("Invalid input length: " + std::to_string(symbols));
  if ((symbols + padding) % 4 != 0) return fail("Invalid padding");
  // The bits of the last symbol that no output byte takes must be zero.
  if (symbols % 4 != 0) {
    auto last = static_cast<unsigned char>(text[symbols - 1]);
    // Two symbols hold 12 bits for one byte, leaving 4; three hold 18 for two, leaving 2. "QR=="
    // is refused because R is 17 and 17 & 15 is 1, while Q, 16, passes.
    int unused_bits = symbols % 4 == 2 ? 4 : 2;
    if (symbol_value(last) & ((1 << unused_bits) - 1)) return invalid_symbol("Invalid last symbol", last, symbols - 1);
  }

  // Room for the full groups plus a tail of at most two bytes; `length` trims the excess
  // afterwards.
  std::vector<std::uint8_t> bytes(symbols / 4 * 3 + 2);
  std::size_t length = 0;
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return fail("Invalid padding");
  }
  bytes.resize(length);
  return bytes;
}

}  // namespace lmf::network
