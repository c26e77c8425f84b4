// One open SQLite database of the SQL bridge: its connection and the worker thread that owns it.
#pragma once

#include <sqlite3.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/result.h"

namespace lmf {

struct ExecuteResult {
  std::uint64_t rows_affected = 0;
  std::int64_t last_insert_id = 0;
};

class SqlDatabase : public std::enable_shared_from_this<SqlDatabase> {
 public:
  // Opens (creating it when missing) the file, or an in-memory database for an empty path.
  static Result<std::shared_ptr<SqlDatabase>> open(const std::filesystem::path& file);
  ~SqlDatabase();

  // Queues a job for the connection's thread; jobs run one after another in order.
  void post(std::function<void(SqlDatabase&)> job);
  // Lets the queued jobs finish, then closes the connection on its own thread, which holds the
  // database until then. Later posts are dropped.
  void close();

  // On the connection's thread. Every statement of `query` runs with `values` bound.
  Result<ExecuteResult> execute(const std::string& query, const nlohmann::json& values);
  // The compact JSON text of the rows, an object a row with the columns in their order, written
  // straight from the statement: a row can hold a whole library in one text, which is never held
  // as a JSON value too. Text that is not UTF-8 gets replacement characters.
  Result<std::string> select(const std::string& query, const nlohmann::json& values);
  // The first column of the first row as the UTF-8 bytes of its text, for one long text the page
  // takes as it stands (a whole collection as one JSON list): no JSON string around it to escape
  // and to read again. No row, or a null, fails with "the statement gave no text".
  Result<std::vector<std::uint8_t>> select_text(const std::string& query, const nlohmann::json& values);

 private:
  explicit SqlDatabase(sqlite3* connection);
  void run();
  template <class Row>
  Result<ExecuteResult> each_statement(const std::string& query, const nlohmann::json& values, Row on_row);
  std::string error_text() const;

  sqlite3* connection_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void(SqlDatabase&)>> jobs_;
  bool closing_ = false;
};

}  // namespace lmf
