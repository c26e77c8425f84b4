/*
 * Answers two questions about single sign-on: one acquires a Kerberos credential through GSSAPI
 * and releases it at once, the other tests whether a helper program is executable.
 */
#include "platform/logon_credentials.h"

#include <gssapi/gssapi.h>
#include <gssapi/gssapi_krb5.h>
#include <unistd.h>

namespace lmf::platform {

bool has_kerberos_ticket() {
  OM_uint32 minor = 0;
  gss_cred_id_t credential = GSS_C_NO_CREDENTIAL;
  OM_uint32 lifetime = 0;
  gss_OID_desc krb5 = *gss_mech_krb5;
  gss_OID_set_desc mechanisms{1, &krb5};
  OM_uint32 major = gss_acquire_cred(&minor, GSS_C_NO_NAME, GSS_C_INDEFINITE, &mechanisms, GSS_C_INITIATE,
                                     &credential, nullptr, &lifetime);
  if (credential != GSS_C_NO_CREDENTIAL) gss_release_cred(&minor, &credential);
  // Success alone is not enough: a lifetime of 0 means an expired credential.
  return major == GSS_S_COMPLETE && lifetime > 0;
}

bool has_winbind_ntlm() {
  // The helper curl was built to call for NTLM single sign-on.
  return access("/usr/bin/ntlm_auth", X_OK) == 0;
}

}  // namespace lmf::platform
