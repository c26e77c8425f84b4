// One command call from the page as the framework hands it over: the name, the arguments, and the
// responder that answers it exactly once, from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/command_args.h"
#include "framework/filling_bytes.h"
#include "framework/permissions.h"
#include "platform/result.h"

namespace lmf {

// Raw bytes for the page: they reach it as an ArrayBuffer, never encoded on the way.
using Bytes = std::vector<std::uint8_t>;

// A JSON answer already written out, for answers too large to build twice (rows of a select).
struct JsonText {
  std::string text;
};

// Raw bytes that the program goes on reading after the answer (a file written behind it): the page
// gets them without a copy, and they are freed when both are done with them.
using SharedBytes = std::shared_ptr<const Bytes>;

// Raw bytes the page takes as they come in, while the command goes on filling them: their state,
// and the bytes themselves, held here since the filling lets go of them once it is over.
struct FillingAnswer {
  std::shared_ptr<FillingBytes> filling;
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

// What a command answers with on success. A record whose members have a fixed order (the page or a
// peer reads them in that order) answers with ordered_json, which keeps its members as they were
// added; plain json writes them sorted by name.
using Answer = std::variant<nlohmann::json, nlohmann::ordered_json, Bytes, SharedBytes, JsonText, FillingAnswer>;
using Outcome = Result<Answer>;

// The compact JSON text of an answer that is not raw bytes. Throws nlohmann's error for a text
// that is not valid UTF-8.
std::string json_text(const Answer& answer);

class Responder {
 public:
  // `finish` is called once, on the main thread, with the outcome.
  using Finish = std::function<void(Outcome)>;
  using Post = std::function<void(std::function<void()>)>;

  Responder(Finish finish, Post post_to_main);

  void resolve(nlohmann::json value) const { answer(Answer(std::move(value))); }
  void resolve_bytes(Bytes bytes) const { answer(Answer(std::move(bytes))); }
  void resolve_json_text(std::string text) const { answer(Answer(JsonText{std::move(text)})); }
  void reject(std::string text) const { answer(Failure{std::move(text)}); }
  // Answers with whatever the outcome holds. Later answers of the same call are ignored.
  void answer(Outcome outcome) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

struct Invoke {
  std::string command;  // as the page sent it, e.g. "download_file" or "plugin:sql|select"
  CommandArgs args;
  Responder responder;
  std::string window_label;  // the calling window, for permission checks
  CommandScope scope = {};   // a service command's scopes, filled in by the permission check
};

}  // namespace lmf
