/*
 * Builds the extra headers for a page file, comparing its content type without parameters.
 */
#include "framework/page_headers.h"

namespace lmf {

namespace {

bool is_html(std::string_view content_type) {
  // "text/html ; charset=utf-8" is cut to "text/html ", then loses the space; without a semicolon
  // the whole text stays.
  auto mime = content_type.substr(0, content_type.find(';'));
  while (!mime.empty() && mime.back() == ' ') mime.remove_suffix(1);
  return mime == "text/html";
}

}  // namespace

HeaderList page_file_headers(const SecurityConfig& security, std::string_view content_type) {
  HeaderList headers;
  if (security.content_security_policy && is_html(content_type)) {
    headers.emplace_back("Content-Security-Policy", *security.content_security_policy);
  }
  return headers;
}

}  // namespace lmf
