// The standard content type of a served file, from its name's extension.
#pragma once

#include <string_view>

namespace lmf {

std::string_view content_type_for(std::string_view path);

}  // namespace lmf
