#include "BVPlatform/BVPlatform/OpenApiHttp.h"

#include <gtest/gtest.h>

#include "BVPlatform/BVPlatform/BVAuthRecord.h"
#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "BVPlatform/BelvoDBHelper/BelvoDBHelper.h"
#include "support/belvo/BelvoTestKit.h"
#include "base/system/zelFileSystem.h"
#include "compat/foundation/RunLoop.h"
#include "support/sdkpeer/BelvoService.h"
#include "support/sdkpeer/SdkPeer.h"

namespace {

using belvo::BVAuthRecord;
using belvo::BVPlatform;
using belvo::loginRet_;
using belvo::OpenApiHttp;
using fnd::Value;
using zeltest::BelvoService;
using Reply = zeltest::BelvoService::Reply;

using belvotest::defaults;

class WebService : public belvotest::BelvoTest {
 protected:
  void SetUp() override {
    BelvoTest::SetUp();
    startPlatformPeer();
    zelframe::Settings::set("belvo.request_timeout_s", "1");
    BVPlatform::GetInstance()->BVSetObserver(&observer);
  }
  // Turns the run loop until the observer heard `count` logins and no
  // request is left.
  bool waitForLogins(size_t count) {
    return fnd::NSRunLoop::currentRunLoop()->runUntil(
        [&] { return observer.logins.size() >= count && OpenApiHttp::sharedInstance()->pendingCount() == 0; },
        10);
  }
  bool waitForIdle() {
    return fnd::NSRunLoop::currentRunLoop()->runUntil(
        [&] { return OpenApiHttp::sharedInstance()->pendingCount() == 0; }, 10);
  }
  loginRet_ storedLogin(int platform) {
    BVPlatform::GetInstance()->currentPlatform = platform;
    loginRet_ r;
    BVAuthRecord::LoadLoginRecord(r);
    return r;
  }
  fnd::Dictionary permissionRow() {
    return belvo::PermissionDBHeper::shareInstance()->query(nullptr, nullptr, nullptr).at(0).dict();
  }
};

TEST_F(WebService, TheUrlIsSignedWithTheKeyAndTheSecond) {
  EXPECT_EQ(peerBase +
                "/auth/getlogin_info/?appid=100200300&version=1.3.0.7i&timestamp=1700000000"
                "&sig=6adf9d345cd5beffe8fd0d316c6b7575",
            belvo::OpenApiCommon::createUrlByAction("/auth/getlogin_info/", 2).value());
  EXPECT_EQ(peerBase +
                "/auth/tavvifirst_login/?appid=tv8a7e61&version=1.3.0.7i&timestamp=1700000000"
                "&sig=4cb39bd4333e333bcec51a6f71ef65de",
            belvo::OpenApiCommon::createUrlByAction("/auth/tavvifirst_login/", 1).value());
  EXPECT_FALSE(belvo::OpenApiCommon::createUrlByAction("/x", 0).has_value());
  writeInfo(fnd::Dictionary{{Value("LumoAppKey"), Value()}});
  EXPECT_FALSE(belvo::OpenApiCommon::createUrlByAction("/x", 2).has_value());
}

TEST_F(WebService, ALumoLoginIsStoredOnlyWithTheServicesAnswer) {
  loginRet_ login = lumoLogin();
  OpenApiHttp::sharedInstance()->sendQueryLumoLoginInfo(login);
  // Nothing is stored while the service has not answered.
  EXPECT_EQ(0, storedLogin(belvo::ePlatform_Lumo).platform);
  ASSERT_TRUE(waitForLogins(1));

  auto seen = service->seen();
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ("", seen[0].problem);
  EXPECT_EQ("1700000000", seen[0].timestamp);
  EXPECT_EQ(
      "{\"appid\":\"100200300\",\"channel\":\"10010\",\"offerid\":\"1450000123\",\"platform\":\"desktop_m_"
      "lumo\","
      "\"os\":\"iap\",\"userid\":\"OPENID-LUMO-1\",\"accessToken\":\"PT-OPENID-LUMO-1\",\"flag\":2}",
      seen[0].raw);

  const loginRet_& heard = observer.logins.at(0);
  EXPECT_EQ(0, heard.flag);
  EXPECT_EQ("Lumo授权成功", heard.desc);
  EXPECT_EQ(belvo::ePlatform_Lumo, heard.platform);
  EXPECT_EQ("OPENID-LUMO-1", heard.open_id);
  EXPECT_EQ("desktop_m_lumo-2001-ios", heard.pf);
  EXPECT_EQ("5f1e9c0d7a2b4e68", heard.pf_key);
  ASSERT_EQ(2u, heard.token.size());
  EXPECT_EQ("AT-OPENID-LUMO-1", heard.token[0].value);
  EXPECT_EQ("PT-OPENID-LUMO-1", heard.token[1].value);

  EXPECT_EQ(belvo::ePlatform_Lumo, defaults()->integerForKey(BVPlatform::kCurrentPlatformType));
  EXPECT_EQ("OPENID-LUMO-1", defaults()->stringForKey(BVPlatform::kCurrentOpenId));
  EXPECT_EQ("desktop_m_lumo-2001-ios", BVPlatform::GetInstance()->BVGetPf());
  EXPECT_EQ("5f1e9c0d7a2b4e68", BVPlatform::GetInstance()->BVGetPfKey());
  EXPECT_NE("5f1e9c0d7a2b4e68", defaults()->stringForKey(BVPlatform::kPfKey));
  EXPECT_EQ("10086", BVPlatform::GetInstance()->BVGetRegisterChannelId());
  EXPECT_EQ(1, permissionRow().objectForKey(Value("BVRefreshTAVVIToken")).intValue());
  EXPECT_EQ("OPENID-LUMO-1", defaults()->stringForKey(BVPlatform::kCurrentReportOpenId));
}

TEST_F(WebService, EveryFailureOfTheLumoQueryIsReportedAndStoresNothing) {
  struct Case {
    const char* name;
    Reply reply;
    bool wrongKey;
  } cases[] = {
      {"status 500", Reply::Status500, false},
      {"msg fail", Reply::MessageFail, false},
      {"time-out", Reply::Timeout, false},
      {"bad signature", Reply::Success, true},
  };
  for (const Case& c : cases) {
    observer.logins.clear();
    service->script(BelvoService::kLoginInfo, c.reply);
    writeInfo(c.wrongKey ? fnd::Dictionary{{Value("LumoAppKey"), Value("not-the-key")}} : fnd::Dictionary());
    BVPlatform::GetInstance()->currentPlatform = belvo::ePlatform_Lumo;
    OpenApiHttp::sharedInstance()->sendQueryLumoLoginInfo(lumoLogin());
    ASSERT_TRUE(waitForLogins(1)) << c.name;
    ASSERT_EQ(1u, observer.logins.size()) << c.name;
    EXPECT_EQ(1002, observer.logins[0].flag) << c.name;
    EXPECT_EQ(belvo::ePlatform_Lumo, observer.logins[0].platform) << c.name;
    EXPECT_EQ("Belvo数据失败", observer.logins[0].desc) << c.name;
    EXPECT_TRUE(observer.logins[0].token.empty()) << c.name;
    EXPECT_EQ(0, BVPlatform::GetInstance()->currentPlatform) << c.name;
    EXPECT_TRUE(belvo::LumoDBHelper::shareInstance()->query(nullptr, nullptr, nullptr).empty()) << c.name;
    EXPECT_TRUE(defaults()->objectForKey(BVPlatform::kCurrentOpenId).isNull()) << c.name;
    EXPECT_TRUE(defaults()->objectForKey(BVPlatform::kPf).isNull()) << c.name;
  }
  EXPECT_EQ("bad signature", service->seen().back().problem);
}

TEST_F(WebService, AQueryThatCannotGoOutIsReportedToo) {
  // No open id: nothing is sent, the observer hears of it.
  OpenApiHttp::sharedInstance()->sendQueryLumoLoginInfo(lumoLogin(""));
  ASSERT_EQ(1u, observer.logins.size());
  EXPECT_EQ(1002, observer.logins[0].flag);
  // No app id: no URL to send to.
  writeInfo(fnd::Dictionary{{Value("LumoAppID"), Value()}});
  OpenApiHttp::sharedInstance()->sendQueryLumoLoginInfo(lumoLogin());
  ASSERT_EQ(2u, observer.logins.size());
  EXPECT_EQ(1002, observer.logins[1].flag);
  EXPECT_TRUE(service->seen().empty());
}

TEST_F(WebService, ASuccessWithoutItsFieldsStillStoresTheLogin) {
  service->script(BelvoService::kLoginInfo, Reply::MissingFields);
  OpenApiHttp::sharedInstance()->sendQueryLumoLoginInfo(lumoLogin());
  ASSERT_TRUE(waitForLogins(1));
  EXPECT_EQ(0, observer.logins[0].flag);
  EXPECT_EQ("", observer.logins[0].pf);
  EXPECT_EQ("OPENID-LUMO-1", storedLogin(belvo::ePlatform_Lumo).open_id);
  EXPECT_EQ("-1", BVPlatform::GetInstance()->BVGetRegisterChannelId());
  // No "funcs": the permission row is left as it was.
  EXPECT_EQ(0, permissionRow().objectForKey(Value("BVLoginLumo")).intValue());
}

TEST_F(WebService, APartialFuncsObjectForbidsWhatItLeavesOut) {
  service->script(BelvoService::kLoginInfo, Reply::Success);
  OpenApiHttp::sharedInstance()->sendQueryLumoLoginInfo(lumoLogin());
  ASSERT_TRUE(waitForLogins(1));
  EXPECT_EQ(1, permissionRow().objectForKey(Value("BVSendToLumo")).intValue());
  service->script(BelvoService::kLoginInfo, Reply::PartialFuncs);
  OpenApiHttp::sharedInstance()->sendQueryLumoLoginInfo(lumoLogin());
  ASSERT_TRUE(waitForLogins(2));
  fnd::Dictionary row = permissionRow();
  EXPECT_EQ(1, row.objectForKey(Value("BVLoginLumo")).intValue());
  for (const char* op :
       {"BVLoginTAVVI", "BVSendToLumo", "BVSendToTavvi", "BVSendToTavviWithPhoto", "BVRefreshTAVVIToken"}) {
    EXPECT_EQ(0, row.objectForKey(Value(op)).intValue()) << op;
  }
  EXPECT_EQ(1u, belvo::PermissionDBHeper::shareInstance()->query(nullptr, nullptr, nullptr).size());
}

TEST_F(WebService, ATavviCodeBecomesAStoredLoginAndItsRefreshRenewsIt) {
  OpenApiHttp::sharedInstance()->sendQueryTAVVIFirstLoginInfoWithTAVVICode(std::string("CODE-1"));
  ASSERT_TRUE(waitForLogins(1));
  EXPECT_EQ("CODE-1", service->seen().at(0).body["code"].asString());
  EXPECT_EQ("", service->seen().at(0).problem);
  const loginRet_& first = observer.logins.at(0);
  EXPECT_EQ(0, first.flag);
  EXPECT_EQ("TAVVI授权成功", first.desc);
  EXPECT_EQ("oTv0123456789", first.open_id);
  ASSERT_EQ(2u, first.token.size());
  EXPECT_EQ(belvo::eToken_Tavvi_Access, first.token[0].type);
  EXPECT_EQ(belvotest::kStart + 7200 - 600, first.token[0].expiration);
  EXPECT_EQ(belvo::eToken_Tavvi_Refresh, first.token[1].type);
  EXPECT_EQ(belvotest::kStart + 2505600, first.token[1].expiration);
  EXPECT_EQ("TVRT-91c3", storedLogin(belvo::ePlatform_Tavvi).token[1].value);

  BVPlatform::GetInstance()->currentPlatform = belvo::ePlatform_Tavvi;
  OpenApiHttp::sharedInstance()->sendQueryTAVVIExpiredLoginInfo();
  ASSERT_TRUE(waitForLogins(2));
  const BelvoService::Seen refresh = service->seen().at(1);
  EXPECT_EQ(BelvoService::kTavviExpiredLogin, refresh.path);
  EXPECT_EQ("TVAT-77a1", refresh.body["accessToken"].asString());
  EXPECT_EQ("TVRT-91c3", refresh.body["refreshToken"].asString());
  EXPECT_EQ("desktop_m_tavvi", refresh.body["platform"].asString());
  EXPECT_EQ(2005, observer.logins[1].flag);
  EXPECT_EQ("TAVVI刷新成功", observer.logins[1].desc);

  struct Case {
    Reply reply;
    int flag;
  } failures[] = {{Reply::Status500, 2006}, {Reply::MessageFail, 2004}};
  for (const Case& c : failures) {
    service->script(BelvoService::kTavviExpiredLogin, c.reply);
    BVPlatform::GetInstance()->currentPlatform = belvo::ePlatform_Tavvi;
    size_t before = observer.logins.size();
    OpenApiHttp::sharedInstance()->sendQueryTAVVIExpiredLoginInfo();
    ASSERT_TRUE(waitForLogins(before + 1));
    EXPECT_EQ(c.flag, observer.logins.back().flag);
    EXPECT_EQ(belvo::ePlatform_Tavvi, observer.logins.back().platform);
    EXPECT_EQ("TVRT-91c3", storedLogin(belvo::ePlatform_Tavvi).token[1].value);
  }
}

TEST_F(WebService, AFirstLoginWithoutLifetimeExpiredTenMinutesAgo) {
  service->successBody(BelvoService::kTavviFirstLogin).removeMember("expired");
  OpenApiHttp::sharedInstance()->sendQueryTAVVIFirstLoginInfoWithTAVVICode(std::string("C"));
  ASSERT_TRUE(waitForLogins(1));
  EXPECT_EQ(belvotest::kStart - 600, observer.logins.at(0).token.at(0).expiration);
  // No code: nothing goes out and nothing is reported.
  OpenApiHttp::sharedInstance()->sendQueryTAVVIFirstLoginInfoWithTAVVICode(std::nullopt);
  EXPECT_EQ(1u, observer.logins.size());
  EXPECT_EQ(1u, service->seen().size());
}

TEST_F(WebService, ThePlatformFieldsOfAStoredTavviLoginAreRenewed) {
  BVPlatform::GetInstance()->currentPlatform = belvo::ePlatform_Tavvi;
  ASSERT_TRUE(BVAuthRecord::SaveLoginRecord(tavviLogin()));
  defaults()->setObject(Value("tavvi"), BVPlatform::kPlatformId);
  service->successBody(BelvoService::kLoginInfo)["pf"] = "pf-renewed";
  OpenApiHttp::sharedInstance()->sendUpdatePfAndPfKeyQuery();
  ASSERT_TRUE(waitForIdle());
  const BelvoService::Seen s = service->seen().at(0);
  EXPECT_EQ("", s.problem);
  EXPECT_EQ(belvotest::kTavviAppId, s.appid);
  EXPECT_EQ("TAT-oTv-1", s.body["accessToken"].asString());
  EXPECT_EQ(1, s.body["flag"].asInt());
  EXPECT_EQ("tavvi_tavvi", s.body["platform"].asString());
  EXPECT_EQ("pf-renewed", storedLogin(belvo::ePlatform_Tavvi).pf);
  EXPECT_EQ("pf-renewed", defaults()->stringForKey(BVPlatform::kPf));
  EXPECT_TRUE(observer.logins.empty());
}

}  // namespace
