// A minisign verifier: public keys and signature files as minisign writes them, verified with
// Ed25519 on libsodium. Only the pre-hashed kind (Ed25519 over the BLAKE2b-512 digest of the file)
// is accepted; the legacy kind, a signature over the raw bytes, is refused.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace lmf::updater::minisign {

using KeyId = std::array<std::uint8_t, 8>;

struct PublicKey {
  KeyId key_id{};
  std::array<std::uint8_t, 32> key{};
};

struct Signature {
  bool prehashed = false;
  KeyId key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;  // the text after "trusted comment: "
  std::array<std::uint8_t, 64> global_signature{};
};

// The key line of a public-key file (base64 of "Ed", key id, key).
Result<PublicKey> decode_public_key(std::string_view line);

// A whole signature file: untrusted comment, signature line, trusted comment, global signature.
Result<Signature> decode_signature(std::string_view text);

// Key id, the signature over the digest of `bytes`, and the global signature over the signature and
// the trusted comment.
Status verify(const PublicKey& key, const Signature& signature, std::span<const std::uint8_t> bytes);

// The key id as minisign prints it: upper-case hexadecimal.
std::string key_id_text(const KeyId& id);

}  // namespace lmf::updater::minisign
