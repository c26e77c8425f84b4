/*
 * Runs the page's file commands on the blocking pool. handle moves the invoke into the job, run
 * picks the branch by command name, and the result goes back through the responder. The branches
 * get their paths from Call::path, which joins the base folder and has scoped_path judge the
 * result before a file is touched. Errors travel as Failure values, and exceptions from the
 * library are turned into one at the end of the job.
 */
#include "framework/services/fs.h"

#include <sodium.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "framework/path_scope.h"
#include "framework/services/base_directory.h"
#include "platform/input_excerpt.h"
#include "platform/paths.h"

namespace lmf {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Holds references only, so it must not outlive the job in handle that owns the invoke and the app
// handle.
struct Call {
  const AppHandle& app;
  const CommandArgs& args;
  const CommandScope& scope;

  // The options member `key` as a text, or none.
  Result<std::optional<std::string>> option(std::string_view key) const {
    auto options = args.get<std::optional<JsonRef>>("options");
    if (!options) return options.failure();
    if (!*options) return std::optional<std::string>();
    const json& given = **options;
    // Options that are not an object count as having no members, and a null member counts as
    // absent; only a member of another type than text is a failure.
    auto found = given.is_object() ? given.find(key) : given.end();
    if (found == given.end() || found->is_null()) return std::optional<std::string>();
    if (!found->is_string()) return Failure{"invalid args `options`: " + invalid_type(*found, "a string")};
    return std::optional<std::string>(found->get<std::string>());
  }
  // Unlike option, this reports no errors: a missing member and one that is not a boolean both
  // give false, so "append": 1 does not append.
  bool flag(std::string_view key) const {
    auto options = args.get<std::optional<JsonRef>>("options");
    if (!options || !*options) return false;
    const json& given = **options;
    if (!given.is_object()) return false;
    auto found = given.find(key);
    return found != given.end() && found->is_boolean() && found->get<bool>();
  }

  // The scoped, canonical path of argument `key`, relative to option `base_key` when given.
  Result<fs::path> path(std::string_view key = "path", std::string_view base_key = "baseDir") const {
    auto given = args.get<std::string>(key);
    if (!given) return given.failure();
    auto base = option(base_key);
    if (!base) return base.failure();
    fs::path full(*given);
    if (*base) {
      auto folder = base_directory(app, **base);
      if (!folder) return folder.failure();
      // An absolute path replaces the folder instead of being joined to it: "AppData" with
      // "/tmp/a" gives "/tmp/a". The scope check below therefore has to see the joined result, not
      // the argument.
      full = *folder / *given;
    }
    PathVariables variables{platform::app_data_dir(app.config().identifier),
                            platform::app_local_data_dir(app.config().identifier)};
    return scoped_path(scope, variables, full.string());
  }
};

Failure io_failure(const std::string& what, const fs::path& path, const std::error_code& error) {
  return Failure{"failed to " + what + " " + excerpt(path.string()) + ": " + error.message()};
}

json time_ms(const struct timespec& at) {
  // Widened before the multiplication, then cut to whole milliseconds: 5 s and 1,999,999 ns give
  // 5001.
  return static_cast<std::int64_t>(at.tv_sec) * 1000 + at.tv_nsec / 1'000'000;
}

json file_info(const struct stat& info) {
  // The type tests are on the whole mode, which is also passed on with its type bits: a plain file
  // with rights 0644 has mode 33188. "readonly" looks at the owner's write bit alone, not at what
  // this process may do.
  return {{"isFile", S_ISREG(info.st_mode)},
          {"isDirectory", S_ISDIR(info.st_mode)},
          {"isSymlink", S_ISLNK(info.st_mode)},
          {"size", static_cast<std::uint64_t>(info.st_size)},
          {"mtime", time_ms(info.st_mtim)},
          {"atime", time_ms(info.st_atim)},
          {"birthtime", nullptr},
          {"readonly", (info.st_mode & S_IWUSR) == 0},
          {"mode", info.st_mode},
          {"uid", info.st_uid},
          {"gid", info.st_gid}};
}

Result<std::vector<std::uint8_t>> read_whole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Failure{"failed to open file at path: " + excerpt(path.string()) + " with error: " + std::strerror(errno)};
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Failure{"failed to read file at path: " + excerpt(path.string())};
  return bytes;
}

Status write_whole(const fs::path& path, std::string_view data, bool append) {
  std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  if (!out) return Failure{"failed to open file at path: " + excerpt(path.string()) + " with error: " + std::strerror(errno)};
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  // Closing flushes the buffer, so a full disk may only show here; the check has to come after it.
  out.close();
  if (!out) return Failure{"failed to write file at path: " + excerpt(path.string())};
  return ok();
}

std::uint64_t size_of(const fs::path& path, std::error_code& error) {
  // A directory's size is the sum of the regular files at every depth, without the directories'
  // own: files of 3 and 5 bytes give 8.
  if (!fs::is_directory(path, error)) return fs::file_size(path, error);
  std::uint64_t total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(path, error)) {
    if (entry.is_regular_file(error)) total += entry.file_size(error);
  }
  return total;
}

Outcome run(std::string_view command, const Call& call) {
  if (command == "exists") {
    auto path = call.path();
    if (!path) return path.failure();
    std::error_code error;
    // A missing path gives false, not a failure; the error code is there so that the lookup does
    // not throw.
    return Answer(json(fs::exists(fs::symlink_status(*path, error))));
  }
  if (command == "stat" || command == "lstat") {
    auto path = call.path();
    if (!path) return path.failure();
    struct stat info {};
    // The canonical path has no links left, so both read the file the link leads to, if any.
    if ((command == "stat" ? stat(path->c_str(), &info) : lstat(path->c_str(), &info)) != 0) {
      return Failure{"failed to get metadata of path: " + excerpt(path->string()) + " with error: " + std::strerror(errno)};
    }
    return Answer(file_info(info));
  }
  if (command == "read_file") {
    auto path = call.path();
    if (!path) return path.failure();
    auto bytes = read_whole(*path);
    if (!bytes) return bytes.failure();
    return Answer(std::move(*bytes));
  }
  if (command == "read_text_file") {
    auto path = call.path();
    if (!path) return path.failure();
    auto bytes = read_whole(*path);
    if (!bytes) return bytes.failure();
    std::string text(bytes->begin(), bytes->end());
    // A file that is not UTF-8 text fails when the answer is written.
    return Answer(json(std::move(text)));
  }
  if (command == "read_dir") {
    auto path = call.path();
    if (!path) return path.failure();
    std::error_code error;
    json entries = json::array();
    for (const auto& entry : fs::directory_iterator(*path, error)) {
      // Kept apart from error, so an entry whose type cannot be read is listed with false flags
      // instead of failing the listing. The first two tests follow links: a link to a file is both
      // isFile and isSymlink.
      std::error_code ignored;
      entries.push_back({{"name", entry.path().filename().string()},
                         {"isFile", entry.is_regular_file(ignored)},
                         {"isDirectory", entry.is_directory(ignored)},
                         {"isSymlink", entry.is_symlink(ignored)}});
    }
    // Tells of a directory that could not be opened; a failure while stepping through it throws
    // and is caught in handle.
    if (error) return io_failure("read directory", *path, error);
    return Answer(std::move(entries));
  }
  if (command == "mkdir") {
    auto path = call.path();
    if (!path) return path.failure();
    std::error_code error;
    if (call.flag("recursive")) {
      fs::create_directories(*path, error);
    } else {
      fs::create_directory(*path, error);
      // create_directory reports no error for a directory that is already there, so that case
      // succeeds. Another kind of file at the path is turned into an error here.
      if (!error && !fs::is_directory(*path)) error = std::make_error_code(std::errc::file_exists);
    }
    if (error) return io_failure("create directory", *path, error);
    return Answer(json(nullptr));
  }
  if (command == "remove") {
    auto path = call.path();
    if (!path) return path.failure();
    std::error_code error;
    // The two ways differ on a missing path: remove_all counts zero removals and succeeds, while
    // remove returns false without an error, which is made into one below. Without the flag a
    // directory must be empty.
    if (call.flag("recursive")) {
      fs::remove_all(*path, error);
    } else if (!fs::remove(*path, error) && !error) {
      error = std::make_error_code(std::errc::no_such_file_or_directory);
    }
    if (error) return io_failure("remove", *path, error);
    return Answer(json(nullptr));
  }
  if (command == "rename" || command == "copy_file") {
    bool rename = command == "rename";
    // Each end has its own base folder option and passes the scope check by itself, before
    // anything is moved or copied.
    auto from = call.path(rename ? "oldPath" : "fromPath", rename ? "oldPathBaseDir" : "fromPathBaseDir");
    if (!from) return from.failure();
    auto to = call.path(rename ? "newPath" : "toPath", rename ? "newPathBaseDir" : "toPathBaseDir");
    if (!to) return to.failure();
    std::error_code error;
    if (rename) {
      fs::rename(*from, *to, error);
    } else {
      fs::copy_file(*from, *to, fs::copy_options::overwrite_existing, error);
    }
    if (error) return io_failure(rename ? "rename" : "copy", *from, error);
    return Answer(json(nullptr));
  }
  if (command == "write_file" || command == "write_text_file") {
    auto path = call.path();
    if (!path) return path.failure();
    std::string data;
    if (command == "write_text_file") {
      auto text = call.args.get<std::string>("data");
      if (!text) return text.failure();
      data = std::move(*text);
    } else {
      // Decoded before the file is opened, so bad base64 leaves an existing file as it was.
      auto encoded = call.args.get<std::string>("data_b64");
      if (!encoded) return encoded.failure();
      // The encoded length is an upper bound, as 4 characters hold at most 3 bytes; the second
      // resize cuts to what was decoded. With no end pointer and no ignored characters, trailing
      // text or a line break makes the decoding fail.
      data.resize(encoded->size());
      std::size_t length = 0;
      if (sodium_base642bin(reinterpret_cast<unsigned char*>(data.data()), data.size(), encoded->data(),
                            encoded->size(), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
        return Failure{"invalid args `data_b64` for command `write_file`: not standard base64"};
      }
      data.resize(length);
    }
    bool append = call.flag("append");
    if (call.flag("createNew") && fs::exists(*path)) {
      return Failure{"failed to open file at path: " + excerpt(path->string()) + " with error: File exists"};
    }
    if (auto written = write_whole(*path, data, append); !written) return written.failure();
    return Answer(json(nullptr));
  }
  if (command == "truncate") {
    auto path = call.path();
    if (!path) return path.failure();
    auto length = call.args.get<std::optional<std::uint64_t>>("len");
    if (!length) return length.failure();
    std::error_code error;
    // Without "len" the file is emptied. A length beyond the end extends it with zero bytes, and a
    // missing file is an error, not created.
    fs::resize_file(*path, length->value_or(0), error);
    if (error) return io_failure("truncate", *path, error);
    return Answer(json(nullptr));
  }
  if (command == "size") {
    auto path = call.path();
    if (!path) return path.failure();
    std::error_code error;
    auto total = size_of(*path, error);
    if (error) return io_failure("get the size of", *path, error);
    return Answer(json(total));
  }
  // File handles and watching belong to pages that keep files open; this page reads and writes
  // whole files only.
  return Failure{"The file-system command " + excerpt(command) + " is not available in this shell"};
}

}  // namespace

void FsService::handle(const AppHandle& app, std::string_view command, Invoke invoke) {
  auto call = std::make_shared<Invoke>(std::move(invoke));
  // The command is copied into a string because its view need not outlive this call; the shared
  // invoke keeps args and scope alive for the references in Call.
  app.blocking().post([app, call, command = std::string(command)] {
    Outcome outcome = Failure{{}};
    // Some library calls in run have no error code, such as fs::exists and the steps of directory
    // loops; what they throw becomes the answer's text.
    try {
      outcome = run(command, Call{app, call->args, call->scope});
    } catch (const std::exception& e) {
      outcome = Failure{e.what()};
    }
    call->responder.answer(std::move(outcome));
  });
}

}  // namespace lmf
