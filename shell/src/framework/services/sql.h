// The SQL bridge: SQLite databases in the program's application-data folder, opened by connection
// string ("sqlite:lumenleaf.sqlite"). Each open database has one connection and one worker thread
// that runs its statements in the order they arrive, so a transaction begun by one call holds for
// the next. Foreign keys are on for every connection, and an authorizer keeps statements inside
// the database file: no ATTACH, DETACH, VACUUM INTO or extension loading.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "framework/app.h"

namespace lmf {

class SqlDatabase;

class SqlService final : public Service {
 public:
  SqlService();
  ~SqlService() override;
  std::string name() const override { return "sql"; }
  // load {db} -> db; execute {db, query, values} -> [rowsAffected, lastInsertId];
  // select {db, query, values} -> [{column: value}]; close {db?} -> true.
  void handle(const AppHandle& app, std::string_view command, Invoke invoke) override;
  void on_exit(const AppHandle&) override;

 private:
  std::shared_ptr<SqlDatabase> find(const std::string& db);

  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<SqlDatabase>> open_;
};

// The file a connection string names inside `folder`, or why it names none: only "sqlite:" with a
// name that stays inside the folder; "sqlite::memory:" is an in-memory database (empty path).
Result<std::filesystem::path> sqlite_file(std::string_view db, const std::filesystem::path& folder);

}  // namespace lmf
