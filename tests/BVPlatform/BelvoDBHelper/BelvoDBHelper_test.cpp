#include "BVPlatform/BelvoDBHelper/BelvoDBHelper.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "support/belvo/BelvoTestKit.h"
#include "BVPlatform/BelvoDBHelper/DBHelper.h"
#include "compat/foundation/Keychain.h"
#include "support/fs/TestDir.h"

namespace {

using belvo::LumoDBHelper;
using belvo::PermissionDBHeper;
using belvo::TAVVIDBHelper;
using fnd::Dictionary;
using fnd::Value;

// Every text cell of the file, read past the SDK.
std::string rawText(const std::string& path, const std::string& table) {
  sqlite3* db = nullptr;
  std::string all;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, ("SELECT * FROM " + table).c_str(), -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
          const unsigned char* t = sqlite3_column_text(st, i);
          all += std::string(sqlite3_column_name(st, i)) + "=" + (t ? reinterpret_cast<const char*>(t) : "") +
                 "\n";
        }
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return all;
}

class BelvoTables : public belvotest::BelvoTest {
 protected:
  Dictionary lumoRow(const char* openId, long long updateTime) {
    return Dictionary{{Value("openId"), Value(openId)},
                      {Value("platform"), Value(2)},
                      {Value("pfKey"), Value(std::string("PFKEY-") + openId)},
                      {Value("accessTokenValue"), Value(std::string("ACCESS-") + openId)},
                      {Value("payTokenValue"), Value(std::string("PAY-") + openId)},
                      {Value("updateTime"), Value(updateTime)}};
  }
};

TEST_F(BelvoTables, AFreshInstallHasOneRowForbiddingEverything) {
  fnd::Array rows = PermissionDBHeper::shareInstance()->query(nullptr, nullptr, nullptr);
  ASSERT_EQ(1u, rows.size());
  for (const char* op : {"BVLoginLumo", "BVLoginTAVVI", "BVSendToLumo", "BVSendToTavvi",
                         "BVSendToTavviWithPhoto", "BVRefreshTAVVIToken"}) {
    EXPECT_EQ(0, rows[0][op].intValue()) << op;
  }
  EXPECT_EQ(belvotest::kStart, rows[0]["updateTime"].longLongValue());
  EXPECT_TRUE(fnd::NSUserDefaults::standardUserDefaults()->boolForKey(PermissionDBHeper::kInitedKey));
  restart();
  EXPECT_EQ(1u, PermissionDBHeper::shareInstance()->query(nullptr, nullptr, nullptr).size());
}

TEST_F(BelvoTables, UpdateWithRewritesEveryRowOfTheNewestSecond) {
  LumoDBHelper* lumo = LumoDBHelper::shareInstance();
  EXPECT_FALSE(lumo->updateWith(Dictionary{{Value("pf"), Value("p")}}));
  ASSERT_TRUE(lumo->insert(lumoRow("old", 100)));
  ASSERT_TRUE(lumo->insert(lumoRow("twinA", 200)));
  ASSERT_TRUE(lumo->insert(lumoRow("twinB", 200)));
  ASSERT_TRUE(
      lumo->updateWith(Dictionary{{Value("pf"), Value("PF-NEW")}, {Value("pfKey"), Value("KEY-NEW")}}));
  Dictionary order{{Value("by"), Value("updateTime")}, {Value("type"), Value("desc")}};
  fnd::Array rows = lumo->query(nullptr, nullptr, &order);
  ASSERT_EQ(3u, rows.size());
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ("PF-NEW", rows[i]["pf"].str());
    EXPECT_EQ("KEY-NEW", rows[i]["pfKey"].str());
  }
  EXPECT_EQ("old", rows[2]["openId"].str());
  EXPECT_EQ("PFKEY-old", rows[2]["pfKey"].str());
  EXPECT_FALSE(lumo->updateWith(Dictionary{{Value("noSuchColumn"), Value(1)}}));
}

TEST_F(BelvoTables, SecretsLieSealedInTheFileAndOpenOnRead) {
  ASSERT_TRUE(LumoDBHelper::shareInstance()->insert(lumoRow("acct", 5)));
  Dictionary tavvi{{Value("openId"), Value("t1")},
                   {Value("refreshTokenValue"), Value("REFRESH-t1")},
                   {Value("updateTime"), Value(5)}};
  ASSERT_TRUE(TAVVIDBHelper::shareInstance()->insert(tavvi));
  std::string db = databasePath();
  std::string raw = rawText(db, LumoDBHelper::kTableName) + rawText(db, TAVVIDBHelper::kTableName);
  for (const char* secret : {"ACCESS-acct", "PAY-acct", "PFKEY-acct", "REFRESH-t1"}) {
    EXPECT_EQ(std::string::npos, raw.find(secret)) << secret;
  }
  EXPECT_NE(std::string::npos, raw.find("accessTokenValue=bv1:"));
  EXPECT_NE(std::string::npos, raw.find("openId=acct"));
  fnd::Array rows = LumoDBHelper::shareInstance()->query(nullptr, nullptr, nullptr);
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ("ACCESS-acct", rows[0]["accessTokenValue"].str());
  EXPECT_EQ("PAY-acct", rows[0]["payTokenValue"].str());
  EXPECT_EQ("PFKEY-acct", rows[0]["pfKey"].str());
  EXPECT_EQ("REFRESH-t1",
            TAVVIDBHelper::shareInstance()->query(nullptr, nullptr, nullptr)[0]["refreshTokenValue"].str());

  // The key lives in the keychain's 0600 file.
  struct stat st;
  ASSERT_EQ(0, ::stat(fnd::Keychain::defaultKeychain()->path().c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
}

TEST_F(BelvoTables, WhatDoesNotOpenReadsEmpty) {
  ASSERT_TRUE(LumoDBHelper::shareInstance()->insert(lumoRow("acct", 5)));
  // A cell written past the SDK in the clear, and one sealed under another key.
  belvo::DBHelper raw(databasePath());
  fnd::Array args{Value("PAY-clear")};
  ASSERT_TRUE(raw.sqlUpdateOperation("UPDATE LUMOLOGININFO SET payTokenValue = ?", &args));
  fnd::Array rows = LumoDBHelper::shareInstance()->query(nullptr, nullptr, nullptr);
  EXPECT_EQ("", rows[0]["payTokenValue"].str());
  EXPECT_EQ("ACCESS-acct", rows[0]["accessTokenValue"].str());

  zelframe::Settings::set("zel.keychain_file", zeltest::testFile("other-keychain.plist"));
  belvo::BelvoDBHelper::resetTablesForTesting();
  rows = LumoDBHelper::shareInstance()->query(nullptr, nullptr, nullptr);
  EXPECT_EQ("", rows[0]["accessTokenValue"].str());
  EXPECT_EQ("", rows[0]["pfKey"].str());
  EXPECT_EQ("acct", rows[0]["openId"].str());
}

}  // namespace
