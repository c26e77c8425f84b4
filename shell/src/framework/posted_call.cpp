/*
 * Turns the parts of a posted request into the arguments of a command. posted_length reads a count
 * from a head, and posted_call picks one of three forms by content type and head: bytes alone,
 * bytes with JSON arguments, or JSON alone. Bad input comes back as a Failure that names the
 * command.
 */
#include "framework/posted_call.h"

#include <fmt/format.h>

#include <charconv>
#include <cstring>

#include "framework/call_json.h"
#include "platform/input_excerpt.h"

namespace lmf {

Result<std::optional<std::uint64_t>> posted_length(std::string_view command, const char* head) {
  // A missing head is a success without a value, so callers can tell it from a malformed one.
  if (head == nullptr) return std::optional<std::uint64_t>();
  std::string_view text(head);
  std::uint64_t length = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
  // The whole text must be digits: "12" passes, while "", "-1", " 12", "12a" and a number beyond
  // 64 bits fail.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return Failure{fmt::format("invalid args for command `{}`: the body length {} is no count of bytes",
                               excerpt(command), excerpt(text))};
  }
  return std::optional<std::uint64_t>(length);
}

Result<CommandArgs> posted_call(std::string command, const char* content_type, const char* args_head,
                                std::vector<std::uint8_t> body) {
  // The comparison is exact; a missing or different content type takes the JSON road below.
  bool bytes = content_type != nullptr && std::strcmp(content_type, "application/octet-stream") == 0;
  if (bytes && args_head == nullptr) return CommandArgs::bytes(std::move(command), std::move(body));
  if (bytes) {
    // The command is parsed against before it is moved into the result.
    auto args = parse_call_args(command, args_head);
    if (!args) return args.failure();
    return CommandArgs::json_and_bytes(std::move(command), std::move(args).value(), std::move(body));
  }
  if (args_head != nullptr) {
    return Failure{fmt::format("invalid args for command `{}`: arguments come in the body or in the head, not both",
                               excerpt(command))};
  }
  // An empty body is not valid JSON, so a call without arguments is given an empty object instead
  // of being parsed.
  if (body.empty()) return CommandArgs::json(std::move(command), nlohmann::json::object());
  auto args = parse_call_args(command, std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
  if (!args) return args.failure();
  return CommandArgs::json(std::move(command), std::move(args).value());
}

}  // namespace lmf
