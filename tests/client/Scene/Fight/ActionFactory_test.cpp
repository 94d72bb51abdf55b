// The action factories on the demo battle packages: shake look-ups by
// direction, the shoot's time, boss attack points and delays, hurt delays,
// blood bars, hit effects, and steps that find nothing going on at once.
#include "client/Scene/Fight/ActionFactory/ActionFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/Fight/Card/CardItem.h"
#include "client/Scene/Fight/Card/CardManager.h"
#include "client/Scene/Fight/Card/HeroCard.h"
#include "client/Scene/Fight/Grid/GridItem.h"
#include "client/Scene/Fight/SkillAction/SkillManager.h"
#include "tests/client/Scene/Fight/FightFixture.h"

using namespace zelframe;
using namespace fighttest;

namespace {

class Steps : public ZelObject {
 public:
  void attackDone(Component*, void* data) {
    ++attacks;
    block = data;
  }
  void hurtDone(Component*) { ++hurts; }
  int attacks = 0, hurts = 0;
  void* block = nullptr;
};

class FactoryTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    if (HasFatalFailure() || !haveGL()) return;
    character = package("Character.pakx");
    res = package("FightRes.pakx");
    grid = GridManager::shareInstance();
    grid->setAppendWin(window);
    grid->initCreateGrids(5, 5, 0, 100, 59);
    manager.reset(new CardManager(window));
    skills.reset(new SkillManager());
  }
  void TearDown() override {
    cards.clear();
    skills.reset();
    manager.reset();
    RockActionFactory::destroyInstance();
    FightTest::TearDown();
  }
  HeroCard* card(int row, int col, bool isMe, int profession = 0) {
    cards.emplace_back(new HeroCard(window, character, row, col, isMe ? 2 : 101, 1, 0,
                                    static_cast<E_PROFESSION>(profession), isMe, PVE_FIGHT_TYPE, isMe,
                                    E_ADDITIONAL_BUFF_NONE));
    HeroCard* c = cards.back().get();
    c->maxSoldiers = c->soldiers = 1000;
    grid->bindCardToGrid(c, row, col);
    return c;
  }
  NormalSkill* skill(int effect, int skillClass, int icon = 0) {
    GameSvrClientProto::TFightTurn t;
    t.iEffectID = effect;
    t.iSkillClass = skillClass;
    return skillClass == 3 ? skills->getBossSkill(t, icon) : skills->getSkill(t);
  }
  AttackDataPara attack(HeroCard* attacker, std::vector<HeroCard*> targets, NormalSkill* s, int skillClass) {
    AttackDataPara p;
    p.cardManager = manager.get();
    p.layer = window;
    p.attacker = attacker;
    p.targets = std::move(targets);
    p.skill = s;
    p.skillClass = skillClass;
    p.profession = attacker ? attacker->profession : 0;
    p.attackSide = attacker && attacker->isMe ? 0 : 1;
    p.attackerSide = p.attackSide;
    p.callbackTarget = &steps;
    p.callback = callfuncND_selector(Steps::attackDone);
    return p;
  }
  HurterDataPara hurt(HeroCard* attacker, std::vector<HeroCard*> targets, NormalSkill* s, int skillClass) {
    HurterDataPara h;
    h.cardManager = manager.get();
    h.layer = window;
    h.attacker = attacker;
    h.targets = std::move(targets);
    h.skill = s;
    h.skillClass = skillClass;
    h.profession = attacker ? attacker->profession : 0;
    h.effectId = s ? s->effectId : 0;
    h.listener = &steps;
    h.callback = callfuncN_selector(Steps::hurtDone);
    return h;
  }
  // The combiner a shake action was built from, by its duration.
  static float seconds(ZCAction* a) {
    ZCFiniteTimeAction* f = dynamic_cast<ZCFiniteTimeAction*>(a);
    return f ? f->getDuration() : -1;
  }
  int combinerIndex(CCombiner* c) {
    std::vector<CABase*>* list = res->GetObjectList(ATYPE_COMBINER);
    for (size_t i = 0; list && i < list->size(); ++i)
      if ((*list)[i] == c) return static_cast<int>(i);
    return -1;
  }

  CProject* character = nullptr;
  CProject* res = nullptr;
  GridManager* grid = nullptr;
  std::unique_ptr<CardManager> manager;
  std::unique_ptr<SkillManager> skills;
  std::vector<std::unique_ptr<HeroCard>> cards;
  Steps steps;
};

TEST_F(FactoryTest, ShakesAreLookedUpByDirection) {
  HeroCard* low = card(3, 1, true);
  HeroCard* high = card(1, 1, false);
  HeroCard* lowBeside = card(3, 3, true);
  HeroCard* highBeside = card(1, 3, false);
  struct Case {
    HeroCard *attacker, *other;
    int direction;
  } dirs[] = {{low, high, 1},        {high, low, 2},     {low, lowBeside, 1},
              {high, highBeside, 2}, {nullptr, high, 0}, {low, nullptr, 0}};
  for (const Case& c : dirs) EXPECT_EQ(RockActionFactory::direction(c.attacker, c.other), c.direction);
  RockActionFactory* rock = RockActionFactory::sharedInstance();
  // Melee and ranged attacks up and down, and the hurt shakes for both.
  EXPECT_EQ(combinerIndex(rock->getNormalRockCombiner(false, true, 1)), 41);
  EXPECT_EQ(combinerIndex(rock->getNormalRockCombiner(false, true, 2)), 42);
  EXPECT_EQ(combinerIndex(rock->getNormalRockCombiner(true, true, 2)), 44);
  EXPECT_EQ(combinerIndex(rock->getNormalRockCombiner(true, false, 1)), 45);
  EXPECT_EQ(rock->getNormalRockCombiner(false, true, 0), nullptr);
  // Skills by profession + 256 x class; a negative direction takes any.
  EXPECT_EQ(RockActionFactory::skillKey(2, 2), 514);
  EXPECT_EQ(combinerIndex(rock->getSkillRockCombiner(2, 2, 514)), 48);
  EXPECT_EQ(combinerIndex(rock->getSkillRockCombiner(2, -1, 513)), 47);
  EXPECT_EQ(combinerIndex(rock->getSkillRockCombiner(3, 1, 512)), 46);
  EXPECT_EQ(rock->getSkillRockCombiner(2, 1, 999), nullptr);
  EXPECT_EQ(combinerIndex(rock->getBossRockCombiner(3, 2, 100)), 46);
  EXPECT_EQ(rock->getBossRockCombiner(2, 2, 100), nullptr);
}

TEST_F(FactoryTest, TheShakeFactoryHoldsItsPackage) {
  RockActionFactory* rock = RockActionFactory::sharedInstance();
  ASSERT_NE(rock->getNormalRockCombiner(false, true, 1), nullptr);
  // The fight lets the package go; the factory keeps its own reference.
  held.erase(std::find(held.begin(), held.end(), std::string("FightRes.pakx")));
  ResManager::sharedInstance()->releaseRes("FightRes.pakx");
  res = nullptr;
  EXPECT_EQ(ResManager::sharedInstance()->countOf("FightRes.pakx"), 1);
  EXPECT_NE(rock->getNormalRockCombiner(false, true, 2), nullptr);
  RockActionFactory::destroyInstance();
  EXPECT_EQ(ResManager::sharedInstance()->countOf("FightRes.pakx"), 0);
}

TEST_F(FactoryTest, TheAttackShakeFiresTheBlowOrLandsItAtOnce) {
  HeroCard* attacker = card(3, 1, true, 0);
  HeroCard* target = card(1, 1, false);
  Steps blows;
  CallFuncManager::sharedInstance()->registerScudCallFunc(
      "fashenjineng", window,
      ScudCallFuncAction::create(0, "fashenjineng",
                                 ZCCallFuncN::create(&blows, callfuncN_selector(Steps::hurtDone)), nullptr));
  AttackDataPara p = attack(attacker, {target}, skill(1, 1), 1);
  attacker->runAction(AttackerActionFactory::createCardShakeAction(&p));
  frames(15);
  EXPECT_EQ(blows.hurts, 1);
  EXPECT_EQ(steps.attacks, 1);
  EXPECT_EQ(steps.block, &p);
  // A general of a profession without a shake row: no combiner, and still
  // the blow lands and the step ends.
  CallFuncManager::sharedInstance()->registerScudCallFunc(
      "fashenjineng", window,
      ScudCallFuncAction::create(0, "fashenjineng",
                                 ZCCallFuncN::create(&blows, callfuncN_selector(Steps::hurtDone)), nullptr));
  AttackDataPara q = attack(attacker, {target}, skill(3, 2), 2);
  q.profession = 7;
  attacker->runAction(AttackerActionFactory::createCardShakeAction(&q));
  frames(2);
  EXPECT_EQ(blows.hurts, 2);
  EXPECT_EQ(steps.attacks, 2);
}

// Every named call a shake fires, in order.
std::vector<std::string> g_firedCalls;
bool recordCall(const std::string& name, float) {
  g_firedCalls.push_back(name);
  return true;
}

TEST_F(FactoryTest, TheAttackShakeFiresTheBlowOnce) {
  // The package's shakes name the blow; a shake without a row gets it from
  // the factory. Either way it lands once: a second call came after the turn
  // had let the name go.
  HeroCard* target = card(1, 1, false);
  struct Case {
    const char* what;
    int profession, effect, skillClass;
  } cases[] = {
      {"a normal melee blow", 0, 1, 1},
      {"a normal ranged blow", 1, 1, 1},
      {"a general's skill", 0, 3, 2},
      {"a profession without a shake row", 7, 3, 2},
  };
  CallFuncManager::sharedInstance();
  LumoGameSystem::setNamedCallRunner(&recordCall);
  for (const Case& c : cases) {
    g_firedCalls.clear();
    HeroCard* attacker = card(3, 1, true, c.profession);
    AttackDataPara p = attack(attacker, {target}, skill(c.effect, c.skillClass), c.skillClass);
    p.profession = c.profession;
    attacker->runAction(AttackerActionFactory::createCardShakeAction(&p));
    frames(15);
    EXPECT_EQ(g_firedCalls, std::vector<std::string>{"fashenjineng"}) << c.what;
  }
  LumoGameSystem::setNamedCallRunner(nullptr);
}

TEST_F(FactoryTest, TheShootTakesItsTimeFromTheDistance) {
  HeroCard* attacker = card(4, 2, true, 2);
  HeroCard* far = card(2, 2, false);
  HeroCard* near = card(3, 2, false);
  NormalSkill* arrow = skill(2, 1);
  struct Case {
    HeroCard* target;
    float seconds;
  } cases[] = {{far, 2 * 173 * 0.08f / 300}, {near, 173 * 0.08f / 300}};
  for (const Case& c : cases) {
    AttackDataPara p = attack(attacker, {c.target}, arrow, 1);
    EXPECT_NEAR(AttackerActionFactory::shootSeconds(&p), c.seconds, 1e-5);
  }
  // Two card heights apart: 0.08 s.
  far->cardItem->setPosition(attacker->cardItem->getX(), attacker->cardItem->getY() - 300);
  AttackDataPara p = attack(attacker, {far}, arrow, 1);
  EXPECT_FLOAT_EQ(AttackerActionFactory::shootSeconds(&p), 0.08f);
  // A picture without a height measures nothing: the projectile's own time.
  attacker->cardItem->setSize(110, 0);
  EXPECT_FLOAT_EQ(AttackerActionFactory::shootSeconds(&p), arrow->attackAction->GetActionTotalTimeOfSecond());
  attacker->cardItem->setSize(110, 150);
  // The shot ends with the callback.
  attacker->runAction(AttackerActionFactory::createCardShootAction(&p));
  frames(6);
  EXPECT_EQ(steps.attacks, 1);
}

TEST_F(FactoryTest, BossAttacksCentreByTheirArea) {
  HeroCard* boss = card(1, 2, false);
  HeroCard* target = card(4, 0, true);
  NormalSkill* s = skill(100, 3, 201);
  struct Case {
    int area, side;
    std::vector<HeroCard*> targets;
    opoint point;
  } cases[] = {
      {5, 1, {target}, fightfx::middleCellCentre(manager.get(), 4)},
      {5, 1, {}, opoint(0, 0)},
      {1, 1, {target}, fightfx::middleCellCentre(manager.get(), 3)},
      {1, 0, {target}, fightfx::middleCellCentre(manager.get(), 1)},
      {3, 1, {target}, fightfx::centreOf(boss)},
  };
  for (const Case& c : cases) {
    s->bossAttackArea = c.area;
    AttackDataPara p = attack(boss, c.targets, s, 3);
    p.attackSide = c.side;
    opoint at = AttackerActionFactory::bossAttackPoint(&p);
    EXPECT_EQ(at.ix, c.point.ix) << c.area << "/" << c.side;
    EXPECT_EQ(at.iy, c.point.iy);
  }
}

TEST_F(FactoryTest, ABossStrikesEveryTargetByThrees) {
  HeroCard* boss = card(0, 2, false);
  std::vector<HeroCard*> targets;
  for (int i = 0; i < 5; ++i) targets.push_back(card(3 + i / 3, i % 3, true));
  NormalSkill* s = skill(100, 3, 201);
  AttackDataPara p = attack(boss, targets, s, 3);
  std::set<Component*> seen(window->getChildren().begin(), window->getChildren().end());
  AttackerActionFactory::runBossSkillAllAttackAction(&p);
  // The frame on which each copy appears, in order of appearance.
  std::vector<int> arrivals;
  for (int f = 1; f <= 12; ++f) {
    frames(1);
    for (Component* c : window->getChildren())
      if (seen.insert(c).second) arrivals.push_back(f);
  }
  // Delays 0, 0.1, 0.2, 0, 0.1 s: two, two, then one, 0.1 s (3 frames) apart.
  ASSERT_EQ(arrivals.size(), 5u);
  EXPECT_EQ(arrivals[0], arrivals[1]);
  EXPECT_EQ(arrivals[2], arrivals[3]);
  EXPECT_NEAR(arrivals[2] - arrivals[0], 3, 1);
  EXPECT_NEAR(arrivals[4] - arrivals[0], 6, 1);
}

TEST_F(FactoryTest, ABossPrepareFillsItsNodesAndFinishes) {
  HeroCard* boss = card(1, 2, false);
  NormalSkill* s = skill(100, 3, 201);
  AttackDataPara p = attack(boss, {card(3, 2, true)}, s, 3);
  int finished = 0;
  manager->setBossPrepareListener([&] { ++finished; });
  AttackerActionFactory::runBossSkillPrepareAction(&p, manager->getFightEffectProject());
  frames(30);
  EXPECT_EQ(finished, 0);
  frames(12);  // 1.15 s after the start
  EXPECT_EQ(finished, 1);
  // Without its combiner the prepare ends at once.
  AttackerActionFactory::runBossSkillPrepareAction(&p, res);
  EXPECT_EQ(finished, 2);
}

TEST_F(FactoryTest, HurtsWaitForTheSkillsDelay) {
  HeroCard* attacker = card(3, 1, true, 0);
  HeroCard* target = card(1, 1, false);
  target->setCardDamage(120);
  struct Case {
    int delayMs;
    float seconds;  // before the number and bar
  } cases[] = {{0, 0}, {-50, 0}, {250, 0.25f}};
  NormalSkill* s = skill(3, 2);
  for (const Case& c : cases) {
    s->hurtDelayMs = c.delayMs;
    HurterDataPara h = hurt(attacker, {target}, s, 2);
    ZCAction* bar = HurterActionFactory::createBloodBarAction(h);
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(seconds(bar), c.seconds + 0.4f, 1e-5) << c.delayMs;
    zcDiscardUnowned(bar);
  }
}

TEST_F(FactoryTest, BloodBarsKeepASliverAndEmptyAtNone) {
  struct Case {
    int soldiers, max, width;
    float ratio;
  } cases[] = {{500, 1000, 88, 0.5f}, {1, 1000, 40, 1.0f / 40}, {0, 1000, 40, 0},    {1200, 1000, 40, 1},
               {-5, 1000, 40, 0},     {10, 0, 40, 0},           {1, 1000, 0, 0.001f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(HurterActionFactory::bloodRatio(c.soldiers, c.max, c.width), c.ratio)
        << c.soldiers << "/" << c.max;
  // A hurt card's bar scales in 0.4 s to what it has left.
  HeroCard* attacker = card(3, 1, true);
  HeroCard* target = card(1, 1, false);
  target->setCardDamage(750);
  HurterDataPara h = hurt(attacker, {target}, skill(1, 1), 1);
  CAction* front = target->cardItem->getBloodFront();
  front->runAction(HurterActionFactory::createBloodBarAction(h));
  frames(15);
  EXPECT_FLOAT_EQ(front->getScaleX(), 0.25f);
}

TEST_F(FactoryTest, AHitShowsItsNumberTintAndCallsBack) {
  HeroCard* attacker = card(3, 1, true, 0);
  HeroCard* target = card(1, 1, false);
  target->setCardDamage(350);
  target->isCritical = true;
  HurterDataPara h = hurt(attacker, {target}, skill(1, 1), 1);
  ZCAction* step = HurterActionFactory::createCardAction(h);
  ASSERT_NE(step, nullptr);
  target->runAction(step);
  frames(2);
  EXPECT_TRUE(target->cardItem->isTexColorEnabled());
  frames(30);
  EXPECT_EQ(steps.hurts, 1);
  // A hurt naming no card is skipped, not read past its list.
  h.hurtIndex = 3;
  EXPECT_EQ(HurterActionFactory::createCardAction(h), nullptr);
  EXPECT_EQ(HurterActionFactory::createBloodBarAction(h), nullptr);
  float d = -1;
  EXPECT_EQ(HurterActionFactory::createHurtAction(h, d), nullptr);
  EXPECT_EQ(h.effectNode, nullptr);
  h.targets = {nullptr};
  h.hurtIndex = 0;
  EXPECT_EQ(HurterActionFactory::createCardAction(h), nullptr);
}

TEST_F(FactoryTest, HitEffectsTakeTheirTemplateAndTurn) {
  HeroCard* attacker = card(1, 1, false, 1);
  HeroCard* front = card(3, 1, true);
  HeroCard* rear = card(4, 0, true);
  NormalSkill* s = skill(3, 2);  // rotates its hits
  HurterDataPara h = hurt(attacker, {front, rear}, s, 2);
  float d = 0;
  ZCAction* hit = HurterActionFactory::createHurtAction(h, d);
  ASSERT_NE(hit, nullptr);
  ASSERT_NE(h.effectNode, nullptr);
  EXPECT_FLOAT_EQ(d, s->hurtAction->GetActionTotalTimeOfSecond());
  // From above: turned; a profession-1 general aims at the rearmost row.
  EXPECT_TRUE(HurterActionFactory::isHurtActionRotate(h));
  opoint at = HurterActionFactory::getSkillHurtActionPosition(h);
  EXPECT_EQ(at.iy, fightfx::centreOf(rear).iy);
  zcDiscardUnowned(hit);
  // A miss takes the miss effect, at the card itself.
  h.isMiss = true;
  EXPECT_EQ(HurterActionFactory::getSkillHurtActionPosition(h).iy, fightfx::centreOf(front).iy);
  hit = HurterActionFactory::createHurtAction(h, d);
  EXPECT_FLOAT_EQ(d, s->missAction->GetActionTotalTimeOfSecond());
  zcDiscardUnowned(hit);
  // Parry only for a parried card.
  EXPECT_EQ(HurterActionFactory::createParryAction(h), nullptr);
  EXPECT_EQ(h.effectNode, nullptr);
  h.isParry = true;
  ZCAction* parry = HurterActionFactory::createParryAction(h);
  EXPECT_NE(parry, nullptr);
  EXPECT_NE(h.effectNode, nullptr);
  zcDiscardUnowned(parry);
  // The background effect sits behind the cards.
  ZCAction* bg = HurterActionFactory::createBgEffectAction(h, -1);
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(s->bgEffectAction->getShowPriority(), -1);
  zcDiscardUnowned(bg);
  // A boss hit without damage shows its attack animation instead.
  NormalSkill* boss = skill(100, 3, 201);
  HurterDataPara b = hurt(attacker, {front}, boss, 3);
  front->setCardDamage(0);
  hit = HurterActionFactory::createHurtAction(b, d);
  EXPECT_FLOAT_EQ(d, boss->attackAction->GetActionTotalTimeOfSecond());
  zcDiscardUnowned(hit);
}

TEST_F(FactoryTest, AFlightGoesToTheTargetAndBackHome) {
  HeroCard* attacker = card(3, 1, true, 0);
  HeroCard* target = card(1, 3, false);
  NormalSkill* s = skill(1, 1);
  AttackDataPara p = attack(attacker, {target}, s, 1);
  p.raisePriority = true;
  int homeX = attacker->cardItem->getX(), homeY = attacker->cardItem->getY();
  attacker->runAction(AttackerActionFactory::createCardMoveAction(&p));
  EXPECT_EQ(attacker->cardItem->getShowPriority(), 5);
  EXPECT_EQ(manager->getHurtPara().attackerHome.ix, homeX);
  frames(15);
  opoint strike = grid->getAttackPos(attacker, target);
  EXPECT_EQ(attacker->cardItem->getX(), strike.ix);
  EXPECT_EQ(attacker->cardItem->getY(), strike.iy);
  EXPECT_EQ(steps.attacks, 1);
  EXPECT_FALSE(attacker->cardItem->isTrailing());
  HurterDataPara h = hurt(attacker, {target}, s, 1);
  h.attackerHome = manager->getHurtPara().attackerHome;
  HurterActionFactory::createMoveBackAction(h, 0);
  frames(20);
  EXPECT_EQ(attacker->cardItem->getX(), homeX);
  EXPECT_EQ(attacker->cardItem->getY(), homeY);
  EXPECT_EQ(steps.hurts, 1);
}

TEST_F(FactoryTest, MeleeCardsChargeToTheMiddle) {
  HeroCard* a = card(3, 0, true);
  HeroCard* b = card(3, 1, true);
  MeleeDataPara p;
  p.layer = window;
  p.rows = {{3, {a, b}}};
  MeleeActionFactory::pCardManager = manager.get();
  MeleeActionFactory::cardMove(&p);
  EXPECT_GE(a->cardItem->getComponentIndexOf(a->cardItem->getHurtLight()), 0);
  frames(80);
  EXPECT_FALSE(a->cardItem->isVisible());
  EXPECT_FALSE(b->cardItem->isVisible());
  // Each ended on the middle of the view, at its own column.
  EXPECT_EQ(a->cardItem->getY(), kViewH / 2);
  EXPECT_EQ(b->cardItem->getX(), grid->getGrids()[3 * 5 + 1]->toCardPosition(b).ix);
  MeleeActionFactory::pCardManager = nullptr;
}

}  // namespace
