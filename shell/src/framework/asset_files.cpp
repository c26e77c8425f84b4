/*
 * Turns a percent-encoded request path into an open descriptor with its size, content type and
 * chosen byte range, or into an HTTP status with a text. The path is decoded once, then checked
 * against the scope lists and path variables taken from the configuration, and only an admitted
 * path is opened. The returned AssetFile owns the descriptor and closes it when destroyed, which
 * covers the early returns too.
 */
#include "framework/asset_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <variant>

#include "framework/content_type.h"
#include "platform/paths.h"

namespace lmf {

AssetScope asset_scope(const Config& config) {
  const auto& asset = config.security.asset_protocol;
  return {path_scope(asset.allow, asset.deny),
          {platform::app_data_dir(config.identifier), platform::app_local_data_dir(config.identifier)}};
}

AssetFile::AssetFile(AssetFile&& other) noexcept
    : fd(other.fd), size(other.size), path(std::move(other.path)), content_type(std::move(other.content_type)),
      range(other.range) {
  // Without this both destructors would close the same descriptor number.
  other.fd = -1;
}

AssetFile::~AssetFile() {
  if (fd >= 0) close(fd);
}

std::optional<std::string> percent_decoded(std::string_view text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must lie inside the text: "%4" is refused, while "%41" gives 4 * 16 + 1 = 65,
    // the letter A.
    if (i + 2 >= text.size()) return std::nullopt;
    int high = hex(text[i + 1]);
    int low = hex(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    char c = static_cast<char>(high * 16 + low);
    // A NUL would end the path early at c_str(), so the file opened would not be the one the scope
    // admitted.
    if (c == '\0') return std::nullopt;
    out += c;
    i += 2;
  }
  return out;
}

std::variant<AssetFile, AssetRefusal> open_asset(const AssetScope& scope, std::string_view encoded_path,
                                                 std::string_view range_header) {
  auto decoded = percent_decoded(encoded_path);
  if (!decoded) return AssetRefusal{400, "malformed asset path"};
  // Decoded once only: "%2F" in the URL is a separator of the path, "%252F" a "%2F" in a name.
  auto path = scoped_path(scope.scope, scope.variables, *decoded);
  if (!path) return AssetRefusal{403, path.error()};
  AssetFile file;
  file.path = path->string();
  file.fd = open(file.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (file.fd < 0) return AssetRefusal{404, "asset not found: " + *decoded};
  struct stat info {};
  // A directory also opens with O_RDONLY, hence the check of the type.
  if (fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return AssetRefusal{404, "asset not found: " + *decoded};
  file.size = static_cast<std::uint64_t>(info.st_size);
  file.content_type = std::string(content_type_for(file.path));
  file.range = choose_range(range_header, file.size);
  return file;
}

}  // namespace lmf
