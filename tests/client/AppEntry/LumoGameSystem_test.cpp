// The game's system object: the factory's values, message routing with one
// taker (pop-ups top down, the shown scene, the fallback handler, later
// listeners), the back key, screenshots and the keep-awake rule; and the
// whole path from the test server through the frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "ZEL_Platform/platform/zelApp.h"
#include "ZEL_Platform/platform/zelFileSystem.h"
#include "ZEL_Platform/platform/zelSettings.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Script/VarnokLuaEngine.h"
#include "support/gameserver/GameTestServer.h"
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
  EXPECT_TRUE(game_->execute(18032, &broadcast));  // the fallback takes broadcasts
  EXPECT_EQ(log_, (std::vector<std::string>{"high:18032", "low:18032", "scene:18032"}));
  log_.clear();
  EXPECT_FALSE(game_->execute(18101, &broadcast));
  EXPECT_EQ(log_.size(), 3u);
  log_.clear();
  low.takes = true;
  EXPECT_TRUE(game_->execute(18101, &broadcast));
  EXPECT_EQ(log_, (std::vector<std::string>{"high:18101", "low:18101"}));
  log_.clear();
  EXPECT_FALSE(game_->execute(18101, nullptr));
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
  // No capture utility yet: an empty picture still reaches the receiver.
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
  game_->start();
  ZCLuaEngine* engine = ZCLuaEngine::defaultEngine();
  EXPECT_EQ(ZCScriptEngineManager::sharedManager()->getScriptEngine(), engine);
  EXPECT_EQ(engine, VarnokLuaEngine::defaultEngine());  // the game's own
  EXPECT_EQ(engine->executeString("assert(require('pick') == 'f') assert(require('only') == 1)"), 0);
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
  ASSERT_TRUE(server.push(server.reply(7601, {})));
  ASSERT_TRUE(zeltest::waitFor([&] {
    game_->handle(0.016f);
    return !log_.empty();
  }));
  EXPECT_EQ(log_, std::vector<std::string>{"later:7601"});
  ASSERT_TRUE(server.waitForRequest(18020));
  game_->unregisterMsgListener(&later);
}

}  // namespace
