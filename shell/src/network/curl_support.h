// What both HTTP clients need of libcurl: one global initialisation, owned handles, request header
// lines that cannot inject anything on the wire, and error descriptions.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>
#include <string_view>

#include "network/winhttp/winhttp.h"
#include "platform/result.h"

namespace lmf::network {

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderLines = std::unique_ptr<curl_slist, SlistDeleter>;

// A fresh easy handle; curl's global state is set up on first use. Null when curl has no memory.
EasyHandle new_easy_handle();

// CR, LF or NUL in a method or header would start a new line of the request on the wire.
bool has_line_break(std::string_view text);
inline constexpr std::string_view invalid_method_text = "Invalid request method: contains CR, LF or NUL";
inline constexpr std::string_view invalid_header_text =
    "Invalid request header: name or value contains CR, LF or NUL";

// The caller's headers as curl header lines. A repeated name keeps its last value (the caller's
// later pair replaces the earlier one); an empty value is sent as an empty header. curl's own
// Accept and Expect are left out unless the caller gives them, and so is its form Content-Type
// when `has_body`, so that only the caller's headers go with the request.
Result<HeaderLines> header_lines(const winhttp::HeaderList& headers, bool has_body);

// libcurl's failure as one description: Error { code: CURLcode(7), message: "..." }, the message
// being curl's detailed text where it gave one.
std::string describe(CURLcode code, const char* detail);

}  // namespace lmf::network
