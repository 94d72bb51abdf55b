// The Tavvi command record both ways and its limits; the link's
// pasteboards.
#include "ZRExtention/OpenApi/AppCommunicate/AppCommunicateData.h"

#include <gtest/gtest.h>

#include "ZRExtention/OpenApi/AppCommunicate/AppCommunicate.h"
#include "ZRExtention/OpenApi/AppCommunicate/TavviApiUtil.h"
#include "compat/foundation/PropertyList.h"
#include "compat/foundation/UIPasteboard.h"
#include "support/stores/StoreRoots.h"
#include "compat/uikit/UIImage.h"

using namespace tavvi;

namespace {

class TavviRecords : public zeltest::StoreRoots {
 protected:
  void SetUp() override {
    StoreRoots::SetUp();
    TavviApiUtil::resetForTesting();
  }
  void TearDown() override {
    zelframe::Settings::unset("zel.device.system_version");
    TavviApiUtil::resetForTesting();
    StoreRoots::TearDown();
  }
  static fnd::Bytes jpeg(int w, int h) {
    return UIImageJPEGRepresentation(
        UIImage::imageWithPixels(w, h, std::vector<uint8_t>(size_t(w) * h * 4, 80)), 0.6);
  }
  static std::string text(const AppCommunicateData& r, const char* key) {
    return r.propertList->objectForKey(fnd::Value(key)).stringValue();
  }
};

}  // namespace

TEST_F(TavviRecords, AShareRequestWritesTheRecordWorkedByHand) {
  SendMessageToTAVVIReq req;
  req.scene = 2;
  req.openID = "OPEN1";
  req.message = TAVVIMediaMessage::message();
  req.message->title = "win";
  req.message->mediaTagName = "tag";
  auto object = TAVVIAppExtendObject::object();
  object->extInfo = "ext";
  object->url = "https://game.example";
  req.message->mediaObject = object;
  AppCommunicateData record;
  record.conversationAccount = "acct";
  ASSERT_TRUE(record.ReqToData(&req));
  // Every entry, in writing order.
  fnd::Dictionary expected{
      {"command", "1010"},     {"returnFromApp", "0"}, {"result", "1"},
      {"account", "acct"},     {"sdkver", "1.4.3"},    {"title", "win"},
      {"mediaTagName", "tag"}, {"objectType", "7"},    {"mediaUrl", "https://game.example"},
      {"extInfo", "ext"},      {"scene", "2"},         {"openID", "OPEN1"}};
  EXPECT_EQ(fnd::Value(*record.propertList), fnd::Value(expected));
  std::vector<std::string> keys;
  for (const auto& e : *record.propertList) keys.push_back(e.first.str());
  std::vector<std::string> order;
  for (const auto& e : expected) order.push_back(e.first.str());
  EXPECT_EQ(keys, order);

  // Read back as the Tavvi app would hand it over: a show request.
  AppCommunicateData back(*record.propertList);
  EXPECT_EQ(back.command, 1010u);
  EXPECT_EQ(back.conversationAccount, std::string("acct"));
  EXPECT_FALSE(back.returnFromApp);
  auto show = std::dynamic_pointer_cast<ShowMessageFromTAVVIReq>(back.DataToReq());
  ASSERT_TRUE(show);
  EXPECT_EQ(show->openID, std::string("OPEN1"));
  auto ext = std::dynamic_pointer_cast<TAVVIAppExtendObject>(show->message->mediaObject);
  ASSERT_TRUE(ext);
  EXPECT_EQ(ext->extInfo, std::string("ext"));
  EXPECT_EQ(show->message->title, std::string("win"));
}

TEST_F(TavviRecords, RecordsReadBackAsRequestsAndResponses) {
  struct Case {
    fnd::Dictionary list;
    const char* req;   // class of DataToReq, "" for none
    const char* resp;  // class of DataToResp
    int errCode;
  } cases[] = {
      {{{"result", "0"}}, "", "", 0},
      {{{"command", "2000"}, {"openID", "o"}}, "get", "", 0},
      {{{"command", "2040"}, {"messageExt", "m"}}, "launch", "", 0},
      {{{"command", "1010"}, {"objectType", "2"}, {"mediaUrl", "u"}}, "", "", 0},  // not an app-extend object
      {{{"command", "1010"}}, "", "", 0},                                          // no object type
      {{{"command", "2010"}, {"result", "-2"}, {"language", "zh"}}, "", "send", -2},
      {{{"command", "2020"}}, "", "send", 0},  // no result: 0
      {{{"command", "2030"}, {"result", "-4"}}, "", "auth", -4},
      {{{"command", "9999"}}, "", "", 0},
  };
  for (const Case& c : cases) {
    AppCommunicateData r(c.list);
    auto req = r.DataToReq();
    auto resp = r.DataToResp();
    std::string reqName = !req                                               ? ""
                          : dynamic_cast<GetMessageFromTAVVIReq*>(req.get()) ? "get"
                          : dynamic_cast<LaunchFromTAVVIReq*>(req.get())     ? "launch"
                                                                             : "show";
    std::string respName = !resp ? "" : dynamic_cast<SendAuthResp*>(resp.get()) ? "auth" : "send";
    EXPECT_EQ(reqName, c.req) << fnd::Value(c.list).description();
    EXPECT_EQ(respName, c.resp) << fnd::Value(c.list).description();
    if (resp) {
      EXPECT_EQ(resp->errCode, c.errCode);
    }
  }
  AppCommunicateData lang({{"command", "2010"}, {"language", "zh"}, {"country", "CN"}});
  auto send = std::dynamic_pointer_cast<SendMessageToTAVVIResp>(lang.DataToResp());
  EXPECT_EQ(send->lang, std::string("zh"));
  EXPECT_EQ(send->country, std::string("CN"));
}

TEST_F(TavviRecords, LimitsOfWhatIsWritten) {
  auto withObject = [](std::shared_ptr<TAVVIMediaObject> o) {
    auto m = TAVVIMediaMessage::message();
    m->mediaObject = std::move(o);
    return m;
  };
  auto image = [](size_t n) {
    auto o = TAVVIImageObject::object();
    o->imageData = fnd::Bytes(n, 1);
    return o;
  };
  auto music = TAVVIMusicObject::object();
  music->musicLowBandUrl = "http://low";
  auto web = TAVVIWebpageObject::object();
  auto longUrl = TAVVIWebpageObject::object();
  longUrl->webpageUrl = std::string(10241, 'u');
  struct Case {
    const char* name;
    MediaMessagePtr message;
    bool ok;
  };
  auto thumb = [&](const fnd::Bytes& t) {
    auto m = withObject(image(1));
    m->thumbData = t;
    return m;
  };
  fnd::Bytes goodThumb = jpeg(32, 32);
  fnd::Bytes bigThumb = goodThumb;
  bigThumb.resize(32769, 0);
  auto longTitle = withObject(image(1));
  longTitle->title = std::string(513, 't');
  auto okTitle = withObject(image(1));
  okTitle->title = std::string(512, 't');
  const Case cases[] = {
      {"data at the limit", withObject(image(10485760)), true},
      {"data over", withObject(image(10485761)), false},
      {"thumb", thumb(goodThumb), true},
      {"thumb too big", thumb(bigThumb), false},
      {"thumb no image", thumb(fnd::Bytes(100, 7)), false},
      {"title 512", okTitle, true},
      {"title 513", longTitle, false},
      {"music with low band only", withObject(music), false},
      {"web page without URL", withObject(web), false},
      {"URL over", withObject(longUrl), false},
      {"no object", TAVVIMediaMessage::message(), false},
  };
  for (const Case& c : cases) {
    SendMessageToTAVVIReq req;
    req.message = c.message;
    AppCommunicateData r;
    EXPECT_EQ(r.ReqToData(&req), c.ok) << c.name;
  }
  for (size_t n : {size_t(0), size_t(10240), size_t(10241)}) {
    SendMessageToTAVVIReq req;
    req.bText = true;
    req.text = std::string(n, 'x');
    req.message = withObject(web);  // ignored for a text
    AppCommunicateData r;
    EXPECT_EQ(r.ReqToData(&req), n == 10240) << n;
    if (n == 10240) {
      EXPECT_EQ(text(r, "command"), "1020");
    }
  }
  SendAuthReq auth;
  AppCommunicateData r;
  EXPECT_FALSE(r.ReqToData(&auth));
  auth.scope = "tvapi_userinfo";
  auth.state = std::string(1025, 's');
  EXPECT_FALSE(r.ReqToData(&auth));
  auth.state = "s";
  EXPECT_TRUE(r.ReqToData(&auth));
  EXPECT_EQ(text(r, "command"), "1030");
  EXPECT_EQ(r.authRequest()->scope, std::string("tvapi_userinfo"));
}

TEST_F(TavviRecords, TheAttachmentTravelsInsideFromSystemSevenOn) {
  SendMessageToTAVVIReq req;
  req.message = TAVVIMediaMessage::message();
  auto o = TAVVIImageObject::object();
  o->imageData = fnd::Bytes{1, 2, 3};
  req.message->mediaObject = o;

  AppCommunicateData inside;
  ASSERT_TRUE(inside.ReqToData(&req));
  EXPECT_EQ(inside.propertList->objectForKey(fnd::Value("fileData")).bytes(), (fnd::Bytes{1, 2, 3}));
  EXPECT_FALSE(inside.fileData);

  zelframe::Settings::set("zel.device.system_version", "6.1");
  TavviApiUtil::resetForTesting();
  AppCommunicateData outside;
  ASSERT_TRUE(outside.ReqToData(&req));
  EXPECT_FALSE(outside.propertList->find(fnd::Value("fileData")));
  EXPECT_EQ(outside.fileData, (fnd::Bytes{1, 2, 3}));

  // Before 7 the record goes to "tavvi_data", the attachment to "tavvi_file".
  ASSERT_TRUE(AppCommunicate::setAppCommunicateData(&outside, "tv1"));
  ASSERT_TRUE(AppCommunicate::setPropertyList(fnd::Dictionary{{"command", "2000"}}, "tv2"));
  auto read = AppCommunicate::appCommunicateDataForAppID("tv1");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->fileData, (fnd::Bytes{1, 2, 3}));
  // Reading consumed the board for every app.
  EXPECT_FALSE(AppCommunicate::appCommunicateDataForAppID("tv2"));
  EXPECT_EQ(AppCommunicate::fileDataForAppID("tv1"), fnd::Bytes());

  AppCommunicateData empty;
  empty.initCommonField(2020);
  ASSERT_TRUE(AppCommunicate::setAppCommunicateData(&empty, "tv1"));
  EXPECT_EQ(AppCommunicate::getFilePasteboard()->dataForPasteboardType("content"), fnd::Bytes());
}

TEST_F(TavviRecords, TheGeneralPasteboardKeepsWhatTheUserCopied) {
  fnd::UIPasteboard* general = fnd::UIPasteboard::generalPasteboard();
  general->setDataForPasteboardType(fnd::Bytes{'c', 'o', 'p', 'y'}, "public.utf8-plain-text");
  AppCommunicateData r;
  r.initCommonField(2020);
  ASSERT_TRUE(AppCommunicate::setAppCommunicateData(&r, "tv1"));
  EXPECT_EQ(general->dataForPasteboardType("public.utf8-plain-text"), (fnd::Bytes{'c', 'o', 'p', 'y'}));
  auto list = TavviApiUtil::propertyListFromData(general->dataForPasteboardType("content"));
  ASSERT_TRUE(list);
  EXPECT_EQ((*list)["tv1"]["command"].str(), "2020");

  auto read = AppCommunicate::appCommunicateDataForAppID("tv1");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->command, 2020u);
  // Consumed on read, and only the link's own type emptied.
  EXPECT_EQ(general->dataForPasteboardType("content"), fnd::Bytes());
  EXPECT_FALSE(AppCommunicate::appCommunicateDataForAppID("tv1"));
  EXPECT_TRUE(general->containsPasteboardType("public.utf8-plain-text"));
}
