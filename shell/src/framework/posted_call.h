// A command call posted to the page protocol (the road of calls that carry bytes, and of every call
// where the message road is missing), as its request presents it: the content type, the
// arguments' head and the body.
//   application/json           the body is the JSON arguments (none: `{}`)
//   application/octet-stream   the body is the call's bytes; the arguments, if any, stand in the
//                              head `X-Lmf-Args` as ASCII JSON text (the page escapes the rest)
// The body's length comes first in `X-Lmf-Length`, so it is read into one buffer of that size. A
// body longer than one piece is sent ahead in pieces (PendingBodies) and the call names it in
// `X-Lmf-Body`; each piece says where it goes in `X-Lmf-Offset`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/command_args.h"
#include "platform/result.h"

namespace lmf {

inline constexpr char kArgsHead[] = "X-Lmf-Args";
inline constexpr char kLengthHead[] = "X-Lmf-Length";
inline constexpr char kBodyHead[] = "X-Lmf-Body";
inline constexpr char kOffsetHead[] = "X-Lmf-Offset";

// A count the request states in a head (a length, an offset): none without the head, a failure for
// one that is no decimal count.
Result<std::optional<std::uint64_t>> posted_length(std::string_view command, const char* head);

// The call's arguments from its content type, its `X-Lmf-Args` head (null when absent) and its
// body, or the rejection the page receives.
Result<CommandArgs> posted_call(std::string command, const char* content_type, const char* args_head,
                                std::vector<std::uint8_t> body);

}  // namespace lmf
