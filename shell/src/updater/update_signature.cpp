/*
 * Decodes the configured key and the manifest's signature, checks the installer bytes against
 * them, and then compares the version named in the trusted comment. Both texts pass through
 * decode_file_text, which trims, decodes base64 and insists on well-formed UTF-8. The key file is
 * then reduced to its one key line, while the signature text goes whole to the minisign decoder.
 */
#include "updater/update_signature.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "network/base64.h"
#include "updater/minisign.h"

namespace lmf::updater {
namespace {

// White space as Unicode defines it, in its UTF-8 forms beyond ASCII.
constexpr std::array<std::string_view, 18> kWideSpaces = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
    "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
    "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F"};
constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

bool is_ascii_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Strips one space per turn, first from the front and then from the back. A multi-byte space is
// removed whole, so no partial sequence is left behind. Text made only of spaces ends up empty in
// the first loop, and the second then stops at once.
std::string_view trim_unicode_space(std::string_view s) {
  auto wide_prefix = [](std::string_view t) -> std::size_t {
    for (auto w : kWideSpaces)
      if (t.starts_with(w)) return w.size();
    return t.starts_with(kIdeographicSpace) ? kIdeographicSpace.size() : 0;
  };
  auto wide_suffix = [](std::string_view t) -> std::size_t {
    for (auto w : kWideSpaces)
      if (t.ends_with(w)) return w.size();
    return t.ends_with(kIdeographicSpace) ? kIdeographicSpace.size() : 0;
  };
  for (;;) {
    if (!s.empty() && is_ascii_space(s.front())) s.remove_prefix(1);
    else if (auto n = wide_prefix(s)) s.remove_prefix(n);
    else break;
  }
  for (;;) {
    if (!s.empty() && is_ascii_space(s.back())) s.remove_suffix(1);
    else if (auto n = wide_suffix(s)) s.remove_suffix(n);
    else break;
  }
  return s;
}

// The offset of the first byte that does not belong to well-formed UTF-8, if any.
std::optional<std::size_t> invalid_utf8_at(const std::vector<std::uint8_t>& b) {
  for (std::size_t i = 0; i < b.size();) {
    std::uint8_t c = b[i];
    // The leading bits give the sequence length: 110xxxxx starts two bytes, 1110xxxx three,
    // 11110xxx four. Zero marks a byte that cannot start a sequence, such as a stray 0x80.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > b.size()) return i;
    std::uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1Fu) : n == 3 ? (c & 0x0Fu) : (c & 0x07u);
    for (std::size_t k = 1; k < n; ++k) {
      if ((b[i + k] & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (b[i + k] & 0x3Fu);
    }
    static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, surrogates and values past U+10FFFF. The bytes C0 80 decode to 0,
    // below the two-byte minimum of 0x80, so the offset of C0 is returned.
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
    i += n;
  }
  return std::nullopt;
}

// Base64, then UTF-8: the text of a key or signature file.
Result<std::string> decode_file_text(std::string_view base64, const std::string& what) {
  auto bytes = network::base64_decode(trim_unicode_space(base64));
  if (!bytes) return fail("Invalid " + what + " base64: " + bytes.error());
  if (auto at = invalid_utf8_at(*bytes))
    return fail("Invalid " + what + " utf8: invalid UTF-8 sequence at byte " + std::to_string(*at));
  return std::string(bytes->begin(), bytes->end());
}

// The first line that is neither empty nor a comment.
std::optional<std::string_view> key_line(std::string_view text) {
  while (!text.empty()) {
    auto lf = text.find('\n');
    // Without a further line feed `lf` is npos and substr takes the rest, so an unterminated last
    // line still counts. Trimming also drops the carriage return of a CRLF line end.
    auto line = trim_unicode_space(text.substr(0, lf));
    if (!line.empty() && !line.starts_with("untrusted comment")) return line;
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
  return std::nullopt;
}

// Compares as plain text, not by version precedence. For the fields "timestamp:1" and
// "version:6.2.0" with 6.3.0 offered, the second field makes this true. A comment without a
// version field gives false.
bool names_other_version(std::string_view trusted_comment, std::string_view version) {
  while (!trusted_comment.empty()) {
    auto tab = trusted_comment.find('\t');
    auto field = trusted_comment.substr(0, tab);
    if (field.starts_with("version:") && field.substr(8) != version) return true;
    if (tab == std::string_view::npos) break;
    trusted_comment.remove_prefix(tab + 1);
  }
  return false;
}

}  // namespace

Status verify_update_signature(std::string_view key_text, std::string_view signature_text,
                               std::span<const std::uint8_t> installer, std::string_view offered_version) {
  auto key_file = decode_file_text(key_text, "pubkey");
  if (!key_file) return key_file.failure();
  // `line` is a view into `key_file`, which therefore has to outlive the decoding of the key.
  auto line = key_line(*key_file);
  if (!line) return fail("Public key line not found");
  auto key = minisign::decode_public_key(*line);
  if (!key) return fail("Invalid public key: " + key.error());

  auto signature_file = decode_file_text(signature_text, "signature");
  if (!signature_file) return signature_file.failure();
  auto signature = minisign::decode_signature(*signature_file);
  if (!signature) return fail("Invalid signature: " + signature.error());

  // A failed verify ends the condition early, so the comment is compared only for a signature that
  // held.
  if (!minisign::verify(*key, *signature, installer).ok() ||
      names_other_version(signature->trusted_comment, offered_version))
    return fail("Update signature verification failed");
  return ok();
}

}  // namespace lmf::updater
