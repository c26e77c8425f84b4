/*
 * Reads a JSON call as a script message carries it, and writes an outcome as the text the page
 * script settles. Reading compares the key at the front before it parses the rest. Writing puts a
 * kind letter before the JSON or the rejection; raw bytes and long non-ASCII JSON are parked
 * through the caller's functions, and the text then holds only their length, part count and
 * address.
 */
#include "framework/bridge_messages.h"

#include <sodium.h>

#include <algorithm>

#include "framework/call_json.h"
#include "platform/input_excerpt.h"

namespace lmf {

bool same_secret(std::string_view presented, std::string_view expected) {
  // The sizes are compared first because sodium_memcmp reads the same number of bytes from both.
  return presented.size() == expected.size() &&
         sodium_memcmp(presented.data(), expected.data(), expected.size()) == 0;
}

Result<BridgeCall> read_bridge_call(std::string_view message, std::string_view bridge_key) {
  if (message.size() < bridge_key.size() || !same_secret(message.substr(0, bridge_key.size()), bridge_key)) {
    return Failure{std::string(kRefused)};
  }
  auto call = parse_call_json(message.substr(bridge_key.size()));
  if (!call) return Failure{call.error().empty() ? std::string(kRefused) : call.error()};
  return BridgeCall{std::move(call->command), std::move(call->args)};
}

std::string answer_text(Outcome outcome, const ParkBytes& park, const ParkFilling& park_filling) {
  if (!outcome) return "e" + excerpt(outcome.error(), kLongestRejection);
  auto& answer = outcome.value();
  auto parked = [&](char kind, SharedBytes bytes) {
    // Read before the move empties the pointer. 2048 bytes in one part give "b2048 1 " and the
    // address.
    auto size = bytes->size();
    auto at = park(std::move(bytes));
    return kind + std::to_string(size) + " " + std::to_string(at.parts) + " " + at.address;
  };
  if (auto* bytes = std::get_if<Bytes>(&answer)) return parked('b', std::make_shared<const Bytes>(std::move(*bytes)));
  if (auto* shared = std::get_if<SharedBytes>(&answer)) return parked('b', std::move(*shared));
  if (auto* filling = std::get_if<FillingAnswer>(&answer)) {
    // The first "e" is the kind letter; the page sees the text from "the bytes" on.
    if (!park_filling) return "ethe bytes of this answer cannot be handed over as they come";
    auto size = filling->filling->length();
    auto at = park_filling(std::move(*filling));
    return "b" + std::to_string(size) + " " + std::to_string(at.parts) + " " + at.address;
  }
  std::string text;
  try {
    if (auto* written = std::get_if<JsonText>(&answer)) {
      text = std::move(written->text);
    } else {
      text = json_text(answer);
    }
  } catch (const std::exception& e) {
    return std::string("e") + e.what();
  }
  if (text.size() > kLargestMessageAnswer && !std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; })) {
    auto bytes = std::make_shared<Bytes>(text.begin(), text.end());
    // Frees the text before parking, so only one copy stays in memory.
    std::string().swap(text);
    return parked('t', std::move(bytes));
  }
  text.insert(text.begin(), 'j');
  return text;
}

}  // namespace lmf
