// The hero screens as the harness draws them from the demo set: a few
// pixels of each where the heroes, skill and equipment packages put their
// rectangles, and the labels of their buttons.
#include <gtest/gtest.h>

#include "tests/tools/screens/ScreenSpots.h"

namespace {

using namespace screentest;

// Colours of tools/demores/desc/packages/{Heros,Skill,Equipment,Character}.pakx.
const uint32_t kBlack = 0x000000, kGround = 0x1E1812, kRow = 0x3A2E22, kDialog = 0x2A2118, kOk = 0x2E7D32,
               kClose = 0x7A2E20, kBrown = 0x8C6A3A, kBlueBorder = 0x3F7FD0, kGreenBorder = 0x4CA64C,
               kRed = 0xC62828, kBlue = 0x1565C0, kOff = 0x5A5A5A, kKnob = 0xC9A227, kEmptyMark = 0xBDB6A0;
// The dialogs centred on the 640 x 1024 screen: hero 560 x 760, skill
// 520 x 420, equipment 520 x 460.
const int kHeroX = 40, kHeroY = 132, kSkillX = 60, kSkillY = 302, kEquipX = 60, kEquipY = 282;

class HeroScreens : public ScreenSpots {};

TEST_P(HeroScreens, PaintTheirLayout) { check(); }

INSTANTIATE_TEST_SUITE_P(
    Demo, HeroScreens,
    ::testing::Values(Case{"hero-rows",
                           {{5, 5, kGround, "ground"},
                            {612, 212, kRow, "first row"},
                            {524, 186, kBrown, "train button of the first row"},
                            {524, 546, kOk, "recruit button of the first soul"}},
                           {{520, 182, 90, 40, kBrown, "the train button"}}}),
    caseName);

}  // namespace
