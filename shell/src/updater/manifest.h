// The update feed's answer: the release it offers and one installer per platform, read strictly.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace lmf::updater {

struct PlatformEntry {
  std::string signature;  // base64 of a minisign signature file
  std::string url;        // where the installer is downloaded
};

struct Manifest {
  std::string version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  bool mandatory = false;
  std::map<std::string, PlatformEntry> platforms;
};

// Members in any order, unknown members ignored, a known member given twice refused (a repeated
// platform key replaces the earlier entry), only JSON white space around the object. Faults read
// "Invalid update manifest: {description} at line {line} column {column}".
Result<Manifest> parse_manifest(std::string_view bytes);

}  // namespace lmf::updater
