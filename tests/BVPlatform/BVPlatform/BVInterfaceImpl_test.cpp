#include "BVPlatform/BVPlatform/BVInterfaceImpl.h"

#include <gtest/gtest.h>

#include "BVPlatform/BVPlatform/BVAuthRecord.h"
#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "BVPlatform/BelvoDBHelper/BelvoDBHelper.h"
#include "support/belvo/BelvoTestKit.h"
#include "compat/foundation/RunLoop.h"
#include "support/sdkpeer/SdkPeer.h"

namespace {

using belvo::BVAuthRecord;
using belvo::BVInterface;
using belvo::BVInterfaceImpl;
using belvo::BVPlatform;
using belvo::loginRet_;
using fnd::Value;
using Calls = std::vector<std::string>;

using belvotest::defaults;

class Adapters : public belvotest::BelvoTest {
 protected:
  void SetUp() override {
    BelvoTest::SetUp();
    startPlatformPeer();
    useFakeAdapters();
    BVPlatform::GetInstance();
  }
  void storeLogin(const loginRet_& login) {
    BVPlatform::GetInstance()->currentPlatform = login.platform;
    ASSERT_TRUE(BVAuthRecord::SaveLoginRecord(login));
  }
  // Whether a 6005 went out, after the run loop had time to send it.
  size_t pfQueries() {
    fnd::NSRunLoop::currentRunLoop()->runUntil([] { return false; }, 0.3);
    return peer->requestsTo("/auth/getlogin_info/").size();
  }
};

TEST_F(Adapters, TheFactoryAnswersByPlatformAndRemembersTheLastAsked) {
  EXPECT_EQ(nullptr, BVInterfaceImpl::getLoginInstance(3));
  EXPECT_EQ(nullptr, BVInterfaceImpl::getLoginInstance());
  BVInterfaceImpl* tavvi = BVInterfaceImpl::getLoginInstance(1);
  ASSERT_NE(nullptr, tavvi);
  EXPECT_EQ(tavvi, BVInterfaceImpl::getLoginInstance());
  BVInterfaceImpl* lumo = BVInterfaceImpl::getLoginInstance(2);
  ASSERT_NE(nullptr, lumo);
  EXPECT_NE(tavvi, lumo);
  // A stored login wins over the last one asked.
  storeLogin(tavviLogin());
  EXPECT_EQ(tavvi, BVInterfaceImpl::getLoginInstance());
}

TEST_F(Adapters, OnlyUrlsOfTheAppsOwnSchemesAreRouted) {
  const std::string lumo = std::string("orvex") + belvotest::kLumoAppId;
  const std::string tavvi = belvotest::kTavviAppId;
  struct Case {
    std::string url;
    const char* storedId;  // "BV_PlatformId" before; null for none
    bool handled;
    const char* adapter;  // the adapter that got the URL
    const char* idAfter;
  } cases[] = {
      {lumo + "://response?user_openid=AB", nullptr, true, "lumo", ""},
      {tavvi + "://oauth?code=C1", nullptr, true, "tavvi", ""},
      {"ORVEX" + std::string(belvotest::kLumoAppId) + "://x", nullptr, true, "lumo", ""},
      {tavvi + "://x?from=lumo_m", nullptr, true, "lumo", "lumo_m"},
      {lumo + "://x?from=tavvi", nullptr, true, "tavvi", "tavvi"},
      {tavvi + "://x?from=lumo_m", "lumo_m", true, "tavvi", "lumo_m"},
      {lumo + "://x?from=lumo_m_extra&note=tavvi_like", nullptr, true, "lumo", ""},
      {"https://evil.example/lumo_m?p=lumo_m", nullptr, false, nullptr, ""},
      {"other://x?p=tavvi&" + tavvi, "lumo_m", false, nullptr, "lumo_m"},
      {"not a url", nullptr, false, nullptr, ""},
  };
  for (const Case& c : cases) {
    adapterCalls.clear();
    if (c.storedId) {
      defaults()->setObject(Value(c.storedId), BVPlatform::kPlatformId);
    } else {
      defaults()->removeObjectForKey(BVPlatform::kPlatformId);
    }
    EXPECT_EQ(c.handled, BVInterface::HandleOpenURL(c.url)) << c.url;
    Calls expected;
    if (c.adapter) expected.push_back(std::string(c.adapter) + " doHandleOpenURL " + c.url);
    EXPECT_EQ(expected, adapterCalls) << c.url;
    EXPECT_EQ(c.idAfter, defaults()->stringForKey(BVPlatform::kPlatformId)) << c.url;
  }
}

TEST_F(Adapters, AMarkerAsksForThePlatformFieldsOnlyWhenItChangesThePlatform) {
  storeLogin(lumoLogin());
  const std::string lumo = std::string("orvex") + belvotest::kLumoAppId;
  EXPECT_TRUE(BVInterface::HandleOpenURL(lumo + "://x?pf=lumo_m"));
  EXPECT_EQ(1u, pfQueries());
  EXPECT_TRUE(BVInterface::HandleOpenURL(lumo + "://x?pf=lumo_m"));
  EXPECT_FALSE(BVInterface::HandleOpenURL("https://a.example/?pf=tavvi"));
  EXPECT_EQ(1u, pfQueries());
}

TEST_F(Adapters, EachAccountIsReportedOnceToBothClients) {
  storeLogin(lumoLogin("acct-1"));
  vny->calls.clear();
  qiv->calls.clear();
  BVInterfaceImpl::UploadDeviceInfo("acct-1");
  BVInterfaceImpl::UploadDeviceInfo("acct-1");
  BVInterfaceImpl::UploadDeviceInfo("");
  EXPECT_EQ((Calls{"setUserId(acct-1)", "onDirectUserAction(bvLogin,true,0,0)", "onLogin(true,0,0)"}),
            vny->calls);
  EXPECT_EQ((Calls{"reportLumo(acct-1)", "trackCustomKeyValueEvent(bvLogin)"}), qiv->calls);
  ASSERT_EQ(1u, qiv->props.size());
  const fnd::Dictionary& p = qiv->props[0];
  EXPECT_EQ("Lumo", p.objectForKey(Value("loginType")).str());
  EXPECT_EQ("1.3.0.7i", p.objectForKey(Value("belvoVersion")).str());
  EXPECT_EQ("acct-1", p.objectForKey(Value("A8")).str());
  EXPECT_EQ("Apple", p.objectForKey(Value("A9")).str());
  EXPECT_EQ(belvotest::kChannel, p.objectForKey(Value("A23")).str());
  EXPECT_EQ("917", p.objectForKey(Value("A24")).str());
  // A new run reports the same account again.
  restart();
  useFakeAdapters();
  BVPlatform::GetInstance();
  qiv->calls.clear();
  BVInterfaceImpl::UploadDeviceInfo("acct-1");
  EXPECT_EQ("reportLumo(acct-1)", qiv->calls.at(0));
}

TEST_F(Adapters, TokenAndOpenIdUpdatesKeepToTheirPlatform) {
  storeLogin(lumoLogin());
  BVInterfaceImpl* lumo = BVInterfaceImpl::getLoginInstance(2);
  lumo->setToken("ignored", belvo::eToken_Tavvi_Refresh, "nope", 5);
  lumo->setToken("ignored", belvo::eToken_Lumo_Pay, "PAY-NEW", 77);
  loginRet_ r;
  BVAuthRecord::LoadLoginRecord(r);
  ASSERT_EQ(2u, r.token.size());
  EXPECT_EQ("PAY-NEW", r.token[1].value);
  EXPECT_EQ(77, r.token[1].expiration);
  clock.advance(1000);
  lumo->setOpenID("NEW-OPENID");
  loginRet_ moved;
  BVAuthRecord::LoadLoginRecord(moved);
  EXPECT_EQ("NEW-OPENID", moved.open_id);
  EXPECT_EQ(2u, belvo::LumoDBHelper::shareInstance()->query(nullptr, nullptr, nullptr).size());

  // A login without a pay token gains one.
  loginRet_ single = lumoLogin("single");
  single.token.pop_back();
  clock.advance(1000);
  storeLogin(single);
  lumo->setToken("", belvo::eToken_Lumo_Pay, "PAY-ADDED", 9);
  loginRet_ added;
  BVAuthRecord::LoadLoginRecord(added);
  EXPECT_EQ(belvo::eToken_Lumo_Pay, added.token[1].type);
  EXPECT_EQ("PAY-ADDED", added.token[1].value);
}

TEST_F(Adapters, FeedbackIsPostedEscapedAndWhole) {
  peer->on("/index.php", zeltest::PeerReply::text(200, "ok"));
  zelframe::Settings::set("belvo.feedback_url", peer->url("/index.php"));
  storeLogin(lumoLogin("id&x=1"));
  std::string question = "卡住了 & platID=9 " + std::string(120000, 'q');
  EXPECT_EQ(0, BVInterfaceImpl::getLoginInstance(2)->feedBack("game 1", question.c_str()));
  ASSERT_TRUE(peer->waitForRequests(1));
  zeltest::PeerRequest got = peer->requestsTo("/index.php").at(0);
  EXPECT_EQ("POST", got.method);
  EXPECT_EQ("2", got.formValue("platID"));
  EXPECT_EQ("game 1", got.formValue("gameID"));
  EXPECT_EQ("id&x=1", got.formValue("openID"));
  EXPECT_EQ(question, got.formValue("question"));
  EXPECT_EQ(4u, got.form.size());
}

TEST(FeedbackBody, EveryValueIsEscaped) {
  EXPECT_EQ("platID=1&gameID=g%201&openID=o%26p%3D1&question=a%2Bb%20%E4%B8%AD",
            BVInterfaceImpl::feedbackBody(1, "g 1", "o&p=1", "a+b 中"));
}

}  // namespace
