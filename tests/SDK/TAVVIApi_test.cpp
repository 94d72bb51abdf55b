// The Tavvi link's API against the fake Tavvi app.
#include "SDK/TAVVIApi.h"

#include <gtest/gtest.h>

#include "SDK/ZRApiRegister.h"
#include "ZRExtention/OpenApi/AppCommunicate/TavviApiUtil.h"
#include "support/clock/FakeClock.h"
#include "compat/foundation/PropertyList.h"
#include "compat/foundation/UIPasteboard.h"
#include "support/stores/StoreRoots.h"
#include "compat/uikit/UIApplication.h"
#include "support/tavvi/FakeTavviApp.h"

using namespace tavvi;

namespace {

const char* const kId = "tv8a7e61";

struct Heard : TAVVIApiDelegate {
  std::vector<std::string> events;
  std::vector<SendAuthResp> auths;
  void onReq(const BaseReq& r) override {
    std::string kind = dynamic_cast<const LaunchFromTAVVIReq*>(&r)        ? "launch"
                       : dynamic_cast<const ShowMessageFromTAVVIReq*>(&r) ? "show"
                                                                          : "get";
    events.push_back(kind + " " + r.openID.value_or(""));
  }
  void onResp(const BaseResp& r) override {
    if (auto* a = dynamic_cast<const SendAuthResp*>(&r)) auths.push_back(*a);
    events.push_back("resp " + std::to_string(r.errCode));
  }
};

class TavviLink : public zeltest::StoreRoots {
 protected:
  void SetUp() override {
    StoreRoots::SetUp();
    TavviApiUtil::resetForTesting();
    TAVVIApi::resetForTesting();
    UIApplication::sharedApplication()->clearOpenedURLs();
    UIApplication::sharedApplication()->setOpenURLHandler(
        [this](const std::string& url, const std::string&) { return TAVVIApi::handleOpenURL(url, &heard); });
  }
  void TearDown() override {
    UIApplication::sharedApplication()->setOpenURLHandler(nullptr);
    UIApplication::sharedApplication()->clearOpenedURLs();
    TAVVIApi::resetForTesting();
    StoreRoots::TearDown();
  }
  Heard heard;
};

}  // namespace

TEST_F(TavviLink, RegistrationKeepsTheFirstLaunchAndOtherApps) {
  zeltest::FakeClock clock(1700000000000ull);
  fnd::UIPasteboard* p = fnd::UIPasteboard::pasteboardWithName("tavvi_register", true);
  fnd::Dictionary other{{"other", fnd::Value(fnd::Dictionary{{"appID", "other"}})}};
  p->setDataForPasteboardType(*fnd::dataFromPropertyList(fnd::Value(other)), "content");
  ASSERT_TRUE(TAVVIApi::registerApp(kId, std::string(1025, 'd')));
  auto first = ZRApiRegister::getRegisterDictionary(p);
  ASSERT_TRUE(first);
  fnd::Value mine = first->objectForKey(fnd::Value(kId));
  EXPECT_EQ(mine["appID"].str(), kId);
  EXPECT_TRUE(mine["appDescriptionSDK"].isNull());
  EXPECT_TRUE(first->find(fnd::Value("other")));
  EXPECT_EQ(mine["firstLaunchTime"].str(), "1700000000");
  EXPECT_EQ(mine["laststLaunchTime"].str(), "1700000000");

  fnd::Dictionary changed = *first;
  fnd::Dictionary mineChanged = mine.dict();
  mineChanged.setObject(fnd::Value("1000"), fnd::Value("firstLaunchTime"));
  changed.setObject(fnd::Value(mineChanged), fnd::Value(kId));
  p->setDataForPasteboardType(*fnd::dataFromPropertyList(fnd::Value(changed)), "content");
  clock.advance(5000);
  ASSERT_TRUE(TAVVIApi::registerApp(kId, std::string("the game")));
  fnd::Value again = ZRApiRegister::getRegisterDictionary(p)->objectForKey(fnd::Value(kId));
  EXPECT_EQ(again["firstLaunchTime"].str(), "1000");
  EXPECT_EQ(again["laststLaunchTime"].str(), "1700000005");
  EXPECT_EQ(again["appDescriptionSDK"].str(), "the game");
}

TEST_F(TavviLink, NothingGoesOutBeforeRegistration) {
  zeltest::FakeTavviApp app(kId);
  SendAuthReq req;
  req.scope = "s";
  EXPECT_FALSE(TAVVIApi::sendReq(&req));
  EXPECT_FALSE(TAVVIApi::isTAVVIAppInstalled());
  EXPECT_FALSE(fnd::UIPasteboard::generalPasteboard()->containsPasteboardType("content"));
  EXPECT_TRUE(UIApplication::sharedApplication()->openedURLs().empty());
  EXPECT_FALSE(TAVVIApi::handleOpenURL(std::string(kId) + "://oauth?code=x", &heard));
}

TEST_F(TavviLink, AuthorisationThereAndBack) {
  ASSERT_TRUE(TAVVIApi::registerApp(kId));
  zeltest::FakeTavviApp app(kId);
  EXPECT_TRUE(TAVVIApi::isTAVVIAppInstalled());
  EXPECT_TRUE(TAVVIApi::isTAVVIAppSupportApi());
  SendAuthReq req;
  req.scope = "tvapi_userinfo,tvapi_friend";
  req.state = "a b&c";
  ASSERT_TRUE(TAVVIApi::auth(&req));
  ASSERT_EQ(UIApplication::sharedApplication()->openedURLs().size(), 1u);
  EXPECT_EQ(UIApplication::sharedApplication()->openedURLs()[0],
            "tavvi://app/tv8a7e61/auth/?scope=tvapi_userinfo%2Ctvapi_friend&state=a%20b%26c");
  ASSERT_TRUE(app.answerAuth("CODE1"));
  ASSERT_EQ(heard.auths.size(), 1u);
  EXPECT_EQ(heard.auths[0].errCode, 0);
  EXPECT_EQ(heard.auths[0].code, std::string("CODE1"));

  EXPECT_TRUE(TAVVIApi::handleOpenURL(std::string(kId) + "://oauth?code=authdeny&state=st", &heard));
  EXPECT_TRUE(TAVVIApi::handleOpenURL(std::string(kId) + "://oauth?reason=no&", &heard));
  ASSERT_EQ(heard.auths.size(), 3u);
  EXPECT_EQ(heard.auths[1].errCode, -4);
  EXPECT_FALSE(heard.auths[1].code);
  EXPECT_EQ(heard.auths[1].state, std::string("st"));
  EXPECT_EQ(heard.auths[2].errCode, -1);
  EXPECT_EQ(heard.auths[2].errStr, std::string("no"));

  SendAuthReq empty;
  empty.scope = "";
  EXPECT_FALSE(TAVVIApi::auth(&empty));
  EXPECT_FALSE(TAVVIApi::handleOpenURL("other://oauth?code=x", &heard));
  EXPECT_EQ(TAVVIApi::parseURLParams("a=1=2&&b&c=3&a=4").count(), 2u);
}

TEST_F(TavviLink, ShareAnswersAndRequestsOfTheTavviApp) {
  ASSERT_TRUE(TAVVIApi::registerApp(kId));
  zeltest::FakeTavviApp app(kId);
  SendMessageToTAVVIReq req;
  req.message = TAVVIMediaMessage::message();
  auto image = TAVVIImageObject::object();
  image->imageData = fnd::Bytes{4, 5, 6};
  req.message->mediaObject = image;
  ASSERT_TRUE(TAVVIApi::sendReq(&req));
  ASSERT_TRUE(app.answerShare(0));
  EXPECT_EQ(app.lastRecord().objectForKey(fnd::Value("objectType")).str(), "2");
  EXPECT_EQ(app.lastRecord().objectForKey(fnd::Value("fileData")).bytes(), (fnd::Bytes{4, 5, 6}));
  EXPECT_FALSE(app.lastRecord().find(fnd::Value("account")));
  EXPECT_TRUE(app.handled());

  // The account of the Tavvi app's record goes back with the next request
  // only.
  ASSERT_TRUE(TAVVIApi::sendReq(&req));
  ASSERT_TRUE(app.answerShare(-3));
  EXPECT_EQ(app.lastRecord().objectForKey(fnd::Value("account")).str(), "tv-acct");
  ASSERT_TRUE(TAVVIApi::openTAVVIApp());
  UIApplication::sharedApplication()->clearOpenedURLs();
  ASSERT_TRUE(TAVVIApi::sendReq(&req));
  ASSERT_TRUE(app.answerShare(0));
  EXPECT_FALSE(app.lastRecord().find(fnd::Value("account")));

  ASSERT_TRUE(app.sendLaunch("OPEN9"));
  ASSERT_TRUE(app.sendShow("OPEN9", "invite"));
  EXPECT_EQ(heard.events,
            (std::vector<std::string>{"resp 0", "resp -3", "resp 0", "launch OPEN9", "show OPEN9"}));

  // A show request of another object is refused; an unknown command is
  // consumed without a call.
  fnd::Dictionary all{
      {kId, fnd::Value(fnd::Dictionary{{"command", "1010"}, {"objectType", "5"}, {"mediaUrl", "u"}})}};
  fnd::UIPasteboard::generalPasteboard()->setDataForTypeKeepingOthers(
      *fnd::dataFromPropertyList(fnd::Value(all)), "content");
  EXPECT_FALSE(TAVVIApi::handleOpenURL(std::string(kId) + "://", &heard));
  all = fnd::Dictionary{{kId, fnd::Value(fnd::Dictionary{{"command", "3333"}})}};
  fnd::UIPasteboard::generalPasteboard()->setDataForTypeKeepingOthers(
      *fnd::dataFromPropertyList(fnd::Value(all)), "content");
  EXPECT_TRUE(TAVVIApi::handleOpenURL(std::string(kId) + "://", &heard));
  EXPECT_EQ(heard.events.size(), 5u);
}
