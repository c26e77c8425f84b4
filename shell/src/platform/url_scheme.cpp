#include "platform/url_scheme.h"

#include <glib.h>
#include <unistd.h>

#include <memory>
#include <system_error>

#include "platform/file_mask.h"
#include "platform/paths.h"

namespace lmf::platform {

namespace {

namespace fs = std::filesystem;

bool valid_scheme(std::string_view scheme) {
  if (scheme.empty() || !g_ascii_isalpha(scheme.front())) return false;
  for (char c : scheme) {
    if (!(g_ascii_isalnum(c) || c == '+' || c == '-' || c == '.')) return false;
  }
  return true;
}

// The program as the first word of an Exec line. A path with a character the desktop entry rules
// reserve is quoted, with those the quotes reserve escaped and escaped once more as a string value;
// a plain path stays unquoted, because the generic xdg-open of desktops without their own opener
// reads the first word literally. "%" is doubled either way so it is no field code.
Result<std::string> exec_program(const fs::path& program) {
  const std::string text = program.string();
  bool needs_quotes = text.find_first_of(" \t\"'\\><~|&;$*?#()`") != std::string::npos;
  std::string word = needs_quotes ? "\"" : "";
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) return Failure{"the program path holds a control character"};
    switch (c) {
      case '"': word += "\\\\\""; break;
      case '`': word += "\\\\`"; break;
      case '$': word += "\\\\$"; break;
      case '\\': word += "\\\\\\\\"; break;
      case '%': word += "%%"; break;
      default: word += static_cast<char>(c);
    }
  }
  return needs_quotes ? word + "\"" : word;
}

struct KeyFileDeleter {
  void operator()(GKeyFile* file) const { g_key_file_free(file); }
};

std::string take_error(GError* error) {
  std::string text = error != nullptr ? error->message : "unknown error";
  if (error != nullptr) g_error_free(error);
  return text;
}

Status write_file(const fs::path& path, std::string_view text) {
  std::error_code made;
  fs::create_directories(path.parent_path(), made);
  if (made) return Failure{"cannot create " + path.parent_path().string() + ": " + made.message()};
  GError* error = nullptr;
  // Written beside and renamed into place, so a reader never sees half a file.
  if (!g_file_set_contents(path.c_str(), text.data(), static_cast<gssize>(text.size()), &error)) {
    return Failure{take_error(error)};
  }
  // The desktop's files, not the program's: they keep the mode the user's own mask gives.
  if (auto given = give_to_user(path); !given) return Failure{"cannot set the mode of " + path.string() + ": " + given.error()};
  return ok();
}

// Sets the scheme's default in mimeapps.list, keeping every other line of the file.
Status set_default_handler(std::string_view scheme, const std::string& entry_id) {
  fs::path list = config_home() / "mimeapps.list";
  std::unique_ptr<GKeyFile, KeyFileDeleter> file(g_key_file_new());
  GError* error = nullptr;
  if (!g_key_file_load_from_file(file.get(), list.c_str(),
                                 GKeyFileFlags(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS),
                                 &error)) {
    bool missing = g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT);
    std::string text = take_error(error);
    if (!missing) return Failure{"cannot read " + list.string() + ": " + text};
  }
  std::string mime = "x-scheme-handler/" + std::string(scheme);
  g_key_file_set_string(file.get(), "Default Applications", mime.c_str(), entry_id.c_str());
  gsize length = 0;
  char* data = g_key_file_to_data(file.get(), &length, nullptr);
  std::string text(data, length);
  g_free(data);
  return write_file(list, text);
}

}  // namespace

std::string desktop_entry_id(std::string_view identifier, std::string_view scheme) {
  return std::string(identifier) + ".url-" + std::string(scheme) + ".desktop";
}

Result<std::string> desktop_entry_text(const SchemeRegistration& r) {
  if (!valid_scheme(r.scheme)) return Failure{"not a URL scheme: " + r.scheme};
  auto program = exec_program(r.program);
  if (!program) return program.failure();
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" + r.product_name + "\n"
         "Comment=URL:" + r.identifier + " protocol\n"
         "Exec=" + *program + " %u\n"
         "Terminal=false\n"
         "NoDisplay=true\n"
         "MimeType=x-scheme-handler/" + r.scheme + ";\n";
}

Status register_url_scheme(const SchemeRegistration& r) {
  auto text = desktop_entry_text(r);
  auto failed = [&](const std::string& why) {
    return Failure{"failed to register the URL scheme " + r.scheme + ": " + why};
  };
  if (!text) return failed(text.error());
  std::string id = desktop_entry_id(r.identifier, r.scheme);
  if (auto written = write_file(data_home() / "applications" / id, *text); !written) return failed(written.error());
  if (auto set = set_default_handler(r.scheme, id); !set) return failed(set.error());
  return ok();
}

Result<fs::path> program_path() {
  std::error_code error;
  fs::path path = fs::read_symlink("/proc/self/exe", error);
  if (error) return Failure{"cannot find the program's own path: " + error.message()};
  return path;
}

}  // namespace lmf::platform
