// Image numbers and the number pop-up read back by their pixels, and the
// projectile's turn at every octant.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/Fight/Actions/NumberAction.h"
#include "client/Scene/Fight/Actions/ShootAction.h"
#include "client/Scene/Fight/Card/CardItem.h"
#include "client/Scene/Fight/Card/HeroCard.h"
#include "client/Scene/Util/ImageNumber.h"
#include "tests/client/Scene/Fight/FightFixture.h"

using namespace zelframe;
using namespace fighttest;

namespace {

// The demo glyphs: damage red, healing green, critical damage amber; digits
// 22 x 30 (critical 30 x 40), the sign 15 wide (critical 19).
const uint32_t kDamage = 0xFF5252, kHeal = 0x69F0AE, kCritical = 0xFFAB00;

class FightActionsTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    if (HasFatalFailure() || !haveGL()) return;
    res = package("FightRes.pakx");
    character = package("Character.pakx");
  }
  static bool is(zeltest::Pixel p, uint32_t rgb) {
    auto near = [](int a, int b) { return a - b < 40 && b - a < 40; };
    return near(p.r, (rgb >> 16) & 0xFF) && near(p.g, (rgb >> 8) & 0xFF) && near(p.b, rgb & 0xFF);
  }
  // Which glyph widths a row of pixels shows from x on: runs of `rgb`
  // pixels at the glyphs' top edge (the labels sit in their middles).
  std::vector<int> runs(const std::vector<uint8_t>& px, int x, int y, uint32_t rgb) {
    std::vector<int> out;
    int run = 0;
    for (int i = x; i < kViewW; ++i) {
      if (is(atIn(px, i, y), rgb)) {
        ++run;
      } else {
        if (run) out.push_back(run);
        run = 0;
        if (!out.empty() && i > x + 400) break;
      }
    }
    if (run) out.push_back(run);
    return out;
  }

  CProject* res = nullptr;
  CProject* character = nullptr;
};

TEST_F(FightActionsTest, ImageNumbersLeadWithTheSignAndTheHighestDigit) {
  ImageNumber n;
  n.setNumberComp(-1234, res, NumberAction::kDamageSprite, true);
  ASSERT_EQ(n.getDigitCount(), 5);
  EXPECT_EQ(n.getWidth(), 15 + 4 * 22);
  EXPECT_EQ(n.getHeight(), 30);
  EXPECT_FALSE(n.isFocusable());
  // The sign first, then 1, 2, 3, 4: glyph k stands at the running width.
  EXPECT_EQ(n.getComponent(4)->getX(), 0);            // the sign, appended last
  EXPECT_EQ(n.getComponent(3)->getX(), 15);           // 1
  EXPECT_EQ(n.getComponent(0)->getX(), 15 + 3 * 22);  // 4, appended first
  n.setPosition(100, 200);
  window->append(&n);
  std::vector<uint8_t> px = paint();
  window->remove(&n);
  // Five glyph boxes side by side at their top row, nothing after them.
  int total = 0;
  for (int w : runs(px, 100, 201, kDamage)) total += w;
  EXPECT_EQ(total, 15 + 4 * 22);
  EXPECT_FALSE(is(atIn(px, 100 + 103 + 2, 201), kDamage));
  EXPECT_TRUE(is(atIn(px, 101, 201), kDamage));
}

TEST_F(FightActionsTest, ImageNumbersOfZeroMissingGlyphsAndMissingSprites) {
  ImageNumber n;
  n.setNumberComp(0, res, NumberAction::kHealSprite, false);
  EXPECT_EQ(n.getDigitCount(), 1);
  EXPECT_EQ(n.getWidth(), 22);
  // Sprite 0 of the package holds one action only: the 0 of 101 is kept,
  // the ones are left out and the gap closes.
  n.setNumberComp(101, res, 0, false);
  EXPECT_EQ(n.getDigitCount(), 1);
  EXPECT_EQ(n.getComponent(0)->getX(), 0);
  // No project: nothing changes; no sprite: nothing shown.
  n.setNumberComp(55, nullptr, 4, true);
  EXPECT_EQ(n.getNumber(), 101);
  n.setNumberComp(55, res, 999, true);
  EXPECT_EQ(n.getDigitCount(), 0);
  EXPECT_EQ(n.getWidth(), 0);
  // The lowest int keeps all its digits.
  n.setNumberComp(-2147483647 - 1, res, NumberAction::kDamageSprite, false);
  EXPECT_EQ(n.getDigitCount(), 10);
}

TEST_F(FightActionsTest, DamageAndHealingPopUpInTheirGlyphs) {
  struct Case {
    int number;
    bool critical;
    int sprite;
    uint32_t colour;
    int glyphW, signW, glyphH;
  } cases[] = {{-350, true, 6, kCritical, 30, 19, 40},
               {120, false, 5, kHeal, 22, 15, 30},
               {0, false, 4, kDamage, 22, 15, 30},
               {-7, false, 4, kDamage, 22, 15, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(NumberAction::glyphSprite(c.number, c.critical), c.sprite);
    // Over a card's picture at (300, 400), 110 x 150.
    NumberAction* a =
        NumberAction::create(0.8f, window, c.number, opoint(300, 400), osize(110, 150), c.critical, false);
    a->retain();
    ImageNumber* n = a->getNumber();
    int digits = c.number == 0 ? 1 : static_cast<int>(std::to_string(std::abs(c.number)).size());
    int width = c.signW + digits * c.glyphW;
    ASSERT_EQ(n->getWidth(), width);
    EXPECT_EQ(n->getX(), 300 + (110 - width) / 2);
    EXPECT_EQ(n->getY(), 400 + (150 - c.glyphH) / 2);
    EXPECT_EQ(n->getShowPriority(), 11);
    // It starts at nothing and has grown to full size on its way.
    EXPECT_FLOAT_EQ(n->getScaleX(), 0);
    a->startWithTarget(window);
    a->update(0.5f);  // the grow is over, the rise has begun
    EXPECT_NEAR(n->getScaleX(), 1.0f, 0.01f);
    std::vector<uint8_t> px = paint();
    int total = 0;
    for (int w : runs(px, n->getX(), n->getY() + 1, c.colour)) total += w;
    EXPECT_EQ(total, width);
    a->update(1);
    a->stop();
    a->release();
    EXPECT_EQ(window->getComponentIndexOf(n), -1);
  }
}

TEST_F(FightActionsTest, TheProjectileFacesItsTargetAtEveryOctant) {
  struct Case {
    int dx, dy;
    int degrees;
  } cases[] = {{0, -100, 0},  {100, -100, -45}, {100, 0, -90}, {100, 100, -135},
               {0, 100, 180}, {-100, 100, 135}, {-100, 0, 90}, {-100, -100, 45}};
  opoint from(300, 500);
  for (const Case& c : cases) {
    double a = ShootAction::facingDegrees(from, opoint(from.ix + c.dx, from.iy + c.dy));
    EXPECT_EQ(static_cast<int>(a), c.degrees) << c.dx << "," << c.dy;
  }
  // A target on the attacker itself gives no direction, not a broken angle.
  EXPECT_EQ(ShootAction::facingDegrees(from, from), 0);
  // The end point: straight up, a 12 x 48 arrow stops with its top on the
  // target's centre line; turned right, half its length left of it.
  opoint up = ShootAction::endPoint(opoint(300, 200), 0, 12, 48);
  EXPECT_EQ(up.ix, 300 - 6);
  EXPECT_EQ(up.iy, 200 + 24 - 24);
  opoint right = ShootAction::endPoint(opoint(300, 200), -90, 12, 48);
  EXPECT_EQ(right.ix, 300 - 24 - 6);
  EXPECT_EQ(right.iy, 200 - 24);
}

TEST_F(FightActionsTest, ShotsFlyOneCopyToEachTarget) {
  HeroCard attacker(window, character, 3, 2, 2, 1, 0, E_PROFESSION_2, true, PVE_FIGHT_TYPE, true,
                    E_ADDITIONAL_BUFF_NONE);
  HeroCard left(window, character, 1, 0, 101, 0, 0, E_PROFESSION_0, false, PVE_FIGHT_TYPE, false,
                E_ADDITIONAL_BUFF_NONE);
  HeroCard right(window, character, 1, 4, 101, 0, 0, E_PROFESSION_0, false, PVE_FIGHT_TYPE, false,
                 E_ADDITIONAL_BUFF_NONE);
  attacker.cardItem->setPosition(265, 630);
  left.cardItem->setPosition(9, 284);
  right.cardItem->setPosition(521, 284);
  CProject* effects = package("FightEffect.pakx");
  CSprite* arrow = dynamic_cast<CSprite*>(effects->GetObject(41, ATYPE_SPRITE));
  CAction* projectile = dynamic_cast<CAction*>(arrow->GetAction(0));
  EXPECT_EQ(ShootAction::create(0.5f, window, &attacker, projectile, nullptr), nullptr);
  EXPECT_EQ(ShootAction::create(0.5f, nullptr, &attacker, projectile, &left, nullptr), nullptr);
  EXPECT_EQ(ShootAction::create(0.5f, window, nullptr, projectile, &left, nullptr), nullptr);
  ShootAction* shot = ShootAction::create(0.5f, window, &attacker, projectile, &left, &right, nullptr);
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->getCopies().size(), 2u);
  // Each starts on the attacker's centre, turned towards its own target.
  CAction* first = shot->getCopies()[0];
  EXPECT_EQ(first->getX(), 265 + 55 - first->getWidth() / 2);
  EXPECT_GT(first->getRotateAngle(), 0);
  EXPECT_LT(shot->getCopies()[1]->getRotateAngle(), 0);
  shot->retain();
  window->runAction(shot);
  frames(1);
  EXPECT_GE(window->getComponentIndexOf(first), 0);
  frames(20);
  EXPECT_EQ(ZelNode::sharedActionManager()->numberOfRunningActionsInTarget(window), 0u);
  EXPECT_EQ(first->getX(), shot->getEndPoints()[0].ix);
  EXPECT_EQ(first->getY(), shot->getEndPoints()[0].iy);
  // The copies leave the layer with the action.
  shot->release();
  EXPECT_EQ(window->getComponentIndexOf(first), -1);
}

}  // namespace
