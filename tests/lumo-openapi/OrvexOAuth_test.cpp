#include "lumo-openapi/OrvexOAuth.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "LumoFixture.h"
#include "support/text/Pattern.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/Date.h"
#include "compat/foundation/NSKeyedArchiver.h"
#include "compat/foundation/UIPasteboard.h"
#include "compat/foundation/net/Reachability.h"
#include "compat/uikit/UIAlertView.h"
#include "compat/uikit/UIApplication.h"
#include "lumo-openapi/OpenApi.h"
#include "lumo-openapi/OvApiTool.h"
#include "compat/foundation/Clock.h"
#include "support/clock/FakeClock.h"
#include "support/lumo/FakeLumoApp.h"

namespace lumotest {
namespace {

using Authorise = zeltest::LumoPeerScript::Authorise;
using Me = zeltest::LumoPeerScript::Me;
using Events = std::vector<std::string>;

class OAuthTest : public LumoTest {
 protected:
  // A login through the web window against the peer, to its end.
  void webLogin(lumo::OrvexOAuth& oauth) {
    oauth.authorize({lumo::kOPEN_PERMISSION_GET_USER_INFO, lumo::kOPEN_PERMISSION_ADD_SHARE}, false);
    ASSERT_TRUE(pumpUntil([&] { return !session.events.empty(); })) << "no result reached the delegate";
    settle();
  }
  double secondsFromNow(const lumo::OrvexOAuth& oauth) {
    return oauth.expirationDate()->timeIntervalSince1970() - fnd::NSDate::date().timeIntervalSince1970();
  }
};

TEST_F(OAuthTest, AWebLoginAsksTheExactAuthorisePageAndEndsInAToken) {
  lumo::OrvexOAuth oauth(kAppId, &session);
  webLogin(oauth);
  EXPECT_EQ(Events{"login"}, session.events);
  EXPECT_EQ("AT0123456789", oauth.accessToken());
  EXPECT_EQ("OPENID42", oauth.openId());
  EXPECT_EQ("PAY77", oauth.payToken());
  EXPECT_NEAR(7776000, secondsFromNow(oauth), 5);
  EXPECT_TRUE(oauth.isSessionValid());
  EXPECT_EQ(lumo::kOrvexAuthorizeNone, lumo::OrvexOAuth::authorizeState());

  auto asked = peer.requestsTo("/oauth2.0/m_authorize");
  ASSERT_EQ(1u, asked.size());
  zeltest::PeerHeaders q = asked[0].query;
  ASSERT_EQ(12u, q.size()) << asked[0].target;
  std::string state = q[4].second;
  EXPECT_TRUE(zeltest::fullMatch(state, "[0-9a-f]{32}")) << state;
  zeltest::PeerHeaders expected = {{"response_type", "token"},
                                   {"client_id", "222"},
                                   {"redirect_uri", "auth://127.0.0.1"},
                                   {"display", "mobile"},
                                   {"state", state},
                                   {"switch", "1"},
                                   {"sdkv", "1.10"},
                                   {"sdkp", "i"},
                                   {"status_os", "7.0"},
                                   {"status_machine", "iPhone5,2"},
                                   {"status_version", "7"},
                                   {"scope", "get_user_info,add_share"}};
  EXPECT_EQ(expected, q);
  EXPECT_FALSE(oauth.loginViewKit()->isOpen());
}

TEST_F(OAuthTest, EveryEndOfAWebLoginReachesTheDelegateOnce) {
  struct Case {
    const char* name;
    Authorise authorise;
    Me me;
    Events events;
    const char* openId;
  } cases[] = {
      {"token with open id", Authorise::Token, Me::Plain, {"login"}, "OPENID42"},
      {"cancel page", Authorise::Cancel, Me::Plain, {"cancel"}, ""},
      {"server error", Authorise::Error, Me::Plain, {"fail"}, ""},
      {"a state not ours", Authorise::BadState, Me::Plain, {"fail"}, ""},
      {"m_me plain", Authorise::TokenWithoutOpenId, Me::Plain, {"login"}, "OPENID42"},
      {"m_me wrapped", Authorise::TokenWithoutOpenId, Me::Wrapped, {"login"}, "OPENID42"},
      {"m_me too short to unwrap", Authorise::TokenWithoutOpenId, Me::TooShort, {"fail"}, ""},
      {"m_me empty dictionary", Authorise::TokenWithoutOpenId, Me::EmptyDictionary, {"fail"}, ""},
      {"m_me error code", Authorise::TokenWithoutOpenId, Me::ErrorCode, {"fail"}, ""},
      {"m_me not JSON", Authorise::TokenWithoutOpenId, Me::NotJson, {"fail"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script.authorise = c.authorise;
    script.me = c.me;
    session.events.clear();
    peer.clearRequests();
    lumo::OrvexOAuth oauth(kAppId, &session);
    webLogin(oauth);
    EXPECT_EQ(c.events, session.events);
    EXPECT_EQ(c.openId, oauth.openId());
    EXPECT_EQ(0u, oauth.pendingWebLogins());
    if (c.authorise == Authorise::TokenWithoutOpenId) {  // the open id asked for
      auto me = peer.requestsTo("/oauth2.0/m_me");
      ASSERT_EQ(1u, me.size());
      EXPECT_EQ("AT0123456789", me[0].queryValue("access_token"));
      EXPECT_EQ("222", me[0].queryValue("oauth_consumer_key"));
      EXPECT_TRUE(me[0].tls);
    }
    if (c.authorise == Authorise::BadState) {
      EXPECT_EQ("", oauth.accessToken());
    }
  }
}

TEST_F(OAuthTest, TheRedirectsExpiryZeroIsFarFutureAndNoneIsThirtyDays) {
  struct Case {
    const char* expiresIn;
    double seconds;
  } cases[] = {{"3600", 3600}, {"0", fnd::NSDate::distantFuture().timeIntervalSinceNow()}, {"", 2592000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expiresIn);
    script.expiresIn = c.expiresIn;
    session.events.clear();
    lumo::OrvexOAuth oauth(kAppId, &session);
    webLogin(oauth);
    EXPECT_EQ(Events{"login"}, session.events);
    EXPECT_NEAR(c.seconds, secondsFromNow(oauth), 5);
  }
}

TEST_F(OAuthTest, TheRouteFollowsTheInstalledSchemes) {
  struct Case {
    const char* name;
    int level;  // 0: no Lumo app
    int version;
    const char* systemVersion;
    bool lumoApp;
    bool general;
  } cases[] = {
      {"no Lumo app", 0, 0, "7.0", false, false},
      {"level 4 on 7.0", 4, 4, "7.0", true, true},
      {"level 3 on 7.0", 3, 3, "7.0", true, true},
      {"level 1 on 7.0 lacks the general pasteboard", 1, 1, "7.0", false, false},
      {"level 1 on 6.0 takes a named pasteboard", 1, 1, "6.0", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zelframe::Settings::set("zel.device.system_version", c.systemVersion);
    std::unique_ptr<zeltest::FakeLumoApp> app;
    if (c.level) app.reset(new zeltest::FakeLumoApp(c.level));
    peer.clearRequests();
    UIApplication::sharedApplication()->clearOpenedURLs();
    lumo::OrvexOAuth oauth(kAppId, &session);
    EXPECT_TRUE(oauth.authorize({"get_user_info"}, true));
    EXPECT_EQ(c.version, lumo::OrvexOAuth::iphoneLumoVersion());
    EXPECT_EQ(c.lumoApp ? lumo::kOrvexAuthorizeWaitingForLumo : lumo::kOrvexAuthorizeLoginView,
              lumo::OrvexOAuth::authorizeState());
    EXPECT_EQ(!c.lumoApp, oauth.loginViewKit() && oauth.loginViewKit()->isOpen());
    if (app) {
      EXPECT_EQ(c.lumoApp, app->answer());
      if (c.lumoApp) {
        EXPECT_EQ(c.general, app->usedGeneralPasteboard());
        EXPECT_EQ(fnd::Value(fnd::Dictionary{{"scope", "get_user_info"},
                                             {"app_id", "222"},
                                             {"client_id", "222"},
                                             {"app_name", "Varnok"},
                                             {"response_type", "token"}}),
                  app->lastRequest());
      }
    }
    if (oauth.loginViewKit()) oauth.loginViewKit()->doClose();
    settle();
    session.events.clear();
  }
}

TEST_F(OAuthTest, ALumoAppReplyFillsTheSession) {
  struct Case {
    const char* name;
    fnd::Dictionary reply;
    Events events;
    double seconds;
  } cases[] = {
      {"3600 s",
       {{"openid", "O1"}, {"access_token", "T1"}, {"expires_in", "3600"}, {"pay_token", "P1"}},
       {"login"},
       3600},
      {"0 never expires",
       {{"openid", "O1"}, {"access_token", "T1"}, {"expires_in", 0}},
       {"login"},
       fnd::NSDate::distantFuture().timeIntervalSinceNow()},
      {"none is 30 days", {{"openid", "O1"}, {"access_token", "T1"}}, {"login"}, 2592000},
      {"cancelled", {{"user_cancelled", "YES"}}, {"cancel"}, 0},
      {"no token", {{"openid", "O1"}}, {"fail"}, 0},
  };
  zeltest::FakeLumoApp app;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.events.clear();
    lumo::OrvexOAuth oauth(kAppId, &session);
    oauth.authorize({"get_user_info"}, false);
    app.setReply(c.reply);
    ASSERT_TRUE(app.answer());
    EXPECT_TRUE(app.handled());
    EXPECT_EQ(c.events, session.events);
    EXPECT_EQ(lumo::kOrvexAuthorizeNone, lumo::OrvexOAuth::authorizeState());
    if (c.seconds) {
      EXPECT_NEAR(c.seconds, secondsFromNow(oauth), 5);
    }
    // The reply's item is cleared once read.
    auto left = fnd::UIPasteboard::generalPasteboard()->dataForPasteboardType(app.pasteboard());
    EXPECT_TRUE(!left || left->empty());
  }
}

TEST_F(OAuthTest, ALoginReplyCountsOnlyWhileItsLoginWaits) {
  zeltest::FakeLumoApp app;
  lumo::OrvexOAuth oauth(kAppId, &session);
  // A reply nobody asked for, planted where the last request would lie.
  auto archived = fnd::NSKeyedArchiver::archivedDataWithRootObject(
      fnd::Value(fnd::Dictionary{{"openid", "EVIL"}, {"access_token", "FORGED"}, {"expires_in", "0"}}));
  std::string type = "com.lumo.orvex222";
  fnd::UIPasteboard::generalPasteboard()->setDataForPasteboardType(*archived, type);
  EXPECT_TRUE(
      UIApplication::sharedApplication()->handleOpenURL("orvex222://sarnapp/lumo/0?generalpastboard=1"));
  EXPECT_TRUE(session.events.empty());
  EXPECT_EQ("", oauth.accessToken());
  EXPECT_EQ("", oauth.openId());

  // A real login's reply is taken, and a second copy of it is not.
  oauth.authorize({"get_user_info"}, false);
  app.setReply({{"openid", "O1"}, {"access_token", "T1"}});
  ASSERT_TRUE(app.answer());
  EXPECT_EQ(Events{"login"}, session.events);
  fnd::UIPasteboard::generalPasteboard()->setDataForPasteboardType(*archived, type);
  UIApplication::sharedApplication()->handleOpenURL(app.callbackURL());
  EXPECT_EQ(Events{"login"}, session.events);
  EXPECT_EQ("T1", oauth.accessToken());
}

TEST_F(OAuthTest, ANamedRequestPasteboardGoesAfterItsReplyOrItsTime) {
  zeltest::FakeClock clock;
  zelframe::Settings::set("zel.device.system_version", "6.0");
  zeltest::FakeLumoApp app(1);
  lumo::OrvexOAuth oauth(kAppId, &session);
  oauth.authorize({"get_user_info"}, false);
  app.setReply({{"openid", "O1"}, {"access_token", "T1"}});
  ASSERT_TRUE(app.answer());
  EXPECT_FALSE(app.usedGeneralPasteboard());
  EXPECT_EQ(Events{"login"}, session.events);
  EXPECT_EQ(nullptr, fnd::UIPasteboard::pasteboardWithName(app.pasteboard(), false));

  // No reply: the pasteboard goes once its time is up.
  oauth.authorize({"get_user_info"}, false);
  std::string waiting = lumo::OpenApi::lastPasteboard();
  ASSERT_NE(nullptr, fnd::UIPasteboard::pasteboardWithName(waiting, false));
  fnd::Clock::advance(static_cast<int64_t>(lumo::OpenApi::kRequestPasteboardLifetime * 1000) + 1000);
  EXPECT_TRUE(pumpUntil([&] { return fnd::UIPasteboard::pasteboardWithName(waiting, false) == nullptr; }));
}

TEST_F(OAuthTest, AReplyWhosePasteboardIsGoneIsACancel) {
  zelframe::Settings::set("zel.device.system_version", "6.0");
  zeltest::FakeLumoApp app(1);
  app.setWriteNoReply(true);
  lumo::OrvexOAuth oauth(kAppId, &session);
  oauth.authorize({"get_user_info"}, false);
  ASSERT_TRUE(app.answer());
  EXPECT_EQ(Events{"cancel"}, session.events);
}

TEST_F(OAuthTest, NoNetworkAtTheStartOrFromTheKitTellsTheDelegateAndAlertsOnce) {
  fnd::NetworkReachability::setFlagsForTesting(0u);
  {
    lumo::OrvexOAuth oauth(kAppId, &session);
    oauth.authorize({"get_user_info"}, false);
    EXPECT_EQ(Events{"nonet"}, session.events);
    EXPECT_TRUE(peer.requestsTo("/oauth2.0/m_authorize").empty());
  }
  fnd::NetworkReachability::setFlagsForTesting(std::nullopt);
  session.events.clear();
  peer.on("/oauth2.0/m_authorize", [](const zeltest::PeerRequest&) {
    zeltest::PeerReply r = zeltest::PeerReply::text(200, "<title>login</title>", "text/html");
    r.delayMs = 300;
    return r;
  });
  lumo::OrvexOAuth oauth(kAppId, &session);
  oauth.authorize({"get_user_info"}, false);
  lumo::OVLoginViewKit* kit = oauth.loginViewKit();
  ASSERT_NE(nullptr, kit);
  oauth.loginViewKitDidFailuredWithError(kit, fnd::NSError(fnd::NSURLErrorDomain, -1009), kit->serial());
  EXPECT_EQ(Events{"nonet"}, session.events);
  auto alerts = UIAlertView::visibleAlerts();
  ASSERT_EQ(1u, alerts.size());
  EXPECT_EQ("网络错误", alerts[0]->title());
  EXPECT_EQ("网络连接不可用。", alerts[0]->message());
  EXPECT_EQ("我知道啦", alerts[0]->buttonTitleAtIndex(0));
  // The same login cannot end twice.
  oauth.loginViewKitDidFailuredWithError(kit, std::nullopt, kit->serial());
  EXPECT_EQ(Events{"nonet"}, session.events);
  kit->doClose();
}

TEST_F(OAuthTest, SessionValidityAndLogout) {
  lumo::OrvexOAuth oauth(kAppId, &session);
  EXPECT_FALSE(oauth.isSessionValid());
  oauth.setAccessToken("T");
  oauth.setExpirationDate(fnd::NSDate::date());
  EXPECT_FALSE(oauth.isSessionValid());  // an expiry of now is over
  oauth.setExpirationDate(fnd::NSDate::date().dateByAddingTimeInterval(10));
  EXPECT_TRUE(oauth.isSessionValid());
  lumo::OrvexOAuth skeyOnly(kAppId, &session);
  skeyOnly.setUin("10001");
  skeyOnly.setSkey("@abc");
  EXPECT_TRUE(skeyOnly.isSessionValid());
  EXPECT_TRUE(skeyOnly.isOpenIdValid());

  zeltest::FakeLumoApp app;
  oauth.setSessionDelegate(&session);
  oauth.logout(nullptr);
  EXPECT_EQ(Events{"logout"}, session.events);
  EXPECT_EQ("", oauth.accessToken());
  // After logout a Lumo-app reply is not handled until the delegate is set again.
  oauth.authorize({"get_user_info"}, false);
  EXPECT_EQ(lumo::kOrvexAuthorizeLoginView, lumo::OrvexOAuth::authorizeState());
  oauth.loginViewKit()->doClose();
  settle();
}

TEST_F(OAuthTest, AnUnconvertibleAppIdLeavesTheFacadeEmpty) {
  lumo::OrvexOAuth oauth("not-an-id", &session);
  EXPECT_EQ("", oauth.appId());
  EXPECT_TRUE(oauth.authorize({"get_user_info"}, false));
  settle();
  EXPECT_TRUE(session.events.empty());
  EXPECT_TRUE(peer.requestsTo("/oauth2.0/m_authorize").empty());
}

TEST_F(OAuthTest, ReturningFromTheLumoAppWithoutAReplyEndsTheWaitQuietly) {
  zeltest::FakeLumoApp app;
  lumo::OrvexOAuth oauth(kAppId, &session);
  oauth.authorize({"get_user_info"}, false);
  EXPECT_EQ(lumo::kOrvexAuthorizeWaitingForLumo, lumo::OrvexOAuth::authorizeState());
  oauth.appBecomeActive();
  EXPECT_EQ(lumo::kOrvexAuthorizeNone, lumo::OrvexOAuth::authorizeState());
  EXPECT_TRUE(session.events.empty());
}

TEST_F(OAuthTest, AnIncrementalLoginThroughTheLumoAppReportsItsAction) {
  zeltest::FakeLumoApp app;
  lumo::OrvexOAuth oauth(kAppId, &session);
  oauth.setAccessToken("T0");
  EXPECT_TRUE(oauth.incrAuthWithPermissions({"add_share"}));
  app.setReply({{"openid", "O1"}, {"access_token", "T1"}});
  ASSERT_TRUE(app.answer());
  EXPECT_EQ(Events{"update"}, session.events);
  auto reports = [&] {
    std::vector<std::string> actions;
    for (const auto& r : peer.requestsTo("/report/report")) actions.push_back(r.queryValue("nValue"));
    return actions;
  };
  ASSERT_TRUE(pumpUntil([&] { return reports().size() >= 2; }));
  // Two requests on their own connections: they may arrive either way round.
  std::vector<std::string> actions = reports();
  std::sort(actions.begin(), actions.end());
  EXPECT_EQ((std::vector<std::string>{"10786", "10788"}), actions);
}

}  // namespace
}  // namespace lumotest
