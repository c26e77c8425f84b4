// A response sink for tests: records what the client hands it and can cancel or refuse on cue.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "network/winhttp/winhttp.h"

namespace lmf::winhttp {

struct RecordingSink : ResponseSink {
  int starts = 0;
  std::uint16_t status = 0;
  std::optional<std::uint64_t> length;
  std::vector<std::uint8_t> body;
  int chunks = 0;
  int cancel_tests = 0;
  std::function<bool(const RecordingSink&)> cancel_when = [](const RecordingSink&) { return false; };
  std::optional<std::string> refuse_with;

  void on_start(std::uint16_t s, std::optional<std::uint64_t> l) override {
    ++starts;
    status = s;
    length = l;
  }
  Status on_chunk(ByteView bytes) override {
    if (refuse_with) return fail(*refuse_with);
    ++chunks;
    body.insert(body.end(), bytes.begin(), bytes.end());
    return ok();
  }
  bool is_cancelled() override {
    ++cancel_tests;
    return cancel_when(*this);
  }
  std::string text() const { return std::string(body.begin(), body.end()); }
};

// The origin's /test/file pattern: byte i is i % 251.
inline bool is_pattern(const std::vector<std::uint8_t>& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != i % 251) return false;
  }
  return true;
}

}  // namespace lmf::winhttp
