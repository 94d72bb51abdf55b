#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>

#include "base/system/zelSettings.h"
#include "compat/foundation/NSUserDefaults.h"
#include "qiv/QIVConfig.h"
#include "qiv/QIVEvent.h"
#include "qiv/QIVStore.h"
#include "qiv/QivFixture.h"

namespace qivtest {
namespace {

using qiv::QIVStore;

class QivStore : public QivTest {
 protected:
  QIVStore* store() { return QIVStore::getInstance(); }
  void storeEvents(int n, const char* id = "e") {
    for (int i = 0; i < n; ++i) {
      auto e = std::make_shared<qiv::QIVCustomEvent>();
      e->eventID = std::string(id) + std::to_string(i);
      store()->storeEvent(e, nullptr);
    }
    drain();
  }
  // The store made again over the same file, as at the next start.
  void restart() {
    drain();
    QIVStore::resetForTesting();
    store()->launch();
    drain();
  }
  static void exec(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(QIVStore::databasePath().c_str(), &db));
    std::lock_guard<std::recursive_mutex> g(QIVStore::lock());
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr)) << sql;
    sqlite3_close(db);
  }
};

TEST_F(QivStore, FullStoreErasesEveryEventOfTheOldestSecond) {
  store()->launch();
  storeEvents(2, "old");
  // The rest of a full store in one transaction: 1,022 inserts one by one
  // would each wait for the disk.
  std::string sql = "begin;";
  for (int i = 0; i < 1022; ++i) {
    sql +=
        "insert into events(content, status, send_count, ts) values('{\"ei\":\"new\"}', 1, 0, 1700000001);";
  }
  exec(sql + "commit;");
  restart();
  ASSERT_EQ(1024u, rows().size());
  EXPECT_EQ(1024u, store()->storedEventCount());
  clock.advance(1000);
  storeEvents(1, "newest");
  std::vector<Row> r = rows();
  ASSERT_EQ(1023u, r.size());
  for (const Row& row : r) EXPECT_EQ(std::string::npos, row.content.find("\"old")) << row.content;
  EXPECT_NE(std::string::npos, r.back().content.find("newest0"));
}

TEST_F(QivStore, SendsTheCacheInBatchesOfThirtyAndDeletesWhatWasAccepted) {
  store()->launch();
  storeEvents(45);
  store()->sendCachedEvents(-1);
  drain();
  ASSERT_EQ(2u, reports->reports().size());
  EXPECT_EQ(30u, reports->reports()[0].events.size());
  EXPECT_EQ(15u, reports->reports()[1].events.size());
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(0u, store()->storedEventCount());
}

TEST_F(QivStore, APositiveCountSendsWhileThatManyWait) {
  struct Case {
    int count;
    std::vector<unsigned> batches;
  };
  for (const Case& c : {Case{30, {30}}, Case{50, {30, 15}}}) {
    SCOPED_TRACE(c.count);
    reports->clear();
    restart();
    storeEvents(45);
    store()->sendCachedEvents(c.count);
    drain();
    std::vector<zeltest::QivPeerReport> got = reports->reports();
    ASSERT_EQ(c.batches.size(), got.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(c.batches[i], got[i].events.size());
    // Clear what is left for the next case.
    exec("delete from events");
  }
}

TEST_F(QivStore, AFailedBatchWaitsAgainAndGoesAtTheThirdFailure) {
  script.reply = zeltest::QivPeerScript::Reply::ServerError;
  store()->launch();
  storeEvents(2);
  for (int failure = 1; failure <= 3; ++failure) {
    SCOPED_TRACE(failure);
    store()->sendCachedEvents(-1);
    std::vector<Row> r = rows();
    if (failure < 3) {
      ASSERT_EQ(2u, r.size());
      for (const Row& row : r) {
        EXPECT_EQ(1, row.status);
        EXPECT_EQ(failure, row.sendCount);
      }
    } else {
      EXPECT_TRUE(r.empty());
    }
  }
  EXPECT_EQ(3u, reports->reports().size());
}

TEST_F(QivStore, BadRepliesNeitherLoseNorDuplicateEvents) {
  using Reply = zeltest::QivPeerScript::Reply;
  struct Case {
    Reply reply;
    bool accepted;
  };
  for (const Case& c : {Case{Reply::Drop, false}, Case{Reply::Stall, false}, Case{Reply::ServerError, false},
                        Case{Reply::NotJson, true}, Case{Reply::Empty, true}}) {
    SCOPED_TRACE(int(c.reply));
    script.reply = c.reply;
    script.stallMs = 2500;
    restart();
    exec("delete from events");
    storeEvents(3);
    store()->sendCachedEvents(-1);
    std::vector<Row> r = rows();
    if (c.accepted) {
      EXPECT_TRUE(r.empty());
    } else {
      ASSERT_EQ(3u, r.size());
      for (const Row& row : r) EXPECT_EQ(1, row.sendCount);
    }
  }
}

TEST_F(QivStore, WithoutAnEndpointEventsWaitUncounted) {
  zelframe::Settings::unset(qiv::kReportUrlSetting);
  store()->launch();
  storeEvents(3);
  for (int i = 0; i < 4; ++i) store()->sendCachedEvents(-1);
  std::vector<Row> r = rows();
  ASSERT_EQ(3u, r.size());
  for (const Row& row : r) {
    EXPECT_EQ(1, row.status);
    EXPECT_EQ(0, row.sendCount);
  }
  EXPECT_TRUE(reports->reports().empty());
}

TEST_F(QivStore, EventsLeftInFlightWaitAgainAtTheNextLaunch) {
  store()->launch();
  storeEvents(4);
  exec("update events set status=2 where event_id <= 3");
  restart();
  EXPECT_EQ(4u, store()->storedEventCount());
  for (const Row& row : rows()) EXPECT_EQ(1, row.status);
}

TEST_F(QivStore, OnlyErrorEventsMayBeLongerThanTheLimit) {
  store()->launch();
  auto custom = std::make_shared<qiv::QIVCustomEvent>();
  custom->eventID = std::string(4200, 'x');
  store()->storeEvent(custom, nullptr);
  auto error = std::make_shared<qiv::QIVErrorEvent>();
  error->error = std::string(4200, 'y');
  store()->storeEvent(error, nullptr);
  std::vector<Row> r = rows();
  ASSERT_EQ(1u, r.size());
  EXPECT_NE(std::string::npos, r[0].content.find("yyyy"));
}

TEST_F(QivStore, UserAndConfigurationsSurviveARestart) {
  std::optional<qiv::QIVUser> user = store()->loadUser();
  ASSERT_TRUE(user);
  EXPECT_EQ(0, user->userType);
  user->userType = 3;
  store()->storeUser(*user);
  qiv::QIVDataConfig cfg;
  cfg.type = 2;
  cfg.content = R"({"a":1})";
  cfg.md5 = "m";
  cfg.version = 4;
  store()->storeConfig(cfg);
  cfg.version = 5;
  store()->storeConfig(cfg);
  restart();
  user = store()->loadUser();
  ASSERT_TRUE(user);
  EXPECT_EQ(3, user->userType);
  std::vector<qiv::QIVDataConfig> got;
  store()->loadConfig([&](const qiv::QIVDataConfig& c) { got.push_back(c); });
  ASSERT_EQ(1u, got.size());
  EXPECT_EQ(5u, got[0].version);
  EXPECT_EQ(R"({"a":1})", got[0].content);
}

TEST_F(QivStore, OwnsTheFileWithThePushClientsTable) {
  store();
  EXPECT_EQ(1, fnd::NSUserDefaults::standardUserDefaults()->integerForKey(qiv::kDatabaseVersionKey));
  exec("replace into register_tag(type, update_time) values(1, '2024-01-02 03:04:05')");
  storeEvents(2);
  store()->sendCachedEvents(-1);
  restart();
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(QIVStore::databasePath().c_str(), &db));
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(SQLITE_OK,
            sqlite3_prepare_v2(db, "select update_time from register_tag where type=1", -1, &st, nullptr));
  ASSERT_EQ(SQLITE_ROW, sqlite3_step(st));
  EXPECT_STREQ("2024-01-02 03:04:05", reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST_F(QivStore, AFileThatIsNoDatabaseIsMadeAgainWithEveryTable) {
  QIVStore::resetForTesting();
  {
    std::ofstream garbage(QIVStore::databasePath(), std::ios::binary | std::ios::trunc);
    garbage << std::string(4096, '\x5a');
  }
  store()->launch();
  storeEvents(1);
  EXPECT_EQ(1u, rows().size());
  exec("replace into register_tag(type, update_time) values(1, 'x')");
}

}  // namespace
}  // namespace qivtest
