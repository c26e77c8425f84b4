// A value or the one failure text that explains its absence. Updater steps pass these texts up
// unchanged, so the page sees exactly the text of the step that failed.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace lmf::updater {

struct Failure {
  std::string text;
};

inline Failure fail(std::string text) { return Failure{std::move(text)}; }

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure.text)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const std::string& error() const { return std::get<1>(state_); }
  Failure failure() const { return Failure{error()}; }

 private:
  std::variant<T, std::string> state_;
};

struct Ok {};
using Status = Result<Ok>;

}  // namespace lmf::updater
