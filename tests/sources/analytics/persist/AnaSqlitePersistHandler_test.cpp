#include "sources/analytics/persist/AnaSqlitePersistHandler.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <string>
#include <vector>

#include "compat/foundation/Paths.h"
#include "support/vny/VnyFixture.h"
#include "sources/common/AnaModel.h"
#include "sources/common/utils/AnaEncryptUtil.h"
#include "sources/common/utils/AnaWyzStream.h"
#include "support/clock/FakeClock.h"

namespace {

using vny::AnalyticsPersistObject;
using vny::AnalyticsPersistObjectRegister;
using vny::AnaSqlitePersistHandler;
using vny::Bytes;
using vny::PersistObjectPtr;
using vny::PersistObjects;

// A record whose payload is its text; "refuse" and "throw" fail to read back.
struct TextRecord : AnalyticsPersistObject {
  std::string text;
  std::optional<Bytes> encodeData() const override { return Bytes(text.begin(), text.end()); }
  bool setEncodeData(const Bytes& data) override {
    text.assign(data.begin(), data.end());
    if (text == "throw")
      throw analyticsoyb::WyzDecodeException("read 'Int32' type mismatch, tag: 0, get type: 6.");
    return text != "refuse";
  }
};

const int kText = 2;
const int kOther = 3;

std::shared_ptr<TextRecord> record(const std::string& text, int type = kText, int64_t time = 0) {
  auto r = std::make_shared<TextRecord>();
  r->text = text;
  r->setType(type);
  r->setTime(time);
  return r;
}

std::vector<std::string> texts(const PersistObjects& objects) {
  std::vector<std::string> out;
  for (const PersistObjectPtr& o : objects) out.push_back(std::static_pointer_cast<TextRecord>(o)->text);
  return out;
}

class StoreTest : public vnytest::VnyTest {
 protected:
  void SetUp() override {
    VnyTest::SetUp();
    AnaSqlitePersistHandler::resetForTesting();
    AnalyticsPersistObjectRegister::sharedInstance()->registPersisteObjectType<TextRecord>(kText);
    AnalyticsPersistObjectRegister::sharedInstance()->registPersisteObjectType<TextRecord>(kOther);
    store = AnaSqlitePersistHandler::getDefaultHandler();
  }
  void TearDown() override {
    AnaSqlitePersistHandler::resetForTesting();
    AnalyticsPersistObjectRegister::sharedInstance()->clearForTesting();
    VnyTest::TearDown();
  }
  // A restart: the store and the facts made anew, the registrations kept.
  void restartStore() {
    AnaSqlitePersistHandler::resetForTesting();
    restart();
    store = AnaSqlitePersistHandler::getDefaultHandler();
  }
  // Runs one statement on the database file itself.
  void rawSql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(store->dbFile().c_str(), &db));
    char* message = nullptr;
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message))
        << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
  }
  void save(const std::vector<std::shared_ptr<TextRecord>>& rs) {
    for (const auto& r : rs) ASSERT_TRUE(store->saveObject(*r, nullptr)) << r->text;
  }
  int rowCount() { return store->getObjectCount(nullptr); }
  AnaSqlitePersistHandler* store = nullptr;
};

TEST_F(StoreTest, ARecordComesBackWithItsHeaderAndANewId) {
  EXPECT_EQ(documents() + "/.analytics.db", store->dbFile());
  auto r = record("hello", kText, 1700000000123LL);
  r->setPriority(1);
  r->setCount(3);
  r->setMd5(-1234567890123LL);
  ASSERT_TRUE(store->saveObject(*r, nullptr));
  EXPECT_EQ(0, r->id()) << "an insert does not tell the record its id";
  EXPECT_EQ(8, r->encLength());
  PersistObjects all = store->getObjectsWithCountOfType(kText, 10, nullptr);
  ASSERT_EQ(1u, all.size());
  const PersistObjectPtr& back = all[0];
  EXPECT_NE(0, back->id());
  EXPECT_EQ(kText, back->type());
  EXPECT_EQ(1, back->priority());
  EXPECT_EQ(1700000000123LL, back->time());
  EXPECT_EQ(8, back->encLength());
  EXPECT_EQ(3, back->count());
  EXPECT_EQ(-1234567890123LL, back->md5());
  EXPECT_EQ("hello", std::static_pointer_cast<TextRecord>(back)->text);
  EXPECT_EQ("hello", std::static_pointer_cast<TextRecord>(store->getObjectById(back->id(), nullptr))->text);
}

TEST_F(StoreTest, PayloadsAreEncipheredUnderTheInstallsKey) {
  save({record("plain words")});
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(store->dbFile().c_str(), &db));
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(db, "select encodeData from ana_persist", -1, &s, nullptr));
  ASSERT_EQ(SQLITE_ROW, sqlite3_step(s));
  const uint8_t* blob = static_cast<const uint8_t*>(sqlite3_column_blob(s, 0));
  Bytes sealed(blob, blob + sqlite3_column_bytes(s, 0));
  sqlite3_finalize(s);
  sqlite3_close(db);
  EXPECT_EQ(16u, sealed.size());
  EXPECT_EQ(std::string::npos, std::string(sealed.begin(), sealed.end()).find("plain"));
  std::optional<Bytes> opened = vny::AnaEncryptUtil::deCryptDES(sealed, vny::anaStoreKey().value());
  EXPECT_EQ("plain words", std::string(opened.value().begin(), opened.value().end()));
  EXPECT_FALSE(vny::AnaEncryptUtil::deCryptDES(sealed, "R[+W-J=]").has_value() &&
               vny::AnaEncryptUtil::deCryptDES(sealed, "R[+W-J=]") == opened);
}

TEST_F(StoreTest, AnUnregisteredTypeIsRefusedAndWritesNothing) {
  auto r = record("x", 4);
  fnd::NSError error;
  EXPECT_FALSE(store->saveObject(*r, &error));
  EXPECT_EQ(5, error.code());
  EXPECT_EQ("unsupported persist type ,must regist in AnalyticsPersistObjectRegister",
            error.localizedDescription());
  EXPECT_FALSE(store->updateObject(*r, &error));
  EXPECT_EQ(0, rowCount());
}

// Rows that no longer decipher or decode delete themselves while a
// selection runs; the others still come; a row of an unknown kind stays.
TEST_F(StoreTest, UnreadableRowsDeleteThemselves) {
  save({record("one"), record("refuse"), record("two"), record("throw"), record("three"),
        record("kept", kOther)});
  // Seven bytes: no whole cipher block, so it never deciphers (eight random
  // bytes decipher now and then under a new key, with a padding that fits).
  rawSql("update ana_persist set encodeData = x'00112233445566' where id = 3");
  AnalyticsPersistObjectRegister::sharedInstance()->clearForTesting();
  AnalyticsPersistObjectRegister::sharedInstance()->registPersisteObjectType<TextRecord>(kText);

  fnd::NSError error;
  PersistObjects got = store->getObjectsWithCountOfTypes({kText, kOther}, 10, &error);
  EXPECT_EQ((std::vector<std::string>{"one", "three"}), texts(got));
  EXPECT_EQ(5, error.code()) << "the last failing row's error: the unknown kind";
  EXPECT_EQ(1, store->getObjectCountOfType(kText, nullptr) - 1) << "one and three";
  EXPECT_EQ(1, store->getObjectCountOfType(kOther, nullptr)) << "an unknown kind is kept";
  EXPECT_EQ(3, rowCount());

  save({record("throw")});
  PersistObjects again = store->getObjectsWithCountOfType(kText, 10, &error);
  EXPECT_EQ(2, error.code());
  EXPECT_EQ(
      "getPersistObjectFromResultSet failed for : in setEncodeData because read 'Int32' type mismatch, tag: "
      "0, get "
      "type: 6.",
      error.localizedDescription());
  EXPECT_EQ(3, rowCount());
}

TEST_F(StoreTest, ConditionsSelectOrderAndLimit) {
  for (int i = 0; i < 6; ++i) save({record("t" + std::to_string(i), i % 2 ? kOther : kText, 100 - i * 10)});
  struct Case {
    const char* what;
    fnd::Dictionary condition;
    std::vector<std::string> want;
    int count;  // counting ignores the limit
  } cases[] = {
      {"everything", {}, {"t0", "t1", "t2", "t3", "t4", "t5"}, 6},
      {"a type, oldest first",
       {{"type", fnd::Value(kText)},
        {"order by", fnd::Value(std::make_shared<vny::AnaPersistOrderby>("time", true))}},
       {"t4", "t2", "t0"},
       3},
      {"a time range, newest first, two",
       {{"time", fnd::Value(std::make_shared<vny::ANAPersistPropRange>(fnd::Value(60), fnd::Value(90)))},
        {"order by", fnd::Value(std::make_shared<vny::AnaPersistOrderby>("time", false))},
        {"limit", fnd::Value(2)}},
       {"t1", "t2"},
       4},
      {"an upper bound only",
       {{"time", fnd::Value(std::make_shared<vny::ANAPersistPropRange>(fnd::Value(), fnd::Value(60)))}},
       {"t4", "t5"},
       2},
      {"a lower bound only",
       {{"time", fnd::Value(std::make_shared<vny::ANAPersistPropRange>(fnd::Value(80), fnd::Value()))}},
       {"t0", "t1", "t2"},
       3},
      {"one of several times, as texts",
       {{"time", fnd::Value(fnd::Array{fnd::Value(100), fnd::Value("70")})}},
       {"t0", "t3"},
       2},
      {"only a limit", {{"limit", fnd::Value(4)}}, {"t0", "t1", "t2", "t3"}, 6},
      {"a limit of 0 adds nothing", {{"limit", fnd::Value(0)}}, {"t0", "t1", "t2", "t3", "t4", "t5"}, 6},
      {"a text value is bound, never part of the statement", {{"type", fnd::Value("2' or '1'='1")}}, {}, 0},
  };
  for (const Case& c : cases) {
    fnd::NSError error;
    std::optional<PersistObjects> got = store->getObjectsByCondition(c.condition, &error);
    ASSERT_TRUE(got) << c.what << ": " << error.localizedDescription();
    EXPECT_EQ(c.want, texts(*got)) << c.what;
    EXPECT_EQ(c.count, store->getObjectcountsByCondition(c.condition, nullptr)) << c.what;
  }
}

TEST_F(StoreTest, ConditionsThatDoNotTranslateSelectNothing) {
  save({record("a")});
  fnd::Dictionary cases[] = {
      {{"type; drop table ana_persist", fnd::Value(1)}},
      {{"encodeData", fnd::Value(1)}},
      {{"order by",
        fnd::Value(std::make_shared<vny::AnaPersistOrderby>("id; drop table ana_persist", true))}},
      {{"time", fnd::Value(fnd::Array())}},
      {{"time", fnd::Value(fnd::Array{fnd::Value(fnd::Array())})}},
      {{"time", fnd::Value(std::make_shared<vny::ANAPersistPropRange>(fnd::Value(), fnd::Value()))}},
      {{"time", fnd::Value::data(Bytes{1})}},
      {{fnd::Value(7), fnd::Value(1)}},
  };
  for (const fnd::Dictionary& c : cases) {
    fnd::NSError error;
    EXPECT_FALSE(store->getObjectsByCondition(c, &error));
    EXPECT_EQ(5, error.code());
    EXPECT_EQ(0, store->getObjectcountsByCondition(c, nullptr));
  }
  EXPECT_EQ(1, rowCount());
}

TEST_F(StoreTest, DeletingByRecordsIdsAndType) {
  save({record("a"), record("b"), record("c"), record("d"), record("e", kOther)});
  PersistObjects all = store->getObjectsWithCountOfType(kText, 10, nullptr);
  ASSERT_EQ(4u, all.size());
  EXPECT_TRUE(store->deleteObjects({all[0]}, nullptr));
  EXPECT_TRUE(store->deleteObjects({all[1], all[3]}, nullptr));
  EXPECT_EQ((std::vector<std::string>{"c"}), texts(store->getObjectsWithCountOfType(kText, 10, nullptr)));
  fnd::NSError error;
  EXPECT_FALSE(store->deleteObjects({}, &error));
  EXPECT_EQ("analytics persist objects delete,src array is nnil", error.localizedDescription());
  EXPECT_FALSE(store->deleteObjectsByIds({}, &error));
  EXPECT_TRUE(store->deleteObjectsByIds({long(all[2]->id()), 999}, nullptr));
  EXPECT_TRUE(store->deleteObjectById(999, nullptr)) << "no row matched is still done";
  EXPECT_EQ(1, rowCount());
  EXPECT_TRUE(store->deleteObjectsByType(kOther, nullptr));
  EXPECT_EQ(0, rowCount());
}

TEST_F(StoreTest, CountsAndArgumentChecks) {
  save({record("a"), record("b"), record("c", kOther)});
  EXPECT_EQ(3, store->getObjectCountOfTypes({kText, kOther}, nullptr));
  EXPECT_EQ(2, store->getObjectCountOfTypes({kText}, nullptr));
  fnd::NSError error;
  EXPECT_EQ(-1, store->getObjectCountOfTypes({}, &error));
  EXPECT_EQ(3, error.code());
  EXPECT_EQ("must set one typs", error.localizedDescription());
  EXPECT_TRUE(store->getObjectsWithCountOfTypes({}, 5, &error).empty());
  EXPECT_EQ("must set one typs", error.localizedDescription());
  EXPECT_TRUE(store->getObjectsWithCountOfType(kText, 0, &error).empty());
  EXPECT_EQ("count must > 0", error.localizedDescription());
  EXPECT_EQ(2u, store->getObjectsWithCount(2, nullptr).size());

  store->closeDB(nullptr);
  EXPECT_EQ(-1, store->getObjectCount(&error));
  EXPECT_EQ("database is nil", error.localizedDescription());
  EXPECT_EQ(0, store->getObjectcountsByCondition({}, nullptr));
  auto r = record("z");
  EXPECT_FALSE(store->saveObject(*r, &error));
  EXPECT_EQ(3, error.code());
}

TEST_F(StoreTest, UpdateReplacesByIdAndZeroIsAnId) {
  auto r = record("first");
  ASSERT_TRUE(store->updateObject(*r, nullptr));
  r->text = "second";
  ASSERT_TRUE(store->updateObject(*r, nullptr));
  EXPECT_EQ(1, rowCount());
  PersistObjectPtr back = store->getObjectById(0, nullptr);
  ASSERT_TRUE(back);
  EXPECT_EQ("second", std::static_pointer_cast<TextRecord>(back)->text);
}

TEST_F(StoreTest, MovingTheStore) {
  save({record("old place")});
  std::string there = home_ + "/elsewhere";
  fnd::makeDirectories(there);
  EXPECT_FALSE(store->setDBPathStr(documents())) << "the same folder";
  EXPECT_TRUE(store->isInited());
  EXPECT_FALSE(store->setDBPathStr(home_ + "/missing"));
  EXPECT_FALSE(store->setDBPathStr(""));
  ASSERT_TRUE(store->resetDBWithNewPath(there, nullptr));
  EXPECT_EQ(there + "/.analytics.db", store->dbFile());
  EXPECT_EQ(0, rowCount());
}

TEST_F(StoreTest, ARestartKeepsEveryRecordAndANewVersionEmptiesTheStoreOnce) {
  std::set<std::string> want;
  for (int i = 0; i < 40; ++i) {
    save({record("r" + std::to_string(i), i % 3 ? kText : kOther)});
    want.insert("r" + std::to_string(i));
  }
  restartStore();
  std::vector<std::string> got = texts(store->getObjectsWithCountOfTypes({kText, kOther}, 100, nullptr));
  EXPECT_EQ(want, std::set<std::string>(got.begin(), got.end()));

  writeInfo(fnd::Dictionary{{"CFBundleIdentifier", fnd::Value("com.varnok.game")},
                            {"CFBundleVersion", fnd::Value("918")}});
  restartStore();
  EXPECT_EQ(0, rowCount());
  save({record("after")});
  AnaSqlitePersistHandler::getDefaultHandler();
  EXPECT_EQ(1, rowCount()) << "the version is checked once per process";
}

// An upload that took the handler before a reset, or one that waits for
// its retry meanwhile, still calls it afterwards: the handler stays, closed
// for good, and its calls fail; the next run has a handler of its own on
// the same file.
TEST_F(StoreTest, AHandlerTakenBeforeAResetFailsItsCallsAfterIt) {
  save({record("kept")});
  AnaSqlitePersistHandler* taken = store;
  restartStore();
  ASSERT_NE(taken, store) << "a freed handler's place went to the next one";
  EXPECT_FALSE(taken->isInited());
  fnd::NSError error;
  EXPECT_FALSE(taken->initDB(&error));
  EXPECT_EQ(3, error.code());
  EXPECT_EQ(-1, taken->getObjectCount(&error));
  EXPECT_TRUE(taken->getObjectsWithCountOfType(kText, 10, nullptr).empty());
  EXPECT_EQ(std::vector<std::string>{"kept"}, texts(store->getObjectsWithCountOfType(kText, 10, nullptr)));
}

TEST_F(StoreTest, ExpiredRowsGoAfterSevenDays) {
  zeltest::FakeClock clock(1700000000000ull);
  int64_t now = 1700000000;
  save({record("old", kText, now - 604801), record("edge", kText, now - 604800), record("new", kText, now)});
  ASSERT_TRUE(store->cleanExpireDatas(nullptr));
  EXPECT_EQ((std::vector<std::string>{"edge", "new"}),
            texts(store->getObjectsWithCountOfType(kText, 10, nullptr)));
}

TEST_F(StoreTest, SavingSeveralStopsAtTheFirstBadOne) {
  auto nothing = std::make_shared<AnalyticsPersistObject>();
  nothing->setType(kText);
  fnd::NSError error;
  EXPECT_FALSE(store->saveObjects({record("a"), record("b"), nothing, record("c")}, &error));
  EXPECT_EQ(5, error.code());
  EXPECT_EQ((std::vector<std::string>{"a", "b"}),
            texts(store->getObjectsWithCountOfType(kText, 10, nullptr)));
}

}  // namespace
