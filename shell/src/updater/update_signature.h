// Whether a downloaded installer carries a valid minisign signature made with the program's key.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/result.h"

namespace lmf::updater {

// `key_text` is the configured key (base64 of a minisign public-key file), `signature_text` the
// manifest's signature (base64 of a signature file). The key is read before the signature and both
// before the bytes are checked, so a faulty key setting is reported first. A valid signature whose
// trusted comment names a version ("version:6.2.0" among its tab-separated fields, as the release
// signing writes it) must name `offered_version`: a genuine older installer cannot pass for a newer
// release. Every verification fault reads "Update signature verification failed".
Status verify_update_signature(std::string_view key_text, std::string_view signature_text,
                               std::span<const std::uint8_t> installer, std::string_view offered_version);

}  // namespace lmf::updater
