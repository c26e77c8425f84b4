/*
 * Looks a file name's last extension up in a fixed table, ignoring case, and answers
 * application/octet-stream for whatever the table does not hold.
 */
#include "framework/content_type.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace lmf {

std::string_view content_type_for(std::string_view path) {
  // Keys are lower case, as the lookup lowers only the path's extension. The size must match the
  // entries: a larger number would leave empty pairs, and "name." would then match one and get an
  // empty type.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 32> kTypes{{
      {"html", "text/html; charset=utf-8"},
      {"htm", "text/html; charset=utf-8"},
      {"js", "text/javascript; charset=utf-8"},
      {"mjs", "text/javascript; charset=utf-8"},
      {"css", "text/css; charset=utf-8"},
      {"json", "application/json"},
      {"map", "application/json"},
      {"webmanifest", "application/manifest+json"},
      {"xml", "application/xml"},
      {"txt", "text/plain; charset=utf-8"},
      {"md", "text/markdown; charset=utf-8"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"gif", "image/gif"},
      {"svg", "image/svg+xml"},
      {"webp", "image/webp"},
      {"ico", "image/vnd.microsoft.icon"},
      {"ttf", "font/ttf"},
      {"otf", "font/otf"},
      {"woff", "font/woff"},
      {"woff2", "font/woff2"},
      {"wasm", "application/wasm"},
      {"pdf", "application/pdf"},
      {"mp3", "audio/mpeg"},
      {"mp4", "video/mp4"},
      {"epub", "application/epub+zip"},
      {"webm", "video/webm"},
      {"m4a", "audio/mp4"},
      {"ogg", "audio/ogg"},
      {"wav", "audio/wav"},
      {"m4v", "video/x-m4v"},
  }};
  // Cutting at the last slash first keeps a folder's dot out of it: "/v1.2/readme" leaves
  // "readme", which has no extension. A query is not cut off, so "a.js?x" would look up "js?x".
  auto slash = path.rfind('/');
  auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  std::string ext(name.substr(dot + 1));
  // std::tolower is undefined for negative values, which a plain char from a non-ASCII name can
  // hold, hence the cast.
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [known, type] : kTypes) {
    if (known == ext) return type;
  }
  // A file without a known type, such as "/.well-known/apple-app-site-association", is JSON or
  // data; the browser must not guess.
  return "application/octet-stream";
}

}  // namespace lmf
