// The update feed's request: the endpoint template filled for this platform and version, and the
// optional bearer token.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lmf::updater {

using HeaderPairs = std::vector<std::pair<std::string, std::string>>;

// Replaces every "{{target}}", then every "{{arch}}", then every "{{current_version}}"; nothing is
// percent-encoded.
std::string fill_endpoint_template(std::string_view endpoint, std::string_view current_version);

// One `Authorization` header when a token is given (an empty one too), none otherwise.
HeaderPairs feed_headers(const std::optional<std::string>& token);

}  // namespace lmf::updater
