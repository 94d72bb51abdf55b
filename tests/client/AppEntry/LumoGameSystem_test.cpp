// The game's system object: the factory's values, message routing with one
// taker (pop-ups top down, the shown scene, the fallback handler, later
// listeners), the back key, screenshots and the keep-awake rule; and the
// whole path from the test server through the frame.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "lauxlib.h"
#include "ZEL_Platform/platform/zelApp.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Notification/NotificationCenter.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Util/RefreshTimer.h"
#include "client/Protocol/DirSvrClientProto.h"
#include "client/Script/VarnokLuaEngine.h"
#include "client/Sound/SoundEngine.h"
#include "client/Utils/GlobalDataUtil.h"
#include "ZEL_Platform/ZAduzev/audio/zelSoundApi.h"
#include "ZEL_Platform/ZAduzev/image/G_Jpeg.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "support/clock/FakeClock.h"
#include "support/clock/UtcZone.h"
#include "server/GameTestServer.h"
#include "support/gl/GLFixture.h"
#include "support/package/PackageDir.h"
#include "support/package/SoundFiles.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"

namespace {

using namespace zelframe;

struct Taker : Component {
  Taker(std::vector<std::string>& l, std::string n, bool t) : log(l), name(std::move(n)), takes(t) {}
  bool execute(int id, void*) override {
    log.push_back(name + ":" + std::to_string(id));
    return takes;
  }
  bool keyPressed(int key) override {
    log.push_back(name + " key " + std::to_string(key));
    return true;
  }
  std::vector<std::string>& log;
  std::string name;
  bool takes;
};

struct Later : CommunicationListener {
  explicit Later(std::vector<std::string>& l) : log(l) {}
  bool execute(int id, void*) override {
    log.push_back("later:" + std::to_string(id));
    return true;
  }
  std::vector<std::string>& log;
};

class LumoGameSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_.reset(static_cast<LumoGameSystem*>(ZEL()));
    game_->setFirstSceneFactory(nullptr);
  }
  void TearDown() override { game_.reset(); }
  zeltest::ProtocolState state_;
  std::unique_ptr<LumoGameSystem> game_;
  std::vector<std::string> log_;
};

TEST_F(LumoGameSystemTest, FactorySetsTheGamesIdentity) {
  EXPECT_EQ(game_->getResPath(), "/res/Varnok/ScreenSize.640x1024/");
  EXPECT_EQ(game_->getSoundResPath(), "/res/Varnok/Sound/");
  EXPECT_EQ(game_->getGameVersion(), 917);
  EXPECT_EQ(game_->getGameId(), 1);
  EXPECT_EQ(game_->getGameNameEN(), "Varnok");
  EXPECT_EQ(LumoGameSystem::getSystemInstance(), game_.get());
  ASSERT_NE(game_->getCommunicationMgr(), nullptr);
}

TEST_F(LumoGameSystemTest, RoutesToPopupsTopDownThenTheSceneThenTheFallback) {
  GameSvrClientProto::TNotifyBroadCast broadcast;
  Taker scene(log_, "scene", false), low(log_, "low", false), high(log_, "high", false);
  SystemManager::show(&scene);
  game_->addPopComponent(&low);
  game_->addPopComponent(&high);
  EXPECT_TRUE(game_->execute(msg::Broadcast::kId, &broadcast));  // the fallback takes broadcasts
  EXPECT_EQ(log_, (std::vector<std::string>{"high:" + std::to_string(msg::Broadcast::kId),
                                            "low:" + std::to_string(msg::Broadcast::kId),
                                            "scene:" + std::to_string(msg::Broadcast::kId)}));
  log_.clear();
  EXPECT_FALSE(game_->execute(msg::ZoneList::kId, &broadcast));
  EXPECT_EQ(log_.size(), 3u);
  log_.clear();
  low.takes = true;
  EXPECT_TRUE(game_->execute(msg::ZoneList::kId, &broadcast));
  EXPECT_EQ(log_, (std::vector<std::string>{"high:" + std::to_string(msg::ZoneList::kId),
                                            "low:" + std::to_string(msg::ZoneList::kId)}));
  log_.clear();
  EXPECT_FALSE(game_->execute(msg::ZoneList::kId, nullptr));
  EXPECT_TRUE(log_.empty());
  game_->removePopComponent(&high);
  game_->removePopComponent(&low);
  SystemManager::show(nullptr);
  game_->setComponent(nullptr, 0);
}

TEST_F(LumoGameSystemTest, BackKeyGoesToTheTopPopupOrShowsTheQuitDialog) {
  int quits = 0;
  game_->setQuitDialog([&] { ++quits; });
  EXPECT_TRUE(game_->keyPressed(kBackKey));
  EXPECT_EQ(quits, 1);
  EXPECT_FALSE(game_->keyPressed(82));
  Taker low(log_, "low", false), high(log_, "high", false);
  game_->addPopComponent(&low);
  game_->addPopComponent(&high);
  EXPECT_TRUE(game_->keyPressed(kBackKey));
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(log_, std::vector<std::string>{"high key 4"});
  game_->removePopComponent(&high);
  game_->removePopComponent(&low);
}

TEST_F(LumoGameSystemTest, OnlyTheLastScreenshotReceiverIsCalledOnce) {
  std::vector<std::string> calls;
  game_->setSnapshotCapture(nullptr);
  game_->startSystemSnapScreen(
      [&](std::vector<char>& jpeg, int arg) {
        calls.push_back("first " + std::to_string(arg) + " " + std::to_string(jpeg.size()));
      },
      1);
  game_->startSystemSnapScreen(
      [&](std::vector<char>& jpeg, int arg) {
        calls.push_back("second " + std::to_string(arg) + " " + std::to_string(jpeg.size()));
      },
      2);
  game_->systemSnapScreenEventHandle();
  game_->systemSnapScreenEventHandle();
  // A capture that gives nothing: an empty picture still reaches the receiver.
  EXPECT_EQ(calls, std::vector<std::string>{"second 2 0"});
  game_->setSnapshotCapture(
      [](int, int, int, int, int, int, int q) { return std::vector<char>(size_t(q), 'j'); });
  game_->startSystemSnapScreen(
      [&](std::vector<char>& jpeg, int) { calls.push_back(std::to_string(jpeg.size())); }, 0);
  game_->systemSnapScreenEventHandle();
  EXPECT_EQ(calls.back(), "100");
}

TEST_F(LumoGameSystemTest, StartInstallsTheLuaEngineAndUpdatedScriptsWinOverShippedOnes) {
  zeltest::TempDir flash, res;
  Settings::set("zel.flash_root", flash.path());
  Settings::set("zel.res_root", res.path());
  reloadStorageRoots();
  const std::string rel = std::string(kGameResPath) + "Script/";
  for (const std::string& root : {flash.path(), res.path()}) {
    for (const char* part :
         {"/res", "/res/Varnok", "/res/Varnok/ScreenSize.640x1024", "/res/Varnok/ScreenSize.640x1024/Script",
          "/res/Varnok/ScreenSize.640x1024/Script/common"})
      zelCreateDirectory((root + part).c_str());
  }
  ASSERT_TRUE(zeltest::writeFileBytes(flash.path() + rel + "pick.lua",
                                      {'r', 'e', 't', 'u', 'r', 'n', ' ', '"', 'f', '"'}));
  ASSERT_TRUE(zeltest::writeFileBytes(res.path() + rel + "pick.lua",
                                      {'r', 'e', 't', 'u', 'r', 'n', ' ', '"', 'r', '"'}));
  ASSERT_TRUE(zeltest::writeFileBytes(res.path() + rel + "common/only.lua",
                                      {'r', 'e', 't', 'u', 'r', 'n', ' ', '1'}));
  // The layer above opens its modules on the state after the protocol's.
  registerBindingModules([](lua_State* L) { luaL_dostring(L, "bindingsOpened = TFightSequence ~= nil"); });
  game_->start();
  registerBindingModules(nullptr);
  ZCLuaEngine* engine = ZCLuaEngine::defaultEngine();
  EXPECT_EQ(ZCScriptEngineManager::sharedManager()->getScriptEngine(), engine);
  EXPECT_EQ(engine, VarnokLuaEngine::defaultEngine());  // the game's own
  EXPECT_EQ(engine->executeString("assert(require('pick') == 'f') assert(require('only') == 1)"), 0);
  // The protocol structures are the scripts' from the start.
  EXPECT_EQ(engine->executeString("assert(TFightSequence().iWin == 0)"), 0);
  EXPECT_EQ(engine->executeString("assert(bindingsOpened == true)"), 0);
  Settings::unset("zel.flash_root");
  Settings::unset("zel.res_root");
  reloadStorageRoots();
}

TEST(LumoGameSystemKeepAwake, SwitchesAtThreeHundredSecondsAfterTheLastTouch) {
  struct Case {
    bool on;
    uint64_t elapsed;
    bool next;
  };
  const Case cases[] = {
      {false, 299999, true}, {false, 300000, false}, {true, 300000, true},
      {true, 300001, false}, {true, 0, true},        {false, ~0ull, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LumoGameSystem::keepAwakeAfter(c.on, c.elapsed), c.next) << c.on << " " << c.elapsed;
}

TEST_F(LumoGameSystemTest, PushesFromTheServerReachTheFallbackThenLaterListenersEachFrame) {
  state_.login();
  zeltest::GameTestServer server;
  ASSERT_TRUE(server.start());
  CommunicationMgr* mgr = game_->getCommunicationMgr();
  mgr->setServerAddress(zeltest::kLoopback);
  mgr->setServerPort(server.port());
  Later later(log_);
  game_->registerMsgListener(&later);
  EXPECT_EQ(game_->startSocketCommunicatorCenter(), 1);
  ASSERT_TRUE(server.waitForConnections(1));
  ASSERT_TRUE(server.pushSpeedTest(1, 2));
  ASSERT_TRUE(server.push(server.reply(msg::BookRouter::kId, {})));
  ASSERT_TRUE(zeltest::waitFor([&] {
    game_->handle(0.016f);
    return !log_.empty();
  }));
  EXPECT_EQ(log_, std::vector<std::string>{"later:" + std::to_string(msg::BookRouter::kId)});
  ASSERT_TRUE(server.waitForRequest(msg::SpeedTest::kId));
  game_->unregisterMsgListener(&later);
}

// A suspend that sleeps past midnight: the resume checks the refresh times
// at once, without waiting for the timer's next minute.
TEST_F(LumoGameSystemTest, ResumeChecksTheRefreshTimesAtOnce) {
  zeltest::UtcZone utc;
  zeltest::FakeClock clock;
  RefreshTimer::resetStartTime(zeltest::kUtcMidnight - 30);
  RefreshTimer timer(0);
  clock.advance(2 * 3600 * 1000);  // asleep for two hours, no tick ran
  EXPECT_FALSE(timer.isDue());
  game_->onResume();
  EXPECT_TRUE(timer.isDue());
  EXPECT_TRUE(timer.canRefresh());  // over the system object's connection
}

// The zone-list record goes to the running game's bundle, and no longer
// once that game has ended.
TEST_F(LumoGameSystemTest, TheZoneListRecordLivesInTheSystemsBundle) {
  ASSERT_EQ(GlobalDataUtil::bundle(), &game_->getBundle());
  DirSvrClientProto::TGetZoneListRsp reply;
  GlobalDataUtil::putZoneListData(&reply);
  int size = 0;
  EXPECT_NE(game_->getBundle().getVoidForKey(GlobalDataUtil::KEY_ZONELIST, size), nullptr);
  Bundle* own = &game_->getBundle();
  game_.reset();
  EXPECT_NE(GlobalDataUtil::bundle(), own);
}

// What the system object's end takes with it: the main screen, the data
// centre, the sound players.
TEST(LumoGameSystemEnd, TheDestructorEndsTheGamesSingletons) {
  soundtest::SoundFiles files;
  zeltest::PackageDir dir;
  ASSERT_TRUE(files.installInto(dir.bundle()));
  setenv("ALSOFT_DRIVERS", "null", 0);
  initAudioEnv();
  std::unique_ptr<LumoGameSystem> game(static_cast<LumoGameSystem*>(ZEL()));
  int ended = 0;
  game->setMainScreenEnd([&] { ++ended; });
  SoundEngine::sharedInstance()->preloadEffectMusic(Press_EFFECT, false);
  const unsigned press = SoundEngine::getIDfromStr(Press_EFFECT);
  ASSERT_NE(SoundEngine::effectPlayer(press), nullptr);
  DataCenter::sharedDataCenter()->mainCityDataSource.getData().iLevel = 17;
  NotificationCenter* centre = NotificationCenter::sharedNotificationCenter();
  ASSERT_NE(centre, nullptr);
  game.reset();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(SoundEngine::effectPlayer(press), nullptr);
  EXPECT_EQ(DataCenter::sharedDataCenter()->mainCityDataSource.getData().iLevel, 0);
  DataCenter::destroy();
  soundStop();
  releaseAudioEnv();
}

// The screenshot the services capture: the last frame, scaled to the view.
class LumoGameSystemScreenshotTest : public zeltest::GLTest {};

TEST_F(LumoGameSystemScreenshotTest, CapturesTheFrameAsJpegScaledToTheView) {
  ZEL_START_GL(64, 32);
  std::unique_ptr<LumoGameSystem> game(static_cast<LumoGameSystem*>(ZEL()));
  game->setFirstSceneFactory(nullptr);
  setViewWidth(32);
  setViewHeight(16);
  clear(1, 0, 0);
  glEnable(GL_SCISSOR_TEST);
  glScissor(32, 0, 32, 32);  // the right half blue
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  std::vector<char> jpeg;
  int arg = 0;
  game->startSystemSnapScreen(
      [&](std::vector<char>& j, int a) {
        jpeg = j;
        arg = a;
      },
      7);
  game->systemSnapScreenEventHandle();
  EXPECT_EQ(arg, 7);
  ASSERT_FALSE(jpeg.empty());
  ZAduzev::G_Jpeg picture;
  ASSERT_TRUE(ZAduzev::G_Jpeg_Decoder::getInstance()->decodeTextureFromBuffer(
      &picture, jpeg.data(), static_cast<unsigned>(jpeg.size())));
  const ZAduzev::G_TextureLevel& l = picture.levels[0];
  ASSERT_EQ(l.originalWidth, 32u);
  ASSERT_EQ(l.originalHeight, 16u);
  auto rgb = [&](int x, int y) { return &l.pixels[(size_t(y) * l.width + size_t(x)) * 3]; };
  EXPECT_GE(rgb(4, 8)[0], 230);  // red on the left
  EXPECT_LE(rgb(4, 8)[2], 25);
  EXPECT_LE(rgb(28, 8)[0], 25);  // blue on the right
  EXPECT_GE(rgb(28, 8)[2], 230);
  setViewWidth(kDesignWidth);
  setViewHeight(kDesignHeight);
}

}  // namespace
