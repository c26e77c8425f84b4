// Reading a command's arguments by key, with the texts the page receives when one is missing or of
// the wrong type. Commands read their arguments in the order they need them; the first failure
// decides. A record type gets its own reader by specialising `ArgDecoder`.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/result.h"

namespace lmf {

// "invalid type: integer `5`, expected a string": the decoder's reason for a value of the wrong type.
std::string invalid_type(const nlohmann::json& value, std::string_view expected);

// Decodes one argument value; specialise for records (reason texts as `invalid_type` builds them,
// "missing field `url`" for a missing member).
template <class T, class = void>
struct ArgDecoder;

template <>
struct ArgDecoder<std::string> {
  static Result<std::string> decode(const nlohmann::json& value);
};
// A text read where it stands, never copied: valid for as long as the call's arguments are.
template <>
struct ArgDecoder<std::string_view> {
  static Result<std::string_view> decode(const nlohmann::json& value);
};
template <>
struct ArgDecoder<bool> {
  static Result<bool> decode(const nlohmann::json& value);
};
template <>
struct ArgDecoder<std::uint64_t> {
  static Result<std::uint64_t> decode(const nlohmann::json& value);
};
template <>
struct ArgDecoder<std::int64_t> {
  static Result<std::int64_t> decode(const nlohmann::json& value);
};
template <>
struct ArgDecoder<double> {
  static Result<double> decode(const nlohmann::json& value);
};
// A JSON argument read where it stands, never copied (it can be as large as the call): valid for as
// long as the call's arguments are.
using JsonRef = std::reference_wrapper<const nlohmann::json>;
template <>
struct ArgDecoder<JsonRef> {
  static Result<JsonRef> decode(const nlohmann::json& value) { return std::cref(value); }
};
// A map of header name to text value: an object whose values are all texts.
template <>
struct ArgDecoder<std::map<std::string, std::string>> {
  static Result<std::map<std::string, std::string>> decode(const nlohmann::json& value);
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// A call's bytes, shared rather than copied: a body of many megabytes is held once from the page's
// request to the peer that receives it.
using CallBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

class CommandArgs {
 public:
  static CommandArgs json(std::string command, nlohmann::json value);
  // Bytes alone: every keyed read is refused.
  static CommandArgs bytes(std::string command, std::vector<std::uint8_t> body);
  // Arguments and bytes beside them, such as a request and its body.
  static CommandArgs json_and_bytes(std::string command, nlohmann::json value, std::vector<std::uint8_t> body);

  // Whether the call carries bytes alone, without arguments.
  bool is_bytes() const { return is_bytes_; }
  const nlohmann::json& json_value() const { return value_; }
  // The call's bytes; null when it carries none.
  const CallBytes& body() const { return bytes_; }

  // The argument under `key`. std::optional<T> reads an absent or null member as none.
  template <class T>
  Result<T> get(std::string_view key) const {
    if constexpr (IsOptional<T>::value) {
      using Inner = typename T::value_type;
      if (is_bytes_) return bytes_payload(key);
      const nlohmann::json* member = find(key);
      if (member == nullptr || member->is_null()) return T{};
      auto decoded = ArgDecoder<Inner>::decode(*member);
      if (!decoded) return invalid_args(key, decoded.error());
      return T{std::move(decoded).value()};
    } else {
      if (is_bytes_) return bytes_payload(key);
      const nlohmann::json* member = find(key);
      if (member == nullptr) return invalid_args(key, missing_key(key));
      auto decoded = ArgDecoder<T>::decode(*member);
      if (!decoded) return invalid_args(key, decoded.error());
      return decoded;
    }
  }

 private:
  const nlohmann::json* find(std::string_view key) const;
  Failure invalid_args(std::string_view key, std::string_view reason) const;
  std::string missing_key(std::string_view key) const;
  Failure bytes_payload(std::string_view key) const;

  std::string command_;
  bool is_bytes_ = false;
  nlohmann::json value_;
  CallBytes bytes_;
};

}  // namespace lmf
