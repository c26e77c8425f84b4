/*
 * Table tests for the two steps that settle how to answer a proxy's challenge. First the header
 * list is read into a bit mask of the schemes offered, then one scheme is picked that is both in
 * that mask and in the mask of what can be answered. An empty mask means that nothing usable was
 * offered, and the choice is then empty as well.
 */
#include "network/winhttp/auth_challenge.h"

#include <gtest/gtest.h>

namespace lmf::winhttp {
namespace {

TEST(OfferedSchemes, ReadsEveryChallengeOfTheTargetsHeader) {
  struct Case {
    const char* name;
    HeaderList headers;
    unsigned expected;
  };
  // In the Digest row neither the comma inside the quotes nor those between parameters start a new
  // challenge. Only the one before Basic does, so the header yields two schemes.
  const Case cases[] = {
      {"one per header",
       {{"Proxy-Authenticate", "Basic realm=\"lab\""}, {"Proxy-Authenticate", "NTLM"},
        {"Proxy-Authenticate", "Negotiate"}},
       auth_basic | auth_ntlm | auth_negotiate},
      {"several in one header, commas inside quotes",
       {{"Proxy-Authenticate", "Digest realm=\"a, b\", nonce=\"x\", qop=\"auth\", Basic realm=\"c\""}},
       auth_digest | auth_basic},
      {"a token68 after the scheme", {{"Proxy-Authenticate", "Negotiate YIIBhgYGKwYBBQUCoIIBejCC=="}}, auth_negotiate},
      {"case does not matter", {{"proxy-authenticate", "ntlm"}}, auth_ntlm},
      {"only the target's header counts", {{"WWW-Authenticate", "Basic realm=\"x\""}}, 0},
      {"schemes outside the four", {{"Proxy-Authenticate", "Passport1.4 x=1"}, {"Proxy-Authenticate", "Bearer"}}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(offered_schemes(c.headers, "Proxy-Authenticate"), c.expected) << c.name;
}

TEST(ChooseScheme, PrefersNegotiateThenNtlmThenDigestThenBasic) {
  const unsigned all = auth_negotiate | auth_ntlm | auth_digest | auth_basic;
  struct Case {
    unsigned offered;
    unsigned answerable;
    std::optional<AuthScheme> expected;
  };
  // Rank decides only among schemes present in both masks. Negotiate and Basic offered, with
  // Negotiate not answerable, leaves Basic; Negotiate offered with only Basic answerable leaves
  // nothing.
  const Case cases[] = {
      {all, all, auth_negotiate},
      {auth_digest | auth_ntlm, all, auth_ntlm},
      {auth_digest | auth_basic, all, auth_digest},
      {auth_basic, all, auth_basic},
      // Without a ticket, Negotiate is passed over for what the user can answer.
      {auth_negotiate | auth_basic, auth_ntlm | auth_digest | auth_basic, auth_basic},
      {auth_negotiate, auth_basic, std::nullopt},
      {0, all, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(choose_scheme(c.offered, c.answerable), c.expected) << c.offered << "/" << c.answerable;
  }
}

}  // namespace
}  // namespace lmf::winhttp
