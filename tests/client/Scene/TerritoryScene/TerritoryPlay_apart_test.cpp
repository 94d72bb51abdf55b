// The own territory as the player plays it, against the local server's
// territory over the demo login, the server on the stage's clock: "领地"
// opens the page; an owned city's panel, its upgrade button and dialog
// start an upgrade whose countdown confirms it at zero; a neighbour's panel
// attacks it, the fight plays to its result and the page greets the win
// with its picture; the side panel's collection takes the stored silver;
// the help button shows the page's help.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "base/system/zelTime.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/MainGuideHost.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/TerritoryScene/CastleControlPanelScene.h"
#include "client/Scene/TerritoryScene/CastleFightPanelScene.h"
#include "client/Scene/TerritoryScene/CastleUpgradePanel.h"
#include "client/Scene/TerritoryScene/CastleUpgradeTimeComponent.h"
#include "client/Scene/TerritoryScene/TerritoryFightResult.h"
#include "client/Scene/TerritoryScene/TerritoryMap.h"
#include "client/Scene/TerritoryScene/TerritoryScene.h"
#include "client/Scene/TerritoryScene/TerritoryScreens.h"
#include "client/Scene/TerritoryScene/model/TerritoryModel.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Toast.h"
#include "server/GameTestServer.h"
#include "server/PlayerWorld.h"
#include "server/TerritoryService.h"
#include "server/RunServices.h"
#include "support/gameserver/GameConnection.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"
#include "support/screens/FramesUntil.h"
#include "support/screens/PromiseLines.h"

using namespace zelframe;
using zeltest::TerritoryService;

namespace {

// The fight's replay runs on the set clock: frames, not seconds.
const int kPlayFightMs = 120000;
const int kPlayUpgraded = 1008;   // a silver city at level 8
const int kPlayNeighbour = 1003;  // beside 1002, not held

// Finds the dialog of type D shown anywhere below the component: over it
// or over one of its children.
template <typename D>
D* shownOver(Component* c) {
  if (!c) return nullptr;
  for (int i = c->getPopComponentsCount() - 1; i >= 0; --i) {
    Component* top = c->getPopComponent(i);
    if (auto* d = dynamic_cast<D*>(top)) return d;
    if (D* d = shownOver<D>(top)) return d;
  }
  for (int i = 0; i < c->getComponentsCount(); ++i)
    if (D* d = shownOver<D>(c->getComponent(i))) return d;
  return nullptr;
}

template <typename D>
D* shown(screens::Stage& stage) {
  if (D* d = shownOver<D>(&stage.system())) return d;
  return shownOver<D>(SystemManager::getRoot());
}

class TerritoryPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    state.login("10001");
    GameSvrClientProto::TGameLoginUserInfo* me = DataCenter::sharedDataCenter()->getGameLoginUserInfo();
    ASSERT_NE(me, nullptr);
    me->stAutoIncreaseGoods.iForage = 50;
    // The server counts on the stage's clock, so the countdown and the
    // upgrade end together.
    run.reset(new zeltest::RunServices(
        *me, zeltest::RunPart().add<TerritoryService>("", false, TerritoryService::Clock([] {
                                                        return static_cast<int64_t>(zelGetCurTime() / 1000);
                                                      }))));
    player = &run->world();
    territory = &run->territory();
    ASSERT_TRUE(run->install(server, ""));
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(zeltest::connectTo(*stage.system().getCommunicationMgr(), server));
  }
  void TearDown() override { server.stop(); }
  bool framesUntil(const std::function<bool()>& done, int stageMs = 10000) {
    return zeltest::framesUntil(stage, done, stageMs);
  }
  // "领地", up to the built page. Opened at once, the page takes the main
  // screen's progress reply and its own, and is built once.
  TerritoryScene* openPage() {
    root = screens::showRootScene(stage);
    EXPECT_TRUE(root->gotoTerritory());
    TerritoryScene* page = nullptr;
    EXPECT_TRUE(
        framesUntil([&] { return (page = dynamic_cast<TerritoryScene*>(root->getMainUI())) != nullptr; }));
    if (!page) return nullptr;
    EXPECT_TRUE(framesUntil([&] { return page->isLoaded() && page->map(); }));
    stage.frames(5);
    int maps = 0;
    for (Component* c : page->getChildren()) maps += dynamic_cast<TerritoryMap*>(c) != nullptr;
    EXPECT_EQ(maps, 1);
    return page;
  }
  // A tap on a city: the stored-silver query first, then its panel.
  template <typename Panel>
  Panel* tapCity(TerritoryScene* page, int cityId) {
    page->onCityClick(cityId);
    EXPECT_TRUE(framesUntil([&] { return dynamic_cast<Panel*>(page->cityPanel()) != nullptr; })) << cityId;
    return dynamic_cast<Panel*>(page->cityPanel());
  }
  static CSprite* sprite(StudioWindow* w, int id) {
    return dynamic_cast<CSprite*>(w->getBaseInLayout(1, id));
  }
  static CastleUpgradeTimeComponent* countdownOf(TerritoryScene* page, int cityId) {
    CityUI* ui = page->map() ? page->map()->cityUIById(cityId) : nullptr;
    return ui ? ui->upgradeTime : nullptr;
  }
  int levelOf(int cityId) {
    CityInfo* c = TerritoryModel::sharedModel()->searchCityInfoById(cityId);
    return c ? c->level : -1;
  }
  int64_t silver() { return MainModel::sharedModel()->getMainParam()->silverBalance; }
  static std::string toastText() {
    StringItem* t = Toast::getInstance()->getTextItem();
    return t && t->getString() ? t->getString() : "";
  }

  zeltest::ProtocolState state;
  screens::Stage stage;
  zeltest::GameTestServer server;
  std::unique_ptr<zeltest::RunServices> run;
  zeltest::PlayerWorld* player = nullptr;
  TerritoryService* territory = nullptr;
  RootScene* root = nullptr;
};

TEST_F(TerritoryPlay, AnUpgradeStartedFromTheCityPanelCountsDownAndIsConfirmedAtZero) {
  TerritoryScene* page = openPage();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(levelOf(kPlayUpgraded), 8);
  const int64_t before = silver();
  auto* panel = tapCity<CastleControlPanelScene>(page, kPlayUpgraded);
  ASSERT_NE(panel, nullptr);
  CSprite* upgrade = sprite(panel, CastleControlPanelScene::kUpgradeSprite);
  ASSERT_NE(upgrade, nullptr);
  panel->itemAction(upgrade, panel);
  auto* dialog = shown<CastleUpgradePanel>(stage);
  ASSERT_NE(dialog, nullptr);
  // The dialog names the price it charges before the confirm.
  StringItem* price = dialog->textAt(CastleUpgradePanel::kCost);
  ASSERT_NE(price, nullptr);
  ASSERT_NE(price->getString(), nullptr);
  EXPECT_EQ(std::string(price->getString()),
            screenkit::gbk(std::to_string(TerritoryService::upgradeSilver(9)) + "银两"));
  EXPECT_NE(dialog->textAt(CastleUpgradePanel::kCostLabel), nullptr);
  // The confirm promises the price it named.
  zeltest::PromiseLines promises;
  dialog->onOkBtnClickCallBack(nullptr, nullptr);
  EXPECT_EQ(promises.lines(), std::vector<std::string>{"city-upgrade-started silver=-" +
                                                       std::to_string(TerritoryService::upgradeSilver(9))});

  // The server took the silver and the map counts down over the city.
  ASSERT_TRUE(framesUntil([&] { return countdownOf(page, kPlayUpgraded) != nullptr; }));
  EXPECT_EQ(silver(), before - TerritoryService::upgradeSilver(9));
  EXPECT_EQ(territory->cityLevels().at(kPlayUpgraded), 8);
  CastleUpgradeTimeComponent* countdown = countdownOf(page, kPlayUpgraded);
  EXPECT_EQ(countdown->text(), CastleUpgradeTimeComponent::timeText(TerritoryService::upgradeSeconds(9)));
  EXPECT_FALSE(countdown->confirmSent());

  // Half the time: still counting, nothing confirmed. The countdown counts
  // whole seconds from the second it was made in, and how many frames the
  // reply took is the machine's: the check lands on a second's start.
  stage.advance(TerritoryService::upgradeSeconds(9) * 500 - int(zelGetCurTime() % 1000));
  stage.frames(2);
  ASSERT_EQ(countdownOf(page, kPlayUpgraded), countdown);
  EXPECT_EQ(countdown->text(), CastleUpgradeTimeComponent::timeText(TerritoryService::upgradeSeconds(9) / 2));
  EXPECT_FALSE(countdown->confirmSent());
  // At zero the countdown confirms once; the city rises and the mark goes.
  stage.advance(TerritoryService::upgradeSeconds(9) * 500);
  ASSERT_TRUE(framesUntil([&] { return levelOf(kPlayUpgraded) == 9; }));
  EXPECT_EQ(territory->cityLevels().at(kPlayUpgraded), 9);
  ASSERT_TRUE(framesUntil([&] { return countdownOf(page, kPlayUpgraded) == nullptr; }));
  EXPECT_TRUE(DataCenter::sharedDataCenter()->territoryDataSource.getData().vecUpgradeCity.empty());
}

TEST_F(TerritoryPlay, ANeighbourAttackedFromItsPanelIsTakenAndTheWinGreetedWithItsPicture) {
  TerritoryScene* page = openPage();
  ASSERT_NE(page, nullptr);
  CityInfo* target = TerritoryModel::sharedModel()->searchCityInfoById(kPlayNeighbour);
  ASSERT_NE(target, nullptr);
  ASSERT_FALSE(target->owned);
  ASSERT_TRUE(target->attackable);
  auto* panel = tapCity<CastleFightPanelScene>(page, kPlayNeighbour);
  ASSERT_NE(panel, nullptr);
  zeltest::PromiseLines promises;
  panel->startFight(nullptr, nullptr);
  EXPECT_EQ(page->cityPanel(), nullptr);
  // The attack promises the forage its panel names.
  EXPECT_EQ(promises.lines(),
            std::vector<std::string>{"fight-result grain=-" + std::to_string(target->forageCost)});

  // The fight plays on the set clock to the territory's own result.
  ASSERT_TRUE(framesUntil([&] { return shown<TerritoryFightResultScene>(stage) != nullptr; }, kPlayFightMs));
  TerritoryFightResultScene* result = shown<TerritoryFightResultScene>(stage);
  EXPECT_TRUE(result->getIsWin());
  // The result reads what the bag gave.
  auto* model = dynamic_cast<TerritoryFightResultModel*>(result->getModel());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->expGained, TerritoryService::kWinExperience);
  EXPECT_EQ(model->coinGained, TerritoryService::kWinSilver);
  EXPECT_EQ(territory->cityLevels().count(kPlayNeighbour), 1u);
  EXPECT_EQ(player->player().stAutoIncreaseGoods.iForage, 50 - target->forageCost);
  result->callBackHide(nullptr, nullptr);

  // Back on the page: the city is the player's and the picture greets the
  // win, taking every touch until its lock ends.
  ASSERT_TRUE(framesUntil([&] { return shown<FightWinAnimation>(stage) != nullptr; }));
  EXPECT_EQ(root->getMainUI(), page);
  EXPECT_FALSE(page->winAnimationPending());
  ASSERT_TRUE(framesUntil([&] {
    CityInfo* c = TerritoryModel::sharedModel()->searchCityInfoById(kPlayNeighbour);
    return c && c->owned;
  }));
  FightWinAnimation* win = shown<FightWinAnimation>(stage);
  ASSERT_TRUE(framesUntil([&] { return win->isUnlocked(); }));
  EXPECT_TRUE(win->touchEventDown(10, 10));
  stage.frames(2);
  EXPECT_EQ(shown<FightWinAnimation>(stage), nullptr);
}

TEST_F(TerritoryPlay, TheSidePanelsCollectionTakesTheStoredSilverWhileTheFreeOnesLast) {
  TerritoryScene* page = openPage();
  ASSERT_NE(page, nullptr);
  TerritoryData& record = DataCenter::sharedDataCenter()->territoryDataSource.getData();
  ASSERT_EQ(record.iLeftFreePayTaxesCount, TerritoryService::kFreeCollections);
  // The silver city 1008 (level 8) has stored two periods.
  const int stored = 2 * TerritoryService::kSilverPerPeriod * 8;
  const int64_t before = silver();
  page->callBackMore(nullptr, nullptr);
  ASSERT_NE(shown<ButtonPanel>(stage), nullptr);
  page->doRevenue(nullptr, nullptr);
  ASSERT_TRUE(framesUntil([&] { return silver() == before + stored; }));
  EXPECT_EQ(record.iCollectedSilver, stored);
  EXPECT_EQ(record.iLeftFreePayTaxesCount, TerritoryService::kFreeCollections - 1);
  // Nothing stored since: a second collection is refused with its word and
  // spends none of the day's.
  page->doRevenue(nullptr, nullptr);
  ASSERT_TRUE(framesUntil([&] { return toastText() == screenkit::gbk("城池暂无银两可征收"); }));
  EXPECT_EQ(record.iLeftFreePayTaxesCount, TerritoryService::kFreeCollections - 1);
  EXPECT_EQ(territory->freeCollectionsLeft(), TerritoryService::kFreeCollections - 1);
  EXPECT_EQ(silver(), before + stored);
}

TEST_F(TerritoryPlay, TheCollectionsSilverPicturePlaysOverThePageWithoutMovingIt) {
  TerritoryScene* page = openPage();
  ASSERT_NE(page, nullptr);
  const int x = page->getX(), y = page->getY();
  const int64_t before = silver();
  page->callBackMore(nullptr, nullptr);
  page->doRevenue(nullptr, nullptr);
  ASSERT_TRUE(framesUntil([&] { return silver() > before; }));
  // The picture runs on the page to its end, the amount inside its box
  // whenever both show.
  ZCActionManager* actions = page->getActionManager();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(framesUntil([&] { return actions->numberOfRunningActionsInTarget(page) > 0; }));
  const osize boxSize = screenkit::combinerSize(page->getProject(), 4);
  ASSERT_GT(boxSize.iw, 0);
  int together = 0;
  ASSERT_TRUE(framesUntil([&] {
    Component* box = nullptr;
    bool holderShown = false;
    for (Component* c : page->getChildren()) {
      if (c == page->silverHolder())
        holderShown = true;
      else if (c->getWidth() == boxSize.iw && c->getHeight() == boxSize.ih)
        box = c;
    }
    CSprite* holder = page->silverHolder();
    ImageText* digits = page->silverDigits();
    if (box && holderShown && digits) {
      ++together;
      const int dx = holder->getX() + digits->getX(), dy = holder->getY() + digits->getY();
      EXPECT_GE(dx, box->getX());
      EXPECT_GE(dy, box->getY());
      EXPECT_LE(dx + digits->getWidth(), box->getX() + box->getWidth());
      EXPECT_LE(dy + digits->getHeight(), box->getY() + box->getHeight());
    }
    return actions->numberOfRunningActionsInTarget(page) == 0;
  }));
  EXPECT_GT(together, 0);
  EXPECT_EQ(std::string(page->silverDigits()->getString()),
            std::to_string(2 * TerritoryService::kSilverPerPeriod * 8));
  EXPECT_EQ(page->getX(), x);
  EXPECT_EQ(page->getY(), y);
  // A city tapped afterwards opens its panel at its place on the screen.
  auto* panel = tapCity<CastleControlPanelScene>(page, kPlayUpgraded);
  ASSERT_NE(panel, nullptr);
  const orect at = screenkit::layoutRect(page, 1);
  EXPECT_EQ(page->getX() + panel->getX(), at.iax);
  EXPECT_EQ(page->getY() + panel->getY(), at.iay);
}

// The main screen asks the territory's progress as it comes: the honour and
// the troops the screens read are the world's before the page first opens.
TEST_F(TerritoryPlay, TheMainScreenHoldsTheTerritorysHonourAndTroopsBeforeThePageOpens) {
  root = screens::showRootScene(stage);
  TerritoryData& record = DataCenter::sharedDataCenter()->territoryDataSource.getData();
  ASSERT_TRUE(framesUntil([&] { return record.iHonor != 0; }));
  EXPECT_EQ(record.iHonor, TerritoryService::kStartHonour);
  EXPECT_EQ(record.iTroops, player->change([&](GameSvrClientProto::TGameLoginUserInfo& u) {
    return territory->troopsLeft(u);
  }));
  EXPECT_EQ(record.iLeftFreePayTaxesCount, TerritoryService::kFreeCollections);
  EXPECT_EQ(dynamic_cast<TerritoryScene*>(root->getMainUI()), nullptr);
}

TEST_F(TerritoryPlay, TheHelpButtonSitsAtItsPlaceAndShowsTheTerritorysHelpPage) {
  installMainGuideHost();
  TerritoryScene* page = openPage();
  ASSERT_NE(page, nullptr);
  CABase* help = page->helpButton();
  ASSERT_NE(help, nullptr);
  const orect at = screenkit::layoutRect(page, 9);
  EXPECT_EQ(help->getX(), at.iax);
  EXPECT_EQ(help->getY(), at.iay);
  EXPECT_FALSE(GuideCenter::isShowingGuide());
  page->onHelpGuide(help, page);
  stage.frames(5);
  EXPECT_TRUE(GuideCenter::isShowingGuide());
  GuideCenter::destroyInstance();
}

}  // namespace
