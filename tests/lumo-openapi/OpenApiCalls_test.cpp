#include <functional>
#include <string>
#include <vector>

#include "LumoFixture.h"
#include "compat/uikit/UIAlertView.h"
#include "lumo-openapi/LumoServices.h"
#include "lumo-openapi/OVUiKit.h"
#include "lumo-openapi/OvApiTool.h"
#include "lumo-openapi/OVWebViewKit.h"
#include "lumo-openapi/OrvexOAuth.h"

namespace lumotest {
namespace {

using lumo::APIResponse;
using lumo::OrvexOAuth;

// Every answer of the calls, by the name of the operation that got it.
struct Calls : Session {
  std::vector<std::pair<std::string, APIResponse>> answers;
  void note(const char* name, const APIResponse& r) { answers.emplace_back(name, r); }
  void getUserInfoResponse(const APIResponse& r) override { note("getUserInfo", r); }
  void getListAlbumResponse(const APIResponse& r) override { note("getListAlbum", r); }
  void getListPhotoResponse(const APIResponse& r) override { note("getListPhoto", r); }
  void checkPageFansResponse(const APIResponse& r) override { note("checkPageFans", r); }
  void addShareResponse(const APIResponse& r) override { note("addShare", r); }
  void addAlbumResponse(const APIResponse& r) override { note("addAlbum", r); }
  void uploadPicResponse(const APIResponse& r) override { note("uploadPic", r); }
  void addOneBlogResponse(const APIResponse& r) override { note("addOneBlog", r); }
  void addTopicResponse(const APIResponse& r) override { note("addTopic", r); }
  void getVipInfoResponse(const APIResponse& r) override { note("getVipInfo", r); }
  void getVipRichInfoResponse(const APIResponse& r) override { note("getVipRichInfo", r); }
  void matchNickTipsResponse(const APIResponse& r) override { note("matchNickTips", r); }
  void getIntimateFriendsResponse(const APIResponse& r) override { note("getIntimateFriends", r); }
  void sendStoryResponse(const APIResponse& r) override { note("sendStory", r); }
};

class OpenApiCallsTest : public LumoTest {
 protected:
  void signIn(OrvexOAuth& oauth) {
    oauth.setAccessToken("AT9");
    oauth.setExpirationDate(fnd::NSDate::date().dateByAddingTimeInterval(3600));
    oauth.setOpenId("OPEN1");
  }
  Calls calls;
};

struct CallCase {
  const char* answeredBy;
  std::function<bool(OrvexOAuth&, const fnd::Dictionary&)> call;
  const char* path;
  const char* method;
};

TEST_F(OpenApiCallsTest, EachCallGoesToItsPathWithItsMethodAndAnswersItsOperation) {
  using D = const fnd::Dictionary&;
  const std::vector<CallCase> cases = {
      {"getUserInfo", [](OrvexOAuth& o, D) { return o.getUserInfo(); }, "user/get_simple_userinfo", "GET"},
      {"getListAlbum", [](OrvexOAuth& o, D) { return o.getListAlbum(); }, "photo/list_album", "GET"},
      {"getListPhoto", [](OrvexOAuth& o, D p) { return o.getListPhotoWithParams(p); }, "photo/list_photo",
       "GET"},
      {"addShare", [](OrvexOAuth& o, D p) { return o.addShareWithParams(p); }, "share/add_share", "POST"},
      {"uploadPic", [](OrvexOAuth& o, D p) { return o.uploadPicWithParams(p); }, "photo/upload_pic", "POST"},
      {"addAlbum", [](OrvexOAuth& o, D p) { return o.addAlbumWithParams(p); }, "photo/add_album", "POST"},
      {"addOneBlog", [](OrvexOAuth& o, D p) { return o.addOneBlogWithParams(p); }, "blog/add_one_blog",
       "POST"},
      {"checkPageFans", [](OrvexOAuth& o, D p) { return o.checkPageFansWithParams(p); },
       "user/check_page_fans", "GET"},
      {"addTopic", [](OrvexOAuth& o, D p) { return o.addTopicWithParams(p); }, "moment/add_topic", "POST"},
      {"getVipInfo", [](OrvexOAuth& o, D) { return o.getVipInfo(); }, "user/get_vip_info", "GET"},
      {"getVipRichInfo", [](OrvexOAuth& o, D) { return o.getVipRichInfo(); }, "user/get_vip_rich_info",
       "GET"},
      {"matchNickTips", [](OrvexOAuth& o, D p) { return o.matchNickTips(p); },
       "friends/match_nick_tips_mblog", "GET"},
      {"getIntimateFriends", [](OrvexOAuth& o, D p) { return o.getIntimateFriends(p); },
       "friends/get_intimate_friends_mblog", "GET"},
  };
  OrvexOAuth oauth(kAppId, &calls);
  const fnd::Dictionary mine{{"title", "t"}};
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.path);
    OrvexOAuth idle(kAppId, &calls);
    EXPECT_FALSE(c.call(idle, mine));  // no session: nothing goes out

    calls.answers.clear();
    peer.clearRequests();
    signIn(oauth);
    fnd::Dictionary params = mine;
    ASSERT_TRUE(c.call(oauth, params));
    EXPECT_EQ(fnd::Value(mine), fnd::Value(params));
    ASSERT_TRUE(pumpUntil([&] { return !calls.answers.empty(); }));
    ASSERT_EQ(1u, calls.answers.size());
    EXPECT_EQ(c.answeredBy, calls.answers[0].first);
    EXPECT_EQ(0, calls.answers[0].second.retCode);
    auto sent = peer.requestsTo(std::string("/api/") + c.path);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(c.method, sent[0].method);
    auto value = [&](const char* k) {
      return sent[0].method == "GET" ? sent[0].queryValue(k) : sent[0].formValue(k);
    };
    EXPECT_EQ("AT9", value("access_token"));
    EXPECT_EQ("OPEN1", value("openid"));
    EXPECT_EQ(kAppId, value("oauth_consumer_key"));
    EXPECT_EQ("", value("skey"));
    EXPECT_EQ(0u, oauth.pendingApiRequests());
  }
}

TEST_F(OpenApiCallsTest, UinAndSkeyTurnEveryCallToTheAccountForm) {
  OrvexOAuth oauth(kAppId, &calls);
  signIn(oauth);
  oauth.setUin("10001");
  oauth.setSkey("@abc");
  ASSERT_TRUE(oauth.getListAlbum());
  ASSERT_TRUE(pumpUntil([&] { return !calls.answers.empty(); }));
  auto sent = peer.requestsTo("/api/account/photo/list_album");
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ("@abc", sent[0].queryValue("skey"));
  EXPECT_EQ("10001", sent[0].queryValue("uin"));
  EXPECT_EQ("", sent[0].queryValue("access_token"));
}

TEST_F(OpenApiCallsTest, ServerCodesAreConvertedOnlyForTheCallsThatAskIt) {
  peer.on("/api/user/get_vip_info", zeltest::PeerReply::json(R"({"ret":100030,"msg":"more"})"));
  peer.on("/api/photo/list_album", zeltest::PeerReply::json(R"({"ret":100030,"msg":"more"})"));
  OrvexOAuth oauth(kAppId, &calls);
  signIn(oauth);
  ASSERT_TRUE(oauth.getVipInfo());
  ASSERT_TRUE(oauth.getListAlbum());
  ASSERT_TRUE(pumpUntil([&] { return calls.answers.size() == 2; }));
  for (auto& [name, r] : calls.answers) {
    SCOPED_TRACE(name);
    if (name == "getVipInfo") {
      EXPECT_EQ(lumo::kOVOpenSDKErrorReLogin, r.detailRetCode);
      EXPECT_EQ(lumo::OVOpenSDKErrorMsgReLogin, r.errorMsg);
    } else {
      EXPECT_EQ(0, r.detailRetCode);
    }
  }
}

TEST_F(OpenApiCallsTest, TheNicknameIsKeptUnescapedAndCancelMatchesOnlyItsUserData) {
  peer.on(
      "/api/user/get_simple_userinfo",
      zeltest::PeerReply::json(R"({"ret":0,"nickname":"Tom &amp; &lt;b&gt; &#39;x&#39; &quot;q&quot;"})"));
  OrvexOAuth oauth(kAppId, &calls);
  signIn(oauth);
  ASSERT_TRUE(oauth.getUserInfo());
  ASSERT_TRUE(pumpUntil([&] { return !calls.answers.empty(); }));
  EXPECT_EQ("Tom &amp; <b> 'x' \"q\"", oauth.userNick());

  calls.answers.clear();
  peer.on("/api/photo/list_photo",
          [](const zeltest::PeerRequest&) { return zeltest::PeerReply::json(R"({"ret":0})"); });
  ASSERT_TRUE(oauth.getListPhotoWithParams({{lumo::PARAM_USER_DATA, "mine"}}));
  ASSERT_TRUE(oauth.getListAlbum());
  EXPECT_FALSE(oauth.cancel(fnd::Value("other")));
  EXPECT_EQ(2u, oauth.pendingApiRequests());
  EXPECT_TRUE(oauth.cancel(fnd::Value("mine")));
  EXPECT_EQ(1u, oauth.pendingApiRequests());
  ASSERT_TRUE(pumpUntil([&] { return !calls.answers.empty(); }));
  settle();
  ASSERT_EQ(1u, calls.answers.size());
  EXPECT_EQ("getListAlbum", calls.answers[0].first);
}

TEST(OrvexOAuthTextTest, UrlParamsJsonAndHtmlEscapes) {
  fnd::Dictionary p = OrvexOAuth::parseURLParams("a=1&b=x%20y%E4%BD%A0&novalue&c%20d=2&e=");
  EXPECT_EQ(fnd::Value("1"), p.objectForKey(fnd::Value("a")));
  EXPECT_EQ(fnd::Value("x y你"), p.objectForKey(fnd::Value("b")));
  EXPECT_EQ(fnd::Value("2"), p.objectForKey(fnd::Value("c%20d")));  // keys stay as written
  EXPECT_EQ(fnd::Value(""), p.objectForKey(fnd::Value("e")));
  EXPECT_EQ(nullptr, p.find(fnd::Value("novalue")));
  EXPECT_TRUE(OrvexOAuth::JSONValue(std::nullopt).isNull());
  EXPECT_EQ(1, OrvexOAuth::JSONValue(std::string(R"({"a":1})"))["a"].intValue());
  EXPECT_EQ(std::nullopt, OrvexOAuth::stringByOVOSDKReplacingHtmlEscapes(std::nullopt));
  // "&#92;" gives a backslash only after the line-feed pass, so "&#92;n" stays a backslash and n.
  EXPECT_EQ("a\nb \\n ' \"<>\"", OrvexOAuth::stringByOVOSDKReplacingHtmlEscapes(
                                     std::string("a\\nb &#92;n &#39; &quot;&lt;&gt;&quot;")));
}

TEST_F(OpenApiCallsTest, PlainRequestsAndTheDialogLogin) {
  OrvexOAuth oauth(kAppId, &calls);
  lumo::OrvexParams noMethod;
  noMethod.set("x", "1");
  EXPECT_EQ(nullptr, oauth.requestWithParams(noMethod, nullptr));
  EXPECT_EQ(nullptr, oauth.lastRequest());

  lumo::OrvexParams named;
  named.set("method", "user/whatever");
  ASSERT_NE(nullptr, oauth.requestWithParams(named, nullptr));
  ASSERT_TRUE(pumpUntil([&] { return !peer.requestsTo("/api/user/whatever").empty(); }));
  auto sent = peer.requestsTo("/api/user/whatever");
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ("json", sent[0].queryValue("format"));
  EXPECT_EQ("", sent[0].queryValue("method"));
  EXPECT_EQ("", sent[0].queryValue("access_token"));  // no session yet

  oauth.orvexDialogLogin("DT1", fnd::NSDate::date().dateByAddingTimeInterval(600));
  ASSERT_TRUE(pumpUntil([&] { return !calls.events.empty(); }));
  EXPECT_EQ(std::vector<std::string>{"login"}, calls.events);
  EXPECT_EQ(script.openId, oauth.openId());
  EXPECT_EQ("DT1", peer.requestsTo("/oauth2.0/m_me").at(0).queryValue("access_token"));
}

TEST_F(OpenApiCallsTest, AStoryOpensItsPageAndItsAnswerUrlEndsIt) {
  OrvexOAuth oauth(kAppId, &calls);
  signIn(oauth);
  EXPECT_FALSE(oauth.sendStory({{"title", " \n "}}, {}));
  auto alerts = UIAlertView::visibleAlerts();
  ASSERT_EQ(1u, alerts.size());
  EXPECT_EQ("分享失败", alerts[0]->title());
  EXPECT_EQ("标题不能为空", alerts[0]->message());
  UIAlertView::dismissAll();

  const fnd::Dictionary story{{"title", " Hi \n"}, {"summary", "\tsum "}, {"extra", "e"}};
  ASSERT_TRUE(oauth.sendStory(story, {fnd::Value("F1"), fnd::Value(7), fnd::Value("F2")}));
  lumo::OVWebViewKit* kit = oauth.ovUiKit()->webViewKit();
  ASSERT_NE(nullptr, kit);
  EXPECT_EQ("分享", kit->navigationTitle());
  const std::string& url = kit->requestUrl();
  ASSERT_EQ(0u, url.find(lumo::storyPageURL() + "?")) << url;
  fnd::Dictionary items = OrvexOAuth::parseURLParams(url.substr(url.find('?') + 1));
  const std::vector<std::pair<const char*, const char*>> expected = {
      {"title", "Hi"},       {"summary", "sum"},
      {"extra", "e"},        {"source", "4"},
      {"receiver", "F1,F2"}, {"platform", "iossarn"},
      {"keytype", "21"},     {"access_token", "AT9"},
      {"openid", "OPEN1"},   {"oauth_consumer_key", kAppId}};
  for (auto& [k, v] : expected) EXPECT_EQ(fnd::Value(v), items.objectForKey(fnd::Value(k))) << k;

  struct Answer {
    const char* url;
    int detail;  // -1: no answer
    int ret;
  };
  const std::string back = std::string("orvex") + kAppId + "://sendStory";
  const std::vector<Answer> answers = {{"?result=success&n=1", 0, 0},
                                       {"?result=cancel", 2, 1},
                                       {"?result=fail", 12, 1},
                                       {"?cancel=1&fail=1", 12, 1},
                                       {"?result=other", -1, 0}};
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.url);
    calls.answers.clear();
    ASSERT_TRUE(oauth.sendStory(story, {}));
    EXPECT_TRUE(oauth.webViewKitShouldStartLoadWithRequest(kit, "https://elsewhere/page",
                                                           UIWebViewNavigationTypeOther));
    EXPECT_FALSE(oauth.webViewKitShouldStartLoadWithRequest(kit, back + a.url, UIWebViewNavigationTypeOther));
    EXPECT_FALSE(kit->isOpen());
    if (a.detail < 0) {
      EXPECT_TRUE(calls.answers.empty());
      continue;
    }
    ASSERT_EQ(1u, calls.answers.size());
    const APIResponse& r = calls.answers[0].second;
    EXPECT_EQ("sendStory", calls.answers[0].first);
    EXPECT_EQ(a.detail, r.detailRetCode);
    EXPECT_EQ(a.ret, r.retCode);
    EXPECT_TRUE(r.jsonResponse.isDictionary());
  }
}

}  // namespace
}  // namespace lumotest
