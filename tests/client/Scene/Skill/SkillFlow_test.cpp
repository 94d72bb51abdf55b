// The skill pages as the player walks them over the demo set and login
// (tests/client/Scene/Heros/HeroStage.h): the main screen's skill entry, a
// row's icon opening the detail dialog, its upgrade button the upgrade
// screen, a slot the selection, and the way back.
#include <gtest/gtest.h>

#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/Equipment/EquipUi.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Skill/SkillDetailScene.h"
#include "client/Scene/Skill/SkillScene.h"
#include "client/Scene/Skill/SkillSelItem.h"
#include "client/Scene/Skill/SkillSelScene.h"
#include "client/Scene/Skill/SkillModel.h"
#include "client/Scene/Skill/SkillUpgradeScene.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "tests/client/Scene/Heros/HeroStage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;
using namespace herostage;

namespace {

class SkillFlow : public HeroStage {
 protected:
  SkillScene* openSkills() {
    root = screens::showRootScene(stage);
    root->gotoSkill();
    stage.frames(2);
    return dynamic_cast<SkillScene*>(root->getMainUI());
  }
  RootScene* root = nullptr;
};

TEST_F(SkillFlow, TheSkillEntryOpensThePageAndItsRowsOpenTheirScreens) {
  SkillScene* page = openSkills();
  ASSERT_NE(page, nullptr);
  ASSERT_FALSE(page->rows().empty());
  SkillSelItem* first = page->rows().front();
  // The icon opens the detail dialog over the main screen.
  ASSERT_NE(first->getIcon(), nullptr);
  first->itemActionForSkillIcon(first->getIcon(), nullptr);
  auto* dialog = dynamic_cast<SkillDetailScene*>(root->getPopComponent());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getRecord().iId, first->getInstanceId());
  dialog->itemActionForBtn(dialog, nullptr);
  EXPECT_FALSE(root->hasPopComponent(dialog));
  // The upgrade button pushes the upgrade screen; its back button returns.
  const int target = first->getInstanceId();
  EXPECT_FALSE(first->itemActionForBtn(first->getIcon(), nullptr));
  EXPECT_TRUE(first->itemActionForBtn(first->getUpgradeButton(), nullptr));
  stage.frames(2);
  auto* upgrade = dynamic_cast<SkillUpgradeScene*>(root->getMainUI());
  ASSERT_NE(upgrade, nullptr);
  EXPECT_EQ(upgrade->targetId(), target);
  // A slot opens the selection without the target.
  upgrade->itemActionForSkillIcon(nullptr, nullptr);
  stage.frames(2);
  auto* select = dynamic_cast<SkillSelScene*>(root->getMainUI());
  ASSERT_NE(select, nullptr);
  for (SkillSelItem* r : select->rows()) EXPECT_NE(r->getInstanceId(), target);
  select->cancelSelItemAction(screenkit::sceneSprite(select, SkillSelScene::kCancelSprite), nullptr);
  stage.frames(2);
  EXPECT_EQ(root->getMainUI(), upgrade);
  EXPECT_TRUE(upgrade->pick().vecGID.empty());
  upgrade->itemActionForBtn(screenkit::sceneSprite(upgrade, SkillUpgradeScene::kBackSprite), nullptr);
  stage.frames(2);
  EXPECT_EQ(root->getMainUI(), page);
}

TEST_F(SkillFlow, EvolvingWithNothingPickedSendsNothing) {
  SkillScene* page = openSkills();
  ASSERT_NE(page, nullptr);
  auto* upgrade = new SkillUpgradeScene(page->rows().front()->getRecord());
  root->replaceMainUI(upgrade, POS_FROM_HEAD, opoint(0, 0), false, false);
  EXPECT_TRUE(
      upgrade->itemActionForBtn(screenkit::sceneSprite(upgrade, SkillUpgradeScene::kEvolveSprite), nullptr));
  EXPECT_EQ(toastText(), "请选择进化技能!");
}

// With no other skill to feed it, the material slot says so and opens no
// empty picker.
TEST_F(SkillFlow, PickingMaterialWithNoneHeldSaysWhy) {
  SkillScene* page = openSkills();
  ASSERT_NE(page, nullptr);
  _TSkillPara* target = page->rows().front()->getRecord();
  auto* upgrade = new SkillUpgradeScene(target);
  root->replaceMainUI(upgrade, POS_FROM_HEAD, opoint(0, 0), false, false);
  // The target alone is held (an empty list would be read again).
  std::vector<_TSkillPara*>& held = SkillModel::sharedModel()->getSkillParaInfoList();
  const std::vector<_TSkillPara*> kept = held;
  held.clear();
  for (_TSkillPara* p : kept)
    if (p->iId == target->iId) held.push_back(p);
  ASSERT_EQ(held.size(), 1u);
  upgrade->itemActionForSkillIcon(nullptr, nullptr);
  held = kept;
  EXPECT_EQ(toastText(), SkillUpgradeScene::kNoMaterial);
  EXPECT_EQ(root->getMainUI(), upgrade);
}

}  // namespace
