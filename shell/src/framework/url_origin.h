// Which origin an address belongs to, for the shell's checks of where the top frame may go and
// which downloads it keeps: the same reading WebKit gives an address it has already normalised.
#pragma once

#include <string>
#include <string_view>

namespace lmf {

// "scheme://host[:port]" of a hierarchical address, lower-cased and without user information; a
// blob: address belongs to the origin of the address inside it. Empty for an address without a host
// (data:, about:, mailto:, a blob of one of those) and for text that is no address.
std::string url_origin(std::string_view url);

// A blob: address that a page of `origin` made.
bool blob_of_origin(std::string_view url, std::string_view origin);

}  // namespace lmf
