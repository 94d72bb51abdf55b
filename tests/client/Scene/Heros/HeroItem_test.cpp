// The hero and soul rows over the demo heroes package: each part placed on
// its layout element relative to the row's item area, the deployment note,
// rank badges and evolve buttons by the hero's state, recruit buttons by
// the soul count, the selection rows' marks and their handlers, and the
// soul count format read from the package without printf.
#include <gtest/gtest.h>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/platform/zelLogout.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Heros/HeroItem.h"
#include "client/Scene/Icon/HeroIcon.h"
#include "tests/client/Scene/Heros/HeroStage.h"
#include "tests/client/Scene/Heros/StageInk.h"

using namespace zelframe;
using namespace herostage;

namespace {

constexpr int kListScene = 0, kSelectScene = 2, kSoulScene = 4;

class HeroRows : public HeroStage {};

TEST_F(HeroRows, ListRowsFollowTheHerosState) {
  HerosWindow w(kListScene);
  struct Case {
    int id;
    bool deployed, badge, evolve;
  } cases[] = {{kDeployedRank0, true, false, true},
               {kDeployedRank1, true, true, false},
               {kRank2, false, true, false},
               {kLoneGeneral, false, false, false},
               {kSecond101, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    THeroParam* h = hero(c.id);
    ASSERT_NE(h, nullptr);
    HeroListItem row(h);
    row.init(&w.window, nullptr, w.element(11));
    ASSERT_NE(row.getNameText(), nullptr);
    EXPECT_EQ(utf8(row.getNameText()->getString()), utf8(h->heroName));
    // Name element 14 at (175, 112) in a row whose area starts at (20, 100).
    EXPECT_EQ(row.getNameText()->getX(), 155);
    EXPECT_EQ(row.getNameText()->getY(), 12);
    EXPECT_EQ(row.getDeployText() != nullptr, c.deployed);
    if (c.deployed) {
      EXPECT_EQ(utf8(row.getDeployText()->getString()), "[上阵中]");
      EXPECT_EQ(row.getDeployText()->getX(), 155 + row.getNameText()->getWidth() + 2);
    }
    ASSERT_NE(row.getQualityFrame(), nullptr);
    EXPECT_EQ(row.getRankBadge() != nullptr, c.badge);
    EXPECT_EQ(row.getEvolveBtn() != nullptr, c.evolve);
    if (c.badge) {
      CAction* f = row.getQualityFrame();
      EXPECT_EQ(row.getRankBadge()->getX() + row.getRankBadge()->getWidth(), f->getX() + f->getWidth());
    }
    if (c.evolve) {
      EXPECT_EQ(row.getEvolveBtn()->getX(), row.getQualityFrame()->getX());
    }
    // The list row shows no level text: the head carries it.
    EXPECT_EQ(row.getLevelText(), nullptr);
    ASSERT_NE(row.getRaiseButton(), nullptr);
    EXPECT_EQ(row.getRaiseButton()->getX(), 500);
    // HP, attack and defence in decimal, their icons left of them.
    const int values[3] = {h->getHP(), h->getAttack(), h->getDefence()};
    for (int i = 0; i < 3; ++i) {
      ASSERT_NE(row.getValueText(i), nullptr);
      EXPECT_EQ(row.getValueText(i)->getString(), std::to_string(values[i]));
    }
    EXPECT_EQ(row.getValueText(0)->getX(), 185);
    ASSERT_NE(row.getHead(), nullptr);
    EXPECT_EQ(row.getIconRect().iax, 10);
    EXPECT_EQ(row.getIconRect().iay, 10);
  }
}

// Every text of a hero row and of a soul row reads against what the row
// draws beneath it (its name, values and notes are dark: the row is light).
TEST_F(HeroRows, RowTextsStandOutFromTheRow) {
  HerosWindow w(kListScene);
  CABase* area = w.element(11);
  ASSERT_NE(area, nullptr);
  auto* heroRow = new HeroListItem(hero(kDeployedRank0));
  auto* soulRow = new SoulListItem(soul(kSoulEnough));
  HeroItem* rows[] = {heroRow, soulRow};
  for (int i = 0; i < 2; ++i) {
    rows[i]->initBound(area->getX(), area->getY() + i * area->getHeight(), area->getWidth(),
                       area->getHeight());
    stage.adopt(rows[i]);
  }
  heroRow->init(&w.window, nullptr, area);
  soulRow->init(&w.window, nullptr, area);
  struct Text {
    HeroItem* row;
    StringItem* text;
    const char* what;
  };
  const Text texts[] = {{heroRow, heroRow->getNameText(), "hero name"},
                        {heroRow, heroRow->getDeployText(), "deployment note"},
                        {heroRow, heroRow->getValueText(0), "HP"},
                        {heroRow, heroRow->getValueText(1), "attack"},
                        {heroRow, heroRow->getValueText(2), "defence"},
                        {soulRow, soulRow->getNameText(), "soul name"},
                        {soulRow, soulRow->getSoulCountText(), "soul count"}};
  for (const Text& t : texts) {
    ASSERT_NE(t.text, nullptr) << t.what;
    const int x = t.row->getX() + t.text->getX() + t.text->getWidth() / 2;
    const int y = t.row->getY() + t.text->getY() + t.text->getFontHeight() / 2;
    const screens::Pixel ground = groundUnder(stage, t.text, x, y);
    EXPECT_GE(contrast((unsigned)t.text->getFrontColor(), ground), kReadable)
        << t.what << ": " << std::hex << (unsigned)t.text->getFrontColor() << " on " << int(ground.r) << ","
        << int(ground.g) << "," << int(ground.b);
  }
}

TEST_F(HeroRows, AGeneralOwnedTwiceShowsTheEvolveButtonOnlyAfterTheSecondArrives) {
  HerosWindow w(kListScene);
  THeroParam lone = *hero(kLoneGeneral);
  {
    HeroListItem row(&lone);
    row.init(&w.window, nullptr, w.element(11));
    EXPECT_EQ(row.getEvolveBtn(), nullptr);
  }
  // A second hero of general 104 joins; the rebuilt row shows the button.
  DataCenter* dc = DataCenter::sharedDataCenter();
  GameSvrClientProto::TGameHeroInfo second = *dc->heroDataSource.findHero(kLoneGeneral);
  second.iID = 1099;
  second.stBattlePos.nRow = second.stBattlePos.nCol = -1;
  dc->heroDataSource.addData({second}, HERODATASOURCE_NOTIFY_SOUL_RECRUIT);
  HeroListItem row(hero(kLoneGeneral));
  row.init(&w.window, nullptr, w.element(11));
  EXPECT_NE(row.getEvolveBtn(), nullptr);
}

TEST_F(HeroRows, ASoulRowOffersRecruitingFromTheNeededCountOn) {
  HerosWindow w(kListScene);
  TSoulParam short9 = *soul(kSoulShort);
  for (int count : {9, 10}) {
    SCOPED_TRACE(count);
    short9.count = count;
    SoulListItem row(&short9);
    row.init(&w.window, nullptr, w.element(11));
    EXPECT_EQ(row.getEnlistButton() != nullptr, count >= 10);
    ASSERT_NE(row.getSoulCountText(), nullptr);
    EXPECT_EQ(utf8(row.getSoulCountText()->getString()), "积累10个可招募");
    EXPECT_EQ(utf8(row.getNameText()->getString()), utf8(short9.tSoul.sName));
  }
}

TEST_F(HeroRows, WithoutAWindowARowKeepsOnlyItsArea) {
  HerosWindow w(kListScene);
  HeroListItem row(hero(kDeployedRank0));
  row.init(nullptr, nullptr, w.element(11));
  EXPECT_EQ(row.getItemArea(), w.element(11));
  EXPECT_EQ(row.getHead(), nullptr);
  const orect none = row.getIconRect();
  EXPECT_EQ(none.iax, 0);
  EXPECT_EQ(none.iay, 0);
  EXPECT_EQ(none.ibx, 0);
  EXPECT_EQ(none.iby, 0);
}

// A screen's handler: refuses while `refuse` is set, and records the asks.
class Asker : public Component {
 public:
  bool onHero(HeroSelectItem*, THeroParam*, bool checked) {
    asked.push_back(checked);
    return refuse;
  }
  bool onSoul(int soulID, bool checked) {
    souls.push_back(soulID);
    asked.push_back(checked);
    return accept;
  }
  bool refuse = false, accept = false;
  std::vector<bool> asked;
  std::vector<int> souls;
};

TEST_F(HeroRows, AHeroRowsMarksFollowItsHandler) {
  HerosWindow w(kSelectScene);
  Asker asker;
  HeroSelectItem row(hero(kRank2));
  row.setNotify(&asker, static_cast<HeroSelectItem::Notify>(&Asker::onHero));
  row.init(&w.window, nullptr, w.element(9));
  ASSERT_NE(row.getEmptyMark(), nullptr);
  EXPECT_FALSE(row.getCheckMark()->isVisible());
  EXPECT_TRUE(row.getEmptyMark()->isVisible());
  // The marks stand at element 18, (560, 140) in the area at (20, 100).
  EXPECT_EQ(row.getCheckMark()->getX(), 540);
  EXPECT_EQ(row.getCheckMark()->getY(), 40);

  // Refused (the limit is reached): the row stays unchecked on screen.
  asker.refuse = true;
  row.selectCallback(row.getEmptyMark(), nullptr);
  EXPECT_FALSE(row.isChecked());
  EXPECT_TRUE(row.getEmptyMark()->isVisible());
  EXPECT_FALSE(row.getCheckMark()->isVisible());

  asker.refuse = false;
  row.selectCallback(row.getEmptyMark(), nullptr);
  EXPECT_TRUE(row.isChecked());
  EXPECT_TRUE(row.getCheckMark()->isVisible());
  EXPECT_FALSE(row.getEmptyMark()->isVisible());

  // The check mark of a checked row asks with checked = false.
  row.selectCallback(row.getCheckMark(), nullptr);
  EXPECT_EQ(asker.asked, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(row.isChecked());
  EXPECT_TRUE(row.getEmptyMark()->isVisible());
}

TEST_F(HeroRows, ASoulRowIsCheckedOnlyWhenItsHandlerAccepts) {
  HerosWindow w(kSoulScene);
  SoulSelectItem lonely(soul(kSoulEnough));
  lonely.init(&w.window, nullptr, w.element(9));
  lonely.selectCallback(lonely.getEmptyMark(), nullptr);
  EXPECT_FALSE(lonely.isChecked()) << "without a handler a soul row cannot be checked";

  Asker asker;
  SoulSelectItem row(soul(kSoulEnough));
  row.setNotify(&asker, static_cast<SoulSelectItem::Notify>(&Asker::onSoul));
  row.init(&w.window, nullptr, w.element(9));
  row.selectCallback(row.getEmptyMark(), nullptr);
  EXPECT_FALSE(row.isChecked());
  EXPECT_TRUE(row.getEmptyMark()->isVisible());
  asker.accept = true;
  row.selectCallback(row.getEmptyMark(), nullptr);
  EXPECT_TRUE(row.isChecked());
  EXPECT_TRUE(row.getCheckMark()->isVisible());
  EXPECT_EQ(asker.souls, (std::vector<int>{kSoulEnough, kSoulEnough}));
  // The package's format "积累%d个可招募" with the soul's needed count.
  ASSERT_NE(row.getSoulCountText(), nullptr);
  EXPECT_EQ(utf8(row.getSoulCountText()->getString()), "积累10个可招募");
  EXPECT_EQ(row.getSoulCountText()->getFrontColor(), (int)0xFF7A5A00);
}

TEST_F(HeroRows, AMissingLayoutElementLeavesItsPartOutAndIsLoggedOnce) {
  std::vector<std::string> lines;
  zelframe::setLogHook([&](int, const char* tag, const char* text) {
    if (std::string(tag).find("Heros") != std::string::npos) lines.push_back(text);
  });
  // The soul selection scene has no elements 15 to 18 of a hero row.
  HerosWindow w(kSoulScene);
  for (int id : {kRank2, kLoneGeneral}) {
    HeroSelectItem row(hero(id));
    row.init(&w.window, nullptr, w.element(9));
    EXPECT_NE(row.getNameText(), nullptr);
  }
  zelframe::flushLog();
  zelframe::setLogHook(nullptr);
  std::vector<std::string> missing;
  for (const std::string& l : lines)
    if (l.find("layout element 0:1") != std::string::npos) missing.push_back(l);
  // Elements 15, 16, 17 and 18, once each for both rows.
  EXPECT_EQ(missing.size(), 4u) << testing::PrintToString(lines);
  for (const std::string& l : missing) EXPECT_NE(l.find("Heros.pakx"), std::string::npos) << l;
}

// The screens that hold the package together tell a missing part once;
// the package loaded again, once they let it go, tells it again.
TEST_F(HeroRows, AMissingLayoutElementIsLoggedOncePerLoadOfThePackage) {
  std::vector<std::string> lines;
  zelframe::setLogHook([&](int, const char* tag, const char* text) {
    if (std::string(tag).find("Heros") != std::string::npos &&
        std::string(text).find("layout element 0:1") != std::string::npos)
      lines.push_back(text);
  });
  auto rowsIn = [](HerosWindow& w) {
    HeroSelectItem row(hero(kRank2));
    row.init(&w.window, nullptr, w.element(9));
    zelframe::flushLog();
  };
  std::vector<size_t> told;
  {
    HerosWindow first(kSoulScene);
    rowsIn(first);
    told.push_back(lines.size());
    HerosWindow second(kSoulScene);  // the same load of the package
    rowsIn(second);
    told.push_back(lines.size());
  }
  HerosWindow again(kSoulScene);
  rowsIn(again);
  told.push_back(lines.size());
  zelframe::setLogHook(nullptr);
  EXPECT_EQ((std::vector<size_t>{4, 4, 8}), told) << testing::PrintToString(lines);
}

TEST(SoulCountText, FillsOneIntegerAndNeverFormatsTheRest) {
  const struct {
    const char* format;
    int n;
    const char* out;
  } cases[] = {
      {"%d souls", 10, "10 souls"}, {"%s%s%n %d", 7, "%s%s%n 7"}, {"100%% %d", 3, "100% 3"},
      {"%d and %d", 4, "4 and %d"}, {"none", 5, "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(soulCountText(c.format, c.n), c.out) << c.format;
}

}  // namespace
