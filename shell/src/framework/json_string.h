// JSON string literals written straight onto a text, for answers too large to build as JSON values
// first (the rows of a select, which can hold a whole library in one text).
#pragma once

#include <string>
#include <string_view>

namespace lmf {

// Appends `text` as a JSON string literal, exactly as nlohmann's compact dump writes it with
// replacement of invalid UTF-8: valid UTF-8 passes through unescaped, so runs of ordinary text are
// copied whole rather than byte by byte.
void append_json_string(std::string& out, std::string_view text);

}  // namespace lmf
