// Heaven worship on the demo set: the picker without the formation, the
// six slots, the replies (refused, nothing taken, a worship of two) through
// the animation to its end, and the toasts of the package's texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Heros/HeroItem.h"
#include "client/Scene/Heros/HeroSelectScene.h"
#include "client/Scene/Heros/model/HeroParam.h"
#include "client/Scene/Icon/HeroIcon.h"
#include "client/Scene/LordScene/HeavenScene.h"
#include "client/Scene/ShopScene/model/RewardPath.h"
#include "client/Scene/Util/Toast.h"
#include "tests/client/Scene/LordScene/HeavenRewards.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;
namespace gs = GameSvrClientProto;

namespace {

std::string heavenUtf8(const char* gbk) {
  return gbk ? ZAduzev::G_CodeConverter::toUtf8(gbk) : std::string();
}

class HeavenScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    installHeavenRewardPath();
    rewards.handle = currencyRecords;
    heavenRewards() = &rewards;
    root = screens::showRootScene(stage);
    screen = new HeavenScene();
    root->replaceMainUI(screen, POS_IN_MIDDLE);
    stage.frames(2);
  }
  void TearDown() override {
    heavenRewards() = nullptr;
    Toast::destroyInstance();
  }
  std::string toast() {
    Toast* t = Toast::getInstance();
    return t->getTextItem() ? heavenUtf8(t->getTextItem()->getString()) : std::string();
  }
  std::vector<int> heroIds() {
    std::vector<int> ids;
    for (const auto& h : DataCenter::sharedDataCenter()->heroDataSource.getData().vecGameHerosInfo)
      ids.push_back(h.iID);
    return ids;
  }
  // Frames until the worship's dialog has gone (the fake clock bounds it).
  bool animationEnds() {
    for (int i = 0; i < 200; ++i) {
      if (!screen->controller().animationDialog()) return true;
      stage.frames(1);
    }
    return false;
  }
  static bool has(const std::vector<int>& v, int id) {
    for (int x : v)
      if (x == id) return true;
    return false;
  }

  screens::Stage stage;
  HeavenRewardDouble rewards;
  RootScene* root = nullptr;
  HeavenScene* screen = nullptr;
};

TEST_F(HeavenScreen, ThePickerLeavesOutTheFormationAndTicksTheChosen) {
  std::vector<int> two = {1003, 1005};
  screen->onHeroSelected(two);
  screen->selectItemAction(nullptr, nullptr);
  auto* picker = dynamic_cast<HeroSelectScene*>(root->getMainUI());
  ASSERT_NE(picker, nullptr);
  std::vector<int> listed, ticked;
  for (HeroSelectItem* row : picker->getRows()) {
    ASSERT_NE(row->getHero(), nullptr);
    listed.push_back(row->getHero()->gHeroID);
    if (row->isChecked()) ticked.push_back(row->getHero()->gHeroID);
  }
  for (int inFormation : {1001, 1002, 1006}) EXPECT_FALSE(has(listed, inFormation)) << inFormation;
  EXPECT_TRUE(has(listed, 1003));
  EXPECT_TRUE(has(listed, 1017));
  EXPECT_EQ(ticked.size(), 2u);
  // Its OK hands the ticked heroes back to the slots.
  picker->okSelItemAction(nullptr, nullptr);
  EXPECT_EQ(screen->chosen(), two);
  EXPECT_EQ(root->getMainUI(), screen);
}

TEST_F(HeavenScreen, SlotsShowTheChosenHeroesAndOnlyThem) {
  std::vector<int> three = {1003, 9999, 1007};  // 9999 is no hero of the player
  screen->onHeroSelected(three);
  ASSERT_NE(screen->iconAt(0), nullptr);
  EXPECT_TRUE(screen->iconAt(0)->isVisible());
  EXPECT_FALSE(screen->iconAt(1) && screen->iconAt(1)->isVisible());
  EXPECT_TRUE(screen->iconAt(2)->isVisible());
  EXPECT_FALSE(heavenUtf8(screen->nameAt(0)->getString()).empty());
  EXPECT_NE(screen->getHeaderIcon(2), nullptr);
  EXPECT_EQ(screen->getHeaderIcon(3), nullptr);
  // A smaller choice hides the slots it no longer fills.
  std::vector<int> one = {1004};
  screen->onHeroSelected(one);
  EXPECT_TRUE(screen->iconAt(0)->isVisible());
  EXPECT_FALSE(screen->iconAt(2)->isVisible());
  EXPECT_FALSE(screen->nameAt(2)->isVisible());
  EXPECT_EQ(screen->getHeaderIcon(1), nullptr);
}

TEST_F(HeavenScreen, NothingChosenIsToastedAndSendsNothing) {
  screen->confirmItemAction(nullptr, nullptr);
  EXPECT_EQ(toast(), "请先选择要祭天的武将");
  EXPECT_TRUE(screen->controller().lastRequest().empty());
}

TEST_F(HeavenScreen, ARefusedWorshipDropsTheChoiceAndKeepsEveryHero) {
  std::vector<int> two = {1003, 1004};
  screen->onHeroSelected(two);
  const std::vector<int> before = heroIds();
  gs::TOfferingRsp rsp;
  rsp.iReturn = 4242;
  rsp.vecHeroID = {1003};
  screen->controller().handleHeaven(&rsp);
  EXPECT_TRUE(screen->chosen().empty());
  EXPECT_FALSE(screen->iconAt(0)->isVisible());
  EXPECT_EQ(toast(), "服务器返回未知错误码 = 4242");
  EXPECT_EQ(heroIds(), before);
  EXPECT_EQ(screen->controller().animationDialog(), nullptr);
}

// Two heroes offered: they leave the player, the animation carries two
// icons (the four other nodes carry none) with the root undimmed, and at
// its end the rewards are listed and the slots are empty.
TEST_F(HeavenScreen, AWorshipOfTwoCarriesTwoIconsAndListsTheRewards) {
  auto* rootWindow = dynamic_cast<StudioWindow*>(SystemManager::getRoot());
  ASSERT_NE(rootWindow, nullptr);
  rootWindow->setNeedShadow(true);
  std::vector<int> two = {1003, 1004};
  screen->onHeroSelected(two);
  gs::TOfferingRsp rsp;
  rsp.vecHeroID = {1003, 1004};
  rsp.stRewardBag.mapCurrency[1] = 500;
  screen->controller().handleHeaven(&rsp);
  StudioDialog* dialog = screen->controller().animationDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(rootWindow->isNeedShadow());
  const std::vector<int> left = heroIds();
  EXPECT_FALSE(has(left, 1003));
  EXPECT_FALSE(has(left, 1004));
  EXPECT_TRUE(has(left, 1005));
  stage.frames(20);
  ASSERT_EQ(screen->controller().animationDialog(), dialog);
  EXPECT_TRUE(screen->chosen().empty());  // cleared on the frame after the reply
  int carried = 0;
  for (Component* c : dialog->getChildren())
    if (dynamic_cast<HeroIcon*>(c)) ++carried;
  EXPECT_EQ(carried, 2);
  ASSERT_TRUE(animationEnds());
  EXPECT_TRUE(rootWindow->isNeedShadow());
  ASSERT_EQ(rewards.shown.size(), 1u);
  ASSERT_EQ(rewards.shown[0].size(), 1u);
  EXPECT_EQ(rewards.shown[0][0].tGoodsBriefInfo.iCount, 500);
  EXPECT_FALSE(screen->iconAt(0)->isVisible());
}

TEST_F(HeavenScreen, AReplyTakingNobodyKeepsEveryHeroAndToastsNoReward) {
  rewards.handle = nullptr;
  std::vector<int> one = {1003};
  screen->onHeroSelected(one);
  const std::vector<int> before = heroIds();
  gs::TOfferingRsp rsp;
  screen->controller().handleHeaven(&rsp);
  EXPECT_EQ(heroIds(), before);
  ASSERT_TRUE(animationEnds());
  EXPECT_TRUE(rewards.shown.empty());
  EXPECT_EQ(toast(), "祭天未获得奖励");
}

// The screen going mid-animation takes the dialog down with it and gives
// the root its dimming back.
TEST_F(HeavenScreen, TheScreenGoneMidAnimationLeavesNoDialogBehind) {
  auto* rootWindow = dynamic_cast<StudioWindow*>(SystemManager::getRoot());
  ASSERT_NE(rootWindow, nullptr);
  rootWindow->setNeedShadow(true);
  const int popsBefore = rootWindow->getPopComponentsCount();
  auto* lone = new HeavenScene();
  std::vector<int> one = {1003};
  lone->onHeroSelected(one);
  gs::TOfferingRsp rsp;
  rsp.vecHeroID = {1003};
  lone->controller().handleHeaven(&rsp);
  ASSERT_NE(lone->controller().animationDialog(), nullptr);
  stage.frames(3);
  EXPECT_EQ(rootWindow->getPopComponentsCount(), popsBefore + 1);
  delete lone;
  stage.frames(3);
  EXPECT_TRUE(rootWindow->isNeedShadow());
  EXPECT_EQ(rootWindow->getPopComponentsCount(), popsBefore);
}

}  // namespace
