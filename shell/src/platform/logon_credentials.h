// Whether the signed-in user's own credentials can answer an integrated authentication scheme
// without a prompt: a Kerberos ticket for Negotiate, winbind's helper for NTLM.
#pragma once

namespace lmf::platform {

// The user's default credential cache holds a ticket that has not expired.
bool has_kerberos_ticket();

// winbind's NTLM helper is installed (the machine is joined to a domain).
bool has_winbind_ntlm();

}  // namespace lmf::platform
