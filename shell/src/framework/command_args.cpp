/*
 * Decodes JSON argument values into C++ types and holds a call's payload as JSON, raw bytes or
 * both. The decoders check the JSON type first and read nothing out of a text that merely looks
 * like a number or boolean; a mismatch becomes a Failure saying what was found and what was
 * expected. The factory functions store the command's name with the payload, and the message
 * builders at the end put that name into their texts.
 */
#include "framework/command_args.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>

#include "platform/input_excerpt.h"

namespace lmf {

namespace {

std::string describe(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return fmt::format("boolean `{}`", value.get<bool>());
    case nlohmann::json::value_t::number_integer:
      return fmt::format("integer `{}`", value.get<std::int64_t>());
    // Kept apart from the signed case so that values above the int64 maximum print correctly.
    case nlohmann::json::value_t::number_unsigned:
      return fmt::format("integer `{}`", value.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float:
      return fmt::format("floating point `{}`", value.get<double>());
    case nlohmann::json::value_t::string:
      // Dumping the excerpt as JSON adds the quotes and escapes any quotes and line breaks inside
      // it, which keeps the message on one line.
      return fmt::format("string {}", nlohmann::json(excerpt(value.get_ref<const std::string&>())).dump());
    case nlohmann::json::value_t::array:
      return "sequence";
    case nlohmann::json::value_t::object:
      return "map";
    default:
      return "value";
  }
}

}  // namespace

// The number 5 where a text is wanted gives "invalid type: integer `5`, expected a string".
std::string invalid_type(const nlohmann::json& value, std::string_view expected) {
  return fmt::format("invalid type: {}, expected {}", describe(value), expected);
}

Result<std::string> ArgDecoder<std::string>::decode(const nlohmann::json& value) {
  if (!value.is_string()) return Failure{invalid_type(value, "a string")};
  return value.get<std::string>();
}

Result<std::string_view> ArgDecoder<std::string_view>::decode(const nlohmann::json& value) {
  if (!value.is_string()) return Failure{invalid_type(value, "a string")};
  // The view points into the string held by the JSON value, so it is valid only while that value
  // lives unchanged.
  return std::string_view(value.get_ref<const std::string&>());
}

Result<bool> ArgDecoder<bool>::decode(const nlohmann::json& value) {
  if (!value.is_boolean()) return Failure{invalid_type(value, "a boolean")};
  return value.get<bool>();
}

Result<std::uint64_t> ArgDecoder<std::uint64_t>::decode(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  // is_number_integer is true for unsigned values as well, so those are taken first and what is
  // left is signed. A signed value of zero or more is still accepted, -1 is an invalid value, and
  // 3.0 is a float and so an invalid type.
  if (value.is_number_integer()) {
    auto n = value.get<std::int64_t>();
    if (n >= 0) return static_cast<std::uint64_t>(n);
    return Failure{fmt::format("invalid value: integer `{}`, expected u64", n)};
  }
  return Failure{invalid_type(value, "u64")};
}

Result<std::int64_t> ArgDecoder<std::int64_t>::decode(const nlohmann::json& value) {
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    auto n = value.get<std::uint64_t>();
    // 9223372036854775807 still fits; one more is refused rather than wrapping to a negative
    // number.
    if (n <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return static_cast<std::int64_t>(n);
    }
    return Failure{fmt::format("invalid value: integer `{}`, expected i64", n)};
  }
  return Failure{invalid_type(value, "i64")};
}

Result<double> ArgDecoder<double>::decode(const nlohmann::json& value) {
  // Integers are accepted too, and those beyond 2^53 may be rounded.
  if (!value.is_number()) return Failure{invalid_type(value, "f64")};
  return value.get<double>();
}

Result<std::map<std::string, std::string>> ArgDecoder<std::map<std::string, std::string>>::decode(
    const nlohmann::json& value) {
  if (!value.is_object()) return Failure{invalid_type(value, "a map")};
  std::map<std::string, std::string> out;
  for (const auto& [name, text] : value.items()) {
    // One member that is not a text fails the whole map. The message describes that value but does
    // not name the member.
    if (!text.is_string()) return Failure{invalid_type(text, "a string")};
    out.emplace(name, text.get<std::string>());
  }
  return out;
}

CommandArgs CommandArgs::json(std::string command, nlohmann::json value) {
  CommandArgs args;
  args.command_ = std::move(command);
  args.value_ = std::move(value);
  return args;
}

CommandArgs CommandArgs::bytes(std::string command, std::vector<std::uint8_t> body) {
  CommandArgs args;
  args.command_ = std::move(command);
  args.is_bytes_ = true;
  // The body is moved, not copied, and sits behind a shared pointer to const, so several holders
  // can share it and none can change it through that pointer.
  args.bytes_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(body));
  return args;
}

CommandArgs CommandArgs::json_and_bytes(std::string command, nlohmann::json value, std::vector<std::uint8_t> body) {
  // Built through json, so is_bytes_ is not set as it is in bytes, and find still looks keys up in
  // the JSON value.
  CommandArgs args = json(std::move(command), std::move(value));
  args.bytes_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(body));
  return args;
}

// Null means the key is absent or the value is no object. A key given as JSON null yields a
// pointer to that null, so callers can tell the two apart. The pointer refers into value_ and must
// not outlive it.
const nlohmann::json* CommandArgs::find(std::string_view key) const {
  if (!value_.is_object()) return nullptr;
  auto it = value_.find(key);
  return it == value_.end() ? nullptr : &*it;
}

// With the reason from a decoder this reads, for example, "invalid args `url` for command
// `download_file`: invalid type: null, expected a string".
Failure CommandArgs::invalid_args(std::string_view key, std::string_view reason) const {
  return Failure{fmt::format("invalid args `{}` for command `{}`: {}", key, command_, reason)};
}

// Returns plain text, not a Failure, so it can also be passed to invalid_args as the reason.
std::string CommandArgs::missing_key(std::string_view key) const {
  return fmt::format("command {} missing required key {}", command_, key);
}

Failure CommandArgs::bytes_payload(std::string_view key) const {
  return Failure{fmt::format(
      "command {} expected a value for key {} but the IPC call used a bytes payload", command_, key)};
}

}  // namespace lmf
