/*
 * Decodes minisign keys and signature files into fixed-size arrays and checks a file against them
 * with libsodium. verify() refuses a foreign key id and the legacy kind before hashing anything,
 * then checks the signature over the digest, and last the global signature over that signature and
 * the trusted comment. The comment's text is therefore vouched for only once verify() has
 * succeeded; decode_signature alone proves nothing about it.
 */
#include "updater/minisign.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace lmf::updater::minisign {
namespace {

constexpr const char* kInvalidEncoding = "Invalid encoding in minisign data";
constexpr const char* kUnsupportedAlgorithm = "This signature algorithm is not supported by this implementation";

bool sodium_ready() {
  // Runs once, even with several threads calling. sodium_init returns 1 when the library was
  // already initialised, hence >= 0.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

std::string_view trim_ascii(std::string_view s) {
  constexpr std::string_view ws = " \t\r\n\v\f";
  auto first = s.find_first_not_of(ws);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(ws) - first + 1);
}

// Exactly `size` bytes from padded standard base64, or nothing.
bool decode_exact(std::string_view b64, std::uint8_t* out, std::size_t size) {
  std::vector<std::uint8_t> buffer(size + 3);
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(buffer.data(), buffer.size(), b64.data(), b64.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0)
    return false;
  // Given an end pointer, the decoder stops at the first foreign character and still reports
  // success, so the end must be compared to refuse trailing text.
  if (end != b64.data() + b64.size() || length != size) return false;
  std::copy_n(buffer.begin(), size, out);
  return true;
}

// Lines as minisign files have them: split at line feeds, a carriage return before one dropped.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    auto lf = text.find('\n');
    auto line = text.substr(0, lf);
    // A last line without a line feed keeps its carriage return; trim_ascii removes it before
    // base64 decoding. A final line feed adds no empty line.
    if (!line.empty() && line.back() == '\r' && lf != std::string_view::npos) line.remove_suffix(1);
    lines.push_back(line);
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
  return lines;
}

}  // namespace

Result<PublicKey> decode_public_key(std::string_view line) {
  // 2 bytes of algorithm, 8 of key id and 32 of key make 42.
  std::array<std::uint8_t, 42> raw{};
  if (!decode_exact(trim_ascii(line), raw.data(), raw.size())) return fail(kInvalidEncoding);
  if (raw[0] != 'E' || raw[1] != 'd') return fail(kUnsupportedAlgorithm);
  PublicKey key;
  std::copy_n(raw.begin() + 2, 8, key.key_id.begin());
  std::copy_n(raw.begin() + 10, 32, key.key.begin());
  return key;
}

Result<Signature> decode_signature(std::string_view text) {
  static constexpr std::string_view kUntrusted = "untrusted comment: ";
  static constexpr std::string_view kTrusted = "trusted comment: ";
  auto lines = lines_of(text);
  // Lines after the fourth are ignored.
  if (lines.size() < 4 || !lines[0].starts_with(kUntrusted) || !lines[2].starts_with(kTrusted))
    return fail(kInvalidEncoding);
  std::array<std::uint8_t, 74> raw{};
  Signature sig;
  if (!decode_exact(trim_ascii(lines[1]), raw.data(), raw.size()) ||
      !decode_exact(trim_ascii(lines[3]), sig.global_signature.data(), sig.global_signature.size()))
    return fail(kInvalidEncoding);
  // "ED" marks the pre-hashed kind. The legacy "Ed" is decoded as well, leaving prehashed false,
  // and is refused later by verify().
  if (raw[0] == 'E' && raw[1] == 'D')
    sig.prehashed = true;
  else if (!(raw[0] == 'E' && raw[1] == 'd'))
    return fail(kUnsupportedAlgorithm);
  std::copy_n(raw.begin() + 2, 8, sig.key_id.begin());
  std::copy_n(raw.begin() + 10, 64, sig.signature.begin());
  // Not trimmed: the global signature covers these bytes exactly.
  sig.trusted_comment = std::string(lines[2].substr(kTrusted.size()));
  return sig;
}

Status verify(const PublicKey& key, const Signature& sig, std::span<const std::uint8_t> bytes) {
  if (!sodium_ready()) return fail("The cryptographic library could not be initialised");
  if (sig.key_id != key.key_id)
    return fail("Signature key id " + key_id_text(sig.key_id) + " does not match public key id " + key_id_text(key.key_id));
  if (!sig.prehashed) return fail("Legacy signatures are not accepted");

  std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest{};
  crypto_generichash_state state;
  // No key, and the full 64 bytes of output: the signature is over this digest, so another length
  // would make every check fail.
  crypto_generichash_init(&state, nullptr, 0, digest.size());
  crypto_generichash_update(&state, bytes.data(), bytes.size());
  crypto_generichash_final(&state, digest.data(), digest.size());
  if (crypto_sign_verify_detached(sig.signature.data(), digest.data(), digest.size(), key.key.data()) != 0)
    return fail("Signature verification failed");

  // The signed message is the 64 signature bytes followed directly by the comment, so a comment
  // moved from another signature file fails here.
  std::vector<std::uint8_t> global(sig.signature.begin(), sig.signature.end());
  global.insert(global.end(), sig.trusted_comment.begin(), sig.trusted_comment.end());
  if (crypto_sign_verify_detached(sig.global_signature.data(), global.data(), global.size(), key.key.data()) != 0)
    return fail("The trusted comment's signature does not verify");
  return ok();
}

std::string key_id_text(const KeyId& id) {
  // minisign stores the id little-endian and prints it as a hexadecimal number.
  unsigned long long n = 0;
  // Starts from the last byte, the most significant: 34 12 followed by six zero bytes gives 0x1234
  // and prints as "1234", without leading zeros.
  for (auto it = id.rbegin(); it != id.rend(); ++it) n = (n << 8) | *it;
  // 8 bytes need at most 16 digits, plus the terminator.
  char text[17];
  std::snprintf(text, sizeof text, "%llX", n);
  return text;
}

}  // namespace lmf::updater::minisign
