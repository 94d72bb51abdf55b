// The settings page from "Store.pakx": switches tapped with their click
// sounds, and the page buttons with the addresses of the package's table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "ZEL_Platform/ZAduzev/audio/zelSoundApi.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/SettingScene.h"
#include "client/Sound/SoundEngine.h"
#include "client/Tickets/TicketsProtocol.h"
#include "support/fs/TestDir.h"
#include "support/package/ScenePackage.h"
#include "support/package/SoundFiles.h"

using namespace zelframe;
using namespace zeltest;

namespace {

const char* kResPath = "/res/Varnok/ScreenSize.640x1024/";
int buttonX(int id) { return 10 + id * 60; }
const int kButtonY = 50;

// Map scene 5 with sprites 0 to 5 on the sprite layer; table 2 holds the
// page addresses by row (row 5 empty).
void writeStore(const PackageDir& dir) {
  ScenePackage p(dir, std::string(kResPath) + "Store.pakx");
  p.clip(0, 20, 20);
  p.frame(0);
  p.action();  // on
  p.action();  // off
  p.sprites({0, 1}, 6);
  for (int scene = 0; scene < 6; ++scene) {
    MapRec sprites = spriteLayer({0, 1, 2, 3, 4, 5});
    for (int id = 0; id < 6; ++id) sprites.entries.push_back({id, buttonX(id), kButtonY});
    p.scene({layoutLayer({0}, 10, 400, 120), sprites, layoutLayer()});
  }
  p.fillerTable("a");
  p.fillerTable("b");
  p.textTable("urls", "row", "url", {"https://acct.example/u?d=", "r1", "r2", "help/index.html", "r4", ""});
  p.write();
}

struct Account : TicketsAccountSource {
  std::string getOpenId() override { return "OPENID"; }
  std::string getAccessToke() override { return "SECRET-TOKEN"; }
  std::string getPayToken() override { return "PAY"; }
  std::string getPf() override { return ""; }
  std::string getPfKey() override { return ""; }
};

struct Page {
  std::string url;
  int title, ret;
  bool flag;
};

class SettingSceneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_files = new soundtest::SoundFiles(); }
  static void TearDownTestSuite() {
    delete s_files;
    s_files = nullptr;
  }
  SettingSceneTest() {
    Settings::set("zel.rom_root", testDir());
    reloadStorageRoots();
    std::remove(Setting::filePath().c_str());
    EXPECT_TRUE(s_files->installInto(dir.bundle()));
    writeStore(dir);
    sys.setPhysicalWidth(640);
    sys.setPhysicalHeight(1024);
    sys.setResPath(kResPath);
    sys.setSoundResPath(soundtest::kSoundPath);
    setenv("ALSOFT_DRIVERS", "null", 0);
    initAudioEnv();
    SoundEngine::sharedInstance()->setEffectMusicVolume(1.0f);
    Setting::sharedInstance()->reload();
    studiohost::setTouchIndexForTest(0);
    SettingScene::setPageOpener([this](const std::string& u, int t, int r, bool f) {
      pages.push_back({u, t, r, f});
    });
    SettingScene::setLogout([this] { ++logouts; });
    SettingScene::setApplicationId("APPID");
    TicketsProtocol::getInstance()->setAccountSource(&account);
  }
  ~SettingSceneTest() override {
    TicketsProtocol::getInstance()->setAccountSource(nullptr);
    SettingScene::setPageOpener(nullptr);
    SettingScene::setLogout(nullptr);
    studiohost::setTouchIndexForTest(-1);
    SoundEngine::sharedInstance()->stopBackgroundMusic();
    SoundEngine::destroyInstance();
    soundStop();
    releaseAudioEnv();
    Settings::unset("zel.rom_root");
    reloadStorageRoots();
  }
  void tap(SettingScene& s, int id) {
    s.touchEventDown(buttonX(id) + 5, kButtonY + 5);
    s.touchEventUp(buttonX(id) + 5, kButtonY + 5);
  }
  int sub(SettingScene& s, int id) { return dynamic_cast<CSprite*>(s.getBaseInLayout(1, id))->GetSubIndex(); }

  static soundtest::SoundFiles* s_files;
  PackageDir dir;
  SystemManager sys;
  Account account;
  std::vector<Page> pages;
  int logouts = 0;
};
soundtest::SoundFiles* SettingSceneTest::s_files = nullptr;

TEST_F(SettingSceneTest, TheEffectSwitchIsSilentTurningOffAndClicksTurningOn) {
  SettingScene scene;
  EXPECT_EQ(sub(scene, 4), 0);
  tap(scene, 4);
  EXPECT_FALSE(Setting::sharedInstance()->getCanPlayEffectSound());
  EXPECT_EQ(sub(scene, 4), 1);
  EXPECT_EQ(zelsound::entityCount(), 0);
  tap(scene, 4);
  EXPECT_TRUE(Setting::sharedInstance()->getCanPlayEffectSound());
  EXPECT_EQ(sub(scene, 4), 0);
  EXPECT_EQ(zelsound::entityCount(), 1);
}

TEST_F(SettingSceneTest, TheMusicSwitchStartsTheMenuMusicAtOnce) {
  Setting::sharedInstance()->setCanPlayBackSound(false);
  SettingScene scene;
  EXPECT_EQ(sub(scene, 5), 1);
  tap(scene, 5);
  EXPECT_TRUE(SoundEngine::sharedInstance()->isBackgroundMusicPlaying());
  EXPECT_EQ(zelsound::platformPlayerCount(), 1);
  EXPECT_EQ(sub(scene, 5), 0);
  EXPECT_EQ(zelsound::entityCount(), 1);  // the click
}

TEST_F(SettingSceneTest, PageButtonsOpenTheTablesAddressesWithoutSecrets) {
  SettingScene scene;
  tap(scene, 1);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].url, "file:///" + zelGetFlashResRoot() + kResPath + "help/index.html");
  EXPECT_EQ(pages[0].title, 3);
  EXPECT_EQ(pages[0].ret, 2);
  EXPECT_TRUE(pages[0].flag);

  tap(scene, 2);
  ASSERT_EQ(pages.size(), 2u);
  // "OPENID,,APPID,1" in Base64: the access token stays out of the address.
  EXPECT_EQ(pages[1].url, "https://acct.example/u?d=T1BFTklELCxBUFBJRCwx");
  EXPECT_EQ(pages[1].url.find("SECRET"), std::string::npos);
  EXPECT_EQ(pages[1].title, 0);
  EXPECT_FALSE(pages[1].flag);

  tap(scene, 3);  // its row is empty: nothing opens, the click sounds
  EXPECT_EQ(pages.size(), 2u);
  tap(scene, 0);
  EXPECT_EQ(logouts, 1);
  EXPECT_EQ(pages.size(), 2u);
}

}  // namespace
