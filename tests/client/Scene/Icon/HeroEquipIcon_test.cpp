// Hero, soul, equipment and fragment icons made by the icon builder from
// package tables and configuration rows, read back as pixels: picture under
// border, the border and digits by quality step, level plates, counts, and
// rows that are missing leaving the icon empty.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Icon/EquipIcon.h"
#include "client/Scene/Icon/HeroCardIcon.h"
#include "client/Scene/Icon/HeroIcon.h"
#include "client/Scene/GroupScene/GroupItemModel.h"
#include "client/Scene/Icon/IconBuilder.h"
#include "support/package/IconPack.h"
#include "support/package/PackageDir.h"
#include "support/table/TableWriter.h"
#include "tests/client/Scene/Icon/IconPaintTest.h"

using namespace zelframe;
using namespace zeltest;

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00, kYellow = 0xFFFFFF00,
                   kWhite = 0xFFFFFFFF, kCyan = 0xFF00FFFF, kMagenta = 0xFFFF00FF, kGrey = 0xFF808080,
                   kBlack = 0xFF000000;
// Border frames from the highest quality step down.
constexpr uint32_t kBorderColours[4] = {kCyan, kMagenta, kGreen, kGrey};
constexpr uint32_t kOrange = 0xFFFF8000, kDark = 0xFF404040;
// Profession icon frames 0 to 3, and rank badges of ranks 1 to 9.
constexpr uint32_t kJobColours[4] = {kGrey, kRed, kGreen, kBlue};
constexpr uint32_t kRankColours[9] = {kRed, kGreen, kBlue, kYellow, kWhite, kCyan, kMagenta, kGrey, kOrange};
constexpr int kHeroIconId = 7, kNpcIconId = 9;
constexpr int kEquipIconId = 501, kEquipId = 20001;
constexpr int kDebrisId = 90001, kDebrisOfMissingEquip = 90003, kMissingEquipId = 20099;

class HeroEquipIcons : public IconPaintTest {
 protected:
  void SetUp() override {
    ZEL_START_GL(200, 200);
    sys.setPhysicalWidth(200);
    sys.setPhysicalHeight(200);
    DBSearcher::destroyInstance();
    writeCharacters();
    writeEquipment();
    setIconPackageSource(&source);
  }
  void TearDown() override {
    setIconPackageSource(nullptr);
    DBSearcher::destroyInstance();
    // The layout and its package go while the context lives.
    layoutWindow.reset();
    GLTest::TearDown();
  }

  // Character.pakx: hero head 60 x 60 red, NPC head 60 x 60 blue; head
  // borders (sprite 18) 40 x 40 by step; level plates (19) 20 x 16 yellow;
  // digits 8 x 12, blue for step 0 (sprite 23), white above. For the card:
  // picture 40 x 50 orange; borders (25) 10 x 10 by step; stats panel (24)
  // 90 x 60 dark; labels (31 to 33) 12 x 10; rank badges (35) 12 x 12, frame
  // r - 1 for rank r; quality frames (36) 20 x 20 by step; profession icons
  // (38) 16 x 16, frame f in kJobColours[f].
  void writeCharacters() {
    IconPack chars("/res/Icons/Character.pakx");
    const int hero = chars.image(dir, 60, 60, kRed), npc = chars.image(dir, 60, 60, kBlue);
    std::vector<int> borders;
    for (uint32_t c : kBorderColours) borders.push_back(chars.image(dir, 40, 40, c));
    const int plate = chars.image(dir, 20, 16, kYellow);
    const int blueDigit = chars.image(dir, 8, 12, kBlue), whiteDigit = chars.image(dir, 8, 12, kWhite);
    const int card = chars.image(dir, 40, 50, kOrange), panel = chars.image(dir, 90, 60, kDark),
              label = chars.image(dir, 12, 10, kWhite);
    std::vector<int> cardBorders, qualities, jobs, ranks;
    for (uint32_t c : kBorderColours) cardBorders.push_back(chars.image(dir, 10, 10, c));
    for (uint32_t c : kBorderColours) qualities.push_back(chars.image(dir, 20, 20, c));
    for (uint32_t c : kJobColours) jobs.push_back(chars.image(dir, 16, 16, c));
    for (uint32_t c : kRankColours) ranks.push_back(chars.image(dir, 12, 12, c));
    // 0: heroes, head in column 1, card in column 3.
    TableRec heroes;
    heroes.name = "heroes";
    heroes.rows = 1;
    for (int value : {kHeroIconId, hero, 0, card})
      heroes.columns.push_back(Column{"c", "int", {Cell{"", value}}});
    chars.writer.addTable(heroes);
    chars.table({});                            // 1
    chars.table({{kNpcIconId, npc}}, 0, 3, 4);  // 2: NPCs, head in column 3
    for (int s = 0; s < 44; s++) {
      if (s == HeroIcon::kBorderSprite)
        chars.sprite(borders);
      else if (s == HeroIcon::kPlateSprite)
        chars.sprite(std::vector<int>(4, plate));
      else if (s >= 20 && s <= 23)
        chars.sprite(std::vector<int>(11, s == 23 ? blueDigit : whiteDigit));
      else if (s == HeroCardIcon::kStatsSprite)
        chars.sprite({panel});
      else if (s == HeroCardIcon::kBorderSprite)
        chars.sprite(cardBorders);
      else if (s >= HeroCardIcon::kAttackLabelSprite && s <= HeroCardIcon::kDefenceLabelSprite)
        chars.sprite({label});
      else if (s == HeroCardIcon::kRankSprite)
        chars.sprite(ranks);
      else if (s == HeroCardIcon::kQualitySprite)
        chars.sprite(qualities);
      else if (s == HeroCardIcon::kJobSprite)
        chars.sprite(jobs);
      else
        chars.sprite({});
    }
    ASSERT_TRUE(dir.put(chars.writer, chars.path));
    ASSERT_TRUE(source.load(chars.path));
  }

  // Equipment.pakx: picture 70 x 70 red; borders 50 x 50 green and level
  // plates 24 x 16 yellow for steps 1 and 2 only; the fragment mark.
  void writeEquipment() {
    IconPack equip("/res/Icons/Equipment.pakx");
    const int picture = equip.image(dir, 70, 70, kRed), border = equip.image(dir, 50, 50, kGreen),
              plate = equip.image(dir, 24, 16, kYellow), mark = equip.image(dir, 6, 6, kMagenta);
    equip.table({{kEquipIconId, picture}});       // 0: pictures
    for (int t = 1; t < 4; t++) equip.table({});  // 1 to 3
    equip.table({{1, border}, {2, border}});      // 4: borders by step
    equip.table({{1, plate}, {2, plate}});        // 5: plates by step
    for (int s = 0; s <= EquipDebrisIcon::kMarkSprite; s++)
      equip.sprite(s == EquipDebrisIcon::kMarkSprite ? std::vector<int>{mark} : std::vector<int>{});
    ASSERT_TRUE(dir.put(equip.writer, equip.path));
    ASSERT_TRUE(source.load(equip.path));
  }

  // The fragment 90001 of quality 2 composes into piece 20001; 90003 into a
  // piece without a row. Level 1 and rank 0 rows exist unless left out.
  void writeTables(bool levelRow = true, bool rankRow = true) {
    using namespace ClientDataTable;
    GameDBConfigProto::TEquipDebris debris, orphan;
    debris.iID = kDebrisId, debris.iQuality = 2, debris.iEquipID = kEquipId;
    orphan.iID = kDebrisOfMissingEquip, orphan.iQuality = 1, orphan.iEquipID = kMissingEquipId;
    ASSERT_TRUE(tables.writeFile<TDEquipDebris>("equipdebris.d",
                                                {{kDebrisId, debris}, {kDebrisOfMissingEquip, orphan}}));
    GameDBConfigProto::TEquip piece;
    piece.iID = kEquipId, piece.iIcon = kEquipIconId, piece.iQuality = 2;
    ASSERT_TRUE(tables.writeRangeFile<TDEquip>("equip/", 20000, 20999, {{kEquipId, piece}}));
    GameDBConfigProto::TEquipLvl level;
    level.iLvl = 1;
    ASSERT_TRUE(tables.writeFile<TDEquipLevel>(
        "equip/equip_level.d", levelRow ? TableRows<TDEquipLevel>{{1, level}} : TableRows<TDEquipLevel>{}));
    GameDBConfigProto::TRank rank;
    rank.iID = 0;
    ASSERT_TRUE(
        tables.writeFile<TDRank>("rank.d", rankRow ? TableRows<TDRank>{{0, rank}} : TableRows<TDRank>{}));
  }

  // CardLayout.pakx: scene 0 whose layer 0 places the card's elements;
  // element i is sprite i, an image of the element's size.
  struct Element {
    int x, y, w, h;
  };
  static constexpr Element kCardElements[12] = {
      {10, 10, 80, 100}, {0, 120, 20, 16},   {100, 10, 16, 16},  {100, 100, 90, 60},
      {100, 40, 20, 20}, {150, 105, 30, 14}, {150, 125, 30, 14}, {150, 145, 30, 14},
      {0, 170, 10, 10},  {0, 170, 10, 10},   {0, 170, 10, 10},   {130, 40, 20, 20},
  };
  void loadCardLayout() {
    IconPack pack("/res/Icons/CardLayout.pakx");
    SceneRec scene;
    MapRec layer;
    layer.layout = true;
    layer.tileW = layer.tileH = 10;
    layer.cols = layer.rows = 20;
    for (int i = 0; i < 12; i++) {
      const Element& e = kCardElements[i];
      pack.sprite({pack.image(dir, e.w, e.h, kGrey)});
      layer.chips.push_back(PackageWriter::spriteChip(i));
      layer.entries.push_back({i, e.x, e.y});
    }
    scene.layers = {layer};
    pack.writer.addScene(scene);
    ASSERT_TRUE(dir.put(pack.writer, pack.path));
    auto* project = new CProject(pack.path, 0);  // the window manages it
    ASSERT_TRUE(project->isLoaded());
    layout.setProject(project);
    layout.loadMapScene(0);
    ASSERT_NE(layout.getBaseInLayout(0, HeroCardIcon::kRankElement), nullptr);
  }

  // The system object carries the resource path the table root lies under.
  struct System : SystemManager {
    System() { setResPath(TableRoot::kResPath); }
  };

  PackageDir dir;
  System sys;
  TableRoot tables;
  IconSource source;
  StudioWindow window;
  std::unique_ptr<StudioWindow> layoutWindow = std::make_unique<StudioWindow>();
  StudioWindow& layout = *layoutWindow;
};

}  // namespace

TEST_F(HeroEquipIcons, HeroHeadShowsPictureBorderAndLevelOne) {
  const orect rect(0, 0, 100, 100);
  auto* icon = dynamic_cast<HeroIcon*>(
      IconBuilder::createSimpleIcon(&window, rect, kHeroIconId, 1, IconBuilder::kHero, 0, -1));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getIconId(), kHeroIconId);
  ASSERT_NE(icon->getLevelText(), nullptr);
  EXPECT_STREQ(icon->getLevelText()->getString(), "1");
  EXPECT_EQ(icon->getCountText(), nullptr);
  // The one digit centred on the 20 x 16 plate at (0, 0).
  EXPECT_EQ(icon->getLevelText()->getX(), (20 - 8) / 2);
  EXPECT_EQ(icon->getLevelText()->getY(), (16 - 12) / 2);
  const auto px = paint(*icon);
  EXPECT_TRUE(is(atIn(px, 25, 75), kRed));    // head 60 x 60 at (20, 20)
  EXPECT_TRUE(is(atIn(px, 50, 50), kGreen));  // border of step 1 at (30, 30)
  EXPECT_TRUE(is(atIn(px, 2, 14), kYellow));  // plate
  EXPECT_TRUE(is(atIn(px, 8, 6), kWhite));    // level digit of step 1
  EXPECT_TRUE(is(atIn(px, 90, 90), kBlack));
  window.removeAll();
}

TEST_F(HeroEquipIcons, BorderAndDigitsFollowTheQualityStep) {
  struct Case {
    int quality, rank;
    uint32_t border, digit;
  };
  const Case cases[] = {
      {0, 0, kGrey, kBlue},     {1, 0, kGreen, kWhite},
      {2, 0, kMagenta, kWhite}, {2, 1, kCyan, kWhite},  // a rank raises the step
      {5, 0, kCyan, kWhite},                            // capped at the highest
      {-1, 1, kGrey, kBlue},                            // raised from below the lowest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "quality " << c.quality << " rank " << c.rank);
    THeroHeadParam head;
    head.iconID = kHeroIconId;
    head.category = c.quality;
    head.evolutionLevel = c.rank;
    head.level = 3;
    HeroIcon icon;
    icon.set(&window, orect(0, 0, 100, 100), false, &head);
    const auto px = paint(icon);
    EXPECT_TRUE(is(atIn(px, 50, 50), c.border));
    EXPECT_TRUE(is(atIn(px, 8, 6), c.digit));
  }
  // No step at all: no border and no level.
  THeroHeadParam head;
  head.iconID = kHeroIconId;
  head.category = -1;
  head.level = 3;
  HeroIcon icon;
  icon.set(&window, orect(0, 0, 100, 100), false, &head);
  EXPECT_EQ(icon.getBorder(), nullptr);
  EXPECT_EQ(icon.getLevelText(), nullptr);
  EXPECT_TRUE(is(atIn(paint(icon), 50, 50), kRed));
}

TEST_F(HeroEquipIcons, SoulShowsItsCountAtTheHeadsCorner) {
  const orect rect(0, 0, 100, 100);
  auto* icon = dynamic_cast<HeroIcon*>(
      IconBuilder::createSimpleIcon(&window, rect, kHeroIconId, 2, IconBuilder::kHeroSoul, 3, -1));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getLevelText(), nullptr);
  EXPECT_EQ(icon->getPlate(), nullptr);
  ImageText* count = icon->getCountText();
  ASSERT_NE(count, nullptr);
  EXPECT_STREQ(count->getString(), "x3");
  // "x3" is two 8 x 12 glyphs; the head ends at (80, 80).
  EXPECT_EQ(count->getX(), 80 - 16);
  EXPECT_EQ(count->getY(), 80 - 12);
  const auto px = paint(*icon);
  EXPECT_TRUE(is(atIn(px, 70, 74), kWhite));
  EXPECT_TRUE(is(atIn(px, 2, 14), kBlack));  // no plate
  window.removeAll();
}

TEST_F(HeroEquipIcons, HeadPictureTableAndAMissingRow) {
  struct Case {
    const char* name;
    int iconId;
    bool npc;
    uint32_t head;
  };
  for (const Case& c : {Case{"hero", kHeroIconId, false, kRed}, Case{"NPC", kNpcIconId, true, kBlue},
                        Case{"hero not in the table", 99, false, kBlack},
                        Case{"NPC id in the hero table", kNpcIconId, false, kBlack}}) {
    SCOPED_TRACE(c.name);
    THeroHeadParam head;
    head.iconID = c.iconId;
    head.category = 1;
    head.isNPC = c.npc;
    HeroIcon icon;
    icon.set(&window, orect(0, 0, 100, 100), false, &head);
    ASSERT_NE(icon.getHeadLayer(), nullptr);
    EXPECT_EQ(icon.getHeadLayer()->isVisible(), c.head != kBlack);
    const auto px = paint(icon);
    EXPECT_TRUE(is(atIn(px, 25, 75), c.head));
    EXPECT_TRUE(is(atIn(px, 50, 50), kGreen));  // the border shows either way
  }
}

TEST_F(HeroEquipIcons, EquipmentShowsPictureBorderAndLevelOnThePlate) {
  const orect rect(0, 0, 100, 100);
  auto* simple = dynamic_cast<EquipIcon*>(
      IconBuilder::createSimpleIcon(&window, rect, kEquipIconId, 1, IconBuilder::kEquipment, 0, -1));
  ASSERT_NE(simple, nullptr);
  ASSERT_NE(simple->getPlate(), nullptr);
  EXPECT_FALSE(simple->getPlate()->isVisible());  // level -1
  EXPECT_EQ(simple->getLevelText(), nullptr);
  auto px = paint(*simple);
  EXPECT_TRUE(is(atIn(px, 20, 80), kRed));    // picture 70 x 70 at (15, 15)
  EXPECT_TRUE(is(atIn(px, 50, 50), kGreen));  // border 50 x 50 at (25, 25)
  EXPECT_TRUE(is(atIn(px, 2, 14), kBlack));

  EquipIcon levelled("", kEquipIconId, 1, 12, 0);
  levelled.init(&rect);
  ImageText* level = levelled.getLevelText();
  ASSERT_NE(level, nullptr);
  EXPECT_STREQ(level->getString(), "12");
  EXPECT_EQ(level->getWidth(), 24);  // the plate's
  EXPECT_EQ(level->getY(), (16 - 12) / 2);
  px = paint(levelled);
  EXPECT_TRUE(is(atIn(px, 1, 14), kYellow));  // plate at (0, 0)
  EXPECT_TRUE(is(atIn(px, 6, 6), kWhite));    // "12" centred: glyphs from x 4
  levelled.setLevel(7);
  EXPECT_STREQ(level->getString(), "7");
  window.removeAll();
}

TEST_F(HeroEquipIcons, EquipmentWithoutPictureBorderOrPlateShowsNothing) {
  const orect rect(0, 0, 100, 100);
  struct Case {
    const char* name;
    int iconId, quality, rank;
  };
  for (const Case& c :
       {Case{"no picture row", 777, 1, 0}, Case{"no border or plate for step 0", kEquipIconId, 0, 0},
        Case{"no border or plate for step 3", kEquipIconId, 2, 1}}) {
    SCOPED_TRACE(c.name);
    EquipIcon icon("", c.iconId, c.quality, 5, c.rank);
    icon.init(&rect);
    EXPECT_EQ(icon.getContent(), nullptr);
    EXPECT_EQ(icon.getLevelText(), nullptr);
    const auto px = paint(icon);
    EXPECT_TRUE(is(atIn(px, 50, 50), kBlack));
    EXPECT_TRUE(is(atIn(px, 20, 80), kBlack));
  }
  // A rank raises the step: quality 1 with a rank finds step 2.
  EquipIcon ranked("", kEquipIconId, 1, 5, 1);
  ranked.init(&rect);
  EXPECT_NE(ranked.getContent(), nullptr);
  EXPECT_EQ(ranked.getIconNumSpriteIdByCategory(1, 1), 21);
  EXPECT_EQ(ranked.getIconNumSpriteIdByCategory(0, -1), 23);
  EXPECT_EQ(ranked.getIconNumSpriteIdByCategory(-1, 0), 0);
}

TEST_F(HeroEquipIcons, FragmentShowsItsEquipmentTheMarkAndTheCount) {
  writeTables();
  const orect rect(0, 0, 100, 100);
  auto* icon = dynamic_cast<EquipDebrisIcon*>(
      IconBuilder::createSimpleIcon(&window, rect, 0, 0, IconBuilder::kEquipmentDebris, 5, kDebrisId));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getEquipId(), kEquipId);
  EXPECT_EQ(icon->getIconId(), kEquipIconId);
  EXPECT_EQ(icon->getQuality(), 2);
  ASSERT_NE(icon->getContent(), nullptr);
  ImageText* count = icon->getCountText();
  ASSERT_NE(count, nullptr);
  EXPECT_STREQ(count->getString(), "x5");
  EXPECT_EQ(count->getX(), 0);
  EXPECT_EQ(count->getY(), 68);
  EXPECT_EQ(count->getWidth(), 85);
  EXPECT_EQ(count->getHeight(), 20);
  const auto px = paint(*icon);
  EXPECT_TRUE(is(atIn(px, 20, 80), kRed));
  EXPECT_TRUE(is(atIn(px, 50, 50), kGreen));
  // Right-aligned in 85 px: "x5" is 8 - 2 + 8 = 14 wide, from x 71; the 12 px
  // glyphs sit in the middle of the 20 px band, from y 72.
  EXPECT_TRUE(is(atIn(px, 73, 78), kWhite));
  EXPECT_TRUE(is(atIn(px, 82, 78), kWhite));
  EXPECT_FALSE(is(atIn(px, 66, 78), kWhite));
  window.removeAll();
}

TEST_F(HeroEquipIcons, FragmentWithoutItsRowsShowsNothing) {
  struct Case {
    const char* name;
    int debrisId;
    bool levelRow, rankRow;
  };
  for (const Case& c :
       {Case{"no fragment row", 90002, true, true},
        Case{"no row of the equipment", kDebrisOfMissingEquip, true, true},
        Case{"no level 1 row", kDebrisId, false, true}, Case{"no rank 0 row", kDebrisId, true, false}}) {
    SCOPED_TRACE(c.name);
    DBSearcher::destroyInstance();
    writeTables(c.levelRow, c.rankRow);
    EquipDebrisIcon icon;
    icon.init(c.debrisId, 4, orect(0, 0, 100, 100));
    EXPECT_EQ(icon.getContent(), nullptr);
    EXPECT_EQ(icon.getCountText(), nullptr);
    EXPECT_EQ(icon.getComponentsCount(), 0);
    EXPECT_TRUE(is(atIn(paint(icon), 50, 50), kBlack));
  }
}

TEST_F(HeroEquipIcons, FragmentWithoutACountShowsNoCountText) {
  writeTables();
  EquipDebrisIcon icon;
  icon.init(kDebrisId, 0, orect(0, 0, 100, 100));
  EXPECT_NE(icon.getContent(), nullptr);
  EXPECT_EQ(icon.getCountText(), nullptr);
}

TEST_F(HeroEquipIcons, PackagesAreGivenBack) {
  writeTables();
  {
    HeroIcon hero;
    EquipIcon piece("", kEquipIconId, 1, -1, -1);
    piece.init(nullptr);
    EquipDebrisIcon fragment;
    fragment.init(kDebrisId, 1, orect(0, 0, 100, 100));
    EXPECT_EQ(source.taken["Character.pakx"], 3);
    EXPECT_EQ(source.taken["Equipment.pakx"], 3);  // the fragment takes it twice
  }
  EXPECT_EQ(source.taken["Character.pakx"], 0);
  EXPECT_EQ(source.taken["Equipment.pakx"], 0);
}

TEST_F(HeroEquipIcons, FittedHeadFillsTheInsetRectangleAndCarriesTheCount) {
  THeroHeadParam head;
  head.iconID = kHeroIconId;
  head.category = 1;
  head.soulCount = 12;
  HeroIcon icon;
  icon.set(&window, orect(0, 0, 100, 100), true, &head);
  ASSERT_NE(icon.getHeadLayer(), nullptr);
  EXPECT_EQ(icon.getHeadLayer()->getX(), HeroIcon::kDefaultInset);
  ImageText* count = icon.getCountText();
  ASSERT_NE(count, nullptr);
  // The 60 px head scaled to 88 px from (6, 6) ends at (94, 94); "x12" is 24 px.
  EXPECT_EQ(count->getX(), 94 - 24);
  EXPECT_EQ(count->getY(), 94 - 12);
  const auto px = paint(icon);
  EXPECT_TRUE(is(atIn(px, 8, 60), kRed));
  EXPECT_TRUE(is(atIn(px, 3, 60), kBlack));
  EXPECT_TRUE(is(atIn(px, 50, 50), kGreen));
}

TEST_F(HeroEquipIcons, HeroHeadsFromSlotAndHeroRecords) {
  GroupItemModel slot;
  slot.iconID = kHeroIconId;
  slot.level = 23;
  slot.category = 1;
  slot.evolutionLevel = 1;  // raised to step 2
  slot.profession = 2;
  THeroParam hero;
  hero.iconID = kHeroIconId;
  hero.level = 4;
  hero.category = 0;
  hero.rank = 0;
  struct Case {
    const char* name;
    HeroIcon* icon;
    const char* level;  // null: none shown
    uint32_t border, digit;
  };
  const Case cases[] = {
      {"slot with its level", IconBuilder::createHeroIcon(&window, orect(0, 0, 100, 100), &slot, true), "23",
       kMagenta, kWhite},
      {"slot without", IconBuilder::createHeroIcon(&window, orect(0, 0, 100, 100), &slot, false), nullptr,
       kMagenta, kBlack},
      {"hero", IconBuilder::createHeroIcon(&window, orect(0, 0, 100, 100), &hero), "4", kGrey, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.icon, nullptr);
    EXPECT_EQ(c.icon->getIconId(), kHeroIconId);
    EXPECT_EQ(c.icon->getCountText(), nullptr);
    if (c.level) {
      ASSERT_NE(c.icon->getLevelText(), nullptr);
      EXPECT_STREQ(c.icon->getLevelText()->getString(), c.level);
    } else {
      EXPECT_EQ(c.icon->getLevelText(), nullptr);
    }
    const auto px = paint(*c.icon);
    EXPECT_TRUE(is(atIn(px, 25, 75), kRed));
    EXPECT_TRUE(is(atIn(px, 50, 50), c.border));
    EXPECT_TRUE(is(atIn(px, 6, 6), c.digit));
    delete c.icon;
  }
  EXPECT_EQ(window.getComponentsCount(), 0);  // the builder appends none of them
}

TEST_F(HeroEquipIcons, SoulHeadTakesItsGeneralsPictureAndCount) {
  using namespace ClientDataTable;
  constexpr int kGeneralId = 5, kOtherIcon = 99;
  GameDBConfigProto::TGeneral general;
  general.iID = kGeneralId;
  general.iIcon = kHeroIconId;
  ASSERT_TRUE(tables.writeRangeFile<TDGeneral>("general/", 1, 999, {{kGeneralId, general}}));
  struct Case {
    const char* name;
    int generalId, iconId;
  };
  for (const Case& c :
       {Case{"general found", kGeneralId, kHeroIconId}, Case{"no general row", 6, kOtherIcon}}) {
    SCOPED_TRACE(c.name);
    THeroParam hero;
    hero.iconID = kOtherIcon;
    hero.level = 9;
    hero.category = 0;
    hero.rank = 2;
    TSoulParam soul;
    soul.tSoul.iGeneral = c.generalId;
    soul.count = 4;
    soul.category = 2;
    THeroHeadParam head;
    head.setValue(&hero, &soul);
    EXPECT_EQ(head.iconID, c.iconId);
    EXPECT_EQ(head.level, 9);
    EXPECT_EQ(head.soulCount, 4);
    EXPECT_EQ(head.category, 2);  // the soul's
    EXPECT_EQ(head.evolutionLevel, 2);
  }
  THeroHeadParam untouched;
  untouched.setValue(nullptr, nullptr);
  EXPECT_EQ(untouched.iconID, -1);
  EXPECT_EQ(untouched.level, -1);
  EXPECT_EQ(untouched.soulCount, -1);
}

TEST_F(HeroEquipIcons, EquipmentIconFromARecord) {
  _TEquipmentPara equip;
  equip.equipIconID = kEquipIconId;
  equip.quality = 1;
  equip.equipLevel = 12;
  equip.iEvolutionLevel = 1;  // step 2
  const orect rect(0, 0, 100, 100);
  EquipIcon* icon = IconBuilder::createEquipIcon(rect, &equip);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getRank(), 1);
  ASSERT_NE(icon->getContent(), nullptr);
  ASSERT_NE(icon->getLevelText(), nullptr);
  EXPECT_STREQ(icon->getLevelText()->getString(), "12");
  const auto px = paint(*icon);
  EXPECT_TRUE(is(atIn(px, 20, 80), kRed));
  EXPECT_TRUE(is(atIn(px, 50, 50), kGreen));
  EXPECT_TRUE(is(atIn(px, 1, 14), kYellow));
  EXPECT_TRUE(is(atIn(px, 6, 6), kWhite));
  delete icon;
  // A piece whose step has no border in the package shows nothing.
  equip.quality = 2;
  icon = IconBuilder::createEquipIcon(rect, &equip);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getContent(), nullptr);
  EXPECT_TRUE(is(atIn(paint(*icon), 50, 50), kBlack));
  delete icon;
}

TEST_F(HeroEquipIcons, NullRecordsMakeNoIcon) {
  const orect rect(0, 0, 100, 100);
  GroupItemModel slot;
  THeroParam hero;
  EXPECT_EQ(IconBuilder::createHeroIcon(&window, rect, static_cast<GroupItemModel*>(nullptr), true), nullptr);
  EXPECT_EQ(IconBuilder::createHeroIcon(&window, rect, static_cast<THeroParam*>(nullptr)), nullptr);
  EXPECT_EQ(IconBuilder::createHeroCard(&window, &window, rect, nullptr), nullptr);
  EXPECT_EQ(IconBuilder::createEquipIcon(rect, nullptr), nullptr);
  EXPECT_EQ(IconBuilder::createSkillIcon(rect, nullptr), nullptr);
  EXPECT_EQ(window.getComponentsCount(), 0);
  EXPECT_EQ(source.taken["Character.pakx"], 0);
  // Without a window the head keeps its picture itself.
  slot.iconID = hero.iconID = kHeroIconId;
  slot.category = hero.category = 1;
  for (HeroIcon* icon : {IconBuilder::createHeroIcon(nullptr, rect, &slot, true),
                         IconBuilder::createHeroIcon(nullptr, rect, &hero)}) {
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(is(atIn(paint(*icon), 25, 75), kRed));
    delete icon;
  }
}

TEST_F(HeroEquipIcons, FragmentClickOpensItsPiecesDetail) {
  writeTables();
  std::vector<_TEquipmentPara> opened;
  EquipDebrisIcon::setDetailHook([&](const _TEquipmentPara& e) { opened.push_back(e); });
  struct Case {
    const char* name;
    bool showDetail;
    int debrisId;
    bool clickable, opens;
  };
  for (const Case& c : {Case{"shown with detail", true, kDebrisId, true, true},
                        Case{"shown without", false, kDebrisId, false, false},
                        Case{"fragment without rows", true, 90002, false, false}}) {
    SCOPED_TRACE(c.name);
    opened.clear();
    EquipDebrisIcon icon;
    icon.setShowDetail(c.showDetail);
    icon.init(c.debrisId, 2, orect(0, 0, 100, 100));
    ASSERT_EQ(icon.getItemActionCallback() != nullptr, c.clickable);
    if (!c.clickable) continue;
    EXPECT_EQ(icon.getItemActionTarget(), &icon);
    (icon.getItemActionTarget()->*icon.getItemActionCallback())(&icon, nullptr);
    ASSERT_EQ(opened.size(), c.opens ? 1u : 0u);
    EXPECT_EQ(opened[0].equipId, kEquipId);
    EXPECT_EQ(opened[0].equipIconID, kEquipIconId);
    EXPECT_EQ(opened[0].quality, 2);
    EXPECT_EQ(opened[0].equipLevel, 1);
    EXPECT_EQ(opened[0].iEvolutionLevel, 0);
  }
  // The piece's row gone since the layout: the click opens nothing.
  EquipDebrisIcon icon;
  icon.setShowDetail(true);
  icon.init(kDebrisId, 2, orect(0, 0, 100, 100));
  DBSearcher::destroyInstance();
  ASSERT_TRUE(tables.writeRangeFile<ClientDataTable::TDEquip>("equip/", 20000, 20999, {}));
  opened.clear();
  ASSERT_NE(icon.getItemActionCallback(), nullptr);
  (icon.getItemActionTarget()->*icon.getItemActionCallback())(&icon, nullptr);
  EXPECT_TRUE(opened.empty());
  EquipDebrisIcon::setDetailHook(nullptr);
}

TEST_F(HeroEquipIcons, HeroCardFromASlotPlacesItsPartsOnTheLayout) {
  loadCardLayout();
  GroupItemModel slot;
  slot.iconID = kHeroIconId;
  slot.level = 23;
  slot.category = 1;
  slot.evolutionLevel = 1;  // step 2, rank badge 1
  slot.profession = 2;      // frame 3
  slot.HP = 640;
  slot.attack = 120;
  slot.defense = 85;
  std::unique_ptr<HeroCardIcon> card(IconBuilder::createHeroCard(&window, &layout, orect(0, 0, 1, 1), &slot));
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->getWidth(), layout.getWidth());
  EXPECT_EQ(card->getHeight(), layout.getHeight());
  EXPECT_EQ(window.getComponentsCount(), 0);
  const THeroHeadCardParam& record = card->getCard();
  EXPECT_EQ(record.blood, 640);
  EXPECT_EQ(record.attack, 120);
  EXPECT_EQ(record.defence, 85);
  EXPECT_EQ(record.profession, 2);

  ASSERT_NE(card->getLevelText(), nullptr);
  EXPECT_STREQ(card->getLevelText()->getString(), "23");
  EXPECT_EQ(card->getLevelText()->getX(), (20 - 16) / 2);
  EXPECT_EQ(card->getLevelText()->getY(), 120 + (16 - 12) / 2);
  struct Value {
    StringItem* text;
    const char* string;
    int element;
  };
  for (const Value& v : {Value{card->getBloodText(), "640", HeroCardIcon::kHpElement},
                         Value{card->getAttackText(), "120", HeroCardIcon::kAttackElement},
                         Value{card->getDefenceText(), "85", HeroCardIcon::kDefenceElement}}) {
    SCOPED_TRACE(v.string);
    ASSERT_NE(v.text, nullptr);
    EXPECT_STREQ(v.text->getString(), v.string);
    EXPECT_EQ(v.text->getX(), kCardElements[v.element].x);
    EXPECT_EQ(v.text->getY(), kCardElements[v.element].y);
    EXPECT_EQ(v.text->getFontHeight(), kCardElements[v.element].h);
    EXPECT_EQ((uint32_t)v.text->getFrontColor(), 0xFFFFF799u);
    EXPECT_EQ((uint32_t)v.text->getStrokeColor(), 0xFF2F2F20u);
    EXPECT_EQ(v.text->getStrokeBorder(), 2);
  }

  const auto px = paint(*card);
  EXPECT_TRUE(is(atIn(px, 50, 100), kOrange));   // the 40 x 50 picture scaled to 80 x 100 at (10, 10)
  EXPECT_TRUE(is(atIn(px, 88, 108), kOrange));   // its far corner
  EXPECT_TRUE(is(atIn(px, 14, 14), kMagenta));   // border of step 2 over it
  EXPECT_TRUE(is(atIn(px, 1, 134), kYellow));    // level plate at element 1
  EXPECT_TRUE(is(atIn(px, 5, 126), kWhite));     // level digits of step 2
  EXPECT_TRUE(is(atIn(px, 108, 18), kBlue));     // profession 2 shows frame 3
  EXPECT_TRUE(is(atIn(px, 110, 50), kMagenta));  // quality frame of step 2
  EXPECT_TRUE(is(atIn(px, 135, 45), kRed));      // rank 1 badge
  EXPECT_TRUE(is(atIn(px, 105, 155), kDark));    // stats panel at element 3
  EXPECT_TRUE(is(atIn(px, 140, 111), kWhite));   // HP label left of element 5
  EXPECT_TRUE(is(atIn(px, 95, 5), kBlack));
  card.reset();
  EXPECT_EQ(source.taken["Character.pakx"], 0);
}

TEST_F(HeroEquipIcons, HeroCardLeavesOutWhatTheSlotDoesNotShow) {
  loadCardLayout();
  struct Case {
    const char* name;
    int iconId, level, rank, profession, hp;
    bool picture, plate, job, badge, values;
    uint32_t quality;  // the quality frame's colour
  };
  const Case cases[] = {
      {"no rank: no badge, step 1", kHeroIconId, 3, 0, 0, 10, true, true, true, false, true, kGreen},
      {"no level", kHeroIconId, -1, 0, 1, 10, true, false, true, false, true, kGreen},
      {"no profession", kHeroIconId, 3, 0, -1, 10, true, true, false, false, true, kGreen},
      {"profession out of range", kHeroIconId, 3, 0, 4, 10, true, true, false, false, true, kGreen},
      {"no values", kHeroIconId, 3, 2, 0, -1, true, true, true, true, false, kMagenta},
      {"no card picture", 99, 3, 0, 0, 10, false, true, true, false, true, kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GroupItemModel slot;
    slot.iconID = c.iconId;
    slot.level = c.level;
    slot.category = 1;
    slot.evolutionLevel = c.rank;
    slot.profession = c.profession;
    slot.HP = slot.attack = slot.defense = c.hp;
    std::unique_ptr<HeroCardIcon> card(IconBuilder::createHeroCard(&window, &layout, orect(), &slot));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getPicture() != nullptr, c.picture);
    EXPECT_NE(card->getBorder(), nullptr);
    EXPECT_EQ(card->getPlate() != nullptr, c.plate);
    EXPECT_EQ(card->getLevelText() != nullptr, c.plate);
    EXPECT_EQ(card->getJob() != nullptr, c.job);
    EXPECT_EQ(card->getRankBadge() != nullptr, c.badge);
    EXPECT_EQ(card->getBloodText() != nullptr, c.values);
    const auto px = paint(*card);
    EXPECT_TRUE(is(atIn(px, 50, 100), c.picture ? kOrange : kBlack));
    EXPECT_TRUE(is(atIn(px, 110, 50), c.quality));
    EXPECT_TRUE(is(atIn(px, 105, 155), c.values ? kDark : kBlack));
    if (c.badge) {
      EXPECT_TRUE(is(atIn(px, 135, 45), kGreen));  // rank 2: frame 1
    }
  }
}

TEST_F(HeroEquipIcons, HeroCardPreviewsAreGainsAtTheirElements) {
  loadCardLayout();
  for (const auto& c : {std::make_pair(5, "(+5)"), std::make_pair(0, "(+0)"), std::make_pair(-5, "(-5)")})
    EXPECT_EQ(HeroCardIcon::makePreviewString(c.first), c.second);
  THeroHeadCardParam card;
  card.iconID = kHeroIconId;
  card.category = 1;
  card.level = 4;
  card.blood = 300;
  card.attack = 40;
  card.defence = 20;
  HeroCardIcon icon(&window, &layout, card);
  EXPECT_EQ(icon.getPreviewText(0), nullptr);
  const orect blood = icon.getBloodRect();
  ASSERT_NE(icon.getBloodText(), nullptr);
  EXPECT_EQ(blood.iax, icon.getBloodText()->getX());
  EXPECT_EQ(blood.iby, icon.getBloodText()->getY() + icon.getBloodText()->getHeight());
  // Without a pending evolution the preview fields are not drawn.
  card.bloodPreview = 9;
  icon.updateForEvolve(card);
  EXPECT_EQ(icon.getPreviewText(0), nullptr);
  card.hasPreview = true;
  card.bloodPreview = 5;
  card.attackPreview = 0;
  card.defencePreview = -5;
  card.evolutionLevelPreview = 1;
  icon.update(card);
  const char* const texts[] = {"(+5)", "(+0)", "(-5)"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(texts[i]);
    StringItem* t = icon.getPreviewText(i);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->getString(), texts[i]);
    EXPECT_EQ(t->getX(), kCardElements[HeroCardIcon::kHpPreviewElement + i].x);
    EXPECT_EQ((uint32_t)t->getFrontColor(), 0xFFF39939u);
  }
  EXPECT_NE(icon.getRankBadge(), nullptr);  // the preview's rank 1
  card.blood = 333;
  icon.updateAttribute(card);
  EXPECT_STREQ(icon.getBloodText()->getString(), "333");
  icon.clearPreview();
  EXPECT_EQ(icon.getPreviewText(2), nullptr);
  window.removeAll();
}

TEST_F(HeroEquipIcons, HeroHeadInALayoutWindow) {
  loadCardLayout();
  THeroHeadParam head;
  head.iconID = kHeroIconId;
  head.category = 0;
  HeroIcon icon;
  icon.set(&window, nullptr, &head);
  EXPECT_EQ(icon.getBorder(), nullptr);  // no layout: nothing
  icon.set(&window, &layout, &head);
  EXPECT_EQ(icon.getWidth(), layout.getWidth());
  EXPECT_EQ(icon.getHeight(), layout.getHeight());
  EXPECT_NE(icon.getBorder(), nullptr);
  window.removeAll();
}
