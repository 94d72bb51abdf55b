// The skill pages and the hire animation as the harness draws them from the
// demo set (tools/demores/desc/packages/Skill.pakx/base.json and
// Recruit.pakx/hire.json): the skills page's rows and upgrade buttons, the
// selection's ticks, the upgrade screen's bar, slots and material, the
// evolution effect with both icons lit, and the
// hire's fire, its close button held back until the effect calls "close".
#include <gtest/gtest.h>

#include "tests/tools/screens/ScreenSpots.h"

namespace {

const uint32_t kTitle = 0x4A2C1A, kRowBack = 0x33261D, kSkillPageUpgrade = 0x2E7D32, kTicked = 0x27AE60,
               kUnticked = 0xECF0F1, kEvolve = 0xC62828, kPreview = 0xF1C40F, kUpgradeTitle = 0x7B241C,
               kPlus = 0x5D4037, kCushion = 0xA1887F, kPurpleFire = 0x8E24AA, kHireGround = 0x120C08,
               kSkillPageClose = 0x6D4C41, kBrief = 0xC49F57;

// The page stands at (0, 162); its list at (20, 70) of it, rows 120 high.
TEST(SkillScreens, ThePageListsRowsWithUpgradeButtons) {
  screentest::expectSpots("skills",
                          {
                              {320, 170, kTitle, "the title"},
                              {300, 345, kRowBack, "the first row's back"},
                              {505, 270, kSkillPageUpgrade, "the first row's upgrade button"},
                              {505, 390, kSkillPageUpgrade, "the second row's upgrade button"},
                          },
                          {{500, 264, 100, 56, kSkillPageUpgrade, "升级"}});
}

TEST(SkillScreens, TheSelectionTicksTwo) {
  screentest::expectSpots("skills-select", {
                                               {505, 158, kUnticked, "the first row, not ticked"},
                                               {505, 278, kTicked, "the second row, ticked"},
                                               {505, 398, kTicked, "the third row, ticked"},
                                           });
}

TEST(SkillScreens, TheUpgradeScreenShowsItsSlotsAndMaterial) {
  screentest::expectSpots("skills-upgrade",
                          {
                              {20, 20, kUpgradeTitle, "the title"},
                              // 寒冰诀 level 1 and 烈火诀 level 5 give 50 + 350 points, past
                              // the 120 that 疾风诀 level 4 needs: the preview fills the bar.
                              {560, 240, kPreview, "the preview bar, full"},
                              {290, 440, kPlus, "slot 3's +"},
                              {272, 422, kCushion, "slot 3's cushion"},
                              {85, 905, kEvolve, "the evolve button"},
                          },
                          {{80, 900, 160, 60, kEvolve, "进化"}});
}

TEST(SkillScreens, TheHireShowsItsFireAndHoldsTheCloseButtonBack) {
  screentest::expectSpots("hire", {
                                      {84, 126, kPurpleFire, "the drawn fire of category 0's last stage"},
                                      {320, 935, kHireGround, "no close button yet"},
                                  });
  screentest::expectSpots("hire-brief", {{230, 905, kSkillPageClose, "the close button"}},
                          {{220, 900, 200, 70, kSkillPageClose, "关闭"}});
}

// The brief stands off the card's inner frame (x 170 to 176): no ink of its
// colour in the strip beside that frame, where a nine-character brief
// (诸葛亮，三国名将。) would also begin.
TEST(SkillScreens, TheHireBriefStandsOffTheCardsEdge) {
  screens::Stage stage;
  ASSERT_TRUE(stage.ok()) << stage.error();
  std::string error;
  ASSERT_TRUE(screens::renderScreen("hire-brief", stage, &error)) << error;
  int ink = 0, briefInk = 0;
  for (int y = 790; y < 860; ++y) {
    for (int x = 177; x < 186; ++x) ink += screentest::near(stage.at(x, y), kBrief, 40) ? 1 : 0;
    for (int x = 190; x < 450; ++x) briefInk += screentest::near(stage.at(x, y), kBrief, 40) ? 1 : 0;
  }
  EXPECT_EQ(ink, 0);
  EXPECT_GT(briefInk, screentest::kLabelInk);
}

// 0.4 s into the effect, as a play's last frame shows it, the after-icon
// has faded in: the evolved skill's icon shows as brightly as the one before.
TEST(SkillScreens, TheEvolutionEffectShowsTheIconAfterLit) {
  const uint32_t kIconDark = 0x7D6608, kIconLight = 0xF7DC6F;
  screentest::expectSpots("skills-evolved", {
                                                {170, 510, kIconDark, "the icon before"},
                                                {410, 510, kIconDark, "the icon after"},
                                                {445, 510, kIconLight, "its light half"},
                                            });
}

}  // namespace
