/*
 * Reduces an address to its lower-cased scheme, host and port by plain text scanning, with an
 * empty result for whatever has no host. blob_of_origin builds on url_origin to compare a blob's
 * inner origin with a given one.
 */
#include "framework/url_origin.h"

#include <cctype>

namespace lmf {
namespace {

// The cast matters: std::isalnum is undefined for negative char values, which non-ASCII bytes can
// be.
bool scheme_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

constexpr std::string_view kBlob = "blob:";

}  // namespace

std::string url_origin(std::string_view url) {
  if (url.size() > kBlob.size() && lower(url.substr(0, kBlob.size())) == kBlob) {
    std::string_view inner = url.substr(kBlob.size());
    // A blob never wraps another blob.
    if (inner.size() >= kBlob.size() && lower(inner.substr(0, kBlob.size())) == kBlob) return {};
    return url_origin(inner);
  }
  std::size_t colon = url.find(':');
  if (colon == 0 || colon == std::string_view::npos || !std::isalpha(static_cast<unsigned char>(url[0]))) return {};
  for (std::size_t i = 0; i < colon; ++i) {
    if (!scheme_char(url[i])) return {};
  }
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return {};
  rest.remove_prefix(2);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#\\"));
  // Whatever stands before the last "@" is user information, never the host.
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (authority.empty()) return {};
  for (char c : authority) {
    if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c))) return {};
  }
  return lower(url.substr(0, colon)) + "://" + lower(authority);
}

// The check for an empty origin keeps a blob without a host, whose origin is also empty, from
// matching it.
bool blob_of_origin(std::string_view url, std::string_view origin) {
  return url.size() > kBlob.size() && lower(url.substr(0, kBlob.size())) == kBlob && !origin.empty() &&
         url_origin(url) == origin;
}

}  // namespace lmf
