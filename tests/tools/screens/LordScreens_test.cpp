// The lord's tab and dialogs as the harness draws them from the demo set:
// the fates' rows in the frame of their state and the button of their lock,
// and a wash's gain rising where it covers nothing.
#include <gtest/gtest.h>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataRecords.h"
#include "tests/tools/screens/ScreenSpots.h"
#include "tools/screens/TextAudit.h"

namespace {

using namespace screentest;

// Colours of tools/demores/desc/packages/Lord.pakx/fate.json; the 560 x 640
// dialog is centred.
class LordScreens : public ScreenSpots {};

TEST_P(LordScreens, PaintTheirLayout) { check(); }

INSTANTIATE_TEST_SUITE_P(Demo, LordScreens,
                         ::testing::Values(Case{"lord-fate-lock",
                                                {{65, 345, 0x1E6B52, "an active fate"},
                                                 {65, 425, 0x7D6608, "an active locked fate"},
                                                 {65, 505, 0x2E3B38, "an inactive fate"},
                                                 {455, 295, 0x1F618D, "a lock button"},
                                                 {455, 375, 0xB9770E, "an unlock button"}}},
                                           // The information tab, 162 pixels down: its wash button and
                                           // fates 1 (active) and 2 (inactive, locked).
                                           Case{"lord-info",
                                                {{260, 790, 0x922B21, "the wash button"},
                                                 {25, 370, 0x1E6B52, "an active fate"},
                                                 {335, 370, 0x5D4E1A, "an inactive locked fate"},
                                                 {25, 650, 0x1B2631, "no fourth fate"}}},
                                           // The skills tab through the main screen: its tab chosen,
                                           // skill 1 unlocked, 2 in use, 7 locked (page.json).
                                           Case{"lord-page-skill",
                                                {{175, 175, 0x5E4526, "the chosen skills tab"},
                                                 {25, 175, 0x8C6A3A, "the information tab"},
                                                 {100, 345, 0xB03A2E, "an unlocked skill"},
                                                 {300, 345, 0xD4AC0D, "the skill in use"},
                                                 {100, 755, 0x4D5656, "a locked skill"}}},
                                           // A wash's attack gain risen (info.json's combiner 9) beside
                                           // the troops figure, under the shade of the gains' overlay:
                                           // the troops label and the name show through it.
                                           Case{"lord-page-wash",
                                                {{440, 312, 0xB03A2E, "the attack gain's marker"},
                                                 {525, 312, 0x1E8449, "its figure"},
                                                 {200, 312, 0x271330, "the troops label, shaded"},
                                                 {300, 275, 0x888888, "the name, shaded"}}}));

}  // namespace

namespace {

// The pill count's caption is the wash pill's item row's name, not a word
// of the picture's own.
TEST(LordInfoCaption, NamesThePillAsItsItemRowDoes) {
  screens::Stage stage;
  ASSERT_TRUE(stage.ok()) << stage.error();
  std::string error;
  ASSERT_TRUE(screens::renderScreen("lord-info", stage, &error)) << error;
  zelframe::DBSearcher* db = zelframe::DBSearcher::sharedInstance();
  const GameDBConfigProto::TItem* pill = db->searcheItem(zelframe::kWashCapsItem);
  ASSERT_NE(pill, nullptr);
  const std::string name = ZAduzev::G_CodeConverter::toUtf8(pill->sName);
  int shown = 0;
  for (const screens::ShownText& t : screens::shownTexts(&stage.system())) shown += t.text == name;
  EXPECT_EQ(shown, 1) << name;
}

}  // namespace
