// What travels over the command bridge: a JSON call as the script message road carries it, and an
// answer as both roads hand it back to the page script.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "framework/command.h"
#include "platform/result.h"

namespace lmf {

// The text of every refused call: it gives no hint of why.
inline constexpr std::string_view kRefused = "refused";

struct BridgeCall {
  std::string command;
  nlohmann::json args;
};

// A script message is the run's bridge key followed by the JSON text `[command, args]`. A message
// without the key, or not of that shape, fails with kRefused.
Result<BridgeCall> read_bridge_call(std::string_view message, std::string_view bridge_key);

// Where parked raw bytes wait: in `parts` parts (cut as part_of cuts them), part i under
// `address` + "/" + i.
struct ParkedAt {
  std::size_t parts = 1;
  std::string address;
};
// Parks raw bytes where the page can fetch them once.
using ParkBytes = std::function<ParkedAt(SharedBytes)>;

// The answer as the page script reads it: one kind letter, then
//   "j" the JSON text of the answer,
//   "e" the rejection text,
//   "b" the byte length, the number of parts and the address the page fetches them from (`park`),
//       with a space between.
std::string answer_text(Outcome outcome, const ParkBytes& park);

// Constant-time comparison of a presented secret with the expected one.
bool same_secret(std::string_view presented, std::string_view expected);

}  // namespace lmf
