// Failure texts quote what the caller sent so the page can tell which input was refused; a long
// input (a path or URL of many megabytes) is quoted by its first bytes only, so a refusal never
// carries the input back whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lmf {

// The most bytes of an input that a failure text quotes.
inline constexpr std::size_t kLongestExcerpt = 160;

// `text` itself when it is at most `longest` bytes long; otherwise its first bytes up to that length
// (never a UTF-8 sequence cut in two), then "… (N bytes)" with the whole length.
std::string excerpt(std::string_view text, std::size_t longest = kLongestExcerpt);

}  // namespace lmf
