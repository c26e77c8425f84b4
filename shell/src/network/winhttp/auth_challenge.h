// Which authentication schemes a 401 or 407 response offers, and which one the client answers.
#pragma once

#include <optional>
#include <string_view>

#include "network/winhttp/winhttp.h"

namespace lmf::winhttp {

// The schemes the client speaks, as bits of a set.
enum AuthScheme : unsigned {
  auth_basic = 0x1,
  auth_ntlm = 0x2,
  auth_digest = 0x8,
  auth_negotiate = 0x10,
};

// The schemes named by the challenges in every header called `header_name` (WWW-Authenticate for a
// server, Proxy-Authenticate for a proxy). Other schemes (Bearer, Passport, ...) are left out.
unsigned offered_schemes(const HeaderList& headers, std::string_view header_name);

// The first of Negotiate, NTLM, Digest and Basic that is offered and that the client holds
// credentials for; none ends the attempts and the refusal is returned as it is.
std::optional<AuthScheme> choose_scheme(unsigned offered, unsigned answerable);

}  // namespace lmf::winhttp
