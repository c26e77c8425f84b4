// The part of a file a Range request header asks for, as the asset protocol and the media server
// answer it: one range of bytes, the whole file, or nothing that can be served.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lmf {

struct RangeChoice {
  enum Kind { whole, partial, unsatisfiable } kind = whole;
  std::uint64_t start = 0;
  std::uint64_t length = 0;
};

// `header` is the Range header's value, or empty when the request has none. A header that is not a
// single "bytes=" range is ignored, and the whole file is served.
RangeChoice choose_range(std::string_view header, std::uint64_t size);

// "bytes 0-99/1000", or "bytes */1000" for an unsatisfiable range.
std::string content_range(const RangeChoice& choice, std::uint64_t size);

}  // namespace lmf
