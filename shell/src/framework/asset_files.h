// What the asset protocol and the media server share: the asset scope of the configuration, and
// opening the part of a scoped file that a request asks for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/byte_range.h"
#include "framework/config.h"
#include "framework/path_scope.h"

namespace lmf {

struct AssetScope {
  ScopeLists scope;
  PathVariables variables;
};

AssetScope asset_scope(const Config& config);

// A requested file, opened: its descriptor, size, type and the range to send.
struct AssetFile {
  int fd = -1;
  std::uint64_t size = 0;
  std::string path;
  std::string content_type;
  RangeChoice range;

  AssetFile() = default;
  AssetFile(AssetFile&& other) noexcept;
  AssetFile& operator=(AssetFile&&) = delete;
  ~AssetFile();
};

struct AssetRefusal {
  unsigned status;  // 403 outside the scope, 404 missing or not a file
  std::string text;
};

// Opens `encoded_path` (the file's absolute path percent-encoded once, as `convertFileSrc` writes
// it) when the scope admits its canonical form and it is a regular file.
std::variant<AssetFile, AssetRefusal> open_asset(const AssetScope& scope, std::string_view encoded_path,
                                                 std::string_view range_header);

// Percent-decodes once; nothing when an escape is malformed or decodes to NUL.
std::optional<std::string> percent_decoded(std::string_view text);

}  // namespace lmf
