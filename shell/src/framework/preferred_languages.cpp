/*
 * Turns system locale names into language tags for a list of preferences. preferred_language_tags
 * passes each name through locale_to_language_tag, where an empty string means the name is
 * unusable, and keeps the order of what remains.
 */
#include "framework/preferred_languages.h"

#include <algorithm>
#include <cctype>

namespace lmf {

namespace {

bool all_of_class(std::string_view text, int (*test)(int)) {
  // The cast matters: the character tests are undefined for negative values, which a plain char
  // may hold. Empty text belongs to no class.
  return !text.empty() && std::all_of(text.begin(), text.end(), [&](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string locale_to_language_tag(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  auto cut = locale.find_first_of(".@");
  // Codeset and modifier are cut off: "de_DE.UTF-8" leaves "de_DE", and "C.UTF-8" leaves "C",
  // which names no language.
  std::string_view name = locale.substr(0, cut);
  if (name == "C" || name == "POSIX") return {};
  auto underscore = name.find('_');
  std::string_view language = name.substr(0, underscore);
  if (language.size() < 2 || language.size() > 3 || !all_of_class(language, std::isalpha)) return {};
  std::string tag = lower(language);
  if (underscore != std::string_view::npos) {
    std::string_view territory = name.substr(underscore + 1);
    bool letters = territory.size() == 2 && all_of_class(territory, std::isalpha);
    bool digits = territory.size() == 3 && all_of_class(territory, std::isdigit);
    // A territory is two letters or three digits, so "es_419" gives "es-419". Anything else
    // discards the whole name, not just the territory.
    if (!letters && !digits) return {};
    tag += "-" + upper(territory);
  }
  return tag;
}

std::vector<std::string> preferred_language_tags(const std::vector<std::string>& locale_names) {
  std::vector<std::string> tags;
  for (const auto& name : locale_names) {
    auto tag = locale_to_language_tag(name);
    // Names that differ only in what was cut off fall together: "de_DE.UTF-8" and "de_DE@euro"
    // give one "de-DE", at the place of the first.
    if (!tag.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(std::move(tag));
  }
  // The result is never empty, so a caller may read its first element.
  if (tags.empty()) tags.emplace_back("en-US");
  return tags;
}

}  // namespace lmf
