// Skill records from the demo effect package: the cells of each table, the
// defaults of absent rows, the boss's prepare animations with the -1 row
// for any boss, and bosses that never move.
#include "client/Scene/Fight/SkillAction/SkillManager.h"

#include <gtest/gtest.h>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "tests/client/Scene/Fight/FightFixture.h"

using namespace zelframe;
using namespace fighttest;

namespace {

class SkillTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    if (HasFatalFailure() || !haveGL()) return;
    skills = new SkillManager();
    effects = skills->getProject();
    ASSERT_NE(effects, nullptr);
  }
  void TearDown() override {
    delete skills;
    FightTest::TearDown();
  }
  GameSvrClientProto::TFightTurn turn(int effect, int skillClass) {
    GameSvrClientProto::TFightTurn t;
    t.iEffectID = effect;
    t.iSkillClass = skillClass;
    return t;
  }
  CAction* actionOf(int sprite, int action) {
    CSprite* s = dynamic_cast<CSprite*>(effects->GetObject(sprite, ATYPE_SPRITE));
    return s ? dynamic_cast<CAction*>(s->GetAction(action)) : nullptr;
  }

  SkillManager* skills = nullptr;
  CProject* effects = nullptr;
};

TEST_F(SkillTest, AnUnknownEffectGivesTheDefaults) {
  GameSvrClientProto::TFightTurn t = turn(999, 1);
  NormalSkill* s = skills->getSkill(t);
  ASSERT_NE(dynamic_cast<Skill*>(s), nullptr);
  EXPECT_EQ(s->effectId, 999);
  EXPECT_FALSE(s->isShoot || s->rotateHurt || s->isMove || s->hasBgEffect || s->hasChargeEffect ||
               s->attackAfterMove);
  EXPECT_TRUE(s->hurtEffectOnAll);
  EXPECT_TRUE(s->tintOnHurt);
  EXPECT_EQ(s->hurtDelayMs, 0);
  EXPECT_EQ(s->dieDelayMs, 0);
  EXPECT_EQ(s->attackAction, nullptr);
  EXPECT_EQ(s->hurtAction, nullptr);
  EXPECT_TRUE(s->text1.empty());
  // Miss and parry are always sprite 0's.
  EXPECT_EQ(s->missAction, actionOf(0, 0));
  EXPECT_EQ(s->parryAction, actionOf(0, 1));
  EXPECT_NE(s->missAction, nullptr);
}

TEST_F(SkillTest, RowsOfTheSkillTableBecomeTheSwitches) {
  struct Case {
    int effect;
    bool shoot, rotate, move, bg, charge, afterMove, onAll, tint;
    int delay, dieDelay;
    const char *prepare, *attack;
    int sprite;
  } cases[] = {
      {1, false, false, true, false, false, false, true, true, 0, 1000, "", "attack_mengjiang.ogg", 40},
      {2, true, true, false, false, false, false, true, true, 0, 1000, "", "attack_shengong.ogg", 41},
      {3, false, true, false, true, false, false, true, true, 250, 1999, "skill_zhimou1.ogg",
       "skill_zhimou2.ogg", 42},
      {4, false, false, true, false, true, true, false, false, 0, 999, "skill_mengjiang1.ogg",
       "skill_mengjiang2.ogg", 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    GameSvrClientProto::TFightTurn t = turn(c.effect, 2);
    NormalSkill* s = skills->getSkill(t);
    EXPECT_EQ(s->isShoot, c.shoot);
    EXPECT_EQ(s->rotateHurt, c.rotate);
    EXPECT_EQ(s->isMove, c.move);
    EXPECT_EQ(s->hasBgEffect, c.bg);
    EXPECT_EQ(s->hasChargeEffect, c.charge);
    EXPECT_EQ(s->attackAfterMove, c.afterMove);
    EXPECT_EQ(s->hurtEffectOnAll, c.onAll);
    EXPECT_EQ(s->tintOnHurt, c.tint);
    EXPECT_EQ(s->hurtDelayMs, c.delay);
    EXPECT_EQ(s->dieDelayMs, c.dieDelay);
    EXPECT_EQ(s->text1, c.prepare);
    EXPECT_EQ(s->text2, c.attack);
    EXPECT_EQ(s->attackAction, actionOf(c.sprite, 0));
    EXPECT_EQ(s->hurtAction, actionOf(c.sprite, 1));
    EXPECT_EQ(s->bgEffectAction, c.bg ? actionOf(c.sprite, 2) : nullptr);
    // Each plays once.
    EXPECT_FALSE(s->attackAction->isCirclePlay());
  }
}

TEST_F(SkillTest, BossesTakeTheirSideAnimationsAndNeverMove) {
  struct Case {
    int icon;
    const char* row;  // the row of table 4 their sides come from
    int sideRow;
  } cases[] = {{201, "own", 0}, {7, "any", 1}, {-1, "any", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    GameSvrClientProto::TFightTurn t = turn(100, 3);
    NormalSkill* s = skills->getBossSkill(t, c.icon);
    EXPECT_EQ(dynamic_cast<Skill*>(s), nullptr);
    // Column 5 is set for this boss, and still it stays.
    EXPECT_FALSE(s->isMove);
    EXPECT_FALSE(s->isShoot);
    EXPECT_FALSE(s->hasChargeEffect);
    EXPECT_EQ(s->bossPrepareAction, actionOf(43, 0));
    EXPECT_EQ(s->attackAction, actionOf(43, 1));
    EXPECT_EQ(s->hurtAction, actionOf(43, 2));
    EXPECT_EQ(s->bgEffectAction, actionOf(43, 3));
    EXPECT_EQ(s->bossAttackArea, 5);
    EXPECT_TRUE(s->bossFlipOnSide1);
    EXPECT_TRUE(s->attackAsHitWhenNoDamage);
    EXPECT_FALSE(s->skipBossAttackAction);
    EXPECT_EQ(s->hurtDelayMs, 300);
    EXPECT_EQ(s->text2, "king_suiyunzhan.ogg");
    ASSERT_NE(s->bossSideActions[0], nullptr);
    ASSERT_NE(s->bossSideActions[1], nullptr);
    EXPECT_NE(s->bossSideActions[0], s->bossSideActions[1]);
    CAction* own = dynamic_cast<CAction*>(TableDataSearcher::searchComponent<CAction>(
        effects, 4, 2, c.icon == 201 ? 201 : -1, 0, ATYPE_ACTION));
    EXPECT_EQ(s->bossSideActions[0], own) << c.row;
  }
  GameSvrClientProto::TFightTurn t = turn(101, 3);
  NormalSkill* s = skills->getBossSkill(t, 201);
  EXPECT_TRUE(s->skipBossAttackAction);
  EXPECT_EQ(s->bossAttackArea, 2);
  EXPECT_FALSE(s->hurtEffectOnAll);
  EXPECT_FALSE(s->tintOnHurt);
  EXPECT_EQ(s->bgEffectAction, nullptr);
}

TEST_F(SkillTest, ANewRequestEndsTheRecordBefore) {
  GameSvrClientProto::TFightTurn t = turn(3, 2);
  NormalSkill* first = skills->getSkill(t);
  ASSERT_EQ(skills->getCurrent(), first);
  // An effect of the first record is playing when the next turn asks.
  CAction* attack = first->attackAction;
  window->append(attack);
  attack->runAction(ZCDelayTime::create(5));
  EXPECT_EQ(ZelNode::sharedActionManager()->numberOfRunningActionsInTarget(attack), 1u);
  GameSvrClientProto::TFightTurn next = turn(1, 1);
  NormalSkill* second = skills->getSkill(next);
  EXPECT_EQ(skills->getCurrent(), second);
  EXPECT_EQ(ZelNode::sharedActionManager()->numberOfRunningActionsInTarget(attack), 0u);
  window->remove(attack);
}

}  // namespace
