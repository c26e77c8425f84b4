// The header block of a response as ordered name/value pairs, and the body length it announces.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "network/winhttp/winhttp.h"

namespace lmf::winhttp {

// Lines cut at every CRLF, empty lines and lines without ":" (the status line) skipped, each cut at
// its first ":" with white space (Unicode's) trimmed from name and value. Nothing is merged,
// lower-cased or validated; bytes that are not UTF-8 become U+FFFD.
HeaderList parse_header_block(std::string_view block);

// Decimal digits with an optional leading "+" that fit in 64 bits; anything else is no number.
std::optional<std::uint64_t> parse_length(std::string_view text);

// The first Content-Length header (name compared without regard to ASCII case); a later one is
// never consulted, so a first one that is not a number means no length.
std::optional<std::uint64_t> content_length(const HeaderList& headers);

// The text with every byte that is not part of well-formed UTF-8 replaced by U+FFFD.
std::string to_valid_utf8(std::string_view text);

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace lmf::winhttp
