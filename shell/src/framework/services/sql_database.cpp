/*
 * Runs SQL on one SQLite connection from one worker thread and turns the rows into JSON text or
 * bytes. open prepares the connection and starts the thread, whose loop in run takes the jobs that
 * post queues under mutex_. A job calls execute, select or select_text, which all go through
 * each_statement to prepare, bind and step. The connection is opened without SQLite's own mutex,
 * so once the worker runs, statements belong in jobs and not on other threads. After close the
 * worker empties the queue and ends, and the last share to go closes the connection.
 */
#include "framework/services/sql_database.h"

#include <pthread.h>

#include <cstring>
#include <optional>

#include "framework/json_string.h"

namespace lmf {

namespace {

using nlohmann::json;

// Statements may read and write their own database but never reach another file: attaching one
// (VACUUM INTO attaches its target too; a plain VACUUM attaches only a nameless temporary one),
// detaching, loading an extension, or moving where SQLite puts its temporary files.
int authorize(void*, int action, const char* first, const char* second, const char*, const char*) {
  // SQLite asks this while it prepares a statement, so a denied one fails in sqlite3_prepare_v2
  // and never starts to run.
  switch (action) {
    case SQLITE_ATTACH:
      return first != nullptr && first[0] != '\0' ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_DETACH:
      return SQLITE_DENY;
    case SQLITE_FUNCTION:
      // For a function SQLite passes the name as the second text, not the first. The comparison
      // ignores case, as SQL does.
      return second != nullptr && sqlite3_stricmp(second, "load_extension") == 0 ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_PRAGMA:
      return first != nullptr && (sqlite3_stricmp(first, "temp_store_directory") == 0 ||
                                  sqlite3_stricmp(first, "data_store_directory") == 0)
                 ? SQLITE_DENY
                 : SQLITE_OK;
    default:
      return SQLITE_OK;
  }
}

int bind_value(sqlite3_stmt* statement, int index, const json& value) {
  switch (value.type()) {
    case json::value_t::null: return sqlite3_bind_null(statement, index);
    // SQLite has no boolean type, so true and false are stored as 1 and 0.
    case json::value_t::boolean: return sqlite3_bind_int(statement, index, value.get<bool>() ? 1 : 0);
    case json::value_t::number_integer: return sqlite3_bind_int64(statement, index, value.get<std::int64_t>());
    case json::value_t::number_unsigned: {
      auto n = value.get<std::uint64_t>();
      // SQLite integers are signed 64-bit: 9223372036854775808, one above the limit, would turn
      // negative. Such values are bound as floating point and may lose their last digits.
      if (n <= static_cast<std::uint64_t>(INT64_MAX)) return sqlite3_bind_int64(statement, index, static_cast<sqlite3_int64>(n));
      return sqlite3_bind_double(statement, index, static_cast<double>(n));
    }
    case json::value_t::number_float: return sqlite3_bind_double(statement, index, value.get<double>());
    case json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    default: {
      // Arrays and objects are stored as their JSON text, which SQLite's JSON functions read.
      std::string text = value.dump();
      // SQLITE_TRANSIENT makes SQLite take a copy, which is essential here: `text` is gone when
      // this function returns, before the statement is stepped.
      return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
  }
}

// The value for parameter `index`: "?NNN" and "$NNN" name their position, "?" and named ones take
// their place in order.
const json* value_for(sqlite3_stmt* statement, int index, const json& values) {
  // In "select $2, $1" SQLite gives "$2" the index 1, as it numbers such names by appearance;
  // reading the digits leads to the second value instead. "?" has no name, and ":id" or "$id" is
  // no number, so these keep their index.
  const char* name = sqlite3_bind_parameter_name(statement, index);
  std::size_t position = static_cast<std::size_t>(index);
  if (name != nullptr && (name[0] == '?' || name[0] == '$') && name[1] != '\0') {
    char* end = nullptr;
    long n = std::strtol(name + 1, &end, 10);
    if (*end == '\0' && n > 0) position = static_cast<std::size_t>(n);
  }
  // A position beyond the list gives null, which the caller binds as SQL null instead of failing.
  if (!values.is_array() || position == 0 || position > values.size()) return nullptr;
  return &values[position - 1];
}

void append_column(std::string& out, sqlite3_stmt* statement, int i) {
  switch (sqlite3_column_type(statement, i)) {
    case SQLITE_INTEGER: out += std::to_string(sqlite3_column_int64(statement, i)); return;
    // The JSON library writes the number, so 1.0 stays "1.0", and an infinity, which JSON cannot
    // express, becomes null.
    case SQLITE_FLOAT: out += json(sqlite3_column_double(statement, i)).dump(); return;
    case SQLITE_TEXT: {
      auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
      append_json_string(out, {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, i))});
      return;
    }
    case SQLITE_BLOB: {
      auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, i));
      // An empty blob may come with a null pointer; its size of 0 keeps the loop from reading it
      // and gives "[]". The bytes 01 FF give "[1,255]".
      int size = sqlite3_column_bytes(statement, i);
      out.push_back('[');
      for (int at = 0; at < size; ++at) {
        if (at > 0) out.push_back(',');
        out += std::to_string(bytes[at]);
      }
      out.push_back(']');
      return;
    }
    default: out += "null";
  }
}

}  // namespace

Result<std::shared_ptr<SqlDatabase>> SqlDatabase::open(const std::filesystem::path& file) {
  sqlite3* connection = nullptr;
  // No URI file names: the connection string names a file and nothing else.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  std::string name = file.empty() ? ":memory:" : file.string();
  if (sqlite3_open_v2(name.c_str(), &connection, flags, nullptr) != SQLITE_OK) {
    std::string text = connection ? sqlite3_errmsg(connection) : "out of memory";
    // SQLite can hand back a connection even when opening fails, and it must be closed. Its
    // message is copied first because it belongs to the connection.
    sqlite3_close(connection);
    return Failure{"error opening the database: " + text};
  }
  sqlite3_db_config(connection, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  // When another connection holds a lock, a statement retries for up to 5000 ms before it fails as
  // busy.
  sqlite3_busy_timeout(connection, 5000);
  char* error = nullptr;
  if (sqlite3_exec(connection, "PRAGMA foreign_keys = ON", nullptr, nullptr, &error) != SQLITE_OK) {
    std::string text = error ? error : "unknown error";
    sqlite3_free(error);
    sqlite3_close(connection);
    return Failure{"error opening the database: " + text};
  }
  // Set before any job can exist, so every statement that comes through a job is checked.
  sqlite3_set_authorizer(connection, authorize, nullptr);
  std::shared_ptr<SqlDatabase> database(new SqlDatabase(connection));
  // The thread keeps the database alive until its last job has run.
  std::thread([database] {
    pthread_setname_np(pthread_self(), "lmf-sql");
    database->run();
  }).detach();
  return database;
}

SqlDatabase::SqlDatabase(sqlite3* connection) : connection_(connection) {}

// The worker holds a share until run returns, so the connection cannot be closed under a running
// job.
SqlDatabase::~SqlDatabase() { sqlite3_close_v2(connection_); }

// Nothing is queued once closing_ is set, which guarantees that the worker's queue runs dry.
void SqlDatabase::post(std::function<void(SqlDatabase&)> job) {
  {
    std::lock_guard lock(mutex_);
    if (closing_) return;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

// Returns at once without waiting for the worker, and calling it again changes nothing.
void SqlDatabase::close() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_one();
}

void SqlDatabase::run() {
  for (;;) {
    std::function<void(SqlDatabase&)> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return closing_ || !jobs_.empty(); });
      // An empty queue after the wait means closing_ is set. With two jobs queued at close, both
      // still run before the loop ends here.
      if (jobs_.empty()) break;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // The lock is released by now, so a long statement does not hold up post or close.
    job(*this);
  }
}

// SQLite keeps only the state of the latest call on the connection, so this must be read right
// after the failure, before the statement is finalized.
std::string SqlDatabase::error_text() const {
  return "error returned from database: (code: " + std::to_string(sqlite3_extended_errcode(connection_)) + ") " +
         sqlite3_errmsg(connection_);
}

// Runs the statements of `query` one after another and stops at the first failure. No transaction
// is opened here, so outside one begun by the query or an earlier call, the changes of the
// statements before the failure remain.
template <class Row>
Result<ExecuteResult> SqlDatabase::each_statement(const std::string& query, const json& values, Row on_row) {
  ExecuteResult result;
  const char* next = query.c_str();
  const char* end = next + query.size();
  while (next < end) {
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(connection_, next, static_cast<int>(end - next), &statement, &tail) != SQLITE_OK) {
      return Failure{error_text()};
    }
    next = tail;
    if (statement == nullptr) continue;  // blanks or a comment after the last statement
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(statement, sqlite3_finalize);
    int count = sqlite3_bind_parameter_count(statement);
    // Parameter indexes start at 1, and each statement reads `values` from the beginning: in
    // "insert into a values (?); insert into b values (?)" both take the first value.
    for (int i = 1; i <= count; ++i) {
      static const json kUnbound;  // a parameter without a value binds null
      const json* value = value_for(statement, i, values);
      if (bind_value(statement, i, value ? *value : kUnbound) != SQLITE_OK) return Failure{error_text()};
    }
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) on_row(statement);
    if (step != SQLITE_DONE) return Failure{error_text()};
    // A read-only statement leaves SQLite's change count as it was, so adding it would count
    // twice: an update of 3 rows followed by a select gives 3, not 6.
    if (sqlite3_stmt_readonly(statement) == 0) result.rows_affected += static_cast<std::uint64_t>(sqlite3_changes64(connection_));
  }
  // This belongs to the connection, not the query: without an insert here it still names the row
  // of an earlier one, or 0 if there was none.
  result.last_insert_id = sqlite3_last_insert_rowid(connection_);
  return result;
}

Result<ExecuteResult> SqlDatabase::execute(const std::string& query, const json& values) {
  return each_statement(query, values, [](sqlite3_stmt*) {});
}

// Builds the JSON text directly, such as [{"a":1},{"a":2}]. Rows of several statements join one
// array, no rows give "[]", and a failure discards what was gathered.
Result<std::string> SqlDatabase::select(const std::string& query, const json& values) {
  std::string rows = "[";
  auto done = each_statement(query, values, [&](sqlite3_stmt* statement) {
    // More than the opening bracket means that a row is already there and a comma is due.
    if (rows.size() > 1) rows.push_back(',');
    rows.push_back('{');
    int columns = sqlite3_column_count(statement);
    for (int i = 0; i < columns; ++i) {
      if (i > 0) rows.push_back(',');
      append_json_string(rows, sqlite3_column_name(statement, i));
      rows.push_back(':');
      append_column(rows, statement, i);
    }
    rows.push_back('}');
  });
  if (!done) return done.failure();
  rows.push_back(']');
  return rows;
}

Result<std::vector<std::uint8_t>> SqlDatabase::select_text(const std::string& query, const json& values) {
  std::optional<std::vector<std::uint8_t>> text;
  auto done = each_statement(query, values, [&](sqlite3_stmt* statement) {
    // The first value that is not null in a first column wins. Later rows are passed over but
    // still stepped, so the remaining statements run and their errors are reported.
    if (text || sqlite3_column_count(statement) == 0 || sqlite3_column_type(statement, 0) == SQLITE_NULL) return;
    const auto* bytes = sqlite3_column_text(statement, 0);
    // The size is asked after the text, because reading a number as text converts it: 42 becomes
    // the two bytes of "42".
    text.emplace(bytes, bytes + sqlite3_column_bytes(statement, 0));
  });
  if (!done) return done.failure();
  // Reached when there was no row or only nulls; an empty string counts as text and gives an empty
  // result.
  if (!text) return Failure{"the statement gave no text"};
  return std::move(*text);
}

}  // namespace lmf
