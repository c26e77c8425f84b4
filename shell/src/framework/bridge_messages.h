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
// without the key, or not of that shape, fails with kRefused; arguments that parse_call_json
// refuses fail with its rejection, which names the command.
Result<BridgeCall> read_bridge_call(std::string_view message, std::string_view bridge_key);

// Where parked raw bytes wait: in `parts` parts (cut as part_of cuts them), part i under
// `address` + "/" + i.
struct ParkedAt {
  std::size_t parts = 1;
  std::string address;
};
// Parks raw bytes where the page can fetch them once.
using ParkBytes = std::function<ParkedAt(SharedBytes)>;
// Parks raw bytes that are still filling in, which the page fetches as they come.
using ParkFilling = std::function<ParkedAt(FillingAnswer)>;

// The longest JSON answer with non-ASCII text that the answer text carries itself. A script
// message's reply becomes a script string in the shell, which for any non-ASCII text is one of
// 16-bit characters, twice the text's length, converted and copied on the main thread on the way
// to the page: past some 256 KiB, fetching the UTF-8 text as bytes is quicker (about a third
// quicker from 1 MB up). An ASCII text stays an 8-bit string, which the message road carries
// faster than a fetch at every length measured (up to 13 MB), so it always goes that way.
inline constexpr std::size_t kLargestMessageAnswer = 256 << 10;

// The longest rejection text the page receives. Rejections quote the input they refuse by a short
// prefix of it; this bounds every other text that may quote more (the opener's link, a peer's
// message), cut as excerpt cuts it.
inline constexpr std::size_t kLongestRejection = 4096;

// The answer as the page script reads it: one kind letter, then
//   "j" the JSON text of the answer,
//   "e" the rejection text,
//   "b" the byte length, the number of parts and the address the page fetches them from (`park`,
//       or `park_filling` for bytes still filling in), with a space between,
//   "t" as "b", for the UTF-8 JSON text of an answer longer than kLargestMessageAnswer that is not
//       all ASCII.
std::string answer_text(Outcome outcome, const ParkBytes& park, const ParkFilling& park_filling = {});

// Constant-time comparison of a presented secret with the expected one.
bool same_secret(std::string_view presented, std::string_view expected);

}  // namespace lmf
