#include "framework/download_name.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace lmf {
namespace {

constexpr std::size_t kLongestName = 255;  // bytes, as Linux file systems allow
constexpr unsigned kMostNumbers = 9999;

bool control(unsigned char c) { return c < 0x20 || c == 0x7f; }

// Cuts `text` to at most `size` bytes without splitting a UTF-8 sequence.
std::string_view cut_utf8(std::string_view text, std::size_t size) {
  if (text.size() <= size) return text;
  while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
  return text.substr(0, size);
}

// Where the last extension begins: its dot, or the end when there is none. A dot that starts the
// name or ends it opens no extension.
std::size_t extension_start(std::string_view name) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return name.size();
  return dot;
}

// stem + middle + extension within kLongestName, shortening the stem; an extension too long to
// leave room for any stem is cut as part of the stem instead.
std::string fit(std::string_view name, std::string_view middle) {
  std::size_t at = extension_start(name);
  std::string_view stem = name.substr(0, at), extension = name.substr(at);
  if (extension.size() + middle.size() >= kLongestName) {
    stem = name;
    extension = {};
  }
  std::string out(cut_utf8(stem, kLongestName - middle.size() - extension.size()));
  out.append(middle).append(extension);
  return out;
}

std::string os_error(int error) {
  return std::string(std::strerror(error)) + " (os error " + std::to_string(error) + ")";
}

}  // namespace

std::string clean_download_name(std::string_view suggested) {
  std::string name;
  for (char c : suggested) {
    if (control(static_cast<unsigned char>(c))) continue;
    name.push_back(c == '/' || c == '\\' ? '_' : c);
  }
  std::size_t start = name.find_first_not_of(". ");
  if (start == std::string::npos) return "download";
  name.erase(0, start);
  name.erase(name.find_last_not_of(' ') + 1);
  return fit(name, "");
}

std::string numbered_download_name(std::string_view name, unsigned n) {
  if (n == 0) return std::string(name);
  return fit(name, " (" + std::to_string(n) + ")");
}

Result<std::filesystem::path> reserve_download_file(const std::filesystem::path& folder, std::string_view suggested) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return fail("Failed to create directory: " + error.message());
  std::string name = clean_download_name(suggested);
  for (unsigned n = 0; n <= kMostNumbers; ++n) {
    auto path = folder / numbered_download_name(name, n);
    // O_EXCL also refuses a link of that name, dangling or not: nothing outside is written through one.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      close(fd);
      return path;
    }
    if (errno != EEXIST) return fail("Failed to create file: " + os_error(errno));
  }
  return fail("Failed to create file: every name for " + name + " is taken");
}

}  // namespace lmf
