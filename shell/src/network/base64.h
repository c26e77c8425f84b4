// Standard base64 (RFC 4648 alphabet, "=" padding) for request and response bodies. Decoding takes
// only canonical text and names the first fault it finds.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace lmf::network {

std::string base64_encode(std::span<const std::uint8_t> bytes);

// Faults, the first one found decides:
//   "Invalid symbol {byte}, offset {i}."      a character outside the alphabet, or a misplaced "="
//   "Invalid input length: {n}"               the last group holds a single symbol (n symbols so far)
//   "Invalid last symbol {byte}, offset {i}." the last symbol carries bits no byte uses
//   "Invalid padding"                         "=" missing, superfluous or in the wrong number
Result<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace lmf::network
