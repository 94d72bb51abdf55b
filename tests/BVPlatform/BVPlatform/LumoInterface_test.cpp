#include "BVPlatform/BVPlatform/LumoInterface.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "BVPlatform/BVPlatform/BVAuthRecord.h"
#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "BVPlatform/BVPlatform/OpenApiHttp.h"
#include "BVPlatform/BelvoDBHelper/BelvoDBHelper.h"
#include "support/belvo/BelvoTestKit.h"
#include "base/system/zelFileSystem.h"
#include "compat/foundation/Paths.h"
#include "compat/foundation/RunLoop.h"
#include "compat/foundation/net/Reachability.h"
#include "compat/uikit/UIAlertView.h"
#include "compat/uikit/UIApplication.h"
#include "lumo-openapi/ConfigManager.h"
#include "lumo-openapi/OpenApi.h"
#include "support/fs/TestDir.h"
#include "support/lumo/FakeLumoApp.h"
#include "support/sdkpeer/BelvoService.h"
#include "support/sdkpeer/LumoPeer.h"
#include "support/sdkpeer/SdkPeer.h"

namespace {

using belvo::BVPlatform;
using belvo::loginRet_;
using belvo::LumoInterface;
using fnd::Value;
using Authorise = zeltest::LumoPeerScript::Authorise;

using belvotest::defaults;

const char* const kLumoSettings[] = {"lumo.oauth_base", "lumo.connect_base", "lumo.report_url",
                                     "lumo.portal_host", "lumo.static_page"};

// Every text cell of the SDK's file, read past the SDK.
std::string rawCells(const std::string& path) {
  sqlite3* db = nullptr;
  std::string all;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return all;
  for (const char* table : {"LUMOLOGININFO", "TAVVILOGININFO", "BelvoPERMISSIONINFO"}) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, (std::string("SELECT * FROM ") + table).c_str(), -1, &st, nullptr) !=
        SQLITE_OK)
      continue;
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const unsigned char* t = sqlite3_column_text(st, i);
        if (t) all += std::string(reinterpret_cast<const char*>(t)) + "\n";
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return all;
}

// The game's side of a login: the platform SDK against the Lumo services
// and the platform service of one TLS peer, the Lumo SDK's web window.
class LumoLogin : public belvotest::BelvoTest {
 protected:
  void SetUp() override {
    BelvoTest::SetUp();
    startPlatformPeer();
    zeltest::teachLumoServices(*peer, script);
    zelframe::Settings::set("lumo.oauth_base", peer->url("/oauth2.0/"));
    zelframe::Settings::set("lumo.connect_base", peer->url(""));
    zelframe::Settings::set("lumo.report_url", peer->url("/report/report"));
    zelframe::Settings::set("lumo.portal_host", "127.0.0.1");
    zelframe::Settings::set("lumo.static_page", peer->url("/static/"));
    lumo::ConfigManager::GetInstance()->init();
    lumo::OpenApi::setOrvexAuthorizeState(lumo::kOrvexAuthorizeNone);
    UIApplication::sharedApplication()->setOpenURLHandler(
        [](const std::string& url, const std::string&) { return belvo::BVInterface::HandleOpenURL(url); });
    BVPlatform* p = BVPlatform::GetInstance();
    p->BVSetObserver(&observer);
    p->BVSetPermission(0x00FFFFFF);
  }
  void TearDown() override {
    settle();
    UIApplication::sharedApplication()->setOpenURLHandler(nullptr);
    UIAlertView::dismissAll();
    fnd::NetworkReachability::setFlagsForTesting(std::nullopt);
    lumo::OpenApi::clearParam();
    for (const char* k : kLumoSettings) zelframe::Settings::unset(k);
    BelvoTest::TearDown();
  }
  bool waitForLogin(size_t count = 1) {
    return fnd::NSRunLoop::currentRunLoop()->runUntil(
        [&] {
          return observer.logins.size() >= count && belvo::OpenApiHttp::sharedInstance()->pendingCount() == 0;
        },
        15);
  }
  void settle() {
    for (int i = 0; i < 5; ++i) fnd::NSRunLoop::currentRunLoop()->runUntil([] { return false; }, 0.02);
  }
  LumoInterface* adapter() {
    return static_cast<LumoInterface*>(belvo::BVInterfaceImpl::getLoginInstance(belvo::ePlatform_Lumo));
  }

  zeltest::LumoPeerScript script;
};

TEST_F(LumoLogin, ALoginEndsInAStoredRecordAndOneSuccessAtTheObserver) {
  BVPlatform::GetInstance()->BVLogin(belvo::ePlatform_Lumo);
  ASSERT_TRUE(waitForLogin());
  EXPECT_EQ("all", peer->requestsTo("/oauth2.0/m_authorize").at(0).queryValue("scope"));

  // The platform service saw a signed URL and the login's body.
  auto seen = service->seen();
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ("", seen[0].problem);
  EXPECT_TRUE(seen[0].signatureOk);
  EXPECT_EQ(
      "{\"appid\":\"100200300\",\"channel\":\"10010\",\"offerid\":\"1450000123\",\"platform\":\"desktop_m_"
      "lumo\","
      "\"os\":\"iap\",\"userid\":\"OPENID42\",\"accessToken\":\"PAY77\",\"flag\":2}",
      seen[0].raw);

  ASSERT_EQ(1u, observer.logins.size());
  const loginRet_& r = observer.logins[0];
  EXPECT_EQ(0, r.flag);
  EXPECT_EQ("Lumo授权成功", r.desc);
  EXPECT_EQ(belvo::ePlatform_Lumo, r.platform);
  EXPECT_EQ("OPENID42", r.open_id);
  EXPECT_EQ("desktop_m_lumo-2001-ios", r.pf);
  EXPECT_EQ("5f1e9c0d7a2b4e68", r.pf_key);
  ASSERT_EQ(2u, r.token.size());
  EXPECT_EQ(belvo::eToken_Lumo_Access, r.token[0].type);
  EXPECT_EQ("AT0123456789", r.token[0].value);
  // The service's 90 days are longer than the record keeps: 89 days.
  EXPECT_EQ(belvotest::kStart + LumoInterface::kAccessTokenLifetime, r.token[0].expiration);
  EXPECT_EQ(belvo::eToken_Lumo_Pay, r.token[1].type);
  EXPECT_EQ("PAY77", r.token[1].value);
  EXPECT_EQ(belvotest::kStart + LumoInterface::kPayTokenLifetime, r.token[1].expiration);
  EXPECT_EQ("OPENID42", defaults()->stringForKey(BVPlatform::kCurrentOpenId));

  // The account once to both analytics clients (the Lumo SDK reports it to
  // QIV on its own as well).
  auto only = [](const std::vector<std::string>& calls, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& c : calls) {
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    }
    return out;
  };
  EXPECT_EQ(std::vector<std::string>{"setUserId(OPENID42)"}, only(vny->calls, "setUserId"));
  EXPECT_EQ(std::vector<std::string>{"onLogin(true,0,0)"}, only(vny->calls, "onLogin"));
  EXPECT_EQ(std::vector<std::string>{"trackCustomKeyValueEvent(bvLogin)"},
            only(qiv->calls, "trackCustomKeyValueEvent(bvLogin)"));
  EXPECT_FALSE(only(qiv->calls, "reportLumo(OPENID42)").empty());

  // The record outlives the run, and the file holds no secret in the clear.
  restart();
  BVPlatform* p = BVPlatform::GetInstance();
  loginRet_ back;
  EXPECT_EQ(belvo::ePlatform_Lumo, p->BVGetLoginRecord(back));
  EXPECT_EQ("OPENID42", back.open_id);
  EXPECT_EQ("AT0123456789", back.token.at(0).value);
  EXPECT_EQ("5f1e9c0d7a2b4e68", p->BVGetPfKey());
  std::string raw = rawCells(databasePath());
  EXPECT_NE(std::string::npos, raw.find("OPENID42"));
  for (const char* secret : {"AT0123456789", "PAY77", "5f1e9c0d7a2b4e68"}) {
    EXPECT_EQ(std::string::npos, raw.find(secret)) << secret;
  }
}

// The Lumo app's route: its reply comes back as a URL that opens the app,
// and the app's routing of opened URLs (the delegate's) hands it on.
TEST_F(LumoLogin, ALoginThroughTheLumoAppEndsWhenItsReplyOpensTheApp) {
  writeInfo({{fnd::Value("CFBundleDisplayName"), fnd::Value("Varnok")}});
  zeltest::FakeLumoApp app;
  BVPlatform::GetInstance()->BVLogin(belvo::ePlatform_Lumo);
  app.setReply({{"openid", "OPENID42"},
                {"access_token", "AT0123456789"},
                {"pay_token", "PAY77"},
                {"expires_in", "3600"}});
  ASSERT_TRUE(app.answer()) << "the login went to the Lumo app";
  EXPECT_EQ("all", app.lastRequest()["scope"].stringValue());
  EXPECT_TRUE(app.handled());
  ASSERT_TRUE(waitForLogin());
  EXPECT_TRUE(peer->requestsTo("/oauth2.0/m_authorize").empty()) << "no web login";
  ASSERT_EQ(1u, observer.logins.size());
  const loginRet_& r = observer.logins[0];
  EXPECT_EQ(0, r.flag);
  EXPECT_EQ("OPENID42", r.open_id);
  ASSERT_EQ(2u, r.token.size());
  EXPECT_EQ("AT0123456789", r.token[0].value);
  EXPECT_EQ(belvotest::kStart + 3600, r.token[0].expiration);
  EXPECT_EQ("PAY77", r.token[1].value);

  // The same reply once more is no second login.
  observer.logins.clear();
  EXPECT_TRUE(UIApplication::sharedApplication()->handleOpenURL(app.callbackURL()));
  settle();
  EXPECT_TRUE(observer.logins.empty());
}

// The result goes to the observer registered when it arrives, not to the
// one of the login's start; with none it goes nowhere.
TEST_F(LumoLogin, TheLoginResultGoesToTheObserverOfItsEnd) {
  writeInfo({{fnd::Value("CFBundleDisplayName"), fnd::Value("Varnok")}});
  struct Case {
    const char* name;
    bool swap, clear;
  } cases[] = {{"kept", false, false}, {"swapped", true, false}, {"cleared", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    belvotest::RecordingObserver later;
    observer.logins.clear();
    BVPlatform::GetInstance()->BVSetObserver(&observer);
    zeltest::FakeLumoApp app;
    BVPlatform::GetInstance()->BVLogin(belvo::ePlatform_Lumo);
    if (c.swap) BVPlatform::GetInstance()->BVSetObserver(&later);
    if (c.clear) BVPlatform::GetInstance()->BVSetObserver(nullptr);
    app.setReply({{"openid", "OPENID42"}, {"access_token", "AT0123456789"}, {"pay_token", "PAY77"}});
    ASSERT_TRUE(app.answer());
    fnd::NSRunLoop::currentRunLoop()->runUntil(
        [] { return belvo::OpenApiHttp::sharedInstance()->pendingCount() == 0; }, 15);
    settle();
    EXPECT_EQ(c.swap || c.clear ? 0u : 1u, observer.logins.size());
    EXPECT_EQ(c.swap ? 1u : 0u, later.logins.size());
    if (c.swap && !later.logins.empty()) {
      EXPECT_EQ("OPENID42", later.logins[0].open_id);
    }
    BVPlatform::GetInstance()->BVSetObserver(&observer);
  }
}

TEST_F(LumoLogin, AShorterSessionExpiryIsKept) {
  script.expiresIn = "3600";
  BVPlatform::GetInstance()->BVLogin(belvo::ePlatform_Lumo);
  ASSERT_TRUE(waitForLogin());
  EXPECT_EQ(belvotest::kStart + 3600, observer.logins.at(0).token.at(0).expiration);
}

TEST_F(LumoLogin, EachFailureReachesTheObserverWithItsFlag) {
  struct Case {
    const char* name;
    Authorise authorise;
    bool offline;
    int flag;
  } cases[] = {
      {"cancelled", Authorise::Cancel, false, 1001},
      {"refused", Authorise::Error, false, 1002},
      {"offline", Authorise::Token, true, 1003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    observer.logins.clear();
    script.authorise = c.authorise;
    if (c.offline) fnd::NetworkReachability::setFlagsForTesting(0u);
    BVPlatform::GetInstance()->BVLogin(belvo::ePlatform_Lumo);
    ASSERT_TRUE(waitForLogin());
    fnd::NetworkReachability::setFlagsForTesting(std::nullopt);
    settle();
    ASSERT_EQ(1u, observer.logins.size());
    EXPECT_EQ(c.flag, observer.logins[0].flag);
    EXPECT_EQ(belvo::ePlatform_Lumo, observer.logins[0].platform);
    EXPECT_TRUE(observer.logins[0].token.empty());
    EXPECT_EQ(0, BVPlatform::GetInstance()->currentPlatform);
    UIAlertView::dismissAll();
  }
  EXPECT_TRUE(service->seen().empty());
  EXPECT_TRUE(belvo::LumoDBHelper::shareInstance()->query(nullptr, nullptr, nullptr).empty());

  // A success without an access token.
  observer.logins.clear();
  adapter()->session()->setAccessToken("");
  adapter()->orvexDidLogin();
  ASSERT_EQ(1u, observer.logins.size());
  EXPECT_EQ(1000, observer.logins[0].flag);
  EXPECT_EQ("Lumo授权失败", observer.logins[0].desc);
  EXPECT_TRUE(service->seen().empty());

  // The service refusing the login: 1002, nothing stored.
  observer.logins.clear();
  script.authorise = Authorise::Token;
  service->script(zeltest::BelvoService::kLoginInfo, zeltest::BelvoService::Reply::Status500);
  BVPlatform::GetInstance()->BVLogin(belvo::ePlatform_Lumo);
  ASSERT_TRUE(waitForLogin());
  EXPECT_EQ(1002, observer.logins.at(0).flag);
  EXPECT_TRUE(belvo::LumoDBHelper::shareInstance()->query(nullptr, nullptr, nullptr).empty());
  EXPECT_TRUE(defaults()->objectForKey(BVPlatform::kCurrentOpenId).isNull());
}

TEST(LumoPermissions, BitsBecomeNamesInTheTablesOrder) {
  EXPECT_EQ(std::vector<std::string>{"all"}, LumoInterface::permissionNames(0x00FFFFFF));
  std::vector<std::string> all = LumoInterface::permissionNames(0x00FFFFFE);
  ASSERT_EQ(23u, all.size());
  EXPECT_EQ("get_user_info", all.front());
  EXPECT_EQ("get_simple_userinfo", all[1]);
  EXPECT_EQ("get_app_friends", all.back());
  EXPECT_TRUE(LumoInterface::permissionNames(0).empty());
  EXPECT_TRUE(LumoInterface::permissionNames(1).empty());
  EXPECT_EQ((std::vector<std::string>{"add_share", "upload_pic"}),
            LumoInterface::permissionNames(0x80 | 0x40000));
}

}  // namespace
