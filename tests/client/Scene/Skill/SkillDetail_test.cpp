// The skill detail dialog over the demo skill package: name, power, icon
// and class badge of a record, its own copy of the record, and what closes
// it.
#include <gtest/gtest.h>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "client/Scene/Skill/SkillDetailScene.h"
#include "tests/client/Scene/Heros/HeroStage.h"

using namespace zelframe;
using namespace herostage;

namespace {

TEST_F(DialogStage, ASkillShowsItsRecordAndItsClassBadge) {
  struct Case {
    int skill;
    bool badge;
    int frame;
  } cases[] = {{40001, true, 1}, {40002, true, 2}, {40003, true, 3}, {40004, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skill);
    _TSkillPara record;
    ASSERT_EQ(SkillModel::searchSkillDetailById(record, c.skill, 1, 0), 1);
    SkillDetailScene* d = keep(new SkillDetailScene(&record));
    ASSERT_NE(d->getNameText(), nullptr);
    EXPECT_EQ(d->getNameText()->getString(), record.skillName);
    EXPECT_EQ(std::string(d->getPowerText()->getString()), std::to_string(record.fSword));
    EXPECT_EQ(d->getNameText()->getFrontColor(), (int)0xFFEEC600);
    EXPECT_NE(d->getIcon(), nullptr);
    CABase* badge = d->getScene()->GetSprite(SkillDetailScene::kClassSprite);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->isVisible(), c.badge);
    if (c.badge) {
      EXPECT_EQ(badge->GetSubIndex(), c.frame);
    }
  }
}

TEST_F(DialogStage, TheSkillDialogKeepsItsOwnCopy) {
  _TSkillPara record;
  ASSERT_EQ(SkillModel::searchSkillDetailById(record, 40002, 1, 0), 1);
  const std::string name = record.skillName;
  SkillDetailScene* d = keep(new SkillDetailScene(&record));
  record.skillName = "gone";
  record.fSword = -1;
  EXPECT_EQ(d->getRecord().skillName, name);
  EXPECT_NE(d->getRecord().fSword, -1);
}

TEST_F(DialogStage, TheCloseAreaAndTheBackKeyCloseASkillOtherSpritesDoNot) {
  _TSkillPara record;
  ASSERT_EQ(SkillModel::searchSkillDetailById(record, 40001, 1, 0), 1);
  SkillDetailScene* d = keep(new SkillDetailScene(&record));
  CScene* scene = d->getScene();
  EXPECT_FALSE(d->itemActionForBtn(scene->GetSprite(SkillDetailScene::kClassSprite), nullptr));
  EXPECT_TRUE(d->itemActionForBtn(scene->GetSprite(SkillDetailScene::kCloseSprite), nullptr));
  SkillDetailScene* keyed = keep(new SkillDetailScene(&record));
  EXPECT_TRUE(keyed->keyPressed(SkillDetailScene::kBackKey));
  opened.clear();  // both disposed: the engine frees them
}

}  // namespace
