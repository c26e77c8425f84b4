/*
 * Reads a Range header's value against a file size and writes the matching Content-Range text.
 * Whatever cannot be read as one range, "bytes=5-2" included, falls back to the whole file, while
 * a readable range that selects no byte is unsatisfiable. content_range needs the same size the
 * choice was made with.
 */
#include "framework/byte_range.h"

#include <charconv>
#include <optional>

namespace lmf {

namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<std::uint64_t> number(std::string_view text) {
  std::uint64_t value = 0;
  if (text.empty()) return std::nullopt;
  // from_chars takes no sign for an unsigned type and reports overflow, and the end check refuses
  // trailing text, so "+5", "1x" and a value past 64 bits all give nullopt.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

RangeChoice choose_range(std::string_view header, std::uint64_t size) {
  RangeChoice whole{RangeChoice::whole, 0, size};
  header = trim(header);
  constexpr std::string_view unit = "bytes=";
  if (header.size() <= unit.size() || header.substr(0, unit.size()) != unit) return whole;
  std::string_view wanted = trim(header.substr(unit.size()));
  if (wanted.find(',') != std::string_view::npos) return whole;  // several ranges: the whole file
  auto dash = wanted.find('-');
  if (dash == std::string_view::npos) return whole;
  auto first = trim(wanted.substr(0, dash));
  auto last = trim(wanted.substr(dash + 1));
  if (first.empty()) {
    auto suffix = number(last);
    if (!suffix) return whole;
    if (*suffix == 0 || size == 0) return {RangeChoice::unsatisfiable, 0, 0};
    // Capped at the size so the subtraction below cannot wrap: "bytes=-500" of 200 bytes starts at
    // 0 with length 200.
    std::uint64_t length = *suffix < size ? *suffix : size;
    return {RangeChoice::partial, size - length, length};
  }
  auto start = number(first);
  if (!start) return whole;
  std::optional<std::uint64_t> end;
  if (!last.empty()) {
    end = number(last);
    if (!end || *end < *start) return whole;
  }
  if (*start >= size) return {RangeChoice::unsatisfiable, 0, 0};
  // The size is at least 1 here. For 1000 bytes, "900-2000" stops at 999 and has length 100.
  std::uint64_t stop = end && *end < size ? *end : size - 1;
  return {RangeChoice::partial, *start, stop - *start + 1};
}

std::string content_range(const RangeChoice& choice, std::uint64_t size) {
  if (choice.kind == RangeChoice::unsatisfiable) return "bytes */" + std::to_string(size);
  return "bytes " + std::to_string(choice.start) + "-" + std::to_string(choice.start + choice.length - 1) + "/" +
         std::to_string(size);
}

}  // namespace lmf
