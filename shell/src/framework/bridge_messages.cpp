#include "framework/bridge_messages.h"

#include <sodium.h>

namespace lmf {

bool same_secret(std::string_view presented, std::string_view expected) {
  return presented.size() == expected.size() &&
         sodium_memcmp(presented.data(), expected.data(), expected.size()) == 0;
}

Result<BridgeCall> read_bridge_call(std::string_view message, std::string_view bridge_key) {
  if (message.size() < bridge_key.size() || !same_secret(message.substr(0, bridge_key.size()), bridge_key)) {
    return Failure{std::string(kRefused)};
  }
  auto parsed = nlohmann::json::parse(message.substr(bridge_key.size()), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_array() || parsed.size() != 2 || !parsed[0].is_string()) {
    return Failure{std::string(kRefused)};
  }
  return BridgeCall{parsed[0].get<std::string>(), std::move(parsed[1])};
}

std::string answer_text(Outcome outcome, const ParkBytes& park) {
  if (!outcome) return "e" + outcome.error();
  auto& answer = outcome.value();
  auto parked = [&](SharedBytes bytes) {
    auto size = bytes->size();
    auto at = park(std::move(bytes));
    return "b" + std::to_string(size) + " " + std::to_string(at.parts) + " " + at.address;
  };
  if (auto* bytes = std::get_if<Bytes>(&answer)) return parked(std::make_shared<const Bytes>(std::move(*bytes)));
  if (auto* shared = std::get_if<SharedBytes>(&answer)) return parked(std::move(*shared));
  try {
    return "j" + json_text(answer);
  } catch (const std::exception& e) {
    return std::string("e") + e.what();
  }
}

}  // namespace lmf
