// URL-scheme registration for the current user on a freedesktop desktop: per scheme a desktop entry
// in $XDG_DATA_HOME/applications that starts the program with the link as its only argument, made
// the scheme's default handler in $XDG_CONFIG_HOME/mimeapps.list. Rewritten at every start, so a
// moved program or another handler chosen meanwhile is set right again.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace lmf::platform {

struct SchemeRegistration {
  std::string identifier;         // names the entry and describes the scheme
  std::string product_name;       // the entry's name in application choosers
  std::string scheme;             // "lumenleaf"
  std::filesystem::path program;  // absolute path of the program
};

// "<identifier>.url-<scheme>.desktop"
std::string desktop_entry_id(std::string_view identifier, std::string_view scheme);

// The entry's text; fails for a program path that no Exec line can carry (control characters).
Result<std::string> desktop_entry_text(const SchemeRegistration& registration);

// Writes the entry and the default; the first failure is the result.
Status register_url_scheme(const SchemeRegistration& registration);

// The running program's own absolute path.
Result<std::filesystem::path> program_path();

}  // namespace lmf::platform
