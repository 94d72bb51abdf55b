// The share calls and the share button's flow on their own: the invitation
// with and without its picture, the Sarn share of no bytes, the press with
// effect sounds off, a press without listener, and the formation screen's
// share hooks as its registration fills them.
#include <gtest/gtest.h>

#include <fstream>

#include "base/system/zelFileSystem.h"
#include "client/Scene/GroupScene/GroupSceneHooks.h"
#include "client/Scene/Share/ShareManager.h"
#include "client/Scene/Share/TLShare.h"
#include "ZEL_Framework/framework/actions/ZCAction.h"
#include "client/Sound/SoundEngine.h"
#include "support/fs/TestDir.h"
#include "support/lumo/FakeLumoApp.h"
#include "tests/client/Scene/Share/ShareWorld.h"

using namespace zelframe;

namespace sharetest {
namespace {

class ShareCallsTest : public ShareWorld {
 protected:
  void TearDown() override {
    Settings::unset("share.detail_url");
    ShareWorld::TearDown();
  }
  // The resources at a root of the test's own holding the invitation
  // picture (or not).
  void resourcesWithPicture(bool picture) {
    const std::string root = zeltest::testFile("res");
    const std::string dir = root + sys->getResPath() + "Picture";
    zelCreateDirectory(dir.c_str());
    if (picture) std::ofstream(dir + "/gameInvit.png", std::ios::binary) << std::string("\x89PNG-invite", 11);
    Settings::set("zel.res_root", root);
    reloadStorageRoots();
  }
  void backToDemoSet() {
    Settings::set("zel.res_root", demores::bundleRoot());
    reloadStorageRoots();
  }
};

// A listener that writes down what the manager asks of it.
struct Recorder : IShareListener {
  std::vector<std::string> calls;
  void initShareSprite() override { calls.push_back("init"); }
  void runSnapAnimation(ZCAction* action) override {
    calls.push_back(action ? "snap" : "snap(none)");
    zcDiscardUnowned(action);
  }
  void appendShareWindow() override { calls.push_back("append"); }
  void removeShareWindow() override { calls.push_back("remove"); }
};

TEST_F(ShareCallsTest, TheInvitationGoesWithItsPictureAndNotWithout) {
  zeltest::FakeLumoApp app;
  app.takeShares();
  resourcesWithPicture(false);
  EXPECT_FALSE(TLShare::shareLumo());
  EXPECT_FALSE(app.answerShare("0"));

  resourcesWithPicture(true);
  Settings::set("share.detail_url", "https://detail.example/varnok");
  EXPECT_TRUE(TLShare::shareLumo());
  backToDemoSet();
  ASSERT_TRUE(app.answerShare("0"));
  const fnd::Dictionary& items = app.lastShare().items;
  // Both texts whole, in UTF-8 as the SDK sends them.
  EXPECT_EQ(items.objectForKey(fnd::Value("title")).str(), TLShare::invitationTitle());
  EXPECT_EQ(items.objectForKey(fnd::Value("description")).str(), TLShare::invitationText());
  EXPECT_EQ(items.objectForKey(fnd::Value("url")).str(), "https://detail.example/varnok");
  EXPECT_EQ(items.objectForKey(fnd::Value("cflag")).str(), "2");
}

TEST_F(ShareCallsTest, TheDetailPageIsASettingWithADefault) {
  EXPECT_EQ(TLShare::detailURL(), "https://game.varnok.invalid/detail.html");
  Settings::set("share.detail_url", "https://other.example/");
  EXPECT_EQ(TLShare::detailURL(), "https://other.example/");
}

TEST_F(ShareCallsTest, NoBytesAreNotSentToSarn) {
  zeltest::FakeLumoApp app;
  app.takeShares();
  std::vector<char> none;
  EXPECT_FALSE(TLShare::shareSarn(none));
  EXPECT_FALSE(app.answerShare("0"));
}

TEST_F(ShareCallsTest, APressWithEffectsOffPlaysNothingAndStillRunsTheFlow) {
  const struct {
    const char* name;
    bool effects;
  } cases[] = {{"effects on", true}, {"effects off", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Setting::sharedInstance()->setCanPlayEffectSound(c.effects);
    Recorder r;
    std::unique_ptr<ShareManager> m(new ShareManager());
    ShareManager::setShareListener(&r);
    SoundEngine::destroyInstance();
    auto played = [](const char* effect) {
      return SoundEngine::effectPlayer(SoundEngine::getIDfromStr(effect)) != nullptr;
    };
    EXPECT_TRUE(m->callBackShareSpriteItemAction(nullptr, nullptr));
    EXPECT_EQ(r.calls, std::vector<std::string>{"snap"});
    EXPECT_EQ(played("Effect/press.ogg"), c.effects);
    m->callBackAppendWindow();
    EXPECT_EQ(played("Effect/fenxiang.ogg"), c.effects);
    m->callBackAnimationEnd();
    EXPECT_TRUE(sys->hasSnapshotRequest());
    std::vector<char> none;
    ShareManager::callBackSnapScreen(none, ShareManager::kSnapTag);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"snap", "append", "remove"}));
    EXPECT_EQ(utf8Toast(), "截图失败!");
    Toast::destroyInstance();
    m.reset();
    // Deleting the manager forgets the listener.
    EXPECT_EQ(ShareManager::getShareListener(), nullptr);
    sys->systemSnapScreenEventHandle();  // the request asked above
  }
  Setting::sharedInstance()->setCanPlayEffectSound(true);
}

TEST_F(ShareCallsTest, APressWithoutListenerDoesNothing) {
  ShareManager m;
  ShareManager::setShareListener(nullptr);
  EXPECT_TRUE(m.callBackShareSpriteItemAction(nullptr, nullptr));
  EXPECT_FALSE(sys->hasSnapshotRequest());
}

TEST_F(ShareCallsTest, AScreensPressRunsWithItAfterAnotherScreensManagerWent) {
  Recorder below, above;
  ShareManager belowManager;
  ShareManager::setShareListener(&below);
  Component button;
  belowManager.registerSpriteItemAction(&button);
  {
    // A dialog over it shares and goes.
    ShareManager aboveManager;
    ShareManager::setShareListener(&above);
    aboveManager.callBackShareSpriteItemAction(nullptr, nullptr);
  }
  EXPECT_EQ(ShareManager::getShareListener(), nullptr);
  EXPECT_EQ(above.calls, std::vector<std::string>{"snap"});
  belowManager.callBackShareSpriteItemAction(nullptr, nullptr);
  EXPECT_EQ(below.calls, std::vector<std::string>{"snap"});
  EXPECT_EQ(ShareManager::getShareListener(), static_cast<IShareListener*>(&below));
  {
    // A manager that goes while another screen listens leaves it.
    ShareManager other;
    Component b;
    ShareManager::setShareListener(&above);
    other.registerSpriteItemAction(&b);
    ShareManager::setShareListener(&below);
  }
  EXPECT_EQ(ShareManager::getShareListener(), static_cast<IShareListener*>(&below));
  ShareManager::setShareListener(nullptr);
}

TEST_F(ShareCallsTest, TheFormationsRegistrationFillsItsShareHooks) {
  GroupSceneHooks& h = groupSceneHooks();
  ASSERT_TRUE(h.canShareToSarn);
  ASSERT_TRUE(h.registerShareButton);
  {
    zeltest::FakeLumoApp app;
    app.takeShares();
    EXPECT_TRUE(h.canShareToSarn());
  }
  {
    zeltest::FakeLumoApp old(1);
    old.takeShares();
    EXPECT_FALSE(h.canShareToSarn());
  }
  EXPECT_FALSE(h.canShareToSarn());  // no Lumo app at all
}

}  // namespace
}  // namespace sharetest
