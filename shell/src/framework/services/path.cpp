/*
 * Answers the page's questions about paths and about the application itself. For paths,
 * path_command works out a value or a failure and PathService::handle passes either one to the
 * responder, so a branch only has to return. Apart from the named folders and the current
 * directory that "resolve" starts from, paths are treated as text, and whether they exist is not
 * looked at. AppInfoService replies straight from the application's context or with fixed values.
 */
#include "framework/services/path.h"

#include <filesystem>

#include "framework/services/base_directory.h"
#include "platform/input_excerpt.h"

namespace lmf {

namespace {

namespace fs = std::filesystem;

// The first entry that is not a string fails the whole list; an empty array is accepted and gives
// an empty list.
Result<std::vector<std::string>> path_list(const CommandArgs& args) {
  auto paths = args.get<JsonRef>("paths");
  if (!paths) return paths.failure();
  const nlohmann::json& given = *paths;
  if (!given.is_array()) return Failure{"invalid args `paths`: " + invalid_type(given, "a sequence")};
  std::vector<std::string> list;
  for (const auto& p : given) {
    if (!p.is_string()) return Failure{"invalid args `paths`: " + invalid_type(p, "a string")};
    list.push_back(p.get<std::string>());
  }
  return list;
}

// Gives paths one spelling: "/a/b/../c/" normalizes to "/a/c/" and loses its last slash to become
// "/a/c". The size check keeps the root "/" from being emptied.
std::string text_of(const fs::path& path) {
  auto text = path.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text.empty() ? "." : text;
}

Outcome path_command(const AppHandle& app, std::string_view command, const CommandArgs& args) {
  using nlohmann::json;
  if (command == "resolve_directory") {
    auto directory = args.get<std::string>("directory");
    if (!directory) return directory.failure();
    auto base = base_directory(app, *directory);
    if (!base) return base.failure();
    auto below = args.get<std::optional<std::string>>("path");
    if (!below) return below.failure();
    return Answer(json(text_of(*below && !(*below)->empty() ? *base / **below : *base)));
  }
  if (command == "join" || command == "resolve") {
    auto list = path_list(args);
    if (!list) return list.failure();
    fs::path joined = command == "resolve" ? fs::current_path() : fs::path();
    // An absolute piece starts the path over: "a", "/b", "c" give "/b/c". Without pieces, "join"
    // answers "." and "resolve" the current directory.
    for (const auto& piece : *list) joined /= piece;
    return Answer(json(text_of(joined)));
  }
  // The commands from here on need `path`, so an unknown command without one fails for the missing
  // argument first.
  auto path = args.get<std::string>("path");
  if (!path) return path.failure();
  fs::path p(*path);
  if (command == "normalize") return Answer(json(text_of(p)));
  if (command == "is_absolute") return Answer(json(p.is_absolute()));
  // A bare name such as "file" has an empty parent, which text_of turns into ".".
  if (command == "dirname") return Answer(json(text_of(p.lexically_normal().parent_path())));
  if (command == "extname") {
    // Only the last dot counts: "a.tar.gz" gives "gz". A name like ".profile" has no extension and
    // fails.
    auto ext = p.extension().string();
    if (ext.empty()) return Failure{"Couldn't get the extension of the file"};
    return Answer(json(ext.substr(1)));
  }
  if (command == "basename") {
    // Going through text_of first drops a trailing slash, after which filename() would be empty:
    // "/a/b/" gives "b".
    auto name = fs::path(text_of(p)).filename().string();
    auto ext = args.get<std::optional<std::string>>("ext");
    if (!ext) return ext.failure();
    // `ext` is compared as given, dot included: "a.txt" with ".txt" gives "a", with "txt" it gives
    // "a.". A name that equals `ext` is kept whole.
    if (*ext && name.size() > (*ext)->size() && name.ends_with(**ext)) name.resize(name.size() - (*ext)->size());
    return Answer(json(name));
  }
  return Failure{"Command plugin:path|" + excerpt(command) + " not found"};
}

}  // namespace

void PathService::handle(const AppHandle& app, std::string_view command, Invoke invoke) {
  invoke.responder.answer(path_command(app, command, invoke.args));
}

void AppInfoService::handle(const AppHandle& app, std::string_view command, Invoke invoke) {
  const auto& context = app.context();
  if (command == "name") return invoke.responder.resolve(context.package.name);
  if (command == "version") return invoke.responder.resolve(context.package.version);
  if (command == "identifier") return invoke.responder.resolve(context.config.identifier);
  if (command == "framework_version") return invoke.responder.resolve(LMF_SHELL_FRAMEWORK_VERSION);
  if (command == "bundle_type") return invoke.responder.resolve(nullptr);  // not installed from a bundle
  if (command == "supports_multiple_windows") return invoke.responder.resolve(false);
  // Application events (a mobile back button) never happen here; listening is accepted.
  if (command == "register_listener" || command == "remove_listener") return invoke.responder.resolve(nullptr);
  invoke.responder.reject("Command plugin:app|" + excerpt(command) + " not found");
}

}  // namespace lmf
