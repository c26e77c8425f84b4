/*
 * Parses call text with a SAX handler that builds the JSON tree itself, so a fault can stop the
 * parse midway. Scalars go through put, which places a value in the innermost open container, and
 * arrays and objects go through open, which also pushes them on a stack until close. A callback
 * that returns false ends the parse, and the builder then holds what went wrong. The two entry
 * points turn that state into a Failure, or move the finished value out.
 */
#include "framework/call_json.h"

#include <fmt/format.h>

#include <optional>
#include <vector>

#include "platform/input_excerpt.h"

namespace lmf {

namespace {

using nlohmann::json;

// Builds the value as nlohmann's own DOM reader does, and stops at the first fault. Texts and
// member names are moved out of the lexer's buffer, which it clears before its next token, so no
// text of the arguments is copied on the way.
class BoundedBuilder {
 public:
  // `outer` is 1 when the arguments stand inside the call array, 0 when the text is them alone.
  explicit BoundedBuilder(std::size_t outer) : outer_(outer) {}

  bool null() { return put(json(nullptr)); }
  bool boolean(bool value) { return put(json(value)); }
  bool number_integer(json::number_integer_t value) { return put(json(value)); }
  bool number_unsigned(json::number_unsigned_t value) { return put(json(value)); }
  bool number_float(json::number_float_t value, const json::string_t&) { return put(json(value)); }
  bool string(json::string_t& value) {
    // The first text directly in the call array is the command. A null takes its place in the
    // array so that positions still count it, and command_read_ is set first because put checks it
    // at position 0.
    if (outer_ == 1 && stack_.size() == 1 && !command_read_) {
      command_read_ = true;
      command_ = std::move(value);
      return put(json(nullptr));
    }
    return put(json(std::move(value)));
  }
  bool binary(json::binary_t&) { return false; }  // JSON text has none

  bool start_object(std::size_t) { return open(json::value_t::object); }
  bool start_array(std::size_t) { return open(json::value_t::array); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(json::string_t& name) {
    auto& members = stack_.back()->get_ref<json::object_t&>();
    // The argument object is the second open container inside a call array and the first when it
    // stands alone. Its member names are remembered, so for {"a":1,"b":{"c":1,"c":2}} the
    // rejection names b as the argument and c as the duplicate. The copy is taken before the name
    // is moved below.
    bool argument_level = stack_.size() == outer_ + 1;
    if (argument_level) key_ = name;
    // The null is a placeholder that put overwrites through member_ when the member's value
    // arrives.
    auto [at, added] = members.emplace(std::move(name), nullptr);
    if (!added) return refuse(fmt::format("duplicate field `{}`", excerpt(at->first)));
    member_ = &at->second;
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    if (!fault_) fault_ = "the payload is not JSON";
    not_json_ = true;
    return false;
  }

  json& root() { return root_; }
  bool command_read() const { return command_read_; }
  const std::string& command() const { return command_; }
  bool shape_refused() const { return shape_refused_; }
  bool not_json() const { return not_json_; }
  const std::optional<std::string>& fault() const { return fault_; }
  const std::string& key() const { return key_; }

 private:
  bool put(json value) {
    if (stack_.empty()) {
      // The call is an array; arguments alone may be any value, which the commands judge.
      if (outer_ == 1 && !value.is_array()) return refuse_shape();
      root_ = std::move(value);
      last_ = &root_;
      return true;
    }
    // Directly inside the call array, a first value that is not a text finds command_read_ still
    // false, and a third value finds position 2; both are refused.
    if (outer_ == 1 && stack_.size() == 1) {
      // [command, arguments] and nothing else: a text first, then exactly one value.
      auto position = stack_.back()->size();
      if ((position == 0 && !command_read_) || position >= 2) return refuse_shape();
    }
    json& parent = *stack_.back();
    if (parent.is_array()) {
      auto& items = parent.get_ref<json::array_t&>();
      // Growing the array may move its earlier elements. No pointer on the stack is left dangling,
      // since a nested container is closed before its next sibling arrives.
      items.push_back(std::move(value));
      last_ = &items.back();
    } else {
      *member_ = std::move(value);
      last_ = member_;
    }
    return true;
  }

  bool open(json::value_t type) {
    // Checked before the container is placed. The call array itself is not counted: with outer_ 1
    // the stack may reach 257, with outer_ 0 it may reach 256.
    if (stack_.size() + 1 > kDeepestArgs + outer_) {
      return refuse(fmt::format("nested deeper than {} levels", kDeepestArgs));
    }
    if (!put(json(type))) return false;
    stack_.push_back(last_);
    return true;
  }

  bool close() {
    stack_.pop_back();
    return true;
  }

  bool refuse(std::string reason) {
    fault_ = std::move(reason);
    return false;
  }
  bool refuse_shape() {
    shape_refused_ = true;
    return false;
  }

  std::size_t outer_;
  json root_;
  // The open containers, outermost first, as pointers into root_. They hold only while the builder
  // stays where it is.
  std::vector<json*> stack_;
  json* member_ = nullptr;
  json* last_ = nullptr;
  bool command_read_ = false;
  std::string command_;
  // The last argument name seen. It stays set until the next one, and is empty when the arguments
  // are not an object.
  std::string key_;
  std::optional<std::string> fault_;
  bool shape_refused_ = false;
  bool not_json_ = false;
};

std::string rejection(std::string_view command, const std::string& key, const std::string& reason) {
  if (key.empty()) return fmt::format("invalid args for command `{}`: {}", excerpt(command), reason);
  return fmt::format("invalid args `{}` for command `{}`: {}", excerpt(key), excerpt(command), reason);
}

bool parse_into(BoundedBuilder& builder, std::string_view text) {
  // The final true makes the parse strict: text after the first complete value is a fault too.
  return json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, true);
}

}  // namespace

Result<CallJson> parse_call_json(std::string_view text) {
  BoundedBuilder builder(1);
  bool parsed = parse_into(builder, text);
  auto& call = builder.root();
  // Tested before the parse result, because without a command there is no name to put in a
  // rejection. Of the faults left, only depth and duplicate members get a text.
  if (builder.shape_refused() || !builder.command_read()) return Failure{};
  if (!parsed) {
    if (builder.not_json() || !builder.fault()) return Failure{};
    return Failure{rejection(builder.command(), builder.key(), *builder.fault())};
  }
  // ["cmd"] alone parses without a refusal and is caught here by its size.
  if (!call.is_array() || call.size() != 2) return Failure{};
  return CallJson{builder.command(), std::move(call[1])};
}

Result<nlohmann::json> parse_call_args(std::string_view command, std::string_view text) {
  BoundedBuilder builder(0);
  if (!parse_into(builder, text)) {
    // Broken JSON gets a text here, unlike in parse_call_json, since the caller supplies the
    // command's name. {"url": tru} is reported under url.
    return Failure{rejection(command, builder.key(), builder.fault().value_or("the payload is not JSON"))};
  }
  return std::move(builder.root());
}

}  // namespace lmf
