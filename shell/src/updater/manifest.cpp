/*
 * Reads the manifest in one pass of the SAX parser. CountingIterator feeds it the text and counts
 * the bytes taken; ManifestReader fills a Manifest from the callbacks, with level_ telling which
 * object is open and slot_ where the next value belongs. key() sets the slot, the value callbacks
 * check the type against it, and end_object() checks required fields and stores a finished
 * platform entry. A callback that returns false stops the parse after its text and position were
 * put in fault_, which parse_manifest passes on behind its prefix.
 */
#include "updater/manifest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <set>

namespace lmf::updater {
namespace {

using json = nlohmann::json;

// Lets the reader say where a fault stands: the JSON parser's callbacks carry no position, so the
// input iterator counts the bytes the parser has taken.
struct CountingIterator {
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  const char* at = nullptr;
  // The parser works on copies of the iterator, so the count lives outside them, in
  // parse_manifest, and all copies advance the same one.
  std::size_t* taken = nullptr;

  reference operator*() const { return *at; }
  CountingIterator& operator++() {
    ++at;
    ++*taken;
    return *this;
  }
  CountingIterator operator++(int) {
    auto before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& other) const { return at == other.at; }
};

// Line and column (both from 1; column 0 before the first byte) of the last byte taken.
std::string position(std::string_view text, std::size_t taken) {
  taken = std::min(taken, text.size());  // the parser counts the end of the input as one more byte
  std::size_t line = 1, line_start = 0;
  for (std::size_t i = 0; i + 1 < taken && i < text.size(); ++i)
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  std::size_t column = taken == 0 ? 0 : taken - line_start;
  return " at line " + std::to_string(line) + " column " + std::to_string(column);
}

// Keeps a view of the text and a reference to the running byte count, so both must outlive it.
// Returning true from a callback means "go on", also for values that are skipped.
class ManifestReader : public nlohmann::json_sax<json> {
 public:
  ManifestReader(std::string_view text, const std::size_t& taken) : text_(text), taken_(taken) {}

  bool null() override { return scalar(Kind::Null, "null"); }
  bool boolean(bool v) override {
    if (!begin_value()) return true;
    if (slot_ == Slot::Mandatory) {
      manifest_.mandatory = v;
      return true;
    }
    return mismatch(std::string("boolean `") + (v ? "true" : "false") + "`");
  }
  // No field takes a number, so one is accepted only inside skipped content; the other number
  // callbacks follow the same rule.
  bool number_integer(number_integer_t v) override { return scalar(Kind::Number, "integer `" + std::to_string(v) + "`"); }
  bool number_unsigned(number_unsigned_t v) override {
    return scalar(Kind::Number, "integer `" + std::to_string(v) + "`");
  }
  bool number_float(number_float_t, const string_t& s) override { return scalar(Kind::Number, "floating point `" + s + "`"); }
  bool string(string_t& v) override {
    if (!begin_value()) return true;
    switch (slot_) {
      case Slot::Version: manifest_.version = v; return true;
      case Slot::Notes: manifest_.notes = v; return true;
      case Slot::PubDate: manifest_.pub_date = v; return true;
      case Slot::Signature: entry_.signature = v; return true;
      case Slot::Url: entry_.url = v; return true;
      default: return mismatch("string \"" + v + "\"");
    }
  }
  // The parser calls this for binary formats only, not for JSON text.
  bool binary(binary_t&) override { return mismatch("bytes"); }

  bool start_object(std::size_t) override {
    if (!begin_value()) return start_skipped();
    switch (slot_) {
      case Slot::Top: level_ = Level::Manifest; return true;
      case Slot::Platforms: level_ = Level::Platforms; return true;
      case Slot::PlatformValue:
        level_ = Level::Entry;
        // Cleared for each platform, so that a field left out of one entry is reported as missing
        // and not taken from the entry before.
        entry_ = {};
        entry_seen_.clear();
        return true;
      default: return mismatch("map");
    }
  }
  bool start_array(std::size_t) override {
    if (!begin_value()) return start_skipped();
    return mismatch("sequence");
  }
  bool end_array() override {
    // Arrays that are not skipped already failed in start_array, so only the depth needs undoing.
    if (skip_depth_ > 0) --skip_depth_;
    return true;
  }
  bool end_object() override {
    if (skip_depth_ > 0) {
      --skip_depth_;
      return true;
    }
    switch (level_) {
      case Level::Entry:
        if (!entry_seen_.count("signature")) return fault("missing field `signature`");
        if (!entry_seen_.count("url")) return fault("missing field `url`");
        manifest_.platforms[platform_key_] = std::move(entry_);
        level_ = Level::Platforms;
        return true;
      case Level::Platforms: level_ = Level::Manifest; return true;
      // The top object closes. Only `version` is required: without `platforms` the map stays
      // empty, and `mandatory` stays false.
      default:
        if (!manifest_seen_.count("version")) return fault("missing field `version`");
        level_ = Level::Done;
        return true;
    }
  }

  bool key(string_t& name) override {
    // Names inside a skipped value must not touch slot_ or the seen sets; a "version" nested in an
    // unknown member is neither read nor counted as a duplicate.
    if (skip_depth_ > 0) return true;
    switch (level_) {
      case Level::Manifest: return member(name, manifest_seen_, {"version", "notes", "pub_date", "mandatory", "platforms"});
      case Level::Platforms:
        platform_key_ = name;
        slot_ = Slot::PlatformValue;
        return true;
      default: return member(name, entry_seen_, {"signature", "url"});
    }
  }

  bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception& ex) override {
    // The parser's message repeats its own position first; keep only what it says went wrong.
    std::string_view what = ex.what();
    if (auto column = what.find("column "); column != std::string_view::npos)
      if (auto colon = what.find(": ", column); colon != std::string_view::npos) what.remove_prefix(colon + 2);
    // Nor the bytes it read last: they are the feed's, not necessarily text.
    std::string description(what);
    if (auto read = description.find("; last read: '"); read != std::string::npos) {
      // Searched from the end, because the quoted bytes could contain the same words. "invalid
      // literal; last read: 'x'; expected '}'" becomes "invalid literal; expected '}'"; with no
      // expectation, everything from "; last read" on is cut.
      auto expected = description.rfind("'; expected ");
      description.erase(read, expected != std::string::npos && expected > read ? expected + 1 - read : std::string::npos);
    }
    fault_ = description + position(text_, at);
    return false;
  }

  const Manifest& manifest() const { return manifest_; }
  const std::string& fault_text() const { return fault_; }

 private:
  enum class Level { Top, Manifest, Platforms, Entry, Done };
  enum class Slot { Top, Version, Notes, PubDate, Mandatory, Platforms, PlatformValue, Signature, Url, Skip };
  enum class Kind { Null, Number };

  // Picks the slot for a member name. A known name may enter `seen` once; an unknown one selects
  // Skip, which makes begin_value() pass over its value.
  bool member(const std::string& name, std::set<std::string>& seen, std::initializer_list<const char*> known) {
    for (const char* k : known)
      if (name == k) {
        if (!seen.insert(name).second) return fault("duplicate field `" + name + "`");
        slot_ = slot_for(name);
        return true;
      }
    slot_ = Slot::Skip;
    return true;
  }

  static Slot slot_for(const std::string& name) {
    if (name == "version") return Slot::Version;
    if (name == "notes") return Slot::Notes;
    if (name == "pub_date") return Slot::PubDate;
    if (name == "mandatory") return Slot::Mandatory;
    if (name == "platforms") return Slot::Platforms;
    if (name == "signature") return Slot::Signature;
    // Reached for "url" alone, since member() asks only about names in its known lists. A name
    // added to those lists needs its own line here, or its value would land in the url.
    return Slot::Url;
  }

  // False while skipping the value of an unknown member (or a member inside one).
  bool begin_value() {
    return skip_depth_ == 0 && slot_ != Slot::Skip;
  }
  bool start_skipped() {
    // Counts open brackets of skipped content: for an unknown member holding [{}] the depth goes
    // 1, 2, 1, 0, and the next key then sets a new slot.
    ++skip_depth_;
    return true;
  }

  bool scalar(Kind kind, const std::string& description) {
    if (!begin_value()) return true;
    // null is the same as leaving the optional field out; for every other field it is a type
    // fault.
    if (kind == Kind::Null && (slot_ == Slot::Notes || slot_ == Slot::PubDate)) return true;
    // The parser knows a number has ended only once it has taken the byte after it.
    number_read_ahead_ = kind == Kind::Number && taken_ <= text_.size() && taken_ > 0 &&
                         std::string_view("0123456789+-.eE").find(text_[taken_ - 1]) == std::string_view::npos;
    return mismatch(description);
  }

  bool mismatch(const std::string& found) {
    const char* expected = "a string";
    switch (slot_) {
      case Slot::Top: expected = "struct Manifest"; break;
      case Slot::Mandatory: expected = "a boolean"; break;
      case Slot::Platforms: expected = "a map"; break;
      case Slot::PlatformValue: expected = "struct PlatformEntry"; break;
      default: break;
    }
    return fault("invalid type: " + found + ", expected " + expected);
  }

  bool fault(std::string description) {
    // Steps back over the byte that ended a number. In {"version":5} the closing brace is the 13th
    // byte and already taken when the 5 is reported, so the fault names column 12.
    fault_ = std::move(description) + position(text_, number_read_ahead_ ? taken_ - 1 : taken_);
    return false;
  }

  std::string_view text_;
  const std::size_t& taken_;
  Manifest manifest_;
  PlatformEntry entry_;
  std::string platform_key_;
  std::set<std::string> manifest_seen_, entry_seen_;
  Level level_ = Level::Top;
  Slot slot_ = Slot::Top;
  int skip_depth_ = 0;
  bool number_read_ahead_ = false;
  std::string fault_;
};

}  // namespace

Result<Manifest> parse_manifest(std::string_view bytes) {
  static constexpr std::string_view kPrefix = "Invalid update manifest: ";
  // The JSON parser would step over a byte-order mark; the feed must send bare JSON.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return fail(std::string(kPrefix) + "expected value at line 1 column 1");
  std::size_t taken = 0;
  ManifestReader reader(bytes, taken);
  CountingIterator first{bytes.data(), &taken}, last{bytes.data() + bytes.size(), &taken};
  // sax_parse is strict by default, so anything but white space after the object ends in
  // parse_error too.
  if (!json::sax_parse(first, last, &reader)) return fail(std::string(kPrefix) + reader.fault_text());
  return reader.manifest();
}

}  // namespace lmf::updater
