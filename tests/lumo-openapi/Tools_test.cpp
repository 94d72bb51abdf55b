#include "lumo-openapi/OvApiTool.h"

#include <gtest/gtest.h>

#include "LumoFixture.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/platform/zelLogout.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/Clock.h"
#include "compat/foundation/PropertyList.h"
#include "compat/foundation/RunLoop.h"
#include "compat/uikit/UIApplication.h"
#include "lumo-openapi/APIResponse.h"
#include "lumo-openapi/ConfigManager.h"
#include "lumo-openapi/LumoServices.h"
#include "lumo-openapi/OVAppidConvert.h"
#include "lumo-openapi/OVLoginViewKit.h"
#include "lumo-openapi/OVWebViewLoadJs.h"
#include "lumo-openapi/OpenApi.h"
#include "lumo-openapi/OrvexRequest.h"
#include "lumo-openapi/QivServices.h"
#include "support/clock/FakeClock.h"
#include "support/text/Pattern.h"

namespace lumotest {
namespace {

using lumo::OvApiTool;
using lumo::OVOpenSDKErrorUtil;

TEST(LumoTools, TheTokenKeyIsAlwaysSixteenHexDigitsAndTheTokenCodingRoundTrips) {
  for (int i = 0; i < 200; ++i) {
    std::string key = OvApiTool::random16Str();
    ASSERT_TRUE(zeltest::fullMatch(key, "[0-9a-f]{16}")) << key;
  }
  for (std::string key : {"a1", "0123456789abcdef"}) {
    std::string text = "token-longer-than-the-key-0123456789";
    auto hex = OvApiTool::encryAccessToken(text, key);
    ASSERT_TRUE(hex);
    EXPECT_EQ(text.size() * 2, hex->size());
    EXPECT_EQ(text, OvApiTool::decodeAccessToken(*hex, key).value_or("?"));
  }
  // "ab" XOR "k": 'a'^'k' = 0x0a, 'b'^'k' = 0x09
  EXPECT_EQ("0a09", OvApiTool::encryAccessToken("ab", "k").value_or(""));
  EXPECT_FALSE(OvApiTool::decodeAccessToken("0a0", "k"));
  EXPECT_FALSE(OvApiTool::decodeAccessToken("0a09", ""));
  EXPECT_EQ("", OvApiTool::decodeAccessToken("", "k").value_or("?"));
  struct {
    const char* pair;
    int value;
  } pairs[] = {{"ff", 255}, {"FF", 255}, {"0a", 10}, {"f", 0}, {"abc", 0}};
  for (auto& p : pairs) EXPECT_EQ(p.value, OvApiTool::NSString16toNSNumber(p.pair)) << p.pair;
}

TEST(LumoTools, TheMachineIsTheFoundationsAndTheSimulatorOnlyOnRequest) {
  EXPECT_EQ("iPhone5,2", OvApiTool::OVOSDKdeviceMachine());
  zelframe::Settings::set("zel.device.machine", "");
  EXPECT_EQ("", OvApiTool::OVOSDKdeviceMachine());
  zelframe::Settings::set("lumo.simulator", "1");
  EXPECT_EQ("i386", OvApiTool::OVOSDKdeviceMachine());
  zelframe::Settings::unset("lumo.simulator");
  zelframe::Settings::unset("zel.device.machine");
}

TEST(LumoTools, TheURLBuilderEscapesItsOwnList) {
  EXPECT_EQ("http://h/p", OvApiTool::GetURLWithParam("http://h/p", {}));
  EXPECT_EQ("http://h/p?a=x%20y&b=it's@%2F%E2%80%99",
            OvApiTool::GetURLWithParam("http://h/p", {{"a", "x y"}, {"b", "it's@/\xE2\x80\x99"}}));
}

TEST(LumoTools, ErrorCodesAndTheirTexts) {
  struct {
    int code;
    int ret;
    const char* msg;
  } codes[] = {{0, 0, "操作成功"},       {2, 2, "用户取消"},
               {13, 13, "页面错误"},     {14, 1, "未知错误"},
               {-2, -2, "不支持的接口"}, {65536, 65536, "设置头像图片过大, 需要小于(3264 * 2448)"}};
  for (auto& c : codes) {
    fnd::Dictionary e = OVOpenSDKErrorUtil::openSDKErrorWithCode(c.code);
    EXPECT_EQ(c.ret, e.objectForKey(fnd::Value("ret")).intValue()) << c.code;
    EXPECT_EQ(c.msg, e.objectForKey(fnd::Value("msg")).stringValue()) << c.code;
  }
  struct {
    int in, out;
  } server[] = {{0, 0},      {100014, 3}, {100027, 3}, {100030, 3}, {100031, 4},
                {100000, 8}, {100016, 8}, {100032, 8}, {99999, 8}},
    url[] = {{-3007, 11}, {-1100, 11}, {-1021, 11}, {-1008, 11}, {-2000, 10}, {-1202, 10}, {-1012, 10},
             {-1019, 5},  {-1009, 5},  {-1004, 5},  {-1016, 7},  {-1014, 12}, {-1011, 12}, {-1007, 12},
             {-1002, 6},  {-1000, 6},  {-1001, 9},  {-999, 1},   {-1, 1}};
  for (auto& c : server) EXPECT_EQ(c.out, OVOpenSDKErrorUtil::commonServerCode(c.in)) << c.in;
  for (auto& c : url) EXPECT_EQ(c.out, OVOpenSDKErrorUtil::filterURLErrorCode(c.in)) << c.in;
  fnd::Dictionary os =
      OVOpenSDKErrorUtil::openSDKErrorFromOSError(fnd::NSError(fnd::NSURLErrorDomain, -1001));
  EXPECT_EQ(9, os.objectForKey(fnd::Value("ret")).intValue());
  lumo::APIResponse r;
  r.jsonResponse = fnd::Value(fnd::Dictionary{{"ret", 100031}});
  OVOpenSDKErrorUtil::apiResponseConvert(r);
  EXPECT_EQ(4, r.detailRetCode);
  EXPECT_EQ("应用没有操作权限", r.errorMsg);
  EXPECT_EQ(1, OVOpenSDKErrorUtil::apiResponse(fnd::Value(fnd::Dictionary{{"x", 1}}))->detailRetCode);
}

TEST(LumoAppIds, BothFormsConvertBothWays) {
  const lumo::COVAppidConvert::Pair* table = lumo::COVAppidConvert::GetAppIdTable();
  size_t rows = 0;
  while (table[rows].mlumo || table[rows].connection) ++rows;
  EXPECT_EQ(195u, rows);
  char mlumo[16], decimal[16];
  std::snprintf(mlumo, sizeof mlumo, "Lumo%08X", table[7].mlumo);
  std::snprintf(decimal, sizeof decimal, "%u", table[7].connection);
  struct {
    std::string in;
    bool ok;
    std::string decimal, mlumo;
  } cases[] = {
      {"222", true, "222", "Lumo000000DE"},
      {"Lumo000000de", true, "222", "Lumo000000DE"},
      {"Lumo000000DE", true, "222", "Lumo000000DE"},
      {"", true, "0", "Lumo00000000"},
      {"12345678901", false, "", ""},
      {"Lumo00DE", false, "", ""},
      {"lumo000000DE", false, "", ""},
      {"22a", false, "", ""},
      {decimal, true, decimal, mlumo},
      {mlumo, true, decimal, mlumo},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(c.ok, lumo::OVAppidConvert::InitWithAppId(c.in));
    EXPECT_EQ(c.decimal, lumo::OVAppidConvert::GetConnectionAppId().value_or(""));
    EXPECT_EQ(c.mlumo, lumo::OVAppidConvert::GetMLumoAppId().value_or(""));
  }
}

TEST(LumoRequest, AMultipartBodyHasTheFixedBoundaryByteForByte) {
  lumo::OrvexParams p;
  p.set("title", "hi");
  p.set("pic", fnd::Value::data(fnd::Bytes{0xFF, 0xD8, 'a', 'b'}));
  p.set("filename", "a.jpg");
  auto r = lumo::OrvexRequest::getRequestWithParams(p, "POST", nullptr, "https://h/x");
  fnd::Bytes body = r->generatePostBody();
  std::string expected =
      "--mc6YL1ytket599KP61xo9h78e5T9qMk9eC33NGR6\r\n"
      "Content-Disposition: form-data; name=\"title\"\r\n\r\n"
      "hi"
      "\r\n--mc6YL1ytket599KP61xo9h78e5T9qMk9eC33NGR6\r\n"
      "Content-Disposition: form-data; name=\"pic\"; filename=\"a.jpg\"\r\n"
      "Content-Type: image/jpeg\r\n\r\n"
      "\xFF\xD8"
      "ab"
      "\r\n--mc6YL1ytket599KP61xo9h78e5T9qMk9eC33NGR6--\r\n";
  EXPECT_EQ(expected, std::string(body.begin(), body.end()));
  lumo::OrvexParams unnamed;
  unnamed.set("pic", fnd::Value::data(fnd::Bytes{1}));
  std::string one = [&] {
    fnd::Bytes b =
        lumo::OrvexRequest::getRequestWithParams(unnamed, "POST", nullptr, "x")->generatePostBody();
    return std::string(b.begin(), b.end());
  }();
  EXPECT_NE(std::string::npos, one.find("filename=\"picture\""));
}

TEST(LumoRequest, QueriesAndRepliesDecodeAsTheServerMeansThem) {
  lumo::OrvexParams p;
  p.set("a", "x&y=z/");
  p.set("d", fnd::Value::data(fnd::Bytes{1, 2}));
  EXPECT_EQ("https://h/x?a=x%26y%3Dz%2F", lumo::OrvexRequest::serializeURL("https://h/x", p));
  EXPECT_EQ("https://h/x?q=1&a=x%26y%3Dz%2F", lumo::OrvexRequest::serializeURL("https://h/x?q=1", p));
  EXPECT_EQ("https://h/x?", lumo::OrvexRequest::serializeURL("https://h/x", lumo::OrvexParams()));

  auto decode = [](const std::string& text, std::optional<fnd::NSError>* e) {
    return lumo::OrvexRequest::parseJsonResponse(fnd::Bytes(text.begin(), text.end()), e);
  };
  std::optional<fnd::NSError> e;
  EXPECT_EQ(fnd::Value(fnd::Dictionary{{"result", "true"}}), decode("true", &e));
  EXPECT_FALSE(e);
  EXPECT_TRUE(decode("false", &e).isNull());
  ASSERT_TRUE(e);
  EXPECT_EQ(10000, e->code());
  e.reset();
  EXPECT_TRUE(decode(R"({"ret":0,"error_code":5})", &e).isNull());
  ASSERT_TRUE(e);
  EXPECT_EQ(5, e->code());
  EXPECT_EQ("orvexErrDomain", e->domain());
  e.reset();
  EXPECT_TRUE(decode("[1,2]", &e).isArray());
  EXPECT_FALSE(e);
}

TEST(LumoRequest, TheSequenceCountsUpAcrossTheProcess) {
  int first = lumo::APIBase::getApiBaseSeq();
  EXPECT_EQ(first + 1, lumo::APIBase::getApiBaseSeq());
  EXPECT_EQ(first + 2, lumo::APIBase::getApiBaseSeq());
}

class LumoServicesTest : public LumoTest {};

TEST_F(LumoServicesTest, OpenApiCallsGoOverTlsWithTheirBodies) {
  std::vector<lumo::APIResponse> got;
  lumo::APIBase call([&](const lumo::APIResponse& r) { got.push_back(r); }, "GET");
  lumo::OrvexParams p;
  p.set("userData", "mine");
  p.set("q", "中文");
  p.set("pic", fnd::Value::data(fnd::Bytes{1, 2}));
  call.openUrl(peer.url("/api/user/get"), "TOKEN", "OID", "222", p);
  ASSERT_TRUE(pumpUntil([&] { return !got.empty(); }));
  auto sent = peer.requestsTo("/api/user/get");
  ASSERT_EQ(1u, sent.size());
  EXPECT_TRUE(sent[0].tls);
  EXPECT_EQ("GET", sent[0].method);
  EXPECT_EQ("中文", sent[0].queryValue("q"));
  EXPECT_EQ("", sent[0].queryValue("pic"));
  EXPECT_EQ("", sent[0].queryValue("userData"));
  EXPECT_EQ("TOKEN", sent[0].queryValue("access_token"));
  EXPECT_EQ("OID", sent[0].queryValue("openid"));
  EXPECT_EQ("json", sent[0].queryValue("format"));
  EXPECT_EQ("222", sent[0].queryValue("oauth_consumer_key"));
  EXPECT_EQ("1.10", sent[0].queryValue("sdkv"));
  EXPECT_EQ("OrvexConnect", sent[0].header("User-Agent"));
  EXPECT_EQ(0, got[0].retCode);
  EXPECT_EQ(fnd::Value("mine"), got[0].userData);

  got.clear();
  lumo::APIBase form([&](const lumo::APIResponse& r) { got.push_back(r); }, "POST");
  lumo::OrvexParams f;
  f.set("title", "a b&c");
  auto request = form.openUrlBySkey(peer.url("/api/t/add"), "@sk", "10001", "222", f);
  EXPECT_EQ("", request->sentRequest().valueForHTTPHeaderField("Content-Type"));
  EXPECT_EQ("_uin=10001;_oskey=@sk;uin=10001;skey=@sk;",
            request->sentRequest().valueForHTTPHeaderField("Cookie"));
  ASSERT_TRUE(pumpUntil([&] { return !got.empty(); }));
  auto posted = peer.requestsTo("/api/t/add");
  ASSERT_EQ(1u, posted.size());
  EXPECT_EQ("a b&c", posted[0].formValue("title"));
  EXPECT_EQ("10001", posted[0].formValue("uin"));

  got.clear();
  lumo::APIBase upload([&](const lumo::APIResponse& r) { got.push_back(r); }, "POST");
  lumo::OrvexParams u;
  u.set("title", "pic");
  u.set("picture", fnd::Value::data(fnd::Bytes{0xFF, 0xD8, 0xFF}));
  upload.openUrl(peer.url("/api/photo/upload_pic"), "TOKEN", "OID", "222", u);
  ASSERT_TRUE(pumpUntil([&] { return !got.empty(); }));
  auto up = peer.requestsTo("/api/photo/upload_pic");
  ASSERT_EQ(1u, up.size());
  ASSERT_NE(nullptr, up[0].part("picture"));
  EXPECT_EQ("picture", up[0].part("picture")->filename);
  EXPECT_EQ(std::string("\xFF\xD8\xFF"), up[0].part("picture")->data);
  EXPECT_EQ("TOKEN", up[0].part("access_token")->data);
}

TEST_F(LumoServicesTest, RepliesBecomeResponses) {
  struct {
    const char* name;
    zeltest::PeerReply reply;
    int retCode;
    const char* errorMsg;
  } cases[] = {
      {"a dictionary", zeltest::PeerReply::json(R"({"ret":0,"nick":"n"})"), 0, ""},
      {"an empty dictionary", zeltest::PeerReply::json("{}"), 1, "服务器返回内容不正确"},
      {"no JSON", zeltest::PeerReply::text(200, "oops"), 1, "服务器返回内容不正确"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    peer.on("/api/x", c.reply);
    std::vector<lumo::APIResponse> got;
    lumo::APIBase call([&](const lumo::APIResponse& r) { got.push_back(r); }, "GET");
    lumo::OrvexParams p;
    call.openUrl(peer.url("/api/x"), "T", "", "222", p);
    ASSERT_TRUE(pumpUntil([&] { return !got.empty(); }));
    EXPECT_EQ(c.retCode, got[0].retCode);
    EXPECT_EQ(c.errorMsg, got[0].errorMsg);
    EXPECT_EQ(call.seq(), got[0].seq);
  }
}

// A reply past http.max_reply_bytes is not gathered: the call fails with
// the connection's reason.
TEST_F(LumoServicesTest, AReplyPastTheCapFailsTheCall) {
  zelframe::Settings::set("http.max_reply_bytes", "1000");
  peer.on("/api/big", zeltest::PeerReply::json("{\"ret\":0,\"pad\":\"" + std::string(5000, 'x') + "\"}"));
  std::vector<lumo::APIResponse> got;
  lumo::APIBase call([&](const lumo::APIResponse& r) { got.push_back(r); }, "GET");
  lumo::OrvexParams p;
  call.openUrl(peer.url("/api/big"), "T", "", "222", p);
  ASSERT_TRUE(pumpUntil([&] { return !got.empty(); }));
  zelframe::Settings::unset("http.max_reply_bytes");
  EXPECT_EQ(1, got[0].retCode);
  EXPECT_EQ("the reply's body goes past 1000 bytes", got[0].errorMsg);
}

TEST_F(LumoServicesTest, ThePolicyIsCachedAndRefreshed) {
  zeltest::FakeClock clock;
  lumo::ConfigManager* policy = lumo::ConfigManager::GetInstance();
  policy->init();
  script.policy = R"({"ret":0,"Common_ta_enable":false,"Common_frequency":1,"Common_SSO_SarnVersion":"4.0"})";
  lumo::OrvexOAuth oauth(kAppId, &session);
  ASSERT_TRUE(pumpUntil([&] { return policy->config()["CommonSSoSarnVersion"] == fnd::Value("4.0"); }));
  auto asked = peer.requestsTo("/lumoconnectopen/openapi/policy_conf");
  ASSERT_EQ(1u, asked.size());
  EXPECT_EQ("222", asked[0].queryValue("client_id"));
  EXPECT_EQ("222", asked[0].queryValue("oauth_consumer_key"));
  EXPECT_EQ("json", asked[0].queryValue("format"));
  EXPECT_FALSE(policy->isDataReportEnable());
  auto cached = fnd::readPropertyListFile(policy->path());
  ASSERT_TRUE(cached);
  EXPECT_EQ(fnd::Clock::now(), (*cached)["ConfigTimeStamp"].doubleValue());
  EXPECT_EQ(1, (*cached)["ConfigTimeFrequency"].intValue());
  auto qiv = lumo::droppedQivCalls();
  EXPECT_EQ("setStatEnable(NO)", qiv.back());

  // Within the hour nothing is asked; after it, the policy is asked again.
  clock.advance(3599 * 1000);
  policy->updateConfig();
  clock.advance(2 * 1000);
  policy->updateConfig();
  ASSERT_TRUE(peer.waitForRequests(peer.requestCount() + 0));
  ASSERT_TRUE(pumpUntil([&] { return peer.requestsTo("/lumoconnectopen/openapi/policy_conf").size() == 2; }));

  // A refusal, or an item of the wrong type, changes nothing.
  lumo::clearDroppedQivCalls();
  lumo::APIResponse refused;
  refused.jsonResponse = fnd::Value(fnd::Dictionary{{"ret", 1}, {"Common_ta_enable", true}});
  policy->requestConfigResponse(refused);
  EXPECT_FALSE(policy->isDataReportEnable());
  EXPECT_TRUE(lumo::droppedQivCalls().empty());
  lumo::APIResponse wrongType;
  wrongType.jsonResponse = fnd::Value(fnd::Dictionary{{"ret", 0}, {"Common_ta_enable", "1"}});
  policy->requestConfigResponse(wrongType);
  EXPECT_FALSE(policy->isDataReportEnable());

  // A fresh manager reads the cache back.
  policy->init();
  EXPECT_FALSE(policy->isDataReportEnable());
  EXPECT_EQ(fnd::Value("4.0"), policy->config()["CommonSSoSarnVersion"]);
  settle();
}

TEST_F(LumoServicesTest, TheUsageReportAndAnalyticsStartAsTheyShould) {
  lumo::ConfigManager::GetInstance()->init();
  lumo::clearDroppedQivCalls();
  lumo::OVDataReport::qivStart("222");
  EXPECT_EQ((std::vector<std::string>{"setSendPeriodMinutes(1440)", "setReportStrategy(5)",
                                      "setChannel(LumoConnect)", "startWithAppkey(Ilumo222)"}),
            lumo::droppedQivCalls());
  EXPECT_FALSE(lumo::OVDataReport::reportData(0, fnd::Value(10786), "222"));
  EXPECT_TRUE(lumo::OVDataReport::reportData(1, fnd::Value("10786"), "222"));
  EXPECT_TRUE(lumo::OVDataReport::reportDataWithTime(0, fnd::Value("10655"), "222", 12.7));
  ASSERT_TRUE(peer.waitForRequests(1));
  auto sent = peer.requestsTo("/report/report");
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ("222", sent[0].queryValue("strValue"));
  EXPECT_EQ("10655", sent[0].queryValue("nValue"));
  EXPECT_EQ("ios.SDK.1.5", sent[0].queryValue("qver"));
  EXPECT_EQ("0", sent[0].queryValue("tag"));
  EXPECT_EQ("12", sent[0].queryValue("elt"));
  settle();
}

TEST_F(LumoServicesTest, CredentialsToAPlainHttpServiceAreLoggedOnce) {
  std::vector<std::string> lines;
  zelframe::setLogHook([&](int, const char* tag, const char* text) {
    if (std::string(tag).find("LumoSDK") != std::string::npos ||
        std::string(text).find("LumoSDK") != std::string::npos)
      lines.push_back(text);
  });
  // An origin of this run's own: what was noted stays noted for the process.
  static int run = 0;
  const std::string origin = "http://plain" + std::to_string(++run) + ".example:8080";
  lumo::noteCredentialsTo("https://a.example/x");
  lumo::noteCredentialsTo(origin + "/x?access_token=T");
  lumo::noteCredentialsTo(origin + "/y");
  zelframe::flushLog();
  zelframe::setLogHook(nullptr);
  ASSERT_EQ(1u, lines.size());
  EXPECT_NE(std::string::npos, lines[0].find(origin));
  EXPECT_EQ(std::string::npos, lines[0].find("access_token"));
}

TEST_F(LumoServicesTest, TheTokenGoesIntoThePageScriptAsJsonAndOnlyForItsOrigin) {
  peer.on("/static/", zeltest::PeerReply::redirect("https://127.0.0.2:1/elsewhere"));
  lumo::OVWebViewLoadJs* js = lumo::OVWebViewLoadJs::getInstance();
  js->loadJS("222", "oid", "a\"b');</script>");
  ASSERT_EQ(1u, js->scriptsRun().size());
  std::string run = js->scriptsRun()[0];
  EXPECT_NE(std::string::npos, run.find(R"(encodeURIComponent("a\"b');<\/script>"))"));
  EXPECT_NE(std::string::npos, run.find(R"(localStorage.setItem("oid_222",)"));
  EXPECT_NE(std::string::npos, run.find(R"(document.domain="127.0.0.1")"));
  // The redirect to another origin is asked about, and gets no token.
  pumpUntil([&] { return js->webView() == nullptr; });
  EXPECT_EQ(1u, js->scriptsRun().size());
  lumo::OVWebViewLoadJs::clear();
  settle();
}

// The browser route, its reply injected as an opened URL.
struct KitResults : lumo::OVLoginViewDelegate {
  std::vector<std::string> events;
  void loginViewKitDidSucceedLogin(lumo::OVLoginViewKit*, const std::string& serial) override {
    events.push_back("ok " + serial);
  }
  void loginViewKitDidFailuredWithError(lumo::OVLoginViewKit*, const std::optional<fnd::NSError>& e,
                                        const std::string& serial) override {
    events.push_back((e ? "error " : "nil ") + serial);
  }
};

TEST_F(LumoServicesTest, TheBrowserRouteDecodesItsXorCodedToken) {
  KitResults results;
  lumo::OVLoginViewKit kit("222", "https://www.lumo.com/path", {"get_user_info"}, &results);
  auto opened = [&](const std::string& serial) {
    kit.setSerial(serial);
    UIApplication::sharedApplication()->clearOpenedURLs();
    EXPECT_TRUE(kit.openWithSafari());
    auto urls = UIApplication::sharedApplication()->openedURLs();
    EXPECT_EQ(1u, urls.size());
    return lumo::OpenApi::dictionaryByParseUrlFromSeparator(urls.back(), "?");
  };
  fnd::Dictionary first = opened("5");
  fnd::Dictionary second = opened("6");
  EXPECT_EQ(2u, kit.pendingBrowserLogins());
  EXPECT_EQ(fnd::Value("orvex222://www.lumo.com/path"), first.objectForKey(fnd::Value("redirect_uri")));
  EXPECT_EQ(fnd::Value("1"), first.objectForKey(fnd::Value("browser")));
  std::string key = first.objectForKey(fnd::Value("token_key")).stringValue();
  ASSERT_EQ(16u, key.size());

  auto reply = [&](const fnd::Dictionary& login, const std::string& serial, const std::string& state) {
    std::string k = login.objectForKey(fnd::Value("token_key")).stringValue();
    return "orvex222://lumoconnect/auth#access_token=" + *OvApiTool::encryAccessToken("BROWSERTOKEN", k) +
           "&openid=OB&expires_in=3600&serial=" + serial + "&state=" + state;
  };
  // A reply with a state not its login's is no success.
  EXPECT_TRUE(kit.handleOpenURL(reply(second, "6", "forged")));
  EXPECT_EQ(std::vector<std::string>{"error 6"}, results.events);
  EXPECT_TRUE(kit.handleOpenURL(reply(first, "5", first.objectForKey(fnd::Value("state")).stringValue())));
  EXPECT_EQ((std::vector<std::string>{"error 6", "ok 5"}), results.events);
  EXPECT_EQ("BROWSERTOKEN", kit.accessToken());
  EXPECT_EQ("OB", kit.openId());
  EXPECT_EQ(0u, kit.pendingBrowserLogins());
  // A reply for a login nobody started is not taken.
  EXPECT_FALSE(kit.handleOpenURL(reply(first, "5", "x")));
  settle();
}

}  // namespace
}  // namespace lumotest
