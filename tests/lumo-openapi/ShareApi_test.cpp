// The share API against the fake Lumo app: share URLs, their limits, the
// large data on the pasteboards, the Lumo app's replies, the preview tasks
// and the browser share route.
#include "LumoFixture.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/Clock.h"
#include "compat/foundation/Paths.h"
#include "compat/foundation/RunLoop.h"
#include "compat/foundation/Text.h"
#include "compat/foundation/URL.h"
#include "compat/uikit/UIApplication.h"
#include "compat/uikit/UIImage.h"
#include "lumo-openapi/LumoApi.h"
#include "lumo-openapi/LumoApiLog.h"
#include "lumo-openapi/LumoApiMessageUtil.h"
#include "lumo-openapi/LumoPasteboard.h"
#include "lumo-openapi/LumoWebViewKit.h"
#include "lumo-openapi/OpenApi.h"
#include "support/lumo/FakeLumoApp.h"

using namespace lumo;

namespace {

const char* const kScheme = "Lumo000000DE";  // the messenger form of app id 222

struct Replies : LumoApiInterfaceDelegate {
  std::vector<std::string> events;
  void onReq(const LumoBaseReq& r) override { events.push_back("req " + std::to_string(r.type)); }
  void onResp(const LumoBaseResp& r) override {
    events.push_back("resp " + std::to_string(r.type) + " " + r.result.value_or("(none)"));
  }
};

class LumoShareApi : public lumotest::LumoTest {
 protected:
  void SetUp() override {
    LumoTest::SetUp();
    LumoPasteboardMgr::instance()->resetForTesting();
    LumoApiDatastore* s = LumoApiDatastore::instance();
    *s = LumoApiDatastore();
    s->scheme = kScheme;
    s->appId = lumotest::kAppId;
    lumoApiLogReset();
    LumoApi::setLateSendResultHandler([this](int code) { late.push_back(code); });
  }
  void TearDown() override {
    LumoApi::setLateSendResultHandler(nullptr);
    *LumoApiDatastore::instance() = LumoApiDatastore();
    lumoApiLogReset();
    LumoTest::TearDown();
  }
  static LumoApiMessagePtr message(LumoApiObjectPtr o, unsigned type = kLumoApiSendMessage) {
    return LumoApiMessage::messageWithObject(std::move(o), type);
  }
  static std::shared_ptr<LumoApiNewsObject> news(const std::string& previewURL) {
    return LumoApiNewsObject::objectWithURLPreviewImageURL(std::string("http://game.example/news"),
                                                           std::string("news"), std::string("d"), previewURL);
  }
  static fnd::Bytes png(int w, int h) {
    return UIImagePNGRepresentation(
        UIImage::imageWithPixels(w, h, std::vector<uint8_t>(size_t(w) * h * 4, 200)));
  }
  std::vector<int> late;
};

}  // namespace

TEST(LumoShareCoding, Base64AndURLDecoding) {
  EXPECT_EQ(base64_encode(reinterpret_cast<const uint8_t*>("hello"), 5), "aGVsbG8=");
  size_t n = 0;
  EXPECT_EQ(base64_encode(reinterpret_cast<const uint8_t*>("hi!?"), 4, &n), "aGkhPw==");
  EXPECT_EQ(n, 8u);
  EXPECT_FALSE(base64_decode("aQ", 2));
  EXPECT_EQ(base64_decode("aQ==", 4), fnd::Bytes{'i'});
  EXPECT_EQ(base64_decode("aG\nVs bG8=", 10), (fnd::Bytes{'h', 'e', 'l', 'l', 'o'}));
  EXPECT_FALSE(base64_decode("", 0));
  EXPECT_FALSE(LumoOpenApiUtility::UTF8StringWithBase64String("/w=="));  // no UTF-8

  auto d =
      LumoApiURLDecoder::decoderWithUrl(std::string("Lumo000000DE://response_from_lumo/x?a=b=c&flag&e=&a=z"));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->scheme, "lumo000000de");
  EXPECT_EQ(d->host, "response_from_lumo");
  EXPECT_EQ(d->path, "/x");
  EXPECT_EQ(d->queryItem.count(), 2u);
  EXPECT_EQ(d->queryItem.objectForKey(fnd::Value("a")).str(), "z");
  EXPECT_EQ(d->queryItem.objectForKey(fnd::Value("e")).str(), "");
  EXPECT_FALSE(LumoApiURLDecoder::decoderWithUrl(std::nullopt));

  EXPECT_FALSE(LumoApiURLEncoder::urlWithScheme(std::nullopt, std::string("h"), std::nullopt, {}));
  EXPECT_EQ(*LumoApiURLEncoder::urlWithScheme(std::string("s"), std::string("h"), std::string("/p"), {}),
            "s://h/p");
}

TEST_F(LumoShareApi, ShareURLsAreExact) {
  LumoApiDatastore* s = LumoApiDatastore::instance();
  s->appName = "Varnok";
  auto text = LumoApiTextObject::objectWithText(std::string("hello"));
  text->title = "t";
  text->cflag = 3;
  LumoApiMessageAndUrlConverter::setObjectBeingSent(text);
  auto url = LumoApiMessageUtil::URLWithMessage(message(text));
  LumoApiMessageAndUrlConverter::setObjectBeingSent(nullptr);
  ASSERT_TRUE(url);
  // Worked by hand: "hello" -> aGVsbG8=, "t" -> dA==, "Varnok" -> VmFybm9r.
  EXPECT_EQ(*url,
            "mlumoapi://share/to_fri?src_type=app&version=1&file_type=text&callback_type=scheme"
            "&callback_name=Lumo000000DE&file_data=aGVsbG8=&title=dA==&thirdAppDisplayName=VmFybm9r&cflag=3");

  s->openId = "OPENID";
  s->uin = "10001";
  zeltest::FakeLumoApp app;  // answers "mlumoopensdkapiV2://"
  auto video = LumoApiVideoObject::objectWithURL(std::string("http://v.example/1"), std::string("v"),
                                                 std::nullopt, std::nullopt);
  video->flashURL = "http://v.example/f";
  url = LumoApiMessageUtil::URLWithMessage(message(video, kLumoApiGetMessageResp));
  ASSERT_TRUE(url);
  EXPECT_EQ(*url,
            "mlumoapi://share/to_fri?src_type=app&version=1&file_type=video&callback_type=scheme"
            "&callback_name=Lumo000000DE&objectlocation=pasteboard&url=aHR0cDovL3YuZXhhbXBsZS8x"
            "&flashurl=aHR0cDovL3YuZXhhbXBsZS9m&title=dg==&thirdAppDisplayName=VmFybm9r"
            "&messagetype=responsefromapp&openId=OPENID&uin=10001&generalpastboard=1");

  auto chat = LumoApiZRCObject::objectWithUin(std::string("20002"));
  url = LumoApiMessageUtil::URLWithMessage(message(chat));
  ASSERT_TRUE(url);
  // The display name of the test's Info.plist.
  EXPECT_EQ(*url,
            "mlumozrc://im/chat?chat_type=zrc&src_type=app&version=1&uin=20002&callback_type=scheme"
            "&callback_name=Lumo000000DE&thirdAppDisplayName=VmFybm9r");

  auto odd = LumoApiURLObject::objectWithURL(std::string("http://x"), std::string("x"), std::nullopt,
                                             std::nullopt, 7);
  url = LumoApiMessageUtil::URLWithMessage(message(odd));
  ASSERT_TRUE(url);
  EXPECT_NE(url->find("file_type=unknown"), std::string::npos);
}

TEST_F(LumoShareApi, LengthLimitsAndTheirMessages) {
  const std::string a128(128, 'a'), a512(512, 'u');
  const fnd::Bytes max(kLumoApiDataMax, 1), preview(kLumoApiPreviewMax, 2);
  auto textOf = [](size_t n) { return LumoApiTextObject::objectWithText(std::string(n, 'x')); };
  auto imageOf = [](const fnd::Bytes& data, const std::optional<fnd::Bytes>& p) {
    return LumoApiImageObject::objectWithData(data, p, std::nullopt, std::nullopt);
  };
  auto urlOf = [](const std::string& u, const std::string& t) {
    return LumoApiURLObject::objectWithURL(u, t, std::nullopt, std::nullopt, 0);
  };
  struct Case {
    const char* name;
    LumoApiObjectPtr object;
    const char* error;  // nullptr: converts
  };
  auto longTitle = textOf(5);
  longTitle->title = a128 + "a";
  auto okTitle = textOf(5);
  okTitle->title = a128;
  auto longDescription = textOf(5);
  longDescription->description = std::string(513, 'd');
  fnd::Bytes over = max;
  over.push_back(0);
  fnd::Bytes bigPreview = preview;
  bigPreview.push_back(0);
  // Characters count as the platform counts them: "字" is one.
  auto wide = LumoApiTextObject::objectWithText(std::string() + [] {
    std::string s;
    for (int i = 0; i < 1536; ++i) s += "字";
    return s;
  }());
  const Case cases[] = {
      {"text 1536", textOf(1536), nullptr},
      {"text 1536 wide", wide, nullptr},
      {"text 1537", textOf(1537), "param error: text is too long"},
      {"text empty", textOf(0), "param error: text is nil"},
      {"title 128", okTitle, nullptr},
      {"title 129", longTitle, "param error: title is too long"},
      {"description 513", longDescription, "param error: description is too long"},
      {"image max", imageOf(max, preview), nullptr},
      {"image over", imageOf(over, std::nullopt), "param error: image data is too big"},
      {"image empty", imageOf({}, std::nullopt), "param error: image data is nil"},
      {"preview over", imageOf({1}, bigPreview), "param error: preview image data is too big"},
      {"extend empty", LumoApiExtendObject::objectWithData({}, std::nullopt, std::nullopt, std::nullopt),
       "param error: data is nil"},
      {"url 512", urlOf("http://" + std::string(505, 'h'), "t"), nullptr},
      {"url 513", urlOf("http://" + std::string(506, 'h'), "t"), "param error: url is too long"},
      {"url untitled", urlOf("http://h", ""), "param error: title is nil"},
      {"url missing", urlOf("", "t"), "param error: url is nil"},
      {"chat without uin", LumoApiZRCObject::objectWithUin(std::nullopt), "param error: uin is nil"},
      {"no object", nullptr, "param error: object is nil"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lumoApiLogReset();
    auto url = LumoApiMessageUtil::URLWithMessage(message(c.object));
    EXPECT_EQ(url.has_value(), c.error == nullptr);
    EXPECT_EQ(lumoApiLastLogLine(), c.error ? c.error : "");
  }
  // The URL check of the send path agrees at its edges.
  EXPECT_TRUE(LumoApi::checkLumoApiURLMessage(message(urlOf("http://" + std::string(505, 'h'), a128))));
  EXPECT_FALSE(LumoApi::checkLumoApiURLMessage(message(urlOf("http://h", a128 + "a"))));
  EXPECT_FALSE(LumoApi::checkLumoApiURLMessage(nullptr));

  // Common content: two texts are refused without a line.
  lumoApiLogReset();
  auto common = LumoApiCommonContentObject::objectWithLayoutType(1, std::vector<std::string>{"a", "b"},
                                                                 std::nullopt, fnd::Bytes{1});
  EXPECT_FALSE(LumoApiMessageUtil::URLWithMessage(message(common)));
  EXPECT_EQ(lumoApiLastLogLine(), "");
  // The log file has the line with its source file.
  lumoApiLogReset();
  LumoApiMessageUtil::URLWithMessage(message(textOf(0)));
  auto file = fnd::readFile(lumoApiLogPath());
  ASSERT_TRUE(file);
  std::string text = fnd::stringOf(*file);
  EXPECT_NE(text.find("********** BEGIN LOG ON "), std::string::npos);
  EXPECT_NE(text.find("-LUMOAPI- LumoApiMessageUtil.cpp:"), std::string::npos);
  EXPECT_NE(text.find("param error: text is nil\n"), std::string::npos);
}

TEST_F(LumoShareApi, LargeDataOnThePasteboard) {
  LumoApiDatastore* s = LumoApiDatastore::instance();
  fnd::Bytes image = png(64, 32);
  ASSERT_TRUE(LumoApiMessageUtil::URLWithMessage(
      message(LumoApiImageObject::objectWithData(image, fnd::Bytes{7}, std::nullopt, std::nullopt))));
  EXPECT_EQ(s->getApiLargeData()["file_data"].bytes(), image);
  EXPECT_EQ(s->getApiLargeData()["previewimagedata"].bytes(), fnd::Bytes{7});

  // A text share leaves it; a URL share without a preview empties it.
  ASSERT_TRUE(
      LumoApiMessageUtil::URLWithMessage(message(LumoApiTextObject::objectWithText(std::string("x")))));
  EXPECT_EQ(s->getApiLargeData()["file_data"].bytes(), image);
  ASSERT_TRUE(LumoApiMessageUtil::URLWithMessage(message(news(""))));
  EXPECT_TRUE(s->getApiLargeData().isDictionary());
  EXPECT_EQ(s->getApiLargeData().count(), 0u);
}

TEST_F(LumoShareApi, RepliesOfTheLumoAppBecomeMessages) {
  auto m = LumoApiMessageUtil::messageWithURL(std::string("Lumo000000DE://response_from_lumo?error=0"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->type, 6u);
  auto r = std::dynamic_pointer_cast<LumoApiResultObject>(m->object);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->error, std::string("0"));
  EXPECT_FALSE(r->errorDescription);
  EXPECT_FALSE(r->extendInfo);

  m = LumoApiMessageUtil::messageWithURL(
      std::string("x://response_from_lumo?error=-1&error_description=ZmFpbA==&error_extend_info=bad"));
  r = std::dynamic_pointer_cast<LumoApiResultObject>(m->object);
  EXPECT_EQ(r->errorDescription, std::string("fail"));
  EXPECT_FALSE(r->extendInfo);  // not Base64

  m = LumoApiMessageUtil::messageWithURL(std::string("x://request_from_lumo/pick?a=1"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->type, 3u);
  m = LumoApiMessageUtil::messageWithURL(
      std::string("x://request_from_lumo/view?file_type=text&file_data=aGVsbG8=&title=dA=="));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->type, 1u);
  auto t = std::dynamic_pointer_cast<LumoApiTextObject>(m->object);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->text, std::string("hello"));
  EXPECT_EQ(t->title, std::string("t"));

  for (const char* bad : {"x://response_from_lumo", "x://response_from_lumo?", "x:///path?error=0",
                          "x://elsewhere?error=0", "x://request_from_lumo/other?a=1"})
    EXPECT_FALSE(LumoApiMessageUtil::messageWithURL(std::string(bad))) << bad;

  Replies replies;
  EXPECT_FALSE(LumoApiInterface::handleOpenURL(std::string("x://elsewhere?error=0"), &replies));
  EXPECT_TRUE(LumoApiInterface::handleOpenURL(std::string("x://response_from_lumo?error=-4"), &replies));
  EXPECT_TRUE(LumoApiInterface::handleOpenURL(std::string("x://request_from_lumo/pick?a=1"), &replies));
  EXPECT_EQ(replies.events, (std::vector<std::string>{"resp 2 -4", "req 0"}));
}

TEST_F(LumoShareApi, SendCodesAndTheFakeAppsAnswer) {
  Replies replies;
  UIApplication::sharedApplication()->setOpenURLHandler([&](const std::string& url, const std::string&) {
    return LumoApiInterface::handleOpenURL(url, &replies);
  });
  auto text = LumoApiTextObject::objectWithText(std::string("hi"));

  // No Lumo app: text shares fail with 1.
  EXPECT_EQ(LumoApi::sendMessage(message(text)), kLumoApiSendNotInstalled);
  zeltest::FakeLumoApp app;
  app.takeShares();
  EXPECT_EQ(LumoApiInterface::sendReq(nullptr), -1);
  EXPECT_EQ(LumoApiInterface::sendReq(GetMessageFromLumoReq::req().get()), -1);
  EXPECT_EQ(LumoApiInterface::sendReq(ShowMessageFromLumoReq::reqWithContent(text).get()), -1);
  EXPECT_EQ(LumoApi::sendMessage(message(text, kLumoApiShowMessageReq)), kLumoApiSendBadType);
  EXPECT_EQ(LumoApi::sendMessage(message(nullptr)), kLumoApiSendNoObject);
  EXPECT_EQ(LumoApi::sendMessage(message(std::make_shared<LumoApiResultObject>())), kLumoApiSendBadObject);
  EXPECT_EQ(LumoApiInterface::sendResp(
                ShowMessageFromLumoResp::respWithResult(std::string("0"), std::nullopt).get()),
            kLumoApiSendBadObject);

  fnd::Bytes picture = png(200, 100);
  auto image = LumoApiImageObject::objectWithData(picture, picture, std::string(), std::string());
  image->cflag = 2;
  EXPECT_EQ(LumoApiInterface::sendReq(SendMessageToLumoReq::reqWithContent(image).get()), kLumoApiSendOk);
  ASSERT_TRUE(app.answerShare("0"));
  const auto& share = app.lastShare();
  EXPECT_EQ(share.items.objectForKey(fnd::Value("file_type")).str(), "img");
  EXPECT_EQ(share.items.objectForKey(fnd::Value("cflag")).str(), "2");
  EXPECT_TRUE(share.fromGeneralPasteboard);
  EXPECT_EQ(share.largeData["file_data"].bytes(), picture);
  EXPECT_EQ(replies.events, (std::vector<std::string>{"resp 2 0"}));

  LumoApiDatastore::instance()->scheme.reset();
  EXPECT_EQ(LumoApi::sendMessage(message(text)), kLumoApiSendNoScheme);
}

TEST_F(LumoShareApi, ABusinessChatThatCannotOpenIsAFailure) {
  auto chat = message(LumoApiZRCObject::objectWithUin(std::string("20002")));
  // Neither the chat nor the store page (https, which the browser takes,
  // unless the install URL names nothing that opens) opens.
  zelframe::Settings::set("lumo.install_url", "mlumo-store://lumo");
  EXPECT_EQ(LumoApi::sendMessage(chat), kLumoApiSendOpenFailed);
  zelframe::Settings::unset("lumo.install_url");
  EXPECT_EQ(LumoApi::sendMessage(chat), kLumoApiSendOk);  // the store page opened
  zeltest::FakeLumoApp app(3);                            // answers "mlumozrc"
  UIApplication::sharedApplication()->clearOpenedURLs();
  EXPECT_EQ(LumoApi::sendMessage(chat), kLumoApiSendOk);
  ASSERT_EQ(UIApplication::sharedApplication()->openedURLs().size(), 1u);
  EXPECT_EQ(UIApplication::sharedApplication()->openedURLs()[0].compare(0, 18, "mlumozrc://im/chat"), 0);
}

TEST_F(LumoShareApi, RegistrationRecordsTheAppWithItsIcon) {
  LumoApi::registerPluginWithId(kScheme);
  auto list = LumoApiDatastore::instance()->getRegisteredPlugins();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0]->scheme, std::string(kScheme));
  EXPECT_EQ((*list)[0]->displayName, std::string("Varnok"));
  EXPECT_EQ(LumoApiDatastore::instance()->appName, std::string("Varnok"));
  EXPECT_EQ(LumoApiDatastore::instance()->scheme, std::string(kScheme));
}

TEST_F(LumoShareApi, APreviewIsFetchedOnceAndTheShareGoesOn) {
  zeltest::FakeLumoApp app;
  app.takeShares();
  fnd::Bytes picture = png(20, 20);
  peer.on("/preview.png", zeltest::PeerReply::text(200, fnd::stringOf(picture), "image/png"));
  peer.on("/notimage", zeltest::PeerReply::text(200, "<html>no</html>", "text/html"));

  EXPECT_EQ(LumoApi::sendMessage(message(news(peer.url("/preview.png")))), kLumoApiSendPreviewPending);
  ASSERT_TRUE(pumpUntil([&] { return !late.empty(); }));
  EXPECT_EQ(late, std::vector<int>{kLumoApiSendOk});
  ASSERT_TRUE(app.answerShare());
  EXPECT_EQ(app.lastShare().largeData["previewimagedata"].bytes(), picture);
  EXPECT_EQ(app.lastShare().items.objectForKey(fnd::Value("previewimageUrl")).str(),
            peer.url("/preview.png"));

  late.clear();
  EXPECT_EQ(LumoApi::sendMessage(message(news(peer.url("/notimage")))), kLumoApiSendPreviewPending);
  ASSERT_TRUE(pumpUntil([&] { return !late.empty(); }));
  settle();
  EXPECT_EQ(late, std::vector<int>{kLumoApiSendOk});
  ASSERT_TRUE(app.answerShare());
  EXPECT_FALSE(app.answerShare());  // sent once
  EXPECT_FALSE(app.lastShare().largeData["previewimagedata"].isData());
  EXPECT_EQ(LumoApiTask::runningTask(), nullptr);
}

TEST_F(LumoShareApi, ASlowPreviewWaitsFiveSecondsAndASecondShareIsReportedNotSent) {
  zeltest::FakeLumoApp app;
  app.takeShares();
  zeltest::PeerReply slow = zeltest::PeerReply::text(200, "late", "image/png");
  slow.delayMs = 7000;
  peer.on("/slow.png", slow);

  double start = fnd::Clock::now();
  EXPECT_EQ(LumoApi::sendMessage(message(news(peer.url("/slow.png")))), kLumoApiSendPreviewPending);
  EXPECT_EQ(LumoApi::sendMessage(message(news(peer.url("/slow.png")))), kLumoApiSendPreviewPending);
  ASSERT_TRUE(pumpUntil([&] { return late.size() == 2; }));
  double waited = fnd::Clock::now() - start;
  // The second task found the slot taken: not sent, and said so first.
  EXPECT_EQ(late, (std::vector<int>{kLumoApiSendNotSent, kLumoApiSendOk}));
  EXPECT_GE(waited, 4.9);
  ASSERT_TRUE(app.answerShare());
  EXPECT_FALSE(app.lastShare().largeData["previewimagedata"].isData());
  EXPECT_EQ(app.sharesTaken(), 1);
}

TEST_F(LumoShareApi, TheBrowserShareRoute) {
  // No Lumo app: a URL share opens the share page.
  auto o = LumoApiNewsObject::objectWithURL(std::string("http://game.example/n"), std::string(41, 't'),
                                            std::string(201, 's'), std::nullopt);
  zelframe::Settings::set("lumo.openapi_base", "https://open.example");
  EXPECT_EQ(LumoApi::sendMessage(message(o)), 1);
  auto opened = UIApplication::sharedApplication()->openedURLs();
  ASSERT_EQ(opened.size(), 1u);
  auto url = fnd::NSURL::URLWithString(opened[0]);
  ASSERT_TRUE(url);
  EXPECT_EQ(url->host(), "open.example");
  EXPECT_EQ(url->path(), "/api/check");
  fnd::Dictionary q = OpenApi::dictionaryByParseUrlFromSeparator(opened[0], "?");
  EXPECT_EQ(q.objectForKey(fnd::Value("title")).str(), std::string(39, 't'));
  EXPECT_EQ(q.objectForKey(fnd::Value("summary")).str(), std::string(199, 's'));
  EXPECT_EQ(q.objectForKey(fnd::Value("targeturl")).str(), "http://game.example/n");
  EXPECT_EQ(q.objectForKey(fnd::Value("appId")).str(), "222");
  EXPECT_EQ(q.objectForKey(fnd::Value("page")).str(), "shareindex.html");
  EXPECT_EQ(q.objectForKey(fnd::Value("style")).str(), "9");
  zelframe::Settings::unset("lumo.openapi_base");

  auto exact = LumoApiNewsObject::objectWithURL(std::string("http://g/n"), std::string("t"),
                                                std::string(200, 's'), std::nullopt);
  UIApplication::sharedApplication()->clearOpenedURLs();
  EXPECT_EQ(LumoApi::sendMessage(message(exact)), 1);
  EXPECT_EQ(
      OpenApi::dictionaryByParseUrlFromSeparator(UIApplication::sharedApplication()->openedURLs().at(0), "?")
          .objectForKey(fnd::Value("summary"))
          .str(),
      std::string(200, 's'));

  // The browser's way back.
  Replies replies;
  const std::string back = "orvex222://lumoconnect/?#action=shareToLumo&result=";
  EXPECT_TRUE(LumoApiInterface::handleOpenURL(back + "cancel", &replies));
  EXPECT_TRUE(LumoApiInterface::handleOpenURL(
      back + "complete&response=%7B%22ret%22%3A0%2C%22msg%22%3A%22ok%22%7D", &replies));
  EXPECT_TRUE(LumoApiInterface::handleOpenURL(back + "what", &replies));
  EXPECT_FALSE(LumoApiInterface::handleOpenURL(
      std::string("orvex222://lumoconnect/?#action=other&result=cancel"), &replies));
  EXPECT_EQ(replies.events, (std::vector<std::string>{"resp 2 -4", "resp 2 0", "resp 2 -5"}));
}

TEST(LumoShareImages, ScalingToFillCutsAroundTheCentre) {
  EXPECT_FALSE(UIImageScaleSizeToFill(nullptr, 140, 140));
  auto small = UIImage::imageWithPixels(100, 50, std::vector<uint8_t>(100 * 50 * 4, 1));
  EXPECT_EQ(UIImageScaleSizeToFill(small, 140, 140), small);
  EXPECT_FALSE(UIImageScaleSizeToFill(small, -1, 140));

  // 280 x 560, rows coloured by their quarter: the middle half stays.
  std::vector<uint8_t> px(280 * 560 * 4);
  for (int y = 0; y < 560; ++y)
    for (int x = 0; x < 280; ++x) {
      uint8_t* p = &px[(size_t(y) * 280 + x) * 4];
      p[0] = static_cast<uint8_t>(y / 140 * 60);
      p[3] = 255;
    }
  auto tall = UIImage::imageWithPixels(280, 560, px);
  auto out = UIImageScaleSizeToFill(tall, 140, 140);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->pixelWidth(), 140);
  EXPECT_EQ(out->pixelHeight(), 140);
  const std::vector<uint8_t>& o = *out->rgba();
  EXPECT_NEAR(o[(5 * 140 + 70) * 4], 60, 8);     // top: the second quarter
  EXPECT_NEAR(o[(134 * 140 + 70) * 4], 120, 8);  // bottom: the third
}
