// The demo set's adventure script after the client's own start on the demo
// login, against the local server's affairs: the file the login runs, its
// page put up by the adventure entry (toast, guide step, the affair request
// and its reply, the hero items it brings), its main action's gift result,
// and the native stand-in when the script or its function is missing.
#include <gtest/gtest.h>

#include <ctime>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/Activity/ActivityList.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DefendDragon/DefendDragonScene.h"
#include "client/Scene/Heros/HeroItem.h"
#include "client/Scene/Heros/HeroSelectScene.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/Heros/model/HeroParam.h"
#include "client/Scene/MainScene/AdventurePage.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/NewerGuide/GuideScene.h"
#include "client/Scene/NewerGuide/MaskPanel.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/goods/GiftSceneResult.h"
#include "lauxlib.h"
#include "lua.h"
#include "server/ActivityAffairService.h"
#include "server/GameTestServer.h"
#include "server/PlayerFile.h"
#include "server/PlayerWorld.h"
#include "server/RunServices.h"
#include "support/gameserver/GameConnection.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"
#include "tools/demores/DemoRes.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"
#include "support/screens/ScreenOrigin.h"
#include "support/screens/FramesUntil.h"

namespace {

using namespace zelframe;
namespace gs = GameSvrClientProto;

const char* const kAdventureScriptFile = "AdventureScene_cpp.lua";
const int kAdventureGuideBit = 256;  // the script's one-off guide
const int kAdventureGuidePage = 68;
const int kAdventureHeroMax = 10;  // the page's row holds at most this many
// The toast's fade in, stay and fade out in frames of 33 ms, and a few.
const int kAdventureToastFrames = 60;
// 2026-01-05 10:00:00 UTC, the stage's time.
const std::time_t kAdventureNow = 1767607200;

template <typename T>
void adventureCollect(Component* from, std::vector<T*>& out) {
  const int count = from->getComponentsCount(), pops = from->getPopComponentsCount();
  for (int i = 0; i < count + pops; ++i) {
    Component* c = i < count ? from->getComponent(i) : from->getPopComponent(i - count);
    if (!c) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    adventureCollect(c, out);
  }
}

class AdventureScript : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    state.login("10001");
    gs::TUserLoginRsp login;
    ASSERT_TRUE(zeltest::readLoginFile(demores::replyPath("login"), login));
    services.reset(
        new zeltest::RunServices(login, zeltest::RunPart().add<zeltest::ActivityAffairService>(
                                            zeltest::ActivityAffairService::Clock([this] { return now; }))));
    player = &services->world();
    affairs = &services->get<zeltest::ActivityAffairService>();
    const gs::TGameLoginUserInfo u = player->player();
    ASSERT_FALSE(u.vecGameHerosInfo.empty());
    // As the run starts: the first hero back from an affair.
    firstHero = u.vecGameHerosInfo[0].iID;
    ASSERT_TRUE(affairs->settle(1, 1, firstHero));
    ASSERT_TRUE(services->install(server, ""));
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(zeltest::connectTo(*stage.system().getCommunicationMgr(), server));
    auto* engine = dynamic_cast<ZCLuaEngine*>(ZCScriptEngineManager::sharedManager()->getScriptEngine());
    ASSERT_NE(engine, nullptr);
    L = engine->getLuaState();
    GuideCenter* guide = GuideCenter::sharedInstance();
    guide->setGuideEnabled(true);
    root = screens::showRootScene(stage);
  }
  void TearDown() override {
    if (L) run("AdventureScene = nil collectgarbage() collectgarbage()");
    server.stop();
    GuideCenter::destroyInstance();
  }
  std::string run(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) == 0) return "";
    std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(not a text)";
    lua_pop(L, 1);
    return error;
  }
  bool framesUntil(const std::function<bool()>& done, int stageMs = 10000) {
    return zeltest::framesUntil(stage, done, stageMs);
  }
  ::testing::AssertionResult tap(Component* c) {
    int x = 0, y = 0;
    if (!c || !zeltest::screenOrigin(&stage.system(), c, x, y))
      return ::testing::AssertionFailure() << "the component is not shown";
    tapAt(x + c->getWidth() / 2, y + c->getHeight() / 2);
    return ::testing::AssertionSuccess();
  }
  // A component the page keeps under `field` of AdventureScene.page.
  template <typename T>
  T* pageField(const std::string& field) {
    lua_getglobal(L, "AdventureScene");
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      return nullptr;
    }
    lua_getfield(L, -1, "page");
    if (!lua_istable(L, -1)) {
      lua_pop(L, 2);
      return nullptr;
    }
    lua_getfield(L, -1, field.c_str());
    void* box = lua_touserdata(L, -1);
    lua_pop(L, 3);
    return box ? static_cast<T*>(*static_cast<void**>(box)) : nullptr;
  }
  std::string note() {
    StringItem* n = pageField<StringItem>("note");
    return n && n->getString() ? n->getString() : "";
  }
  int affairRequests(int msgId) {
    int n = 0;
    for (const zeltest::GamePacket& p : server.received()) n += p.msgId == msgId ? 1 : 0;
    return n;
  }
  bool runScriptFile() {
    return ZCScriptEngineManager::sharedManager()->getScriptEngine()->executeScriptFile(
               kAdventureScriptFile) == 0;
  }
  // The heroes as the registry's hero model lists them.
  std::vector<THeroParam*>& heroes() {
    return ModelManager::sharedInstance()->getHeroModel()->getHeroParamList();
  }
  std::string heroName(int id) {
    for (THeroParam* h : heroes())
      if (h->gHeroID == id) return h->heroName;
    return "";
  }
  // The heroes strongest first, as the heroes screen orders them.
  std::vector<THeroParam*> strongest() {
    std::vector<THeroParam*> out = heroes();
    sortHeroes(out, E_HERO_COMPARATOR_1);
    return out;
  }
  // The main action collects the finished affair: one request, the server
  // pays, the player's silver shows it and the gift result lists it.
  void collectAffair(std::vector<GiftSceneResult*>& gifts) {
    const int silver = DataCenter::sharedDataCenter()->mainCityDataSource.getData().iSilverBalance;
    ASSERT_TRUE(tap(pageField<Component>("main")));
    ASSERT_TRUE(framesUntil([&] {
      gifts.clear();
      adventureCollect(&stage.system(), gifts);
      return !gifts.empty();
    }));
    EXPECT_EQ(1, affairRequests(msg::GovAffairReward::kId));
    EXPECT_EQ(silver + 500, DataCenter::sharedDataCenter()->mainCityDataSource.getData().iSilverBalance);
    EXPECT_EQ(silver + 500, player->player().iSilverBalance);
    EXPECT_EQ(screenkit::gbk("政务奖励已领取"), note());
  }
  void tapAt(int x, int y) {
    stage.system().touchEventDown(x, y);
    stage.frames(1);
    stage.system().touchEventUp(x, y);
    stage.frames(1);
  }

  zeltest::ProtocolState state;
  screens::Stage stage;
  zeltest::GameTestServer server;
  std::unique_ptr<zeltest::RunServices> services;
  zeltest::PlayerWorld* player = nullptr;
  zeltest::ActivityAffairService* affairs = nullptr;
  std::time_t now = kAdventureNow;
  int firstHero = 0;
  lua_State* L = nullptr;
  RootScene* root = nullptr;
};

// The entry opens the script's page: the main UI, a toast, the guide step
// over the first button, the affair asked for and its finished affair
// shown with a hero item a hero, strongest first whatever order the hero
// model's list was left in, none before the reply; its main action
// collects the affair into a gift result, then sends the strongest idle
// hero.
TEST_F(AdventureScript, TheEntryOpensTheScriptsPageAndItsMainActionShowsTheGift) {
  ASSERT_TRUE(runScriptFile());
  ASSERT_EQ("", run("assert(type(AdventureScene.showAdventureScene) == 'function')"));
  // A screen before left the model's list weakest first.
  sortHeroes(heroes(), E_HERO_COMPARATOR_2);
  ASSERT_TRUE(root->gotoAdventure(-1));
  StudioWindow* window = pageField<StudioWindow>("window");
  ASSERT_NE(window, nullptr);
  std::vector<HeroItem*> items;
  adventureCollect(window, items);
  EXPECT_TRUE(items.empty()) << "heroes listed before the affairs' reply";
  EXPECT_EQ(window, root->getMainUI());
  EXPECT_EQ(nullptr, dynamic_cast<AdventurePage*>(root->getMainUI()));
  ASSERT_NE(window->getProject(), nullptr);

  Toast* toast = Toast::getInstance();
  ASSERT_TRUE(toast && toast->getTextItem() && toast->getTextItem()->getString());
  EXPECT_EQ(screenkit::gbk("欢迎来到奇遇"), toast->getTextItem()->getString());

  // The guide step: page 68 over the first button, its hole the button's.
  EXPECT_TRUE(GuideCenter::sharedInstance()->hasGuided(kAdventureGuideBit));
  std::vector<GuideScene*> steps;
  adventureCollect(&stage.system(), steps);
  ASSERT_EQ(1u, steps.size());
  EXPECT_EQ(kAdventureGuidePage, steps[0]->getPageIndex());
  EXPECT_EQ(root, steps[0]->getMotherWindow());
  Component* first = pageField<Component>("dragon");
  ASSERT_NE(first, nullptr);
  int bx = 0, by = 0;
  ASSERT_TRUE(zeltest::screenOrigin(&stage.system(), first, bx, by));
  ASSERT_NE(steps[0]->getMaskPanel(), nullptr);
  ASSERT_FALSE(steps[0]->getMaskPanel()->getMaskRects().empty());
  const orect hole = steps[0]->getMaskPanel()->getMaskRects()[0].rect;
  EXPECT_EQ(bx, hole.iax);
  EXPECT_EQ(by, hole.iay);
  EXPECT_EQ(first->getWidth(), hole.getw());
  EXPECT_EQ(first->getHeight(), hole.geth());

  // Past the toast, a tap beside the hole puts the step away.
  stage.frames(kAdventureToastFrames);
  tapAt(320, 60);
  steps.clear();
  adventureCollect(&stage.system(), steps);
  EXPECT_TRUE(steps.empty());

  // One affair request, and its reply on the page: the finished affair.
  ASSERT_TRUE(framesUntil([&] { return note() != screenkit::gbk("正在询问政务……"); }))
      << server.receivedCount() << " requests";
  EXPECT_EQ(1, affairRequests(msg::GovAffairInfo::kId));
  EXPECT_EQ(screenkit::gbk("政务已完成，归来的武将：") + heroName(firstHero), note());
  // With the reply, one hero item a hero the registry reads, strongest
  // first, each named for its hero.
  items.clear();
  adventureCollect(window, items);
  const std::vector<THeroParam*> order = strongest();
  ASSERT_FALSE(order.empty());
  ASSERT_EQ(std::min<size_t>(order.size(), kAdventureHeroMax), items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    ASSERT_NE(items[i]->getNameText(), nullptr);
    ASSERT_LE(order[i]->heroName.size(), 12u);
    EXPECT_EQ(order[i]->heroName, items[i]->getNameText()->getString()) << i;
  }

  // The main action collects it: the server pays, the player's silver
  // shows it and the gift result lists it.
  std::vector<GiftSceneResult*> gifts;
  ASSERT_NO_FATAL_FAILURE(collectAffair(gifts));
  ASSERT_NE(gifts[0]->getSlot(0), nullptr);

  // Closed, the main action then sends the first idle hero to the first
  // open slot.
  gifts[0]->onClosedCallback(nullptr, nullptr);
  stage.frames(2);
  ASSERT_TRUE(tap(pageField<Component>("main")));
  ASSERT_TRUE(framesUntil([&] { return affairRequests(msg::GovAffairSetGeneral::kId) == 1; }));
  ASSERT_TRUE(framesUntil([&] { return note().find(screenkit::gbk("已派遣武将：")) == 0; }));
  EXPECT_EQ(screenkit::gbk("已派遣武将：") + order[0]->heroName + screenkit::gbk("，归来需 60 秒"), note());
}

// The page's first button opens the dragon defence as the stand-in's does;
// the guide shows once only.
TEST_F(AdventureScript, TheFirstButtonOpensTheDragonDefenceAndTheGuideShowsOnce) {
  ASSERT_TRUE(runScriptFile());
  ASSERT_TRUE(root->gotoAdventure(-1));
  std::vector<GuideScene*> steps;
  adventureCollect(&stage.system(), steps);
  ASSERT_EQ(1u, steps.size());
  // Past the toast (1.8 s on the stage's clock), the hole lets the tap
  // through to the button.
  stage.frames(kAdventureToastFrames);
  ASSERT_TRUE(tap(pageField<Component>("dragon")));
  ASSERT_TRUE(framesUntil([&] { return dynamic_cast<DefendDragonScene*>(root->getMainUI()) != nullptr; }));
  ASSERT_TRUE(root->gotoMainScene());
  stage.frames(2);
  ASSERT_TRUE(root->gotoAdventure(-1));
  stage.frames(2);
  steps.clear();
  adventureCollect(&stage.system(), steps);
  EXPECT_TRUE(steps.empty());
  EXPECT_NE(pageField<StudioWindow>("window"), nullptr);
  EXPECT_EQ(pageField<StudioWindow>("window"), root->getMainUI());
}

// The first visit's page, left for the dragon defence and gone with it,
// takes no reply of the next visit's: that page shows the affair still
// finished and collects it into its gift result.
TEST_F(AdventureScript, AnAffairLeftForTheDragonIsCollectedOnTheNextVisit) {
  ASSERT_TRUE(runScriptFile());
  ASSERT_TRUE(root->gotoAdventure(-1));
  const std::string finished = screenkit::gbk("政务已完成，归来的武将：") + heroName(firstHero);
  ASSERT_TRUE(framesUntil([&] { return note() == finished; })) << note();
  stage.frames(kAdventureToastFrames);
  ASSERT_TRUE(tap(pageField<Component>("dragon")));
  ASSERT_TRUE(framesUntil([&] { return dynamic_cast<DefendDragonScene*>(root->getMainUI()) != nullptr; }));
  ASSERT_TRUE(root->gotoMainScene());
  stage.frames(2);
  // The main city's first showing lists the activities over it; the login
  // road closes the list.
  if (auto* list = dynamic_cast<ActivityList*>(root->getPopComponent()))
    list->onClosedCallback(nullptr, nullptr);
  stage.frames(2);

  ASSERT_TRUE(root->gotoAdventure(-1));
  ASSERT_TRUE(framesUntil([&] { return affairRequests(msg::GovAffairInfo::kId) == 2; }));
  ASSERT_TRUE(framesUntil([&] { return note() != screenkit::gbk("正在询问政务……"); })) << note();
  EXPECT_EQ(finished, note());

  stage.frames(kAdventureToastFrames);
  std::vector<GiftSceneResult*> gifts;
  ASSERT_NO_FATAL_FAILURE(collectAffair(gifts));
}

// The login's states of any source and any text are taken without a
// fault; what is not a state is ignored.
TEST_F(AdventureScript, TheReplayTakesUnknownStatesSafely) {
  ASSERT_TRUE(runScriptFile());
  EXPECT_EQ("", run("AdventureScene.execute(0, 7, '{\"unknown\": true}')"
                    " AdventureScene.execute(0, 8, '{not json')"
                    " AdventureScene.execute(0, nil, nil) AdventureScene.execute(0, 9, {})"
                    " AdventureScene.execute(0, 10, string.rep('x', 100000))"
                    " for i = 100, 300 do AdventureScene.execute(0, i, 'x') end"
                    " local n = 0 for _ in pairs(AdventureScene.states) do n = n + 1 end"
                    " assert(n == 64, n) assert(#AdventureScene.states[10] == 4096)"
                    " assert(AdventureScene.states[9] == nil)"));
}

// Without the script's function, or without its file, the entry opens the
// native stand-in.
TEST_F(AdventureScript, AMissingScriptFallsBackToTheStandIn) {
  const struct {
    const char* name;
    const char* setup;
  } cases[] = {
      {"no table", "AdventureScene = nil"},
      {"no function", "AdventureScene = { execute = function() end }"},
      {"a failing function", "AdventureScene = { showAdventureScene = function() error('broken') end }"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ("", run(c.setup)) << c.name;
    root->gotoMainScene();
    stage.frames(1);
    ASSERT_TRUE(root->gotoAdventure(-1)) << c.name;
    stage.frames(1);
    auto* page = dynamic_cast<AdventurePage*>(root->getMainUI());
    ASSERT_NE(page, nullptr) << c.name;
    EXPECT_EQ(2, page->buttonCount()) << c.name;
  }
}

}  // namespace
