/*
 * Common ground for code that uses curl: handles created after global start-up, request headers
 * turned into a curl list, and error codes turned into one line of text. Header names and values
 * are checked for line breaks before they are joined into lines, since a break would start another
 * header.
 */
#include "network/curl_support.h"

#include <mutex>
#include <vector>

#include "network/winhttp/response_headers.h"

namespace lmf::network {
namespace {

void initialise_once() {
  static std::once_flag once;
  // Start-up must finish before any handle exists, and `call_once` makes threads arriving together
  // wait for it.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string quoted(std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\u{";
          if (c >= 0x10) out += hex[c >> 4];
          out += hex[c & 0xF];
          out += "}";
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace

EasyHandle new_easy_handle() {
  initialise_once();
  return EasyHandle(curl_easy_init());
}

bool has_line_break(std::string_view text) {
  // The explicit length 3 keeps the NUL in the search set; a plain literal would end before it.
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

Result<HeaderLines> header_lines(const winhttp::HeaderList& headers, bool has_body) {
  // Last value wins, at the place of the first occurrence.
  std::vector<std::pair<std::string_view, std::string_view>> merged;
  // With "A: 1", "B: 2", "a: 3" the result is "A: 3", "B: 2": the first spelling and place stay,
  // the value changes.
  for (const auto& [name, value] : headers) {
    if (has_line_break(name) || has_line_break(value)) return fail(std::string(invalid_header_text));
    bool replaced = false;
    for (auto& entry : merged) {
      if (winhttp::equals_ignoring_ascii_case(entry.first, name)) {
        entry.second = value;
        replaced = true;
        break;
      }
    }
    if (!replaced) merged.emplace_back(name, value);
  }

  HeaderLines lines;
  auto add = [&](const std::string& line) {
    // Append returns the head of the same list, so ownership is released before the reset, which
    // would otherwise free the list it is about to keep. When append fails, `lines` still owns the
    // old list.
    curl_slist* grown = curl_slist_append(lines.get(), line.c_str());
    if (!grown) return false;
    (void)lines.release();
    lines.reset(grown);
    return true;
  };
  auto given = [&](std::string_view name) {
    for (const auto& entry : merged) {
      if (winhttp::equals_ignoring_ascii_case(entry.first, name)) return true;
    }
    return false;
  };

  bool ok = true;
  for (const auto& [name, value] : merged) {
    // "Name:" would tell curl to drop a header; "Name;" sends it empty.
    ok = ok && add(value.empty() ? std::string(name) + ";" : std::string(name) + ": " + std::string(value));
  }
  // A name with a bare colon stops curl from adding its own default for that header, so only the
  // caller's values are sent.
  if (!given("Accept")) ok = ok && add("Accept:");
  if (!given("Expect")) ok = ok && add("Expect:");
  if (has_body && !given("Content-Type")) ok = ok && add("Content-Type:");
  if (!ok) return fail("Out of memory for request headers");
  return lines;
}

std::string describe(CURLcode code, const char* detail) {
  // The detail text wins when there is one; null or empty falls back to curl's general text for
  // the code.
  std::string message = detail && *detail ? detail : curl_easy_strerror(code);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return "Error { code: CURLcode(" + std::to_string(static_cast<int>(code)) + "), message: " + quoted(message) + " }";
}

}  // namespace lmf::network
