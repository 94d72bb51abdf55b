// The system object made by the factory with the game's services in its
// seams: the waiting animation, the reconnection and notice dialogs, the
// quit dialog of the back key.
#include <gtest/gtest.h>

#include <memory>

#include "ZEL_Framework/framework/script/toluaref.h"
#include "tolua++.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "ZEL_Platform/platform/zelApp.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Util/IconPackages.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/RefreshTimer.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "client/Script/VarnokLuaEngine.h"
#include "support/clock/FakeClock.h"
#include "support/clock/UtcZone.h"
#include "support/gameserver/ProtocolState.h"
#include "support/script/LuaGlobals.h"
#include "support/package/CommonScenePackage.h"
#include "tests/client/Script/GameEngineFixture.h"

using namespace zelframe;

namespace {

class GameServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.reset(static_cast<LumoGameSystem*>(ZEL()));
    game->setFirstSceneFactory(nullptr);
    game->setSize(640, 1024);
    game->setPhysicalWidth(640);
    game->setPhysicalHeight(1024);
    game->setResPath(dialogtest::kResPath);
    dialogtest::writeCommonScene(dirs);
    studiohost::setTouchIndexForTest(0);
  }
  void TearDown() override {
    studiohost::setTouchIndexForTest(-1);
    WaitingAnimation::notifyDispose();
    WaitingAnimation::destroyInstance();
    dialogtest::closeAll(*game);
    SystemManager::gc();
    game.reset();
  }
  void tap(Component* d, int id) {
    int x = d->getX() + dialogtest::buttonX(id) + 5, y = d->getY() + dialogtest::kButtonY + 5;
    game->touchEventDown(x, y);
    game->touchEventUp(x, y);
  }

  zeltest::ProtocolState state;
  zeltest::PackageDir dirs;
  std::unique_ptr<LumoGameSystem> game;
};

// Icons and list items take their packages through the resource manager,
// sharing them with the screens; without the source every icon is empty.
TEST_F(GameServicesTest, IconsTakeTheirPackagesFromTheResourceManager) {
  IconPackageSource* source = iconPackageSource();
  ASSERT_NE(source, nullptr);
  ResManager* res = ResManager::sharedInstance();
  CProject* screen = res->loadRes("CommonScene.pakx");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(source->takePackage("CommonScene.pakx"), screen);
  EXPECT_EQ(res->countOf("CommonScene.pakx"), 2);
  source->releasePackage("CommonScene.pakx");
  EXPECT_EQ(res->countOf("CommonScene.pakx"), 1);
  res->releaseRes("CommonScene.pakx");
  EXPECT_FALSE(res->isExist("CommonScene.pakx"));
}

TEST_F(GameServicesTest, TheManagersHooksShowTheGamesDialogs) {
  CommunicationHooks& h = game->getCommunicationMgr()->hooks();
  ASSERT_TRUE(h.isWaitingShown && h.showWaiting && h.disposeWaiting);
  EXPECT_FALSE(h.isWaitingShown());
  h.showWaiting();
  EXPECT_TRUE(h.isWaitingShown());
  EXPECT_TRUE(WaitingAnimation::hasWaitingAnimation());
  h.disposeWaiting();
  EXPECT_FALSE(h.isWaitingShown());

  int retries = 0;
  h.showReconnectDialog("retry?", [&] { ++retries; });
  ASSERT_EQ(game->getPopComponentsCount(), 1);
  tap(game->getPopComponent(), 0);
  EXPECT_EQ(retries, 1);
  EXPECT_EQ(game->getPopComponentsCount(), 0);
  SystemManager::gc();

  int confirmed = 0;
  h.showConfirmDialog("notice", [&] { ++confirmed; });
  ASSERT_EQ(game->getPopComponentsCount(), 1);
  tap(game->getPopComponent(), 1);
  EXPECT_EQ(confirmed, 1);
  SystemManager::gc();
}

TEST_F(GameServicesTest, TheBackKeyPutsUpTheQuitDialogAndASecondClosesIt) {
  EXPECT_TRUE(game->keyPressed(4));
  ASSERT_EQ(game->getPopComponentsCount(), 1);
  EXPECT_NE(dynamic_cast<QuitDialog*>(game->getPopComponent()), nullptr);
  EXPECT_TRUE(game->keyPressed(4));
  EXPECT_EQ(game->getPopComponentsCount(), 0);
  SystemManager::gc();
}

// A replay's start and success reach the scripts' reconnection handlers as
// their event numbers, through the game's engine.
TEST_F(GameServicesTest, ReconnectionEventsReachScriptHandlers) {
  CommunicationHooks& h = game->getCommunicationMgr()->hooks();
  ASSERT_TRUE(h.scriptReconnectionEvent);
  zeltest::GameEngineFixture fresh;
  VarnokLuaEngine* engine = fresh.engine();
  ASSERT_EQ(engine->executeString("events = '' function r(e) events = events .. type(e) .. e .. ',' end"), 0);
  lua_State* L = engine->getLuaState();
  int handler = zeltest::globalFunctionRef(L, "r");
  h.scriptReconnectionEvent(handler, RECONNECTION_EVENT_START);
  h.scriptReconnectionEvent(handler, RECONNECTION_EVENT_SUCCESS);
  lua_getglobal(L, "events");
  EXPECT_STREQ(lua_tostring(L, -1), "number0,number1,");
  lua_pop(L, 1);
  engine->removeScriptHandler(handler);
}

// The client as it starts: the factory's services and the system object's
// start fill what the services reach, with no hook filled by the test. The
// back key's quit dialog shows the tip of the lord's level, a resume finds
// the midnight a suspend slept through, and the timer's refresh reaches the
// script handler through the game's engine.
TEST_F(GameServicesTest, TheStartedClientFillsTheSeamsItsServicesReach) {
  zeltest::UtcZone utc;
  zeltest::FakeClock clock;
  game->start();
  VarnokLuaEngine* engine = VarnokLuaEngine::defaultEngine();
  ASSERT_EQ(ZCScriptEngineManager::sharedManager()->getScriptEngine(), engine);

  DataCenter::sharedDataCenter()->mainCityDataSource.getData().iLevel = 2;
  ModelManager::sharedInstance();
  EXPECT_TRUE(game->keyPressed(kBackKey));
  QuitDialog* quit = dynamic_cast<QuitDialog*>(game->getPopComponent());
  ASSERT_NE(quit, nullptr);
  ASSERT_NE(quit->getTipItem(), nullptr);
  EXPECT_STREQ(quit->getTipItem()->getString(), "tip of level 2");
  EXPECT_TRUE(game->keyPressed(kBackKey));
  SystemManager::gc();

  ASSERT_EQ(engine->executeString("hours = 0 function hourly() hours = hours + 1 end"), 0);
  lua_State* L = engine->getLuaState();
  RefreshTimer::resetStartTime(zeltest::kUtcMidnight - 30);
  {
    RefreshTimer timer(0);
    timer.setScriptHandlerRefresh(zeltest::globalFunctionRef(L, "hourly"));
    clock.advance(3600 * 1000);
    game->onResume();
    ASSERT_TRUE(timer.canRefresh());
    timer.doRefresh();
  }
  EXPECT_EQ(zeltest::globalInteger(L, "hours"), 1);
  ModelManager::destroyInstance();
}

}  // namespace
