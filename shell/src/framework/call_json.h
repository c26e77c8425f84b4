// Reading a call's JSON text. The page's arguments are outside input: values nested without end
// would exhaust the stack of whatever walks them afterwards, and an object naming a member twice
// would let its last copy win unseen (a request whose `url` is given twice goes to the second).
// Both are refused while the text is parsed, before any command sees the arguments.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/result.h"

namespace lmf {

// The deepest a call's arguments may nest: the argument object is one level, and so is each array
// or object inside it.
inline constexpr std::size_t kDeepestArgs = 256;

// A call written as one JSON array `[command, arguments]`. Fails with an empty text when the text
// is no such array (not JSON, another shape, no text first), and otherwise with the rejection
// naming the command: "invalid args `{key}` for command `{command}`: {reason}", where `key` is the
// argument the fault lies under, or "invalid args for command `{command}`: {reason}".
struct CallJson {
  std::string command;
  nlohmann::json args;
};
Result<CallJson> parse_call_json(std::string_view text);

// A call's arguments alone, for `command`, failing with a rejection as above.
Result<nlohmann::json> parse_call_args(std::string_view command, std::string_view text);

}  // namespace lmf
