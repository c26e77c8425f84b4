/*
 * Runs SQL against a real SQLite file in a temporary folder, through the connection class that
 * owns a thread of its own. Every statement is posted to that thread and the test waits for its
 * result, so statements run one after another on one connection. The tests cover value binding,
 * rows as JSON text, raw text results, transactions, foreign keys and the statements that are
 * refused. sqlite_file(), which turns a database address into a path, is tested without a
 * connection.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <future>

#include "framework/services/sql.h"
#include "framework/services/sql_database.h"

namespace lmf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class SqlDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp() replaces the X's in place, so the pattern must be a writable array and not a
    // literal.
    char pattern[] = "/tmp/lmf-sql-XXXXXX";
    folder_ = mkdtemp(pattern);
    auto opened = SqlDatabase::open(folder_ / "lumenleaf.sqlite");
    ASSERT_TRUE(opened);
    db_ = *opened;
  }
  void TearDown() override {
    // The connection is closed before its folder is deleted.
    db_->close();
    fs::remove_all(folder_);
  }

  // Runs `job` on the connection's thread and waits for it.
  template <class F>
  auto on_thread(F job) {
    // The promise takes whatever type the job returns. The captures by reference hold because
    // get() does not return until the job has delivered its result.
    std::promise<decltype(job(*db_))> done;
    db_->post([&](SqlDatabase& connection) { done.set_value(job(connection)); });
    return done.get_future().get();
  }
  Result<ExecuteResult> execute(const std::string& query, json values = json::array()) {
    return on_thread([&](SqlDatabase& c) { return c.execute(query, values); });
  }
  Result<std::string> select(const std::string& query, json values = json::array()) {
    return on_thread([&](SqlDatabase& c) { return c.select(query, values); });
  }

  fs::path folder_;
  std::shared_ptr<SqlDatabase> db_;
};

TEST_F(SqlDatabaseTest, BindsEveryKindOfValueAndReturnsRowsAsObjects) {
  auto created = execute("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, score REAL, flag INTEGER, doc TEXT, missing)");
  ASSERT_TRUE(created) << created.error();
  // True is stored as 1, the object as its JSON text, which json_extract() reads back below, and
  // nullptr as NULL.
  auto inserted = execute("INSERT INTO t (name, score, flag, doc, missing) VALUES ($1, $2, $3, $4, $5)",
                          json::array({"it's \"quoted\"", 2.5, true, json{{"a", 1}}, nullptr}));
  ASSERT_TRUE(inserted) << inserted.error();
  EXPECT_EQ(inserted->rows_affected, 1u);
  EXPECT_EQ(inserted->last_insert_id, 1);
  // Positions name their values, also out of order and repeated.
  ASSERT_TRUE(execute("INSERT INTO t (name, flag, score) VALUES (?2, ?1, ?1)", json::array({7, "second"})));
  auto rows = select("SELECT id, name, score, flag, json_extract(doc, '$.a') AS a, missing FROM t ORDER BY id");
  ASSERT_TRUE(rows) << rows.error();
  // The rows come as one JSON text and are compared as such, so column order and number format
  // count too.
  EXPECT_EQ(*rows, R"([{"id":1,"name":"it's \"quoted\"","score":2.5,"flag":1,"a":1,"missing":null},)"
                          R"({"id":2,"name":"second","score":7.0,"flag":7,"a":null,"missing":null}])");
  auto updated = execute("UPDATE t SET flag = 0");
  ASSERT_TRUE(updated);
  EXPECT_EQ(updated->rows_affected, 2u);
}

TEST_F(SqlDatabaseTest, GivesTheFirstColumnOfTheFirstRowAsItsTextsBytes) {
  // Both statements run from one string.
  ASSERT_TRUE(execute("CREATE TABLE t (data TEXT); INSERT INTO t VALUES ('{\"a\":\"\u00e9\\\"\"}'), ('[2]')"));
  // Folds a failure into the returned string, so that texts and errors can be compared alike.
  auto text = [&](const std::string& query) -> std::string {
    auto got = on_thread([&](SqlDatabase& c) { return c.select_text(query, json::array()); });
    return got ? std::string(got->begin(), got->end()) : "failed: " + got.error();
  };
  EXPECT_EQ(text("SELECT '[' || group_concat(data, ',') || ']' FROM t"), "[{\"a\":\"\u00e9\\\"\"},[2]]") << "as it stands, unescaped";
  // There are two rows and two columns here; only the first of each is read.
  EXPECT_EQ(text("SELECT data, 1 FROM t ORDER BY rowid"), "{\"a\":\"\u00e9\\\"\"}");
  // No row and a NULL value end in the same error.
  EXPECT_EQ(text("SELECT data FROM t WHERE 0"), "failed: the statement gave no text");
  EXPECT_EQ(text("SELECT NULL"), "failed: the statement gave no text");
  // Searching backwards from position 0 makes this a prefix test; the rest of the message is left
  // open.
  EXPECT_EQ(text("SELECT nothing FROM t").rfind("failed: error returned from database", 0), 0u);
}

TEST_F(SqlDatabaseTest, KeepsATransactionAcrossCallsAndForeignKeysOn) {
  ASSERT_TRUE(execute("CREATE TABLE parent (id INTEGER PRIMARY KEY); "
                      "CREATE TABLE child (id INTEGER PRIMARY KEY, parent INTEGER REFERENCES parent(id))"));
  // SQLite normally leaves foreign keys unchecked on a new connection, so this refusal shows that
  // opening the database turned them on.
  auto orphan = execute("INSERT INTO child (parent) VALUES (42)");
  ASSERT_FALSE(orphan);
  EXPECT_NE(orphan.error().find("FOREIGN KEY constraint failed"), std::string::npos) << orphan.error();

  // These are separate posts to the thread; the rollback can undo the insert only because they
  // share one connection.
  ASSERT_TRUE(execute("BEGIN"));
  ASSERT_TRUE(execute("INSERT INTO parent (id) VALUES (1)"));
  ASSERT_TRUE(execute("ROLLBACK"));
  EXPECT_EQ(*select("SELECT count(*) AS n FROM parent"), R"([{"n":0}])");
}

TEST_F(SqlDatabaseTest, RefusesStatementsThatReachOtherFiles) {
  const std::string other = (folder_ / "other.sqlite").string();
  for (const std::string& statement :
       {"ATTACH DATABASE '" + other + "' AS other", "VACUUM INTO '" + other + "'",
        std::string("SELECT load_extension('libm')"), std::string("DETACH DATABASE main"),
        "PRAGMA temp_store_directory = '" + folder_.string() + "'"}) {
    auto refused = execute(statement);
    ASSERT_FALSE(refused) << statement;
    // The stem matches both "authorized" and "authorization".
    EXPECT_NE(refused.error().find("authoriz"), std::string::npos) << refused.error();
  }
  // The refusal came before SQLite could create the file.
  EXPECT_FALSE(fs::exists(other));
  EXPECT_TRUE(execute("VACUUM")) << "a plain VACUUM rewrites the database in place";
}

TEST(SqliteFile, NamesOnlyFilesInsideTheApplicationDataFolder) {
  // The folder need not exist, since only paths are compared.
  const fs::path folder = "/tmp/lmf-sql-folder";
  EXPECT_EQ(*sqlite_file("sqlite:lumenleaf.sqlite", folder), folder / "lumenleaf.sqlite");
  EXPECT_EQ(*sqlite_file("sqlite:sub/x.db", folder), folder / "sub/x.db");
  // A database in memory has no file and is marked by an empty path.
  EXPECT_EQ(*sqlite_file("sqlite::memory:", folder), fs::path());
  // A climb out, an absolute path, an empty name, another scheme, no scheme, and "sub/../../x.db",
  // which enters a subfolder but ends up one level above the folder.
  for (const char* bad : {"sqlite:../x.db", "sqlite:/etc/x.db", "sqlite:", "postgres://x", "lumenleaf.sqlite",
                          "sqlite:sub/../../x.db"}) {
    EXPECT_FALSE(sqlite_file(bad, folder)) << bad;
  }
}

}  // namespace
}  // namespace lmf
