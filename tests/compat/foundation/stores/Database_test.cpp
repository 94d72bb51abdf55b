#include "compat/foundation/Database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <thread>
#include <vector>

#include "base/system/zelSettings.h"
#include "support/fs/TestDir.h"

using fnd::Array;
using fnd::Database;
using fnd::DatabaseQueue;
using fnd::Value;

TEST(Database, BoundValuesOfEveryKindComeBackAsRows) {
  Database db(zeltest::testFile("kinds.sqlite"));
  ASSERT_TRUE(db.open());
  ASSERT_TRUE(db.executeUpdate("CREATE TABLE t(i integer, r real, s text, b blob, n text)"));
  const std::string hostile = "x'); DROP TABLE t; --";
  ASSERT_TRUE(
      db.executeUpdate("INSERT INTO t VALUES (?, ?, ?, ?, ?)",
                       Array{Value(-7), Value(2.5), Value(hostile), Value::data(fnd::Bytes{0, 1}), Value()}));
  EXPECT_EQ(db.lastInsertRowId(), 1);
  EXPECT_EQ(db.changes(), 1);
  ASSERT_TRUE(db.tableExists("T"));

  auto rs = db.executeQuery("SELECT * FROM t WHERE s = ?", Array{Value(hostile)});
  ASSERT_TRUE(rs);
  ASSERT_TRUE(rs->next());
  fnd::Dictionary row = rs->resultDictionary();
  ASSERT_EQ(row.count(), 5u);
  EXPECT_EQ(row.entries()[0].first.str(), "i");
  EXPECT_EQ(row.objectForKey(Value("i")).longLongValue(), -7);
  EXPECT_DOUBLE_EQ(row.objectForKey(Value("r")).doubleValue(), 2.5);
  EXPECT_EQ(row.objectForKey(Value("s")).str(), hostile);
  EXPECT_EQ(row.objectForKey(Value("b")).bytes(), (fnd::Bytes{0, 1}));
  EXPECT_TRUE(row.find(Value("n")) && row.find(Value("n"))->isNull());
  EXPECT_EQ(rs->objectForColumnName("S").str(), hostile);
  EXPECT_FALSE(rs->next());
  EXPECT_EQ(rs->lastCode(), SQLITE_DONE);
}

TEST(Database, FailuresReportTheirCodeAndMessage) {
  Database db(zeltest::testFile("errors.sqlite"));
  EXPECT_FALSE(db.executeUpdate("CREATE TABLE t(a)"));  // not open
  ASSERT_TRUE(db.open());
  ASSERT_TRUE(db.executeUpdate("CREATE TABLE t(a integer PRIMARY KEY)"));
  EXPECT_EQ(db.lastErrorCode(), 0);

  EXPECT_FALSE(db.executeUpdate("INSERT INTO missing VALUES (1)"));
  EXPECT_EQ(db.lastErrorCode(), SQLITE_ERROR);
  EXPECT_NE(db.lastErrorMessage().find("missing"), std::string::npos);
  EXPECT_FALSE(db.executeUpdate("INSERT INTO t VALUES (?)"));  // too few arguments
  EXPECT_EQ(db.lastErrorCode(), SQLITE_RANGE);
  EXPECT_FALSE(db.executeUpdate("INSERT INTO t VALUES (?)", Array{Value(1), Value(2)}));
  EXPECT_FALSE(db.executeUpdate("INSERT INTO t VALUES (?)", Array{Value(Array{Value(1)})}));
  EXPECT_EQ(db.lastErrorCode(), SQLITE_MISMATCH);
  ASSERT_TRUE(db.executeUpdate("INSERT INTO t VALUES (?)", Array{Value(1)}));
  EXPECT_FALSE(db.executeUpdate("INSERT INTO t VALUES (?)", Array{Value(1)}));
  EXPECT_EQ(db.lastErrorCode(), SQLITE_CONSTRAINT);
  EXPECT_FALSE(db.executeQuery("SELECT * FROM"));
  EXPECT_FALSE(db.executeUpdate(""));
  EXPECT_FALSE(db.tableExists("nothing"));
}

TEST(Database, NewFilesAreOwnerOnly) {
  std::string path = zeltest::testFile("BelvoINFO.sqlite");
  Database db(path);
  ASSERT_TRUE(db.open());
  ASSERT_TRUE(db.executeStatements("CREATE TABLE a(x); CREATE TABLE b(y);"));
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Database, PreparedStatementIsReusedAfterReset) {
  Database db(zeltest::testFile("prepared.sqlite"));
  ASSERT_TRUE(db.open());
  ASSERT_TRUE(db.executeUpdate("create table register_tag(type INTEGER,update_time TEXT,PRIMARY KEY(type))"));
  auto s = db.prepare("replace into register_tag(type,update_time) values(@type,@update_time)");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->parameterCount(), 2);
  for (const char* when : {"2024-01-01 10:00:00", "2024-01-02 11:00:00"}) {
    ASSERT_EQ(s->bind(1, Value(1)), SQLITE_OK);
    ASSERT_EQ(s->bind(2, Value(when)), SQLITE_OK);
    EXPECT_EQ(s->step(), SQLITE_DONE);
    s->clearBindings();
    s->reset();
  }
  EXPECT_EQ(s->bind(3, Value(1)), SQLITE_RANGE);
  auto rs = db.executeQuery("select update_time from register_tag;");
  ASSERT_TRUE(rs && rs->next());
  EXPECT_EQ(rs->objectForColumnIndex(0).str(), "2024-01-02 11:00:00");
  EXPECT_FALSE(rs->next());
}

TEST(DatabaseQueue, SerialUnderConcurrentUseAcrossTwoConnections) {
  // The busy time-out bounds how long the second connection may be kept
  // waiting by the first; a loaded machine syncs slowly.
  zelframe::Settings::set("zel.sqlite.busy_timeout_ms", "20000");
  std::string path = zeltest::testFile("queue.sqlite");
  DatabaseQueue first(path);
  DatabaseQueue second(path);  // another connection on the same file
  ASSERT_TRUE(
      first.inDatabase([](Database& db) { ASSERT_TRUE(db.executeUpdate("CREATE TABLE t(worker, n)")); }));

  std::atomic<int> inside{0}, overlap{0}, failures{0};
  const int workers = 6, rows = 12;
  std::vector<std::thread> threads;
  for (int w = 0; w < workers; ++w) {
    threads.emplace_back([&, w] {
      DatabaseQueue& q = w % 3 == 0 ? second : first;
      for (int n = 0; n < rows; ++n) {
        q.inDatabase([&](Database& db) {
          if (&q == &first && inside.fetch_add(1) != 0) ++overlap;
          // As the table store does: open and close around every statement.
          if (!db.open() || !db.executeUpdate("INSERT INTO t VALUES (?, ?)", Array{Value(w), Value(n)})) {
            ++failures;
            ADD_FAILURE() << db.lastErrorCode() << " " << db.lastErrorMessage();
          }
          db.close();
          if (&q == &first) inside.fetch_sub(1);
        });
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(overlap.load(), 0);
  EXPECT_EQ(failures.load(), 0);  // the busy time-out waits out the other connection
  long long count = -1;
  first.inDatabase([&](Database& db) {
    ASSERT_TRUE(db.open());
    auto rs = db.executeQuery("SELECT count(*) FROM t");
    ASSERT_TRUE(rs && rs->next());
    count = rs->objectForColumnIndex(0).longLongValue();
  });
  EXPECT_EQ(count, workers * rows);
  zelframe::Settings::unset("zel.sqlite.busy_timeout_ms");
}

TEST(DatabaseQueue, ABlockAskingItsOwnQueueIsRefusedNotDeadlocked) {
  DatabaseQueue q(zeltest::testFile("nested.sqlite"));
  bool innerRan = false, refused = false;
  ASSERT_TRUE(q.inDatabase([&](Database&) { refused = !q.inDatabase([&](Database&) { innerRan = true; }); }));
  EXPECT_TRUE(refused);
  EXPECT_FALSE(innerRan);
  EXPECT_TRUE(q.inDatabase([](Database&) {}));  // usable afterwards
}

TEST(DatabaseQueue, TransactionsCommitOrRollBack) {
  DatabaseQueue q(zeltest::testFile("tx.sqlite"));
  q.inDatabase([](Database& db) { ASSERT_TRUE(db.executeUpdate("CREATE TABLE t(x)")); });
  q.inTransaction([](Database& db, bool& rollback) {
    db.executeUpdate("INSERT INTO t VALUES (1)");
    rollback = true;
  });
  q.inTransaction([](Database& db, bool&) { db.executeUpdate("INSERT INTO t VALUES (2)"); });
  q.inDatabase([](Database& db) {
    auto rs = db.executeQuery("SELECT x FROM t");
    ASSERT_TRUE(rs && rs->next());
    EXPECT_EQ(rs->objectForColumnIndex(0).intValue(), 2);
    EXPECT_FALSE(rs->next());
  });
}
