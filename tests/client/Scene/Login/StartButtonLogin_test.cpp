// The login start screen's button in one process, all against the local
// server: the platform SDK's Lumo login (its web window at the server's
// Lumo stand-in, or the Lumo app), the safe login at the server's service,
// and on to the zone screen and the game login under the account's keys.
#include <gtest/gtest.h>

#include "BVPlatform/BVPlatform/BVInterfaceImpl.h"
#include "BVPlatform/BelvoDBHelper/DBHelper.h"
#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "client/Scene/AccessSdks/Belvo/Belvo/CBelvoListener.h"
#include "client/Scene/AccessSdks/Belvo/TL/CRememberLoginInfoManager.h"
#include "client/Scene/AccessSdks/Belvo/TL/CTLAccount.h"
#include "client/Scene/AccessSdks/Belvo/TL/SafeLogin.h"
#include "compat/foundation/NSBundle.h"
#include "compat/foundation/PropertyList.h"
#include "compat/foundation/RunLoop.h"
#include "compat/uikit/UIApplication.h"
#include "lumo-openapi/ConfigManager.h"
#include "lumo-openapi/OrvexRequest.h"
#include "lumo-openapi/OpenApi.h"
#include "server/SafeLoginService.h"
#include "support/fs/TestDir.h"
#include "support/lumo/FakeLumoApp.h"
#include "tests/client/Scene/Login/LoginFixture.h"

namespace logintest {
namespace {

constexpr const char* kAppId = "1100000001";
constexpr const char* kAppKey = "dev-lumo-app-key";
constexpr const char* kOpenId = "DEV-OPENID-1";
constexpr const char* kToken = "DEV-TOKEN-1";

const char* const kSettings[] = {
    "safelogin.lumo_appid",   "safelogin.game_id",       "safelogin.lumo_pubkey_url", "safelogin.lumo_url",
    "safelogin.referer_base", "safelogin.pubkey_sha256", "lumo.oauth_base",           "lumo.connect_base",
    "lumo.portal_host",       "lumo.static_page",        "zel.bundle.info_plist",     "zel.pasteboard_dir"};

enum Ends { kGameLogin, kRefused, kCancelled };
struct Case {
  const char* name;
  int safeResult;       // the safe-login service's answer (0: the keys)
  const char* lumoApp;  // null: no Lumo app, the web window; "": it cancels
  Ends ends;
  const char* dialog;
};

class StartButtonLogin : public LoginRoadTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    LoginRoadTest::SetUp();
    zelframe::CLumoLoginManager::destroy();
    zelframe::CDownloadPubKey::shareDownloadPubKey()->resetForTesting();
    zelframe::CDownloadSkey::shareDownloadSkey()->cancelRequest();
    server->setAccountKeys(&keys);
    UIApplication::sharedApplication()->setOpenURLHandler(
        [](const std::string& url, const std::string&) { return belvo::BVInterface::HandleOpenURL(url); });
  }
  void TearDown() override {
    UIApplication::sharedApplication()->setOpenURLHandler(nullptr);
    UIApplication::sharedApplication()->clearOpenedURLs();
    zelframe::CDownloadSkey::shareDownloadSkey()->cancelRequest();
    forgetLogins();
    LoginRoadTest::TearDown();
    zelframe::CDownloadPubKey::shareDownloadPubKey()->resetForTesting();
    lumo::OpenApi::clearParam();
    TicketsProtocol::getInstance()->setAccountSource(nullptr);
    belvo::BVPlatform::resetForTesting();
    belvo::BVInterfaceImpl::resetForTesting();
    belvo::DBHelper::resetForTesting();
    safeLogin.reset();
    for (const char* k : kSettings) zelframe::Settings::unset(k);
    fnd::NSBundle::mainBundle()->reload();
  }

  // The local server's safe login answering `result` (0: the account's
  // keys) with its Lumo and platform stand-ins on the same port; the app's
  // facts naming the development app.
  void startSafeLogin(int result) {
    zeltest::SafeLoginService::Options o;
    o.accounts.push_back({kOpenId, kToken, kUin});
    o.appKeys[kAppId] = kAppKey;
    o.result = result;
    safeLogin.reset(new zeltest::SafeLoginService(o, &keys));
    ASSERT_TRUE(safeLogin->start());
    using zelframe::Settings::set;
    set("safelogin.lumo_appid", kAppId);
    set("safelogin.game_id", "1107");
    set("safelogin.lumo_pubkey_url", safeLogin->url(zeltest::SafeLoginService::kPublicKeyPath));
    set("safelogin.lumo_url", safeLogin->url(zeltest::SafeLoginService::kLoginPath));
    set("safelogin.referer_base", "http://referer.example/client/");
    set("safelogin.pubkey_sha256",
        zeltest::SafeLoginService::pinOf(zeltest::SafeLoginService::defaultPublicKeyFile()));
    set("lumo.oauth_base", safeLogin->url("/oauth2.0/"));
    set("lumo.connect_base", safeLogin->url(""));
    set("lumo.portal_host", "127.0.0.1");
    set("lumo.static_page", safeLogin->url("/static/"));
    set("zel.pasteboard_dir", zeltest::testFile("pasteboards"));
    fnd::Dictionary info{{"CFBundleIdentifier", "com.varnok.dev"},
                         {"CFBundleVersion", "917"},
                         {"CFBundleDisplayName", "Varnok"},
                         {"LumoAppID", kAppId},
                         {"LumoAppKey", kAppKey},
                         {"CHANNEL_KRELL", "10010"},
                         {"Belvo_URL", safeLogin->url("")}};
    fnd::Dictionary urlType;
    urlType.setObject(fnd::Value(fnd::Array{fnd::Value(std::string("orvex") + kAppId)}),
                      fnd::Value("CFBundleURLSchemes"));
    info.setObject(fnd::Value(fnd::Array{fnd::Value(urlType)}), fnd::Value("CFBundleURLTypes"));
    const std::string plist = zeltest::testFile("Info.plist");
    ASSERT_TRUE(fnd::writePropertyListFile(plist, fnd::Value(info), fnd::PropertyListFormat::Xml));
    set("zel.bundle.info_plist", plist);
    fnd::NSBundle::mainBundle()->reload();
    lumo::ConfigManager::GetInstance()->init();
    lumo::OpenApi::setOrvexAuthorizeState(lumo::kOrvexAuthorizeNone);
    // The platform SDK starts afresh on these facts, with no login kept
    // from an earlier test; the listener registers again.
    belvo::BVPlatform::resetForTesting();
    belvo::BVInterfaceImpl::resetForTesting();
    belvo::BVInterfaceImpl::setAdapterFactory(belvo::ePlatform_Lumo, nullptr);
    belvo::DBHelper::resetForTesting();
    forgetLogins();
    belvo::BVPlatform::GetInstance()->BVSetObserver(zelframe::CBelvoListener::shareBelvoListener());
    belvo::BVPlatform::GetInstance()->BVSetPermission(zelframe::CBelvoListener::kLumoPermissions);
  }
  static void forgetLogins() {
    belvo::BVPlatform::GetInstance()->BVLogout();
    zelframe::CRememberLoginInfoManager::shareRLoginInfoManager()->clearLumoLoginInfo();
    zelframe::CRememberLoginInfoManager::shareRLoginInfoManager()->clearTAVVILoginInfo();
  }

  // Engine frames with the platform's run loop turning, as the host runs
  // them, until `done` (real time bound: the services answer on threads).
  bool until(const std::function<bool()>& done) {
    for (int i = 0; i < 3000; ++i) {
      if (done()) return true;
      fnd::NSRunLoop::pumpMain();
      frame(i % 10 == 0 ? kFrame : 0.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  bool shown(Component* screen) { return screen && SystemManager::getRoot() == screen; }
  size_t safeLogins() const {
    size_t n = 0;
    for (const auto& r : safeLogin->requests()) n += r.path == zeltest::SafeLoginService::kLoginPath;
    return n;
  }

  zeltest::AccountKeys keys;
  std::unique_ptr<zeltest::SafeLoginService> safeLogin;
};

TEST_P(StartButtonLogin, FromTheButtonThroughBothLoginsToItsScreen) {
  const Case& c = GetParam();
  startSafeLogin(c.safeResult);
  std::unique_ptr<zeltest::FakeLumoApp> app;
  if (c.lumoApp) {
    app.reset(new zeltest::FakeLumoApp());
    fnd::Dictionary reply{{"user_cancelled", "YES"}};
    if (*c.lumoApp)
      reply = fnd::Dictionary{{"openid", c.lumoApp},
                              {"access_token", kToken},
                              {"pay_token", std::string("PAY-") + kToken},
                              {"expires_in", "7776000"}};
    app->setReply(reply);
  }
  manager()->loginStart();
  ASSERT_TRUE(shown(manager()->loginStartScene()));
  ASSERT_TRUE(manager()->loginStartScene()->playWithLumoCallback(nullptr, nullptr));
  EXPECT_TRUE(shown(manager()->sdkLoginScene()));
  if (app) {
    ASSERT_TRUE(until([&] { return app->answer(); }));
    EXPECT_TRUE(app->handled());
    EXPECT_EQ(kAppId, app->lastRequest()["app_id"].stringValue());
  }
  switch (c.ends) {
    case kGameLogin: {
      ASSERT_TRUE(until([&] { return zoneShown(); }));
      EXPECT_EQ(1u, safeLogins());
      EXPECT_EQ("10001", TicketsProtocol::getInstance()->getLoginInfo().getUin());
      zeltest::AccountKeys::Keys issued;
      ASSERT_TRUE(keys.find(kUin, issued));
      EXPECT_EQ(issued.bodyKey, TicketsProtocol::tickets.sessionKey);
      EXPECT_EQ(issued.option, TicketsProtocol::tickets.packetOption);
      runFor(0.1f);
      pressStart();
      // The game server takes the login only under the issued keys.
      ASSERT_TRUE(until([&] { return mainShown(); }));
      EXPECT_EQ(1u, requests(kLoginId));
      EXPECT_TRUE(server->errors().empty()) << server->errors()[0];
      break;
    }
    case kRefused:
      ASSERT_TRUE(until([&] { return manager()->sdkLoginScene()->getPopComponentsCount() > 0; }));
      EXPECT_EQ(c.dialog, topDialogText(manager()->sdkLoginScene()));
      EXPECT_EQ(1u, safeLogins());
      EXPECT_EQ(0u, requests(kZoneListId));
      EXPECT_TRUE(TicketsProtocol::tickets.sessionKey.empty());
      // Its button goes back to the start.
      EXPECT_TRUE(manager()->skeyFetchFailCallback(nullptr, nullptr));
      EXPECT_TRUE(shown(manager()->loginStartScene()));
      closeDialogs(manager()->sdkLoginScene());
      break;
    case kCancelled:
      ASSERT_TRUE(until([&] { return shown(manager()->loginStartScene()); }));
      EXPECT_EQ(0u, safeLogins()) << "no safe login after a cancel";
      EXPECT_EQ(0u, requests(kZoneListId));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, StartButtonLogin,
                         ::testing::Values(Case{"WebWindowKeysIssued", 0, nullptr, kGameLogin, ""},
                                           Case{"LumoAppKeysIssued", 0, kOpenId, kGameLogin, ""},
                                           Case{"SafeLoginRefused", 7, nullptr, kRefused,
                                                "登录失败, 请再尝试一次(7)。"},
                                           Case{"LumoAppCancelled", 0, "", kCancelled, ""}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace logintest
