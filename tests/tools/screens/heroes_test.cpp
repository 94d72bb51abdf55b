// The hero screens as the harness draws them from the demo set: a few
// pixels of each where the heroes, skill and equipment packages put their
// rectangles, and the labels of their buttons.
#include <gtest/gtest.h>

#include "tests/tools/screens/ScreenSpots.h"

namespace {

using namespace screentest;

// Colours of tools/demores/desc/packages/{Heros,Skill,Equipment,Character}.pakx.
const uint32_t kHeroBlack = 0x000000, kHeroGround = 0x1E1812, kRow = 0xF5ECD7, kDialog = 0x2A2118,
               kHeroOk = 0x2E7D32, kHeroClose = 0x7A2E20, kBrown = 0x8C6A3A, kBlueBorder = 0x3F7FD0,
               kCostName = 0x4A3B1F, kGreenBorder = 0x4CA64C, kRed = 0xC62828, kAttrSlate = 0x37474F,
               kBlue = 0x1565C0, kOff = 0x5A5A5A, kKnob = 0xC9A227, kEmptyMark = 0xBDB6A0,
               kRecruitPortrait = 0xC98A5B, kRecruitGround = 0x131517;
// The dialogs centred on the 640 x 1024 screen: hero 560 x 760, skill
// 520 x 420, equipment 520 x 460.
const int kHeroX = 40, kHeroY = 132, kSkillX = 60, kSkillY = 302, kEquipX = 60, kEquipY = 282;

// A selection screen: ground, the first row, its empty mark, OK and cancel.
Case selection(const char* screen) {
  return Case{screen,
              {{5, 990, kHeroGround, "ground"},
               {612, 212, kRow, "first row"},
               {570, 150, kEmptyMark, "first row's empty mark"},
               {114, 934, kHeroOk, "sprite 5"},
               {354, 934, kHeroClose, "sprite 6"}},
              {{110, 930, 180, 56, kHeroOk, "OK"}, {350, 930, 180, 56, kHeroClose, "cancel"}}};
}

class HeroScreens : public ScreenSpots {};

TEST_P(HeroScreens, PaintTheirLayout) { check(); }

INSTANTIATE_TEST_SUITE_P(
    Demo, HeroScreens,
    ::testing::Values(
        Case{"hero-rows",
             {{5, 5, kHeroGround, "ground"},
              {612, 212, kRow, "first row"},
              {524, 186, kBrown, "train button of the first row"},
              {524, 546, kHeroOk, "recruit button of the first soul"}},
             {{520, 182, 90, 40, kBrown, "the train button"}}},
        Case{"hero-detail",
             {{kHeroX + 545, kHeroY + 400, kDialog, "panel"},
              {kHeroX + 474, kHeroY + 12, kHeroClose, "close sprite"},
              {kHeroX + 214, kHeroY + 692, kBrown, "history sprite"},
              {kHeroX + 34, kHeroY + 152, kBlueBorder, "head border of a ranked quality-0 hero"},
              {10, 10, kHeroBlack, "outside"}},
             {{kHeroX + 470, kHeroY + 8, 80, 48, kHeroClose, "close"},
              {kHeroX + 210, kHeroY + 688, 140, 56, kBrown, "history"}}},
        Case{"skill-detail",
             {{kSkillX + 505, kSkillY + 405, kDialog, "panel"},
              {kSkillX + 434, kSkillY + 12, kHeroClose, "close sprite"},
              {kSkillX + 404, kSkillY + 80, kBlue, "class badge of class 1"}},
             {{kSkillX + 430, kSkillY + 8, 80, 48, kHeroClose, "close"}}},
        Case{"equip-detail",
             {{kEquipX + 505, kEquipY + 445, kDialog, "panel"},
              {kEquipX + 434, kEquipY + 12, kHeroClose, "close sprite"},
              {kEquipX + 154, kEquipY + 124, kRed, "weapon type picture"},
              // The rows' attribute picture (攻击), not a second type picture (武器).
              {kEquipX + 154, kEquipY + 164, kAttrSlate, "attribute picture (table 3, as the rows')"}},
             {{kEquipX + 430, kEquipY + 8, 80, 48, kHeroClose, "close"}}},
        Case{"hero-atlas",
             {{610, 910, kHeroGround, "page"},
              {70, 165, kGreenBorder, "first head's border"},
              {10, 10, kHeroBlack, "outside"}}},
        selection("hero-select"), selection("soul-select"),
        Case{"hero-training",
             {{5, 990, kHeroGround, "ground"},
              {24, 24, kHeroClose, "back sprite"},
              {504, 24, kBrown, "help sprite"},
              {224, 784, kHeroOk, "train sprite, enabled"},
              {44, 564, kKnob, "switch knob on the left"},
              {62, 572, kHeroOk, "marker of the chosen kind"},
              {249, 572, kOff, "marker of the doubled kind"},
              {198, 642, kCostName, "what the first cost row counts"},
              {198, 692, kCostName, "what the second cost row counts"}},
             {{220, 780, 200, 64, kHeroOk, "train"},
              {20, 20, 120, 56, kHeroClose, "back"},
              // The cost rows name what they count.
              {196, 640, 60, 30, kCostName, "the pills' name"},
              {196, 690, 60, 30, kCostName, "the ingots' name"}}},
        // The recruited hero's card: its name stands in the card's empty stats panel.
        Case{"hero-recruit",
             {{200, 400, kRecruitPortrait, "the portrait"}, {150, 660, kRecruitGround, "the ground"}},
             {{220, 640, 200, 40, kRecruitGround, "the hero's name"}}}),
    caseName);

}  // namespace
