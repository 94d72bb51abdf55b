// The heroes screen, hero evolution and hero transfer over the demo login:
// the evolution previews (with a formula script of the test's own) and what the
// evolution consumes, transfers of both kinds through the loopback server,
// and the heroes screen's order, tabs and wiring from the main screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/gameserver/HeroRecords.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/Progress.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "client/AppEntry/ResManager.h"
#include "base/system/zelFileSystem.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DataCenter/DataRecords.h"
#include "client/Scene/Equipment/EquipEvolveScene.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "client/Scene/Formular/HeroFormular.h"
#include "client/Scene/Heros/HeroDetailScene.h"
#include "client/Scene/Heros/HeroEvolveScene.h"
#include "client/Scene/Heros/HeroItem.h"
#include "client/Scene/Heros/HeroSelectScene.h"
#include "client/Scene/Heros/HerosController.h"
#include "client/Scene/Heros/HerosScene.h"
#include "client/Scene/Heros/RecuitAnimation.h"
#include "client/Scene/Heros/TransitionScene.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/ShopScene/model/ItemsModel.h"
#include "client/Scene/Icon/HeroCardIcon.h"
#include "client/Scene/Icon/HeroIcon.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "server/HerosService.h"
#include "server/RunServices.h"
#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "support/script/LuaEngineFixture.h"
#include "tests/client/Scene/Heros/HeroStage.h"
#include "support/heros/RequestFixture.h"
#include "support/screens/ScreenOrigin.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;
using namespace herostage;
using namespace GameEnum;

namespace {

namespace gs = GameSvrClientProto;
using zeltest::HerosService;

using zeltest::heroInfo;
using zeltest::item;

// ---- the screens on the demo login

std::string text(StringItem* t) {
  return t && t->getString() ? ZAduzev::G_CodeConverter::toUtf8(t->getString()) : "none";
}

class Pages : public HeroStage {
 protected:
  void SetUp() override {
    HeroStage::SetUp();
    root = screens::showRootScene(stage);
  }
  static DataCenter* dc() { return DataCenter::sharedDataCenter(); }
  static void removeHero(int id) {
    std::vector<gs::TGameHeroInfo> gone{*dc()->heroDataSource.findHero(id)};
    ObserverParam p;
    p.deleteData = &gone;
    dc()->heroDataSource.update(&p);
  }
  // The demo rank rows: rank 0 needs 2 points, rank 1 needs 4.
  static GameDBConfigProto::TRank* rankRow(int rank) {
    return DBSearcher::sharedInstance()->searchRank(rank);
  }
  // A page pushed as the root's main UI (the root deletes it).
  template <typename P>
  P* push(P* page) {
    root->replaceMainUI(page, POS_FROM_HEAD, opoint(0, 0), false, false);
    return page;
  }
  // A formula script of the test's own in the stage's writable root, run by
  // a Lua engine of the test's (the demo set ships no scripts): the points the pick gives and the rank it
  // previews.
  void useFormula(int points, int rankPreview) {
    if (!lua) {
      previousEngine = ZCScriptEngineManager::sharedManager()->getScriptEngine();
      lua.reset(new ZCLuaEngine());
      lua->init();
      ZCScriptEngineManager::sharedManager()->setScriptEngine(lua.get());
    }
    std::string res = SystemManager::getSystemInstance()->getResPath();
    if (res.empty() || res[0] != '/') res = "/" + res;
    const std::string dir = zelGetFlashResRoot() + res + "Script/";
    std::filesystem::create_directories(dir);
    const std::string script =
        "HeroFormular = {}\n"
        "function HeroFormular.init() return true end\n"
        "function HeroFormular.initPreview() return true end\n"
        "function HeroFormular.clear() return true end\n"
        "function HeroFormular.getHeroAttack() return 10 end\n"
        "function HeroFormular.getHeroDefence() return 10 end\n"
        "function HeroFormular.getHeroHP() return 10 end\n"
        "function HeroFormular.getHeroAttackForPreview() return 15 end\n"
        "function HeroFormular.getHeroDefenceForPreview() return 12 end\n"
        "function HeroFormular.getHeroHPForPreview() return 20 end\n"
        "function HeroFormular.getHeroRankPreview() return " +
        std::to_string(rankPreview) +
        " end\n"
        "function HeroFormular.getEvolvedHerosExp() return " +
        std::to_string(points) + " end\n";
    ASSERT_TRUE(zeltest::writeScript(dir + "HeroFormular.lua", script, zeltest::ScriptForm::kPlain));
    FormularHolder::destroyInstance();  // the next look-up loads this script
    ASSERT_TRUE(FormularHolder::shareInstance()->getHeroFormular()->isLoaded()) << dir;
  }
  void TearDown() override {
    // The atlas's chart request shows the network wait: it goes with the test.
    WaitingAnimation::destroyInstance();
    HeroStage::TearDown();
    if (lua) ZCScriptEngineManager::sharedManager()->setScriptEngine(previousEngine);
    lua.reset();
  }
  RootScene* root = nullptr;
  std::unique_ptr<ZCLuaEngine> lua;
  ZCScriptEngineProtocol* previousEngine = nullptr;
};

constexpr int kBarWidth = 560;  // element 7 of scene 3

TEST_F(Pages, APickThatReachesTheNextRankFillsThePreviewBarWhateverItsPoints) {
  useFormula(1, 1);  // 1 point of the 2 rank 0 needs, yet the rank previews 1
  auto* page = push(new HeroEvolveScene(hero(kDeployedRank0)));
  std::vector<int> picked{kSecond101};
  page->okSelNotify(picked);
  ASSERT_NE(page->getPreviewBar(), nullptr);
  EXPECT_EQ(page->getPreviewBar()->getProgress(), kBarWidth);
  EXPECT_EQ(page->getCurrentBar()->getProgress(), 0);
  EXPECT_EQ(text(page->getProgressText()), "进阶:1/2");
  EXPECT_EQ(text(page->getPointsText()), "共提供1进阶点");
  ASSERT_EQ(page->getSelectionIcons().size(), 1u);
  // Drawn beneath the current bar.
  EXPECT_LT(page->getComponentIndexOf(page->getPreviewBar()),
            page->getComponentIndexOf(page->getCurrentBar()));
}

TEST_F(Pages, TheCurrentBarIsNotCappedWhileThePreviewIs) {
  useFormula(7, 0);
  THeroParam* h = hero(kDeployedRank0);
  h->evolution = 3;  // above the 2 rank 0 needs
  auto* page = push(new HeroEvolveScene(h));
  EXPECT_EQ(page->getCurrentBar()->getProgress(), kBarWidth * 3 / 2);
  std::vector<int> picked{kSecond101};
  page->okSelNotify(picked);
  EXPECT_FLOAT_EQ(page->getProgressPreviewPercent(), 1.0f);
  EXPECT_EQ(page->getPreviewBar()->getProgress(), kBarWidth);
  EXPECT_EQ(text(page->getProgressText()), "进阶:10/2");
}

// A rank row that needs no points leaves both bars empty (no division by
// it); a missing row drops the "/" part.
TEST_F(Pages, ARankNeedingNothingOrMissingLeavesTheBarsEmpty) {
  useFormula(3, 0);
  GameDBConfigProto::TRank* row = rankRow(0);
  ASSERT_NE(row, nullptr);
  const int need = row->iGenExp;
  row->iGenExp = 0;
  THeroParam* h = hero(kDeployedRank0);
  h->evolution = 1;
  {
    auto* page = push(new HeroEvolveScene(h));
    std::vector<int> picked{kSecond101};
    page->okSelNotify(picked);
    EXPECT_EQ(page->getProgressPercent(), 0.0f);
    EXPECT_EQ(page->getProgressPreviewPercent(), 0.0f);
    EXPECT_EQ(page->getCurrentBar()->getProgress(), 0);
    EXPECT_EQ(page->getPreviewBar()->getProgress(), 0);
    EXPECT_EQ(text(page->getProgressText()), "进阶:4/0");
  }
  row->iGenExp = need;
  h->rank = 99;  // no row
  auto* page = push(new HeroEvolveScene(h));
  EXPECT_EQ(page->getCurrentBar()->getProgress(), 0);
  EXPECT_EQ(text(page->getProgressText()), "进阶:1");
}

TEST_F(Pages, EvolvingWithNothingPickedOnlyAsks) {
  auto* page = push(new HeroEvolveScene(hero(kDeployedRank0)));
  page->okSelItemAction(nullptr, nullptr);
  EXPECT_EQ(toastText(), "请选择英雄");
}

// The picker lists only heroes of the same general outside the formation,
// never the evolving hero itself.
TEST_F(Pages, ThePickerOffersTheSameGeneralsUndeployedHeroes) {
  auto* page = push(new HeroEvolveScene(hero(kDeployedRank0)));
  page->headActionCallback(nullptr, nullptr);
  auto* picker = dynamic_cast<HeroSelectScene*>(root->getMainUI());
  ASSERT_NE(picker, nullptr);
  std::vector<int> listed;
  for (HeroSelectItem* row : picker->getRows()) listed.push_back(row->getHero()->gHeroID);
  EXPECT_EQ(listed, std::vector<int>{kSecond101});
}

// The server's reply consumes the pick; the rebuilt model brings the
// result, which the screen shows with the large effect and then redraws.
TEST_F(Pages, TheEvolutionResultConsumesThePickAndPlaysTheEffect) {
  useFormula(1, 0);
  auto* page = push(new HeroEvolveScene(hero(kDeployedRank0)));
  std::vector<int> picked{kSecond101};
  page->okSelNotify(picked);
  gs::TGameLoginUserInfo p;
  p.vecGameHerosInfo = dc()->heroDataSource.getData().vecGameHerosInfo;
  for (gs::TGameHeroInfo& h : p.vecGameHerosInfo)
    if (h.iID == kDeployedRank0)
      h.stBattlePos.nRow = h.stBattlePos.nCol = -1;  // the target may stand anywhere
  zeltest::RunServices run(p, zeltest::RunPart().add<HerosService>());
  HerosService& server = run.get<HerosService>();
  gs::THeroEvolutionRsp rsp = server.evolveHero(kDeployedRank0, {kSecond101});
  ASSERT_EQ(rsp.iReturn, 0);
  HerosController controller;
  ASSERT_TRUE(controller.execute(msg::HeroEvolution::kId, &rsp));
  EXPECT_EQ(hero(kSecond101), nullptr);
  EXPECT_EQ(dc()->heroDataSource.findHero(kSecond101), nullptr);
  auto* effect = dynamic_cast<EvolveAnimationBig*>(root->getMainUI());
  ASSERT_NE(effect, nullptr);
  ASSERT_NE(page->getBeforeCard(), nullptr);
  EXPECT_EQ(page->getBeforeCard()->getCard().evolutionLevel, 0);
  EXPECT_EQ(page->getAfterCard()->getCard().evolutionLevel, 0);
  EXPECT_EQ(page->getSnapshot().evolution, 1);
  EXPECT_TRUE(page->getSelected().empty());
  EXPECT_TRUE(page->getSelectionIcons().empty());
  EXPECT_EQ(text(page->getProgressText()), "进阶:1/2");
  // The effect's end goes back to the screen. (Its package animation is not
  // run through here: played whole, it leaves drawing state that later
  // pixel tests of this process inherit.)
  effect->onEvolveAnimationEnd();
  EXPECT_EQ(root->getMainUI(), page);
}

TEST_F(Pages, AReplayIgnoresNoticesAndDropsAPickThatVanished) {
  auto* page = push(new HeroEvolveScene(hero(kDeployedRank0)));
  page->replaySuccess();  // no replay: nothing
  std::vector<int> picked{kSecond101};
  page->okSelNotify(picked);
  page->replayStart();
  removeHero(kSecond101);
  EXPECT_EQ(dynamic_cast<EvolveAnimationBig*>(root->getMainUI()), nullptr);
  EXPECT_EQ(page->getSelected(), picked);
  page->replaySuccess();
  EXPECT_TRUE(page->getSelected().empty());
  EXPECT_TRUE(page->getSelectionIcons().empty());
  EXPECT_EQ(root->getMainUI(), page);
}

// ---- transfer screen

// The player's pill records, whether held before or not.
void setPills(int common, int advanced) {
  auto& items = DataCenter::sharedDataCenter()->itemsDataSource;
  std::vector<gs::TUserItemInfo>& held = items.getData().vecItems;
  held.erase(std::remove_if(held.begin(), held.end(),
                            [](const gs::TUserItemInfo& i) {
                              return i.iItemID == E_ITEM_ID_COMMON_TEACH_MARTIALARTS ||
                                     i.iItemID == E_ITEM_ID_ADVANCED_TEACH_MARTIALARTS;
                            }),
             held.end());
  held.push_back(item(E_ITEM_ID_COMMON_TEACH_MARTIALARTS, common));
  held.push_back(item(E_ITEM_ID_ADVANCED_TEACH_MARTIALARTS, advanced));
  items.notifyObservers(nullptr);
}

TEST_F(Pages, WithoutAnAdvancedPillTheCommonKindStillGoesThrough) {
  setPills(3, 0);
  auto* page = push(new TransitionScene());
  EXPECT_EQ(page->getTeachType(), E_TEACH_TYPE_ADVANCED);
  EXPECT_EQ(text(page->getOwnedCount()), "拥有0");
  // The cost row names the pill it costs, as the refusal does.
  ASSERT_NE(page->getCostItem(), nullptr);
  EXPECT_EQ(text(page->getCostItem()), "高级传授丹");
  EXPECT_EQ(page->getOkButton()->GetSubIndex(), 2);
  EXPECT_EQ(page->getLabel(1)->GetSubIndex(), 1);
  page->actionWithTeacherSelection({kRank2});
  page->actionWithStudentSelection({kLoneGeneral});
  page->okSelItemAction(nullptr, nullptr);
  EXPECT_EQ(toastText(), "高级传授丹不足， 无法传授");
  int left = 0;
  page->tabSwitchItemAction(nullptr, &left);
  EXPECT_EQ(page->getTeachType(), E_TEACH_TYPE_COMMON);
  EXPECT_EQ(text(page->getCostNumber()), "0");
  EXPECT_EQ(text(page->getCostItem()), "普通传授丹");
  EXPECT_EQ(text(page->getOwnedCount()), "拥有3");
  EXPECT_EQ(page->getOkButton()->GetSubIndex(), 0);
  EXPECT_EQ(page->getLabel(0)->GetSubIndex(), 1);
  EXPECT_EQ(page->getLabel(1)->GetSubIndex(), 0);
  // Pills gained elsewhere redraw the panel at once.
  setPills(5, 0);
  EXPECT_EQ(text(page->getOwnedCount()), "拥有5");
}

TEST_F(Pages, TheTransferAsksForBothHeroesFirst) {
  auto* page = push(new TransitionScene());
  page->okSelItemAction(nullptr, nullptr);
  EXPECT_EQ(toastText(), "请选择传授者");
  page->actionWithTeacherSelection({kRank2});
  page->okSelItemAction(nullptr, nullptr);
  EXPECT_EQ(toastText(), "请选择继承者");
}

TEST_F(Pages, TeachersAreUndeployedHeroesWithExperienceAndNeverTheHeir) {
  auto* page = push(new TransitionScene());
  page->actionWithStudentSelection({kRank2});
  const std::vector<int> out = page->teacherLeftOut();
  auto has = [&](int id) { return std::find(out.begin(), out.end(), id) != out.end(); };
  EXPECT_TRUE(has(kRank2));          // the heir
  EXPECT_TRUE(has(kDeployedRank0));  // in the formation
  EXPECT_TRUE(has(kDeployedRank1));
  EXPECT_FALSE(has(kLoneGeneral));
  EXPECT_FALSE(has(kSecond101));  // level 3
  page->actionWithTeacherSelection({kLoneGeneral});
  EXPECT_EQ(page->heirLeftOut(), std::vector<int>{kLoneGeneral});
  // With every hero left out the picker says who can be taught away.
  page->teacherSelectItemAction(nullptr, nullptr);
  auto* picker = dynamic_cast<HeroSelectScene*>(root->getMainUI());
  ASSERT_NE(picker, nullptr);
  for (HeroSelectItem* row : picker->getRows()) EXPECT_FALSE(row->getHero()->hasBattlePos());
}

// Through the loopback server: the teacher goes, the heir is replaced, the
// pill count is stored, and the heir stays chosen for the next teacher.
class TransferRoundTrip : public zeltest::RequestFixture<zeltest::HeroWorld> {
 protected:
  void start(int advanced) {
    DataCenter* dc = DataCenter::sharedDataCenter();
    for (gs::TGameHeroInfo& h : dc->heroDataSource.getData().vecGameHerosInfo)
      if (h.iID == 15) {
        h.iLevel = 4;
        h.iExperienceValue = 30;
      }
    dc->heroDataSource.notifyObservers(nullptr);
    setPills(2, advanced);
    gs::TGameLoginUserInfo p;
    p.vecGameHerosInfo = dc->heroDataSource.getData().vecGameHerosInfo;
    run.reset(new zeltest::RunServices(p, zeltest::RunPart().add<HerosService>()));
    service = &run->get<HerosService>();
    HerosService::Purse purse;
    purse.items = dc->itemsDataSource.getData().vecItems;
    service->setPurse(purse);
    ASSERT_TRUE(run->install(server, ""));
    connect();
  }
  static int pills(int id) {
    ItemsParam* p = ItemsModel::sharedModel() ? ItemsModel::sharedModel()->getItem(id) : nullptr;
    return p ? p->itemInfo.iCount : 0;
  }
  std::unique_ptr<zeltest::RunServices> run;
  HerosService* service = nullptr;
};

// Teacher 15 gives 3 x 100 + 30 = 330 to heir 13 (level 1, 0 exp): level 4
// and 30 with the advanced kind, 165 (level 2, 65) with the common one.
TEST_F(TransferRoundTrip, AnAdvancedTransferChangesTheHeirAndSpendsThePill) {
  start(1);
  ASSERT_NE(ItemsModel::sharedModel(), nullptr);
  TransitionScene page;
  page.actionWithTeacherSelection({15});
  page.actionWithStudentSelection({13});
  page.comfirmTransitionCallback(nullptr, nullptr);
  ASSERT_TRUE(pumpUntil([] { return HeroModel::getHeroParam(15) == nullptr; }));
  gs::TGeneralTeachReq req = lastRequest<gs::TGeneralTeachReq>(msg::Teach::kId);
  EXPECT_EQ(req.iTeacherHeroID, 15);
  EXPECT_EQ(req.iStudentHeroID, 13);
  EXPECT_EQ(req.iTeachType, E_TEACH_TYPE_ADVANCED);
  EXPECT_EQ(HeroModel::getHeroParam(13)->getLevel(), 4);
  EXPECT_EQ(HeroModel::getHeroParam(13)->experience, 30);
  EXPECT_EQ(pills(E_ITEM_ID_ADVANCED_TEACH_MARTIALARTS), 0);
  EXPECT_EQ(page.getTeacherId(), -1);
  EXPECT_EQ(page.getHeirId(), 13);
  EXPECT_EQ(page.getTeacherHead(), nullptr);  // no animation sprite here: at once
  EXPECT_EQ(text(page.getOwnedCount()), "拥有0");
  EXPECT_TRUE(server.errors().empty());
}

TEST_F(TransferRoundTrip, ACommonTransferCostsNothingAndARefusalKeepsBothSlots) {
  start(0);
  TransitionScene page;
  int left = 0;
  page.tabSwitchItemAction(nullptr, &left);
  page.actionWithTeacherSelection({15});
  page.actionWithStudentSelection({13});
  page.comfirmTransitionCallback(nullptr, nullptr);
  ASSERT_TRUE(pumpUntil([] { return HeroModel::getHeroParam(15) == nullptr; }));
  EXPECT_EQ(HeroModel::getHeroParam(13)->getLevel(), 2);
  EXPECT_EQ(HeroModel::getHeroParam(13)->experience, 65);
  EXPECT_EQ(pills(E_ITEM_ID_COMMON_TEACH_MARTIALARTS), 2);
  // The server refuses an advanced transfer without a pill: the toast, and
  // nothing changes.
  int right = 2;
  page.tabSwitchItemAction(nullptr, &right);
  page.actionWithTeacherSelection({12});
  page.comfirmTransitionCallback(nullptr, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return !toastText().empty(); }));
  EXPECT_NE(HeroModel::getHeroParam(12), nullptr);
  EXPECT_EQ(page.getTeacherId(), 12);
  EXPECT_EQ(page.getHeirId(), 13);
}

// ---- heroes screen

TEST(HeroOrder, StrongestFirstByQualityRankLevelExperienceThenGeneral) {
  auto make = [](int gid, int general, int quality, int rank, int level, int exp) {
    THeroParam h;
    h.gHeroID = gid;
    h.heroID = general;
    h.category = quality;
    h.rank = rank;
    h.level = level;
    h.experience = exp;
    return h;
  };
  THeroParam list[] = {make(1, 10, 1, 0, 5, 0), make(2, 11, 2, 0, 1, 0), make(3, 12, 1, 1, 1, 0),
                       make(4, 13, 1, 0, 5, 9), make(5, 14, 1, 0, 5, 9), make(6, 15, 1, 0, 6, 0)};
  std::vector<THeroParam*> heroes;
  for (THeroParam& h : list) heroes.push_back(&h);
  sortHeroes(heroes, E_HERO_COMPARATOR_1);
  std::vector<int> order;
  for (THeroParam* h : heroes) order.push_back(h->gHeroID);
  EXPECT_EQ(order, (std::vector<int>{2, 3, 6, 5, 4, 1}));
}

HerosScene* heroesScreen(RootScene* root) {
  root->gotoHero();
  return dynamic_cast<HerosScene*>(root->getMainUI());
}

TEST_F(Pages, TheHeroEntryOpensTheHeroesScreenSortedAndWired) {
  HerosScene* page = heroesScreen(root);
  ASSERT_NE(page, nullptr);
  ASSERT_FALSE(page->getHeroRows().empty());
  EXPECT_EQ(page->getHeroRows().size(), HeroModel::sharedModel()->getHeroParamList().size());
  for (size_t i = 1; i < page->getHeroRows().size(); ++i)
    EXPECT_FALSE(HeroComparator1(page->getHeroRows()[i]->getHero(), page->getHeroRows()[i - 1]->getHero()));
  EXPECT_TRUE(page->getHeroList()->isVisible());
  EXPECT_FALSE(page->getSoulList()->isVisible());
  // A row's head carries its hero's id; the evolve button only where
  // another hero of the same general is owned.
  for (HeroListItem* row : page->getHeroRows()) {
    EXPECT_EQ(row->getHead()->getIntValue(0), row->getGHeroID());
    const bool pair = row->getGHeroID() == kDeployedRank0 || row->getGHeroID() == kSecond101;
    EXPECT_EQ(row->getEvolveBtn() != nullptr, pair) << row->getGHeroID();
  }
  // The evolve button opens the evolution screen, the transfer button the transfer screen.
  for (HeroListItem* row : page->getHeroRows())
    if (row->getEvolveBtn()) {
      page->heroEvoCallback(row->getEvolveBtn(), nullptr);
      break;
    }
  EXPECT_NE(dynamic_cast<HeroEvolveScene*>(root->getMainUI()), nullptr);
  root->returnMainUI();
  EXPECT_EQ(root->getMainUI(), page);
  page->transitionCallback(nullptr, nullptr);
  EXPECT_NE(dynamic_cast<TransitionScene*>(root->getMainUI()), nullptr);
}

TEST_F(Pages, TabsSwitchTheListsAndTheCurrentTabDoesNothing) {
  HerosScene* page = heroesScreen(root);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->getTab(), ETabHero_Hero);
  page->changeTab(ETabHero_Hero);
  EXPECT_EQ(page->getTab(), ETabHero_Hero);
  page->changeTab(ETabHero_Soul);
  EXPECT_EQ(page->getTab(), ETabHero_Soul);
  EXPECT_FALSE(page->getHeroList()->isVisible());
  EXPECT_TRUE(page->getSoulList()->isVisible());
  ASSERT_FALSE(page->getSoulRows().empty());
  for (size_t i = 1; i < page->getSoulRows().size(); ++i)
    EXPECT_FALSE(HeroComparator1(page->getSoulRows()[i]->getSoul(), page->getSoulRows()[i - 1]->getSoul()));
  page->changeTab(7);
  EXPECT_EQ(page->getTab(), ETabHero_Soul);
  page->changeTab(ETabHero_Tree);
  ASSERT_NE(page->getHeroTree(), nullptr);
  EXPECT_FALSE(page->getSoulList()->isVisible());
  page->hideNotify();
  EXPECT_EQ(page->getHeroTree(), nullptr);
}

// Each list lies inside the main screen's page area, above the function
// bar, and scrolls to its last row: dragged up to its end, that row shows
// whole there (the seventh soul of a full list was under the bar).
TEST_F(Pages, EveryListScrollsToItsLastRowAboveTheFunctionBar) {
  HerosScene* page = heroesScreen(root);
  ASSERT_NE(page, nullptr);
  CABase* area = root->getBaseInLayout(RootScene::kRootLayout, RootScene::kPageItem);
  ASSERT_NE(area, nullptr);
  const int areaBottom = area->getY() + area->getHeight();
  struct Tab {
    const char* name;
    int tab;
    std::function<List*()> list;
    std::function<Component*()> last;
  };
  const Tab tabs[] = {
      {"heroes", ETabHero_Hero, [&] { return page->getHeroList(); },
       [&]() -> Component* { return page->getHeroRows().back(); }},
      {"souls", ETabHero_Soul, [&] { return page->getSoulList(); },
       [&]() -> Component* { return page->getSoulRows().back(); }},
  };
  for (const Tab& t : tabs) {
    page->changeTab(t.tab);
    stage.frames(2);
    List* list = t.list();
    ASSERT_NE(list, nullptr) << t.name;
    int lx = 0, ly = 0;
    ASSERT_TRUE(zeltest::screenOrigin(&stage.system(), list, lx, ly)) << t.name;
    EXPECT_LE(ly + list->getHeight(), areaBottom) << t.name << ": the list runs under the function bar";
    // Drag the content up, a step a frame, until it moves no more.
    const int x = lx + list->getWidth() / 2, from = ly + list->getHeight() - 20, to = ly + 20;
    for (int drag = 0; drag < 4; ++drag) {
      stage.system().touchEventDown(x, from);
      stage.frames(1);
      for (int y = from; y >= to; y -= 40) {
        stage.system().touchEventMoved(x, y);
        stage.frames(1);
      }
      stage.system().touchEventUp(x, to);
      stage.frames(10);
    }
    // A row is placed in its list's frame, the view port already applied.
    const int ry = ly + t.last()->getY();
    EXPECT_GE(ry, ly) << t.name;
    EXPECT_LE(ry + t.last()->getHeight(), areaBottom) << t.name << ": the last row stays hidden";
  }
}

// A hero's or a soul's head opens its detail over the main screen with the
// main screen dimmed behind it; closing it lifts the dimming.
TEST_F(Pages, AHeadOpensItsDetailOnTheDimmedMainScreen) {
  HerosScene* page = heroesScreen(root);
  ASSERT_NE(page, nullptr);
  ASSERT_FALSE(page->getHeroRows().empty());
  ASSERT_FALSE(page->getSoulRows().empty());
  struct Head {
    const char* name;
    std::function<bool()> tap;
  };
  const Head heads[] = {
      {"hero", [&] { return page->heroHeadCallback(page->getHeroRows()[0]->getHead(), nullptr); }},
      {"soul", [&] { return page->soulHeadCallback(page->getSoulRows()[0]->getHead(), nullptr); }},
  };
  for (const Head& h : heads) {
    root->setNeedShadow(false);
    const int before = root->getPopComponentsCount();
    EXPECT_TRUE(h.tap()) << h.name;
    ASSERT_EQ(root->getPopComponentsCount(), before + 1) << h.name << ": not shown on the main screen";
    auto* d = dynamic_cast<HeroDetailScene*>(root->getPopComponent(before));
    ASSERT_NE(d, nullptr) << h.name;
    EXPECT_TRUE(root->isNeedShadow()) << h.name;
    EXPECT_EQ(d->getX(), root->getX() + (root->getWidth() - d->getWidth()) / 2) << h.name;
    EXPECT_EQ(d->getY(), root->getY() + (root->getHeight() - d->getHeight()) / 2) << h.name;
    EXPECT_TRUE(d->itemAction(d->getScene()->GetSprite(HeroDetailScene::kCloseSprite), nullptr)) << h.name;
    EXPECT_FALSE(root->isNeedShadow()) << h.name;
    EXPECT_FALSE(root->hasPopComponent(d)) << h.name;
  }
}

TEST_F(Pages, AModelChangeRebuildsTheListInTheNextFrame) {
  HerosScene* page = heroesScreen(root);
  ASSERT_NE(page, nullptr);
  const size_t before = page->getHeroRows().size();
  removeHero(kSecond101);
  EXPECT_TRUE(HeroModel::sharedModel()->isDataChanged());
  page->handle(0.016f);  // the screen's frame
  EXPECT_FALSE(HeroModel::sharedModel()->isDataChanged());
  EXPECT_EQ(page->getHeroRows().size(), before - 1);
}

// A recruit plays its animation as the main UI over the heroes screen: the
// card runs the effect, a tap leaves only after its "close", and the end of
// the effect comes back to the heroes screen.
TEST_F(Pages, ARecruitPlaysItsAnimationAndComesBackToTheHeroesScreen) {
  HerosScene* page = heroesScreen(root);
  ASSERT_NE(page, nullptr);
  for (bool tap : {false, true}) {
    SCOPED_TRACE(tap ? "left by a tap" : "run to its end");
    page->showRecruitAnimation(hero(kRank2));
    ASSERT_NE(page->getRecruitCard(), nullptr);
    auto* animation = dynamic_cast<RecuitAnimation*>(root->getMainUI());
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->running());
    EXPECT_TRUE(animation->touchEventUp(-5, -5));  // before "close": it stays
    EXPECT_EQ(root->getMainUI(), animation);
    stage.frames(2);
    ASSERT_EQ(root->getMainUI(), animation);
    EXPECT_GT(animation->holder()->getComponentsCount(), 0);  // the card's copy is placed
    for (int i = 0; i < 300 && !animation->closable(); ++i) stage.frames(1);
    ASSERT_TRUE(animation->closable());
    EXPECT_EQ(root->getMainUI(), animation);
    if (tap) {
      EXPECT_TRUE(animation->touchEventUp(-5, -5));
    } else {
      EXPECT_TRUE(animation->running());
      for (int i = 0; i < 300 && root->getMainUI() == animation; ++i) stage.frames(1);
    }
    EXPECT_EQ(root->getMainUI(), page);
    stage.frames(2);
    EXPECT_EQ(root->getMainUI(), page);
  }
  // A recruit notice for a hero the model cannot find ends the wait and
  // shows nothing; so does a recruit of no hero.
  WaitingAnimation::notifyShow();
  std::vector<gs::TGameHeroInfo> unknown{heroInfo(99999, 101, 1, 0, 0, false)};
  ObserverParam notice;
  notice.self = HeroModel::sharedModel();
  notice.id = HERODATASOURCE_NOTIFY_SOUL_RECRUIT;
  notice.addData = &unknown;
  page->updateSelf(&notice);
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
  EXPECT_EQ(root->getMainUI(), page);
  page->showRecruitAnimation(nullptr);
  EXPECT_EQ(root->getMainUI(), page);
}

// Without the recruit effect (no combiner, or one that builds no action)
// nothing would end the animation: it goes back in its first frame.
TEST_F(Pages, ARecruitWithoutItsEffectGoesBackAtOnce) {
  HerosScene* page = heroesScreen(root);
  ASSERT_NE(page, nullptr);
  CProject* actions = ResManager::sharedInstance()->loadRes("Actions.pakx");
  ASSERT_NE(actions, nullptr);
  std::vector<CABase*>& combiners = *actions->GetObjectList(ATYPE_COMBINER);
  const size_t effect = RecuitAnimation::kCombiner, gap = effect + 1;
  ASSERT_GT(combiners.size(), gap);
  auto* treeless = dynamic_cast<CCombiner*>(combiners[gap]);
  ASSERT_NE(treeless, nullptr);
  ASSERT_EQ(treeless->getBaseZCActionTree(), nullptr);
  CABase* kept = combiners[effect];
  struct Restore {
    CABase*& slot;
    CABase* kept;
    ~Restore() {
      slot = kept;
      ResManager::sharedInstance()->releaseRes("Actions.pakx");
    }
  } restore{combiners[effect], kept};
  for (CABase* stand : {static_cast<CABase*>(nullptr), static_cast<CABase*>(treeless)}) {
    SCOPED_TRACE(stand ? "a combiner without a tree" : "no combiner");
    combiners[effect] = stand;
    page->showRecruitAnimation(hero(kRank2));
    auto* animation = dynamic_cast<RecuitAnimation*>(root->getMainUI());
    ASSERT_NE(animation, nullptr);
    EXPECT_FALSE(animation->running());
    stage.frames(2);
    EXPECT_EQ(root->getMainUI(), page);
  }
}

}  // namespace
