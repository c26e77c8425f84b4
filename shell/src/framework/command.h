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
#include "framework/permissions.h"
#include "platform/result.h"

namespace lmf {

// Raw bytes for the page: they reach it as an ArrayBuffer, never encoded on the way.
using Bytes = std::vector<std::uint8_t>;

// A JSON answer already written out, for answers too large to build twice (rows of a select).
struct JsonText {
  std::string text;
};

// What a command answers with on success.
using Answer = std::variant<nlohmann::json, Bytes, JsonText>;
using Outcome = Result<Answer>;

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
