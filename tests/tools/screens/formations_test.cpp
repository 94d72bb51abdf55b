// The formation screens as the harness draws them from the demo set, and
// the place grid driven by touches handed to the system object as the
// engine's frame hands over a queued touch (one event, then the frame's
// handling): a drag exchanges places, a long press opens the detail of the
// head, a locked place takes neither.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/ComponentLife.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Equipment/EquipUpgradeScene.h"
#include "client/Scene/GroupScene/GroupModel.h"
#include "client/Scene/GroupScene/GroupScene.h"
#include "client/Scene/GroupScene/GroupSceneHooks.h"
#include "client/Scene/GroupScene/IconListPanel.h"
#include "tests/tools/screens/ScreenSpots.h"
#include "tests/support/screens/DeletingObserver.h"

namespace {

using namespace zelframe;

// tools/demores/desc/packages/GroupSceneRes.pakx: the own scene's ground, the
// grid's places at layout 0 item 12 (45, 480), 100 x 100 every 110 / 115.
const int kGridX = 45, kGridY = 480;
opoint placeCentre(int row, int col) {
  return opoint(kGridX + 5 + col * 110 + 50, kGridY + 5 + row * 115 + 50);
}

struct Detail {
  int id = 0, kind = -100, calls = 0;
};

class FormationTouches : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    std::string error;
    ASSERT_TRUE(screens::renderScreen("formation", stage, &error)) << error;
    realDetail = groupSceneHooks().showDetailScene;
    groupSceneHooks().showDetailScene = [this](Component*, int id, int kind) {
      detail.id = id;
      detail.kind = kind;
      ++detail.calls;
    };
    model = GroupModel::sharedModel();
    ASSERT_NE(model, nullptr);
  }
  void TearDown() override { groupSceneHooks().showDetailScene = realDetail; }
  // One frame per event, as the engine's frame hands a queued touch to the
  // root: in the root's own coordinates, before the frame's handling.
  void down(opoint p) {
    LumoGameSystem& root = stage.system();
    root.touchEventDown(p.ix - root.getX(), p.iy - root.getY());
    stage.frames(1);
  }
  void move(opoint p) {
    LumoGameSystem& root = stage.system();
    root.touchEventMoved(p.ix - root.getX(), p.iy - root.getY());
    stage.frames(1);
  }
  void up(opoint p) {
    LumoGameSystem& root = stage.system();
    root.touchEventUp(p.ix - root.getX(), p.iy - root.getY());
    stage.frames(1);
  }
  void hold(int ms) {
    stage.advance(ms);
    stage.frames(1);
  }
  int heroAt(int row, int col) {
    GroupItemModel* r = model->findGroupItemModel(row, col);
    return r ? r->gHeroId : 0;
  }

  screens::Stage stage;
  GroupModel* model = nullptr;
  Detail detail;
  std::function<void(Component*, int, int)> realDetail;
};

TEST_F(FormationTouches, DraggingAHeadOntoAnEmptyPlaceMovesTheHeroThere) {
  // The demo login: hero 1001 at (0, 0); (0, 3) opens at lord level 8.
  ASSERT_EQ(heroAt(0, 0), 1001);
  ASSERT_EQ(heroAt(0, 3), 0);
  down(placeCentre(0, 0));
  for (int col = 1; col <= 3; ++col) move(placeCentre(0, col));
  up(placeCentre(0, 3));
  EXPECT_EQ(heroAt(0, 3), 1001);
  EXPECT_EQ(heroAt(0, 0), 0);
  EXPECT_TRUE(model->getCurGroupItemPos().equals(opoint(0, 3)));
  EXPECT_TRUE(model->isChanged());
  EXPECT_EQ(detail.calls, 0);
}

TEST_F(FormationTouches, DroppingAHeadBackOnItsPlaceChangesNothing) {
  down(placeCentre(0, 1));
  move(opoint(placeCentre(0, 1).ix + 20, placeCentre(0, 1).iy + 10));
  up(placeCentre(0, 1));
  EXPECT_EQ(heroAt(0, 1), 1002);
  EXPECT_FALSE(model->isChanged());
}

TEST_F(FormationTouches, ALongPressOnAHeadOpensItsDetailAndAMovedFingerDoesNot) {
  down(placeCentre(1, 0));  // the lord
  hold(900);
  EXPECT_EQ(detail.calls, 1);
  EXPECT_EQ(detail.kind, 6);
  EXPECT_EQ(detail.id, -1);
  up(placeCentre(1, 0));
  down(placeCentre(0, 1));
  move(opoint(placeCentre(0, 1).ix + 3, placeCentre(0, 1).iy));
  hold(900);
  EXPECT_EQ(detail.calls, 1);
  up(placeCentre(0, 1));
}

TEST_F(FormationTouches, TappingAnEmptyPlaceOrASlotOpensItsListAndAnOccupiedPlaceClosesIt) {
  GroupScene* scene = dynamic_cast<GroupScene*>(stage.system().getComponent(0));
  ASSERT_NE(scene, nullptr);
  down(placeCentre(0, 3));
  up(placeCentre(0, 3));
  ASSERT_NE(scene->getListPanel(), nullptr);
  EXPECT_EQ(scene->getListPanel()->getListKind(), IconListPanel::LIST_HEROES);
  // The weapon slot's frame (layout 1 object 7 at 340, 70) of the lord's place.
  down(placeCentre(1, 0));
  up(placeCentre(1, 0));
  stage.frames(30);  // the drawer slides out and goes
  EXPECT_EQ(scene->getListPanel(), nullptr);
  down(opoint(385, 115));
  up(opoint(385, 115));
  ASSERT_NE(scene->getListPanel(), nullptr);
  EXPECT_EQ(scene->getListPanel()->getListKind(), IconListPanel::LIST_WEAPONS);
}

TEST_F(FormationTouches, ALockedPlaceTakesNeitherATouchNorADrop) {
  // (0, 4) opens at lord level 15, the demo lord is 12.
  const opoint before = model->getCurGroupItemPos();
  down(placeCentre(0, 4));
  hold(900);
  up(placeCentre(0, 4));
  EXPECT_TRUE(model->getCurGroupItemPos().equals(before));
  EXPECT_EQ(detail.calls, 0);
  // A head dragged over it lands on the nearest open place instead.
  down(placeCentre(0, 2));
  move(placeCentre(0, 3));
  move(placeCentre(0, 4));
  up(placeCentre(0, 4));
  EXPECT_EQ(heroAt(0, 4), 0);
  EXPECT_EQ(heroAt(0, 3), 1006);
}

TEST_F(FormationTouches, AStrengtheningShowsThePlainTitleOverTheScreenRaisedBelowItsMiddle) {
  GroupScene* scene = dynamic_cast<GroupScene*>(stage.system().getComponent(0));
  ASSERT_NE(scene, nullptr);
  scene->showUpgradeAnimation();
  UpgradeAnimation* ani = nullptr;
  for (Component* p : scene->getPopComponents())
    if (auto* a = dynamic_cast<UpgradeAnimation*>(p)) ani = a;
  ASSERT_NE(ani, nullptr) << "no strengthening animation over the formation screen";
  EXPECT_EQ(ani->getShowPriority(), 9);
  EXPECT_EQ(ani->getX(), scene->getX() + (scene->getWidth() - ani->getWidth()) / 2);
  EXPECT_EQ(ani->getY(), scene->getY() + (scene->getHeight() - ani->getHeight()) / 2 + 200);
  // No level count: the title alone plays, so no number is made.
  EXPECT_NE(ani->title(), nullptr);
  EXPECT_EQ(ani->number(), nullptr);
  EXPECT_NE(ani->container(), nullptr);
  stage.frames(2);
}

// A screen that goes while its strengthening plays takes the animation with
// it: its end would otherwise reach the gone screen.
TEST_F(FormationTouches, AScreenGoneWhileItsStrengtheningPlaysTakesItAlong) {
  auto* scene = new GroupScene();
  scene->showUpgradeAnimation();
  ASSERT_EQ(scene->getPopComponentsCount(), 1);
  Component* ani = scene->getPopComponent(0);
  const unsigned id = ani->getObjectID();
  delete scene;
  EXPECT_FALSE(zcComponentIsLive(ani, id));
  stage.frames(90);  // past the animation's end
}

using Remover = zeltest::DeletingObserver;

TEST_F(FormationTouches, AFormationDeletedInsideAModelNoticeLeavesNothingHeld) {
  const char* const packages[] = {"GroupSceneRes.pakx", "Equipment.pakx", "Skill.pakx", "Character.pakx"};
  std::vector<int> before;
  for (const char* p : packages) before.push_back(ResManager::sharedInstance()->countOf(p));
  Remover remover, after;
  model->addObserver(&remover);
  auto* scene = new GroupScene();
  model->addObserver(&after);
  ASSERT_TRUE(model->isObserverExist(scene));
  EXPECT_GT(ResManager::sharedInstance()->countOf("Equipment.pakx"), before[1]);
  remover.victim = scene;
  model->notifyObservers(nullptr);
  EXPECT_EQ(remover.victim, nullptr);
  // Told by the walk, and again by the grid resetting the place as it went.
  EXPECT_GE(after.told, 1);
  EXPECT_FALSE(model->isObserverExist(scene));
  // Icons the screen let go of wait for the frame's collection.
  SystemManager::gc();
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(ResManager::sharedInstance()->countOf(packages[i]), before[i]) << packages[i];
  model->removeObserver(&remover);
  model->removeObserver(&after);
}

}  // namespace

namespace {

using namespace screentest;

// Colours of tools/demores/desc/packages/GroupSceneRes.pakx/formation.json.
const uint32_t kFormationGround = 0x1E2A36, kDestinyArea = 0x2B3B4B, kPlace = 0x34495E, kHelp = 0x5D6D7E,
               kFormationClose = 0x7F1D1D, kUpgrade = 0xB9770E, kReplace = 0x1E8449, kShare = 0x1F6F8B,
               kDrawer = 0x22313F, kOpponentGround = 0x26303A, kChallenge = 0xB03A2E,
               kDeleteFriend = 0x5D6D7E, kHeaderLabel = 0x4A235A;

class FormationScreens : public ScreenSpots {};

TEST_P(FormationScreens, PaintTheirLayout) { check(); }

INSTANTIATE_TEST_SUITE_P(
    Formations, FormationScreens,
    ::testing::Values(Case{"formation",
                           {{24, 14, kHelp, "help (chip 1 at item 17)"},
                            {554, 14, kFormationClose, "close (sprite object 11 at item 15)"},
                            {44, 726, kUpgrade, "strengthen (sprite 11)"},
                            {244, 726, kReplace, "replace hero (sprite 3)"},
                            {444, 726, kShare, "share (sprite 2)"},
                            {620, 400, kDestinyArea, "destiny area (item 5)"},
                            {495, 605, kPlace, "a place that never opens: no lock"},
                            {320, 900, kFormationGround, "ground below"}},
                           {{40, 722, 160, 56, kUpgrade, "the strengthen button"},
                            {550, 10, 80, 50, kFormationClose, "the close button"}}},
                      Case{"formation-weapons",
                           {{5, 1000, kDrawer, "the drawer, slid in"},
                            {544, 734, kFormationClose, "its close button (sprite 6)"},
                            {620, 400, kDestinyArea, "the screen above"}},
                           {{540, 730, 90, 46, kFormationClose, "the drawer's close button"}}},
                      Case{"formation-heroes", {{5, 1000, kDrawer, "the drawer, slid in"}}},
                      Case{"formation-opponent",
                           {{44, 726, kFormationClose, "close (chip 9 at item 19)"},
                            {244, 726, kChallenge, "challenge (chip 10 at item 20)"},
                            {444, 726, kDeleteFriend, "delete friend (chip 8 at item 21)"},
                            {320, 900, kOpponentGround, "ground below"},
                            {333, 21, kHeaderLabel, "the rank's label plate"},
                            {479, 21, kHeaderLabel, "the combat power's label plate"}},
                           {{240, 722, 160, 56, kChallenge, "the challenge button"},
                            // The rank and the combat power say what they are.
                            {330, 18, 54, 30, kHeaderLabel, "the rank's label"},
                            {476, 18, 54, 30, kHeaderLabel, "the combat power's label"}}}),
    caseName);

}  // namespace
