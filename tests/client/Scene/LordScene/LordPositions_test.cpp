// The official positions on the demo set: a designation's buff rules over
// the hero source and the model, refused replies, the tab's slots, pages and
// taps, the picker's buff texts, and the assignment's steps when a combiner
// of the package is missing.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Heros/model/HeroParam.h"
#include "client/Scene/LordScene/LordPositionModel.h"
#include "client/Scene/LordScene/LordScenePosition.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/LordScene/LordScenePositionHeroSelect.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "server/LordPositionService.h"
#include "server/PlayerWorld.h"
#include "server/RunServices.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;
namespace gs = GameSvrClientProto;

namespace {

const int kPositionNoGroup = -100;  // the hero has no position group at all

gs::TOfficialPositionInfo posInfo(int state, int hero, int b1 = -1, int b2 = -1, int b3 = -1, int need = 0) {
  gs::TOfficialPositionInfo p;
  p.iState = state;
  p.iGHeroID = hero;
  p.iNeedPrestige = need;
  p.iBuffID1 = b1;
  p.iBuffID2 = b2;
  p.iBuffID3 = b3;
  return p;
}

class Positions : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    ModelManager::sharedInstance();
    ASSERT_NE(LordPositionModel::sharedModel(), nullptr);
  }
  void TearDown() override {
    delete panel;
    Toast::destroyInstance();
    WaitingAnimation::destroyInstance();
  }
  DataCenter& dc() { return *DataCenter::sharedDataCenter(); }
  LordPositionModel& model() { return *LordPositionModel::sharedModel(); }
  // The hero's group 1, or {kPositionNoGroup} without one.
  std::vector<int> group(int hero) {
    gs::TGameHeroInfo* h = dc().heroDataSource.findHero(hero);
    if (!h) return {kPositionNoGroup};
    auto it = h->mapBuff.find(LordControllerPosition::kPositionBuffGroup);
    return it == h->mapBuff.end() ? std::vector<int>{kPositionNoGroup}
                                  : std::vector<int>(it->second.begin(), it->second.end());
  }
  std::string toast() {
    Toast* t = Toast::getInstance();
    const char* s = t->getTextItem() ? t->getTextItem()->getString() : nullptr;
    return s ? ZAduzev::G_CodeConverter::toUtf8(s) : std::string();
  }
  // The demo player as the local server plays it: prestige 350, hero 1002
  // at position 1 and 1006 at 3.
  void serverTable(const std::function<void(gs::TOfficialPositionShowMsgRsp&)>& edit = nullptr) {
    gs::TGameLoginUserInfo u = *dc().gameLoginUserInfo;
    u.iPrestigeCount = 350;
    zeltest::LordPositionService::Options o;
    o.holders = {{1, 1002}, {3, 1006}};
    zeltest::RunServices run(u, zeltest::RunPart().add<zeltest::LordPositionService>(o));
    zeltest::PlayerWorld& world = run.world();
    zeltest::LordPositionService& service = run.lordPositions();
    gs::TOfficialPositionShowMsgRsp table =
        world.change([&](gs::TGameLoginUserInfo& p) { return service.show(p); });
    if (edit) edit(table);
    if (!panel) panel = new LordScenePosition(nullptr);
    panel->controller().handlePositionInfo(&table);
  }

  // A new panel on the root, told that hero 1003 now holds position 2: its
  // card starts.
  void designateOnANewPanel(Component* root, int hero = 1003) {
    panel = new LordScenePosition(nullptr);
    root->append(panel);
    serverTable();
    gs::TOfficialPositionDesignatedRsp set;
    set.iReturn = 0;
    set.iReleasedGHeroID = -1;
    set.mapPosition = {{2, posInfo(1, hero, 302)}};
    panel->controller().handlePositionAssign(&set);
  }

  screens::Stage stage;
  LordScenePosition* panel = nullptr;
};

// A designation reply, as the data centre and the model take it.
TEST_F(Positions, ADesignationMovesTheBuffsByItsRules) {
  struct Case {
    const char* name;
    std::map<int, std::vector<int>> before;  // hero -> group 1
    int released;
    std::map<int, gs::TOfficialPositionInfo> changed;
    std::map<int, std::vector<int>> after;
    int newPosition;
  } cases[] = {
      {"three buffs", {}, -1, {{2, posInfo(1, 1003, 5, 6, 7)}}, {{1003, {5, 6, 7}}}, 2},
      {"-1 buffs are left out", {}, -1, {{2, posInfo(1, 1003, -1, 8, -1)}}, {{1003, {8}}}, 2},
      {"three -1 buffs give an empty group", {}, -1, {{5, posInfo(1, 1003)}}, {{1003, {}}}, 5},
      {"the former holder is released",
       {{1004, {9}}},
       1004,
       {{2, posInfo(1, 1003, 5)}},
       {{1003, {5}}, {1004, {kPositionNoGroup}}},
       2},
      {"emptying a position",
       {{1003, {5}}},
       1003,
       {{2, posInfo(0, 1003, 5)}},
       {{1003, {kPositionNoGroup}}},
       -1},
      {"two filled: the lower id is the new one",
       {},
       -1,
       {{7, posInfo(1, 1004, 11)}, {4, posInfo(1, 1003, 12)}},
       {{1003, {12}}, {1004, {11}}},
       4},
      {"a hero moved: its old position emptied",
       {{1003, {5}}, {1004, {6}}},
       1004,
       {{2, posInfo(0, 1003, 5)}, {3, posInfo(1, 1003, 6, 16)}},
       {{1003, {6, 16}}, {1004, {kPositionNoGroup}}},
       3},
      {"a hero not held is left alone", {}, -1, {{2, posInfo(1, 4242, 5)}}, {{4242, {kPositionNoGroup}}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (gs::TGameHeroInfo& h : dc().heroDataSource.getData().vecGameHerosInfo) h.mapBuff.clear();
    for (const auto& b : c.before) {
      std::vector<int> ids = b.second;
      dc().heroDataSource.addBuffIds(b.first, 1, ids);
    }
    LordControllerPosition control(nullptr);
    gs::TOfficialPositionDesignatedRsp rsp;
    rsp.iReturn = 0;
    rsp.iReleasedGHeroID = c.released;
    rsp.mapPosition = c.changed;
    control.handlePositionAssign(&rsp);
    for (const auto& a : c.after) EXPECT_EQ(group(a.first), a.second) << "hero " << a.first;
    EXPECT_EQ(model().newPosition(), c.newPosition);
    EXPECT_EQ(model().releasedHero(), c.released);
    for (const auto& e : c.changed) {
      EXPECT_EQ(model().allPositions().at(e.first).iGHeroID, e.second.iGHeroID);
      EXPECT_EQ(model().getPositionHero(e.first), e.second.iState == 1 ? e.second.iGHeroID : -1);
    }
  }
}

TEST_F(Positions, BuffGroupsOfHeroesNotHeldOrNotAboveZeroChangeNothing) {
  struct Told : Observer {
    int times = 0;
    void updateSelf(void*) override { ++times; }
  } told;
  dc().heroDataSource.addObserver(&told);
  std::vector<int> ids = {1, 2};
  for (int hero : {0, -1, 4242}) {
    dc().heroDataSource.addBuffIds(hero, 1, ids);
    dc().heroDataSource.removeBuffIds(hero, 1);
  }
  EXPECT_EQ(told.times, 0);
  dc().heroDataSource.addBuffIds(1003, 1, ids);
  dc().heroDataSource.removeBuffIds(1003, 2);  // another group: the hero is still told
  EXPECT_EQ(told.times, 2);
  EXPECT_EQ(group(1003), ids);
  dc().heroDataSource.removeObserver(&told);
}

TEST_F(Positions, ARefusedReplyKeepsTableBuffsAndPrestige) {
  serverTable();
  const auto before = model().allPositions();
  std::vector<int> held = group(1002);
  gs::TOfficialPositionDesignatedRsp set;
  set.iReturn = 4242;
  set.iReleasedGHeroID = 1002;
  set.mapPosition = {{1, posInfo(0, 1002)}};
  panel->controller().handlePositionAssign(&set);
  EXPECT_EQ(toast(), "服务器返回未知错误码 = 4242");
  EXPECT_EQ(group(1002), held);
  gs::TOfficialPositionShowMsgRsp show;
  show.iReturn = 4243;
  show.iPrestige = 9999;
  panel->controller().handlePositionInfo(&show);
  EXPECT_EQ(toast(), "服务器返回未知错误码 = 4243");
  EXPECT_EQ(model().allPositions(), before);
  EXPECT_EQ(ModelManager::sharedInstance()->getLordModel()->lordParam().iCurPrestige, 350);
}

TEST_F(Positions, TheModelAnswersForHeldAndUnknownPositions) {
  serverTable([](gs::TOfficialPositionShowMsgRsp& t) {
    t.mapPosition[9] = posInfo(1, 1002, 309, -1, -1, 400);
    t.mapPosition.erase(18);
  });
  EXPECT_EQ(model().getPositionHero(1), 1002);
  EXPECT_EQ(model().getPositionHero(2), -1);
  EXPECT_EQ(model().getPositionIdByHeroId(1002), 9);  // the highest of its two
  EXPECT_EQ(model().getPositionIdByHeroId(1003), -1);
  EXPECT_EQ(model().getPrestigeCount(4), 150);
  EXPECT_EQ(model().getPrestigeCount(18), -1);
  EXPECT_EQ(model().getPositionBuff(18), -1);
  EXPECT_EQ(model().getPositionBuff(2), 302);
  EXPECT_EQ(model().newPosition(), -1);
}

TEST_F(Positions, SlotsShowHoldersLocksAndThePagesFrames) {
  serverTable();
  EXPECT_EQ(panel->prestigeText()->getString(), screenkit::gbk("当前声望：350"));
  for (int i = 0; i < LordScenePosition::kSlots; ++i) {
    SCOPED_TRACE(i);
    LordScenePositionItem* slot = panel->slot(i);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->getPositionId(), i + 1);
    EXPECT_EQ(slot->isLocked(), i == 8);  // 400 prestige
    EXPECT_EQ(slot->frameShown(), 0);
    EXPECT_EQ(slot->nameShown(), i);
    EXPECT_EQ(slot->portrait() != nullptr, i == 0 || i == 2);
  }
  panel->onRightClicked(nullptr, nullptr);
  EXPECT_EQ(panel->page(), 1);
  for (int i = 0; i < LordScenePosition::kSlots; ++i) {
    EXPECT_EQ(panel->slot(i)->getPositionId(), i + 10);
    EXPECT_TRUE(panel->slot(i)->isLocked());
    EXPECT_EQ(panel->slot(i)->frameShown(), 1);
    EXPECT_EQ(panel->slot(i)->nameShown(), i + 9);
  }
  auto* left = dynamic_cast<CSprite*>(panel->getBaseInLayout(1, LordScenePosition::kLeftSprite));
  auto* right = dynamic_cast<CSprite*>(panel->getBaseInLayout(1, LordScenePosition::kRightSprite));
  ASSERT_TRUE(left && right);
  EXPECT_TRUE(left->isFocusable());
  EXPECT_FALSE(right->isFocusable());
  EXPECT_EQ(right->GetSubIndex(), 1);
  panel->onLeftClicked(nullptr, nullptr);
  EXPECT_EQ(panel->slot(0)->getPositionId(), 1);
  EXPECT_FALSE(left->isFocusable());
  EXPECT_TRUE(right->isFocusable());
}

TEST_F(Positions, ALockedTapToastsItsPrestigeAndAnUnknownOneOpensThePicker) {
  RootScene* root = screens::showRootScene(stage);
  serverTable([](gs::TOfficialPositionShowMsgRsp& t) { t.mapPosition.erase(6); });
  Component* city = root->getMainUI();
  panel->onItemClicked(panel->slot(8), nullptr);
  EXPECT_EQ(toast(), "声望达到400方可任命此官职");
  EXPECT_EQ(root->getMainUI(), city);
  // Not in the table: locked, yet its need reads -1, which any prestige meets.
  ASSERT_TRUE(panel->slot(5)->isLocked());
  panel->onItemClicked(panel->slot(5), nullptr);
  auto* picker = dynamic_cast<LordScenePositionHeroSelect*>(root->getMainUI());
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(panel->selectedPosition(), 6);
  EXPECT_EQ(picker->getPropertyIcon(), nullptr);  // no buff of its own
  root->returnMainUI();
  // A held position leaves its holder out and shows its buff (301: attack +6%).
  panel->onItemClicked(panel->slot(0), nullptr);
  picker = dynamic_cast<LordScenePositionHeroSelect*>(root->getMainUI());
  ASSERT_NE(picker, nullptr);
  for (LordScenePositionHeroSelectItem* row : picker->getRows()) EXPECT_NE(row->getHero()->gHeroID, 1002);
  EXPECT_NE(picker->getPropertyIcon(), nullptr);
  EXPECT_EQ(ZAduzev::G_CodeConverter::toUtf8(picker->getPropertyText()->getString()), "+6%");
  // The hero holding position 3 carries its plate and name.
  for (LordScenePositionHeroSelectItem* row : picker->getRows())
    EXPECT_EQ(row->positionName() != nullptr, row->getHero()->gHeroID == 1006) << row->getHero()->gHeroID;
  root->returnMainUI();
}

// The hero model rebuilds its records on every hero notice (and frees the
// ones before): a row checked after two of them still names its own hero.
TEST_F(Positions, ThePickerSeatsTheCheckedRowsHeroAfterTheHeroesWereRebuilt) {
  struct Chosen : Component {
    std::vector<int> ids;
    void take(std::vector<int>& got) { ids = got; }
  } chosen;
  RootScene* root = screens::showRootScene(stage);
  serverTable();
  panel->onItemClicked(panel->slot(1), nullptr);
  auto* picker = dynamic_cast<LordScenePositionHeroSelect*>(root->getMainUI());
  ASSERT_NE(picker, nullptr);
  picker->setOkNotify(&chosen, static_cast<SelectOkHandler>(&Chosen::take));
  ASSERT_GE(picker->getRows().size(), 2u);
  LordScenePositionHeroSelectItem* row = picker->getRows().front();
  const int heroId = row->getHero()->gHeroID;
  const std::string name = row->getHero()->heroName;
  for (int i = 0; i < 2; ++i) HeroModel::sharedModel()->updateSelf(nullptr);
  row->setChecked(true);
  picker->okSelItemAction(nullptr, nullptr);
  EXPECT_EQ(chosen.ids, std::vector<int>{heroId}) << name;
}

// Taps through engine input: a slot and the page arrow take their own.
TEST_F(Positions, TapsReachTheSlotsAndTheArrows) {
  RootScene* root = screens::showRootScene(stage);
  if (GuideCenter* guide = GuideCenter::sharedInstance())
    guide->setGuidedAndSave(TRIGGER_GUIDE_LORD_POSITION);
  panel = new LordScenePosition(nullptr);
  panel->setPosition(0, 162);
  root->append(panel);
  serverTable();
  stage.frames(1);
  auto tap = [&](Component* c) {
    const int x = panel->getX() + c->getX() + c->getWidth() / 2;
    const int y = panel->getY() + c->getY() + c->getHeight() / 2;
    stage.system().touchEventDown(x, y);
    stage.frames(1);
    stage.system().touchEventUp(x, y);
    stage.frames(1);
  };
  tap(panel->slot(8));
  EXPECT_EQ(toast(), "声望达到400方可任命此官职");
  EXPECT_EQ(panel->selectedPosition(), 9);
  tap(panel->getBaseInLayout(1, LordScenePosition::kRightSprite));
  EXPECT_EQ(panel->page(), 1);
  root->remove(panel);
}

// A designation on the page not shown redraws the page, no card; a table
// without the prestige (tag 2) makes it 0.
TEST_F(Positions, ADesignationOffThePageRedrawsWithoutTheCard) {
  RootScene* root = screens::showRootScene(stage);
  panel = new LordScenePosition(nullptr);
  root->append(panel);
  serverTable();
  panel->onRightClicked(nullptr, nullptr);
  gs::TOfficialPositionDesignatedRsp set;
  set.iReturn = 0;
  set.iReleasedGHeroID = -1;
  set.mapPosition = {{2, posInfo(1, 1003, 302)}};
  panel->controller().handlePositionAssign(&set);
  EXPECT_EQ(model().newPosition(), 2);
  EXPECT_EQ(panel->animatedSlot(), -1);
  EXPECT_EQ(panel->cardDialog(), nullptr);
  EXPECT_EQ(root->getPopComponent(), nullptr);
  panel->onLeftClicked(nullptr, nullptr);
  EXPECT_NE(panel->slot(1)->portrait(), nullptr);
  gs::TOfficialPositionShowMsgRsp table;
  table.iReturn = 0;
  table.mapPosition = model().allPositions();
  ASSERT_FALSE(table.received(2));
  panel->controller().handlePositionInfo(&table);
  EXPECT_EQ(ModelManager::sharedInstance()->getLordModel()->lordParam().iCurPrestige, 0);
  EXPECT_TRUE(panel->slot(2)->isLocked());  // 100 needed
  EXPECT_FALSE(panel->slot(0)->isLocked());
  root->remove(panel);
}

TEST_F(Positions, ConfirmingThePickerSendsOnlyWhatChanges) {
  serverTable();
  struct Case {
    const char* name;
    int slot;
    std::vector<int> chosen;
    bool sent;
  } cases[] = {
      {"nothing on an empty position", 1, {}, false},
      {"nothing on a held position empties it", 0, {}, true},
      {"one hero", 1, {1003}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaitingAnimation::destroyInstance();
    panel->onItemClicked(panel->slot(c.slot), nullptr);  // no root: the picker is only made
    std::vector<int> chosen = c.chosen;
    panel->onHeroSelected(chosen);
    EXPECT_EQ(WaitingAnimation::hasWaitingAnimation(), c.sent);
    EXPECT_EQ(panel->selectedPosition(), -1);
  }
}

TEST(PositionPicker, BuffPropertiesShowTheirIconAndTruncatedValue) {
  struct Case {
    int property;
    float value;
    int icon;
    const char* text;
  } cases[] = {
      {1000011, 12.7f, 78, "+12"},   {1000012, 3.0f, 77, "+3"},   {1000013, 40.9f, 79, "+40"},
      {1040001, 0.157f, 78, "+15%"}, {1040101, 0.5f, 78, "+50%"}, {1040002, 0.25f, 77, "+25%"},
      {1040102, 0.1f, 77, "+10%"},   {1040003, 0.03f, 79, "+3%"}, {1040103, 1.0f, 79, "+100%"},
      {1040004, 0.2f, -1, ""},       {1, 5.0f, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    EXPECT_EQ(LordScenePositionHeroSelect::propertyIcon(c.property), c.icon);
    EXPECT_EQ(LordScenePositionHeroSelect::propertyText(c.property, c.value), c.text);
  }
}

// With a combiner of the package missing, its step is skipped and the next
// runs at once: no card dialog stays over the root, the slot gets its
// portrait and the screen its colour back.
TEST_F(Positions, AMissingCombinerRunsTheNextStepAtOnce) {
  RootScene* root = screens::showRootScene(stage);
  if (GuideCenter* guide = GuideCenter::sharedInstance())
    guide->setGuidedAndSave(TRIGGER_GUIDE_LORD_POSITION);
  CProject* lord = ResManager::sharedInstance()->loadRes(LordScenePosition::kPackage);
  ASSERT_NE(lord, nullptr);
  std::vector<CABase*>& combiners = *lord->GetObjectList(ATYPE_COMBINER);
  ASSERT_GT(combiners.size(), 13u);
  struct Case {
    const char* name;
    std::vector<int> missing;
  } cases[] = {
      {"card", {LordScenePosition::kCardCombiner}},
      {"portrait", {LordScenePosition::kPortraitCombiner}},
      {"shake", {LordScenePosition::kShakeCombiner}},
      {"all three", {11, 12, 13}},
      {"none", {}},
  };
  int hero = 1003;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<int, CABase*> kept;
    for (int id : c.missing) {
      kept[id] = combiners[id];
      combiners[id] = nullptr;
    }
    delete panel;
    designateOnANewPanel(root, hero);
    for (int i = 0; i < 200 && panel->animatedSlot() >= 0; ++i) stage.frames(1);
    for (int i = 0; i < 200 && panel->shaking(); ++i) stage.frames(1);
    EXPECT_EQ(panel->animatedSlot(), -1);
    EXPECT_EQ(panel->cardDialog(), nullptr);
    EXPECT_EQ(panel->portraitFlight(), nullptr);
    EXPECT_EQ(root->getPopComponent(), nullptr);
    EXPECT_FALSE(panel->shaking());
    EXPECT_EQ(SystemManager::getSystemInstance()->getBackColor(), 0);
    EXPECT_EQ(root->getX(), 0);
    EXPECT_EQ(root->getY(), 0);
    EXPECT_NE(panel->slot(1)->portrait(), nullptr);
    EXPECT_FALSE(panel->slot(1)->isLocked());
    for (const auto& k : kept) combiners[k.first] = k.second;
    root->remove(panel);
    ++hero;
  }
  ResManager::sharedInstance()->releaseRes(LordScenePosition::kPackage);
}

// Gone in the middle of its animation: the dialog, the flight and the
// shake go with it.
TEST_F(Positions, DeletedMidAnimationLeavesNothingRunning) {
  RootScene* root = screens::showRootScene(stage);
  if (GuideCenter* guide = GuideCenter::sharedInstance())
    guide->setGuidedAndSave(TRIGGER_GUIDE_LORD_POSITION);
  for (int stop : {3, 40}) {
    SCOPED_TRACE(stop);
    designateOnANewPanel(root);
    stage.frames(stop);
    root->remove(panel);
    delete panel;
    panel = nullptr;
    stage.frames(30);
    EXPECT_EQ(root->getPopComponent(), nullptr);
    EXPECT_EQ(SystemManager::getSystemInstance()->getBackColor(), 0);
  }
}

}  // namespace

namespace {

// At exit the root frees what it shows over itself before the page goes,
// and a test stopped mid-animation does the same: the page finds the card's
// dialog gone, and deleting the page touches nothing of it.
TEST_F(Positions, TheRootFreeingTheCardDialogFirstLeavesThePageNothingToTouch) {
  RootScene* root = screens::showRootScene(stage);
  if (GuideCenter* guide = GuideCenter::sharedInstance())
    guide->setGuidedAndSave(TRIGGER_GUIDE_LORD_POSITION);
  designateOnANewPanel(root);
  stage.frames(3);
  StudioDialog* dialog = panel->cardDialog();
  ASSERT_NE(dialog, nullptr);
  Component* over = SystemManager::getRoot();
  ASSERT_NE(over, nullptr);
  over->removePopComponent(dialog);
  delete dialog;
  EXPECT_EQ(panel->cardDialog(), nullptr);
  root->remove(panel);
  delete panel;
  panel = nullptr;
  stage.frames(3);
}

}  // namespace
