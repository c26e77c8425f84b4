// The languages the web view tells the page (navigator.language, Accept-Language): the desktop's,
// from the locale names GLib derives from LANGUAGE, LC_ALL, LC_MESSAGES and LANG, as BCP 47 tags.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lmf {

// One locale name as a tag: "de_DE.UTF-8" and "de_DE@euro" give "de-DE", "sr_RS@latin" gives
// "sr-RS"; "C", "POSIX" and names that are no language give "".
std::string locale_to_language_tag(std::string_view locale);

// The tags of the names in order, each once; "en-US" when none is a language.
std::vector<std::string> preferred_language_tags(const std::vector<std::string>& locale_names);

}  // namespace lmf
