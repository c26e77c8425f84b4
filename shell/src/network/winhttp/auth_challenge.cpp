/*
 * Reads the challenges of a refusal into a set of scheme bits and picks one scheme from it.
 * offered_schemes cuts each matching header into comma items and ORs together the bits of the
 * schemes it knows; choose_scheme intersects that set with what the client can answer.
 */
#include "network/winhttp/auth_challenge.h"

#include <vector>

#include "network/winhttp/response_headers.h"

namespace lmf::winhttp {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t'; }

// Splits a header value at the commas that stand outside quoted strings.
std::vector<std::string_view> comma_items(std::string_view value) {
  std::vector<std::string_view> items;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (quoted && c == '\\') {
      // Skips the escaped character, so a \" inside a quoted string does not end it.
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      items.push_back(value.substr(start, i - start));
      start = i + 1;
    }
  }
  // The last item has no comma after it; an empty value yields one empty item, which the caller
  // skips.
  items.push_back(value.substr(start));
  return items;
}

unsigned scheme_bit(std::string_view token) {
  if (equals_ignoring_ascii_case(token, "Negotiate")) return auth_negotiate;
  if (equals_ignoring_ascii_case(token, "NTLM")) return auth_ntlm;
  if (equals_ignoring_ascii_case(token, "Digest")) return auth_digest;
  if (equals_ignoring_ascii_case(token, "Basic")) return auth_basic;
  return 0;
}

}  // namespace

unsigned offered_schemes(const HeaderList& headers, std::string_view header_name) {
  unsigned offered = 0;
  for (const auto& [name, value] : headers) {
    if (!equals_ignoring_ascii_case(name, header_name)) continue;
    // Each item is either a challenge ("Digest realm=..." or a bare "NTLM") or one more
    // parameter of the challenge before it ("nonce=...").
    for (std::string_view item : comma_items(value)) {
      while (!item.empty() && is_space(item.front())) item.remove_prefix(1);
      std::size_t end = 0;
      while (end < item.size() && !is_space(item[end]) && item[end] != '=') ++end;
      // A token ended by "=" is a parameter. From `Digest realm="a,b", nonce="x", NTLM` the nonce
      // item is skipped, leaving 0x8 | 0x2 = 0xA.
      if (end == 0 || (end < item.size() && item[end] == '=')) continue;
      offered |= scheme_bit(item.substr(0, end));
    }
  }
  return offered;
}

std::optional<AuthScheme> choose_scheme(unsigned offered, unsigned answerable) {
  // The order of this list is the preference, not the bit values.
  for (AuthScheme scheme : {auth_negotiate, auth_ntlm, auth_digest, auth_basic}) {
    if ((offered & scheme) && (answerable & scheme)) return scheme;
  }
  return std::nullopt;
}

}  // namespace lmf::winhttp
