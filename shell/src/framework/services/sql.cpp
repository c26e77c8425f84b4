/*
 * Keeps the open databases by connection string and passes the page's statements to them. "load"
 * opens a database on the blocking pool and enters it in open_; the statement commands check their
 * arguments first, look the database up with find and post a job to its worker, which sends the
 * answer. A database must therefore be loaded before a statement names it. mutex_ guards open_,
 * which the pool's thread and the callers of handle share.
 */
#include "framework/services/sql.h"

#include <system_error>

#include "framework/path_scope.h"
#include "framework/services/sql_database.h"
#include "platform/input_excerpt.h"

namespace lmf {

namespace {

namespace fs = std::filesystem;
constexpr std::string_view kPrefix = "sqlite:";

}  // namespace

// Turns "sqlite:notes.db" into notes.db inside `folder`. The empty path returned for ":memory:" is
// the sign by which SqlDatabase::open recognizes an in-memory database.
Result<fs::path> sqlite_file(std::string_view db, const fs::path& folder) {
  if (db.rfind(kPrefix, 0) != 0) return Failure{"unsupported connection string " + excerpt(db) + ": only sqlite: is known"};
  std::string_view name = db.substr(kPrefix.size());
  if (name == ":memory:") return fs::path();
  // An absolute name has to be refused before the join below, because `folder / "/x"` is just
  // "/x".
  if (name.empty() || name.front() == '/') return Failure{"invalid database name " + excerpt(db) + ": a file name in the application-data folder is expected"};
  auto scope = path_scope({"$APPDATA/**"}, {});
  auto file = scoped_path(scope, {folder, folder}, (folder / std::string(name)).string());
  if (!file) return Failure{"invalid database name " + excerpt(db) + ": it leads out of the application-data folder"};
  return *file;
}

SqlService::SqlService() = default;
SqlService::~SqlService() = default;

// The caller gets its own share, so the database stays valid even if "close" removes it from the
// map meanwhile. Null means it is not loaded.
std::shared_ptr<SqlDatabase> SqlService::find(const std::string& db) {
  std::lock_guard lock(mutex_);
  auto found = open_.find(db);
  return found == open_.end() ? nullptr : found->second;
}

void SqlService::handle(const AppHandle& app, std::string_view command, Invoke invoke) {
  // A failure here is reported only after the "close" branch, since "close" may come without `db`.
  auto db = invoke.args.get<std::string>("db");
  if (command == "close") {
    auto which = invoke.args.get<std::optional<std::string>>("db");
    if (!which) return invoke.responder.reject(which.error());
    std::lock_guard lock(mutex_);
    // Without `db` every database is closed. close() only marks the worker to end, so statements
    // already queued still run. A name that is not open also answers true.
    for (auto it = open_.begin(); it != open_.end();) {
      if (!*which || it->first == **which) {
        it->second->close();
        it = open_.erase(it);
      } else {
        ++it;
      }
    }
    return invoke.responder.resolve(true);
  }
  if (!db) return invoke.responder.reject(db.error());

  if (command == "load") {
    // Opening touches the disk: off the main thread, one opening at a time.
    auto call = std::make_shared<Invoke>(std::move(invoke));
    app.blocking().post([this, app, call, db = *db] {
      // The lock is held through the whole opening: a second "load" of the same string waits,
      // finds the entry and answers without making another connection. find waits for it too.
      std::lock_guard lock(mutex_);
      if (open_.count(db) != 0) return call->responder.resolve(db);
      auto folder = app.app_data_dir();
      auto file = sqlite_file(db, folder);
      if (!file) return call->responder.reject(file.error());
      std::error_code error;
      // The error is not examined: a folder that could not be made shows up as a failure of the
      // opening below.
      fs::create_directories(folder, error);
      auto opened = SqlDatabase::open(*file);
      if (!opened) return call->responder.reject(opened.error());
      open_[db] = *opened;
      call->responder.resolve(db);
    });
    return;
  }

  if (command != "execute" && command != "select" && command != "select_text") {
    return invoke.responder.reject("Command plugin:sql|" + excerpt(command) + " not found");
  }
  // Read as a view only to check that it is a string; the job below relies on this check when it
  // takes the reference without testing it.
  auto query = invoke.args.get<std::string_view>("query");
  if (!query) return invoke.responder.reject(query.error());
  auto values = invoke.args.get<std::optional<JsonRef>>("values");
  if (!values) return invoke.responder.reject(values.error());
  if (*values && !(*values)->get().is_array()) {
    return invoke.responder.reject("invalid args `values` for command `" + excerpt(command) + "`: " +
                                   invalid_type(**values, "a sequence"));
  }
  auto database = find(*db);
  if (!database) return invoke.responder.reject("database " + excerpt(*db) + " not loaded");

  bool is_select = command == "select";
  bool is_text = command == "select_text";
  // The job outlives this function, so the arguments and the responder move into shared ownership.
  // `invoke` must not be used after this line.
  auto call = std::make_shared<Invoke>(std::move(invoke));
  database->post([call, is_select, is_text](SqlDatabase& connection) {
    // Both are read where they stand in the call, which the task holds: a long query or a large
    // list of values is never copied.
    static const nlohmann::json kNoValues = nlohmann::json::array();
    const auto& text_of_query = call->args.get<JsonRef>("query")->get().get_ref<const std::string&>();
    auto given = call->args.get<std::optional<JsonRef>>("values");
    const nlohmann::json& bound = given && *given ? (**given).get() : kNoValues;
    if (is_text) {
      auto text = connection.select_text(text_of_query, bound);
      if (!text) return call->responder.reject(text.error());
      return call->responder.resolve_bytes(std::move(*text));
    }
    if (is_select) {
      auto rows = connection.select(text_of_query, bound);
      if (!rows) return call->responder.reject(rows.error());
      // The rows are already JSON text and are sent as they are, without being parsed into a value
      // first.
      return call->responder.resolve_json_text(std::move(*rows));
    }
    auto done = connection.execute(text_of_query, bound);
    if (!done) return call->responder.reject(done.error());
    call->responder.resolve(nlohmann::json::array({done->rows_affected, done->last_insert_id}));
  });
}

// Each worker finishes its queue and then ends; clearing the map gives up only this service's
// shares, as a worker holds its own.
void SqlService::on_exit(const AppHandle&) {
  std::lock_guard lock(mutex_);
  for (auto& [db, database] : open_) database->close();
  open_.clear();
}

}  // namespace lmf
