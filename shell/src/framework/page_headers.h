// The headers a served page file carries beyond its type: the configured content security policy,
// on HTML answers only, as those are the documents it governs (a worker's script would take one as
// its own policy, which the page's workers are not meant to have).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/config.h"

namespace lmf {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

HeaderList page_file_headers(const SecurityConfig& security, std::string_view content_type);

}  // namespace lmf
