// Icons built from the tables of their UI packages and read back as pixels:
// image under frame, the count and the skill level in digit images, the
// digit grade rule, and rows that are missing leaving the icon empty.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/GroupScene/GroupItemModel.h"
#include "client/Scene/Heros/model/HeroParam.h"
#include "client/Scene/Skill/SkillModel.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/HeroFactory.h"
#include "client/Scene/Icon/IconBuilder.h"
#include "client/Scene/Util/IconPackages.h"
#include "support/package/IconPack.h"
#include "support/package/PackageDir.h"
#include "tests/client/Scene/Icon/IconPaintTest.h"

using namespace zelframe;
using namespace zeltest;

namespace {

constexpr uint32_t kIconRed = 0xFFFF0000, kIconGreen = 0xFF00FF00, kIconBlue = 0xFF0000FF,
                   kIconWhite = 0xFFFFFFFF, kIconYellow = 0xFFFFFF00;
constexpr int kItemId = 60001, kCurrencyId = 7, kSkillId = 40001;

class Icons : public IconPaintTest {
 protected:
  void SetUp() override {
    ZEL_START_GL(200, 200);
    sys.setPhysicalWidth(200);
    sys.setPhysicalHeight(200);
    // shop.pakx: item image 80 x 80 red, currency image 80 x 80 white, frame
    // of quality 2 60 x 60 green.
    IconPack shop("/res/Icons/shop.pakx");
    const int red = shop.image(dir, 80, 80, kIconRed), white = shop.image(dir, 80, 80, kIconWhite),
              green = shop.image(dir, 60, 60, kIconGreen);
    shop.table({{kItemId, red}});        // 0: item images
    shop.table({});                      // 1
    shop.table({{kCurrencyId, white}});  // 2: currency images
    shop.table({});                      // 3
    shop.table({});                      // 4
    shop.table({{2, green}});            // 5: frames by quality
    // Skill.pakx: image 70 x 70 red, badge 30 x 20 yellow, frame 50 x 50 green.
    IconPack skill("/res/Icons/Skill.pakx");
    const int sImg = skill.image(dir, 70, 70, kIconRed), sBadge = skill.image(dir, 30, 20, kIconYellow),
              sFrame = skill.image(dir, 50, 50, kIconGreen);
    skill.table({{kSkillId, sImg}});          // 0: images
    skill.table({});                          // 1
    skill.table({{0, sBadge}, {1, sBadge}});  // 2: badges by quality
    skill.table({{0, sFrame}, {1, sFrame}});  // 3: frames by quality
    // Character.pakx: digit sprites 20 to 23, each glyph an 8 x 12 tile,
    // blue for grade 0 (sprite 23), white for the others.
    IconPack chars("/res/Icons/Character.pakx");
    const int blueDigit = chars.image(dir, 8, 12, kIconBlue),
              whiteDigit = chars.image(dir, 8, 12, kIconWhite);
    for (int s = 0; s < 24; s++) {
      SpriteRec sp;
      if (s >= 20) sp.actions.assign(11, s == 23 ? blueDigit : whiteDigit);
      chars.writer.addSprite(sp);
    }
    for (IconPack* p : {&shop, &skill, &chars}) {
      ASSERT_TRUE(dir.put(p->writer, p->path));
      ASSERT_TRUE(source.load(p->path)) << p->path;
    }
    setIconPackageSource(&source);
  }
  void TearDown() override {
    setIconPackageSource(nullptr);
    GLTest::TearDown();
  }

  PackageDir dir;
  SystemManager sys;
  IconSource source;
};

}  // namespace

TEST_F(Icons, ItemIconShowsImageUnderFrameAndItsCount) {
  const orect rect(0, 0, 100, 100);
  {
    ItemIcon icon("", kItemId, 2, -1, -1);
    icon.init(&rect);
    icon.setItemCount(&rect, 5);
    ImageText* count = icon.getCountText();
    ASSERT_NE(count, nullptr);
    EXPECT_STREQ(count->getString(), "x5");
    EXPECT_EQ(count->getWidth(), 2 * 8);  // two 8 x 12 glyphs
    EXPECT_EQ(count->getHeight(), 12);
    EXPECT_EQ(count->getX(), 100 - count->getWidth() - 12);
    EXPECT_EQ(count->getY(), 100 - count->getHeight() - 12);
    const auto px = paint(icon);
    EXPECT_TRUE(is(atIn(px, 15, 15), kIconRed));    // the image's edge around the frame
    EXPECT_TRUE(is(atIn(px, 50, 50), kIconGreen));  // the frame over the image
    // The count in grade 2 digits.
    EXPECT_TRUE(is(atIn(px, count->getX() + 2, count->getY() + 2), kIconWhite));
    EXPECT_TRUE(is(atIn(px, 150, 150), 0xFF000000));
    EXPECT_EQ(source.taken["shop.pakx"], 1);
  }
  EXPECT_EQ(source.taken["shop.pakx"], 0);
  EXPECT_EQ(source.taken["Character.pakx"], 0);
}

TEST_F(Icons, CurrencyCountSitsInsideTheFrame) {
  const orect rect(0, 0, 100, 100);
  CurrencyIcon icon("", kCurrencyId, 2, -1, -1);
  icon.init(&rect);
  icon.setItemCount(&rect, 3);
  ImageText* count = icon.getCountText();
  ASSERT_NE(count, nullptr);
  // Frame at (20, 20) of 60 x 60.
  EXPECT_EQ(count->getX(), 20 + 60 - count->getWidth() - 10);
  EXPECT_EQ(count->getY(), 20 + 60 - count->getHeight() - 16);
  const auto px = paint(icon);
  EXPECT_TRUE(is(atIn(px, 15, 15), kIconWhite));
  EXPECT_TRUE(is(atIn(px, 30, 30), kIconGreen));
  EXPECT_TRUE(is(atIn(px, count->getX() + 2, count->getY() + 2), kIconWhite));
}

// A count wider than the room the inset leaves (x200000, 7 glyphs of 8 in a
// frame of 60) starts at the frame's left edge, not outside it; on an item
// icon at the icon's own edge.
TEST_F(Icons, ALongCountStaysInsideItsIcon) {
  const orect rect(0, 0, 100, 100);
  CurrencyIcon currency("", kCurrencyId, 2, -1, -1);
  currency.init(&rect);
  currency.setItemCount(&rect, 200000);
  ASSERT_NE(currency.getCountText(), nullptr);
  EXPECT_EQ(currency.getCountText()->getWidth(), 7 * 8);
  EXPECT_EQ(currency.getCountText()->getX(), 20);
  const orect small(0, 0, 60, 60);
  ItemIcon item("", kItemId, 2, -1, -1);
  item.init(&small);
  item.setItemCount(&small, 200000);
  ASSERT_NE(item.getCountText(), nullptr);
  EXPECT_EQ(item.getCountText()->getX(), 0);
}

TEST_F(Icons, SkillIconShowsItsLevelOnTheBadge) {
  const orect rect(0, 0, 100, 100);
  SkillIcon icon("", kSkillId, 1, 7, 0);
  icon.init(&rect);
  ASSERT_NE(icon.getBadge(), nullptr);
  ASSERT_NE(icon.getLevelText(), nullptr);
  EXPECT_STREQ(icon.getLevelText()->getString(), "7");
  const auto px = paint(icon);
  EXPECT_TRUE(is(atIn(px, 20, 60), kIconRed));    // image 70 x 70 at (15, 15)
  EXPECT_TRUE(is(atIn(px, 50, 50), kIconGreen));  // frame 50 x 50 at (25, 25)
  EXPECT_TRUE(is(atIn(px, 2, 2), kIconYellow));   // badge at (0, 0)
  EXPECT_TRUE(is(atIn(px, 15, 10), kIconWhite));  // the level, centred on the badge
  icon.init(&rect);                               // again: one content container
  int containers = 0;
  for (Component* c : icon.getChildren()) containers += c == icon.getContent();
  EXPECT_EQ(containers, 1);
  EXPECT_EQ(icon.getComponentsCount(), 2);  // container and the level text
}

TEST_F(Icons, SkillLevelMinusOneHidesBadgeAndNumber) {
  const orect rect(0, 0, 100, 100);
  SkillIcon icon("", kSkillId, 1, -1, -1);
  icon.init(&rect);
  ASSERT_NE(icon.getBadge(), nullptr);
  EXPECT_FALSE(icon.getBadge()->isVisible());
  EXPECT_EQ(icon.getLevelText(), nullptr);
  EXPECT_FALSE(is(atIn(paint(icon), 2, 2), kIconYellow));
}

TEST_F(Icons, MissingRowsLeaveTheIconEmptyButTheCountIsDrawn) {
  const orect rect(0, 0, 100, 100);
  struct Case {
    const char* name;
    int id, quality;
  };
  for (const Case& c : {Case{"no image row", 99999, 2}, Case{"no frame row", kItemId, 4}}) {
    SCOPED_TRACE(c.name);
    ItemIcon icon("", c.id, c.quality, -1, -1);
    icon.init(&rect);
    EXPECT_EQ(icon.getContent(), nullptr);
    icon.setItemCount(&rect, 12);
    ImageText* count = icon.getCountText();
    ASSERT_NE(count, nullptr);
    const auto px = paint(icon);
    EXPECT_TRUE(is(atIn(px, 50, 50), 0xFF000000));
    EXPECT_TRUE(is(atIn(px, count->getX() + 2, count->getY() + 2), kIconWhite));
  }
  SkillIcon skill("", 12345, 1, 3, 0);
  skill.init(&rect);
  EXPECT_EQ(skill.getContent(), nullptr);
  EXPECT_EQ(skill.getLevelText(), nullptr);
}

TEST_F(Icons, NoCountBelowOne) {
  const orect rect(0, 0, 100, 100);
  for (int count : {0, -3}) {
    ItemIcon icon("", kItemId, 2, -1, -1);
    icon.init(&rect);
    icon.setItemCount(&rect, count);
    EXPECT_EQ(icon.getCountText(), nullptr) << count;
  }
}

TEST_F(Icons, NoCountWithoutADigitSpriteForTheQuality) {
  // A negative quality has no digit grade: the count is left out rather
  // than drawn with an unrelated sprite of the package.
  const orect rect(0, 0, 100, 100);
  ItemIcon icon("", kItemId, -1, -1, -1);
  icon.init(&rect);
  icon.setItemCount(&rect, 4);
  EXPECT_EQ(icon.getItemCount(), 4);
  EXPECT_EQ(icon.getCountText(), nullptr);
}

TEST_F(Icons, WithoutPackagesIconsStayEmpty) {
  setIconPackageSource(nullptr);
  const orect rect(0, 0, 100, 100);
  ItemIcon icon("", kItemId, 2, -1, -1);
  icon.init(&rect);
  icon.setItemCount(&rect, 4);
  EXPECT_EQ(icon.getContent(), nullptr);
  EXPECT_EQ(icon.getCountText(), nullptr);
}

TEST_F(Icons, SimpleIconsByTypeGoIntoTheWindow) {
  StudioWindow window;
  struct Case {
    int type;
    bool made;
  };
  for (const Case& c :
       {Case{IconBuilder::kItem, true}, Case{IconBuilder::kCurrency, true}, Case{IconBuilder::kSkill, true},
        Case{IconBuilder::kHero, true}, Case{7, false}, Case{-1, false}}) {
    const int before = window.getComponentsCount();
    Component* icon =
        IconBuilder::createSimpleIcon(&window, orect(30, 40, 130, 140), kItemId, 2, c.type, 2, -1);
    EXPECT_EQ(icon != nullptr, c.made) << c.type;
    EXPECT_EQ(window.getComponentsCount(), before + (c.made ? 1 : 0)) << c.type;
    if (icon) {
      EXPECT_EQ(icon->getX(), 30);
    }
  }
  EXPECT_EQ(
      IconBuilder::createSimpleIcon(nullptr, orect(0, 0, 10, 10), kItemId, 2, IconBuilder::kItem, 1, -1),
      nullptr);
  window.removeAll();
}

TEST_F(Icons, ExtraRaisesTheGradeOfTheSkillLevelDigits) {
  const orect rect(0, 0, 100, 100);
  struct Case {
    int extra;
    uint32_t colour;  // grade 0 digits are blue, higher grades white
  };
  for (const Case& c : {Case{0, kIconBlue}, Case{1, kIconWhite}}) {
    SkillIcon icon("", kSkillId, 0, 5, c.extra);
    icon.init(&rect);
    ImageText* level = icon.getLevelText();
    ASSERT_NE(level, nullptr) << c.extra;
    const auto px = paint(icon);
    EXPECT_TRUE(is(atIn(px, 15, 10), c.colour)) << c.extra;
  }
}

TEST(IconDigits, GradeChoosesTheDigitSprite) {
  struct Case {
    int grade, object;
  };
  for (const Case& c : {Case{0, 23}, Case{1, 22}, Case{2, 21}, Case{3, 20}, Case{5, 20}, Case{-1, 0}})
    EXPECT_EQ(digitSpriteObject(c.grade), c.object) << c.grade;
}

TEST_F(Icons, SkillIconFromARecord) {
  _TSkillPara skill;
  skill.skillIconID = kSkillId;
  skill.quality = 0;
  skill.skillLevel = 12;
  const orect rect(0, 0, 100, 100);
  std::unique_ptr<SkillIcon> icon(IconBuilder::createSkillIcon(rect, &skill));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getIconId(), kSkillId);
  ASSERT_NE(icon->getLevelText(), nullptr);
  EXPECT_STREQ(icon->getLevelText()->getString(), "12");
  const auto px = paint(*icon);
  EXPECT_TRUE(is(atIn(px, 20, 60), kIconRed));
  EXPECT_TRUE(is(atIn(px, 50, 50), kIconGreen));
  EXPECT_TRUE(is(atIn(px, 2, 2), kIconYellow));
  EXPECT_TRUE(is(atIn(px, 9, 10), kIconBlue));  // grade 0 digits: "12" from x 7
  // A record whose icon id is not in the package: an empty icon.
  skill.skillIconID = 40999;
  icon.reset(IconBuilder::createSkillIcon(rect, &skill));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getContent(), nullptr);
  EXPECT_TRUE(is(atIn(paint(*icon), 50, 50), 0xFF000000));
}

TEST_F(Icons, LevelDigitSpriteByQualityAndRank) {
  CProject* chars = source.projects["Character.pakx"].get();
  struct Case {
    int quality;
    bool hasRank;
    int object;  // -1: none
  };
  const Case cases[] = {{0, false, 23}, {1, false, 22}, {2, false, 21},  {3, false, 20}, {2, true, 20},
                        {7, false, 20}, {-1, true, 23}, {-1, false, -1}, {-5, true, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "quality " << c.quality << " rank " << c.hasRank);
    CSprite* expected =
        c.object < 0 ? nullptr : dynamic_cast<CSprite*>(chars->GetObject(c.object, ATYPE_SPRITE));
    EXPECT_EQ(HeroFactory::makeLeveNumberSprite(chars, c.quality, c.hasRank), expected);
    if (c.object >= 0) {
      EXPECT_NE(expected, nullptr);
    }
  }
  EXPECT_EQ(HeroFactory::makeLeveNumberSprite(nullptr, 1, false), nullptr);
}

namespace {

// Frames by quality step, profession and rank, and the small texts.
TEST(HeroFactoryFrames, QualityProfessionAndRankPickTheirFrames) {
  zeltest::PackageDir dir;
  zeltest::IconPack pack("/res/Icons/Frames.pakx");
  std::vector<int> actions;
  for (int i = 0; i < 10; i++) actions.push_back(pack.image(dir, 4, 4, 0xFF000000u + uint32_t(i)));
  const int spriteId = pack.sprite(actions);
  ASSERT_TRUE(dir.put(pack.writer, pack.path));
  CProject project(pack.path, 0);
  ASSERT_TRUE(project.isLoaded());
  CSprite* s = dynamic_cast<CSprite*>(project.GetObject(spriteId, ATYPE_SPRITE));
  ASSERT_NE(s, nullptr);
  auto frame = [&](int i) { return i < 0 ? nullptr : s->GetAction(i); };
  struct Quality {
    int quality;
    bool rank;
    int frame;
  };
  for (const Quality& c : {Quality{0, false, 3}, Quality{2, true, 0}, Quality{3, false, 0},
                           Quality{7, false, 0}, Quality{-1, true, 3}, Quality{-1, false, -1}}) {
    SCOPED_TRACE(testing::Message() << "quality " << c.quality << " rank " << c.rank);
    EXPECT_EQ(HeroFactory::getActionIndexOfHeadBorder(c.quality, c.rank), c.frame);
    EXPECT_EQ(HeroFactory::makeHeadBorder(s, c.quality, c.rank), frame(c.frame));
    EXPECT_EQ(HeroFactory::makeQualityIconSmall(s, c.quality, c.rank), frame(c.frame));
    EXPECT_EQ(HeroFactory::makeLevelPanel(s, c.quality, c.rank), frame(c.frame));
  }
  EXPECT_EQ(HeroFactory::makeHeadBorderBig(nullptr, 1, false), nullptr);
  for (const auto& c : {std::make_pair(0, 1), std::make_pair(1, 2), std::make_pair(2, 3),
                        std::make_pair(3, 0), std::make_pair(4, -1), std::make_pair(-1, -1)})
    EXPECT_EQ(HeroFactory::makeJobIcon(s, c.first), frame(c.second)) << "profession " << c.first;
  for (const auto& c :
       {std::make_pair(1, 0), std::make_pair(9, 8), std::make_pair(0, -1), std::make_pair(10, -1)})
    EXPECT_EQ(HeroFactory::makeRankIcon(s, c.first), frame(c.second)) << "rank " << c.first;

  s->initBound(10, 20, 30, 16);
  std::vector<StringItem*> name =
      HeroFactory::makeNameVerticalShow(s, ZAduzev::G_CodeConverter::toGbk("关羽张"), int(0xFFFFFFFF));
  ASSERT_EQ(name.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(name[i]->getX(), 10);
    EXPECT_EQ(name[i]->getY(), 20 + 16 * i);
    EXPECT_EQ(name[i]->getFontHeight(), 16);
    delete name[i];
  }
  StringItem* stroke = HeroFactory::makeSingleStrokeText(s, "12", int(0xFF00FF00), int(0xFF000000), 2);
  EXPECT_STREQ(stroke->getString(), "12");
  EXPECT_EQ(stroke->getStrokeBorder(), 2);
  EXPECT_FALSE(stroke->isFocusable());
  delete stroke;
}

}  // namespace
