// Studio objects read from packages: clips, frames, sprites, copies and
// their ownership, tables, maps and the scene layout configuration.
#include <gtest/gtest.h>

#include <memory>

#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CResFile.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "ZEL_Framework/framework/studio/layoutconfig/SceneConfig.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "support/package/PackageDir.h"

using namespace zelframe;
using namespace zeltest;

namespace {

const char* kObjectsPkg = "/res/Obj/main.pakx";

class StudioObjects : public ::testing::Test {
 protected:
  std::unique_ptr<CProject> load(const PackageWriter& w) {
    EXPECT_TRUE(dir.put(w, kObjectsPkg));
    auto p = std::make_unique<CProject>(kObjectsPkg, 0);
    EXPECT_TRUE(p->isLoaded());
    return p;
  }
  PackageDir dir;
};

TEST_F(StudioObjects, ClipWorkedExampleAndScale) {
  PackageWriter w(4, 2);
  for (int i = 0; i < 6; ++i) w.addFile(FileRec{});
  ClipRec c;
  c.common.props = {0, 500, 500};
  c.res = 5;
  c.x = 300;
  c.y = 100;
  c.transparency = 5;
  c.transform = 1;
  c.w = 200;
  c.h = 200;
  w.addClip(c);
  auto p = load(w);
  auto* clip = dynamic_cast<CClip*>(p->GetObject(0, ATYPE_CLIP));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->getType(), 5);
  CImageItem* it = clip->GetImgItem();
  ASSERT_NE(it, nullptr);
  EXPECT_EQ(it->GetImageFile(), p->GetObject(5, ATYPE_FILE));
  EXPECT_EQ(it->GetImgX(), 300);
  EXPECT_EQ(it->GetImgY(), 100);
  EXPECT_EQ(it->GetImgW(), 200);
  EXPECT_EQ(it->GetImgH(), 200);
  EXPECT_EQ(it->getAlphaInt(), 243);
  EXPECT_EQ(it->GetTransform(), 1);
  EXPECT_EQ(clip->getWidth(), 100);
  EXPECT_EQ(clip->getHeight(), 100);
}

// Scale properties are thousandths; a damaged one must not overflow the
// scaled size, with or without an image behind the clip.
TEST_F(StudioObjects, ClipScaleIsKeptInRange) {
  struct Case {
    int scale;
    int w;
    bool withFile;
    int size;
  };
  const Case cases[] = {
      {1500, 200, true, 300},
      {1500, 200, false, 300},
      {0x7FFFFFFF, 1327, true, 1 << 20},
      {0x7FFFFFFF, 1327, false, 1 << 20},
      {1000000, 1048, false, 1048000},
      {1000000, 1049, true, 1 << 20},
  };
  for (const Case& c : cases) {
    PackageWriter w(4, 2);
    w.addFile(FileRec{});
    ClipRec clipRec;
    clipRec.common.props = {0, c.scale, c.scale};
    clipRec.res = c.withFile ? 0 : 7;
    clipRec.w = c.w;
    clipRec.h = c.w;
    w.addClip(clipRec);
    auto p = load(w);
    auto* clip = dynamic_cast<CClip*>(p->GetObject(0, ATYPE_CLIP));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(c.withFile, clip->GetImgItem() != nullptr) << c.scale << " " << c.w;
    EXPECT_EQ(c.size, clip->getWidth()) << c.scale << " " << c.w;
    EXPECT_EQ(c.size, clip->getHeight()) << c.scale << " " << c.w;
  }
}

TEST_F(StudioObjects, ClipIndexFormsAcrossVersions) {
  struct Case {
    int major, minor;
    ClipRec clip;
    int type;
    bool hasFile;
  };
  ClipRec none;
  none.noImage = true;
  ClipRec wide;
  wide.res = 65530;
  wide.w = 4;
  wide.h = 4;
  ClipRec wideFile;
  wideFile.res = 300;
  wideFile.w = 4;
  wideFile.h = 4;
  ClipRec special;
  special.res = 253;
  special.w = 4;
  special.h = 6;
  const Case cases[] = {
      {4, 2, none, -1, false},     {4, 1, none, -1, false},       {4, 2, wide, 65530, false},
      {4, 2, wideFile, 300, true}, {4, 1, special, 65533, false},
  };
  for (const Case& c : cases) {
    PackageWriter w(c.major, c.minor);
    for (int i = 0; i < 301; ++i) w.addFile(FileRec{});
    w.addClip(c.clip);
    ClipRec after;  // proves the record ended where it should
    after.res = 7;
    after.w = 9;
    after.h = 9;
    w.addClip(after);
    auto p = load(w);
    auto* clip = dynamic_cast<CClip*>(p->GetObject(0, ATYPE_CLIP));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getType(), c.type);
    EXPECT_EQ(clip->GetImgItem() != nullptr, c.hasFile);
    auto* next = dynamic_cast<CClip*>(p->GetObject(1, ATYPE_CLIP));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getType(), 7);
    EXPECT_EQ(next->getWidth(), 9);
  }
}

TEST_F(StudioObjects, NoImageClipOf42CarriesItsIndex) {
  // Both words all ones, then the 16-bit index (the top byte is 0xFF).
  PackageWriter w(4, 2);
  w.addRaw(ATYPE_CLIP, {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x03});
  ClipRec after;
  after.res = 1;
  after.w = 5;
  after.h = 5;
  w.addClip(after);
  auto p = load(w);
  auto* clip = dynamic_cast<CClip*>(p->GetObject(0, ATYPE_CLIP));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->getType(), -1);
  EXPECT_EQ(clip->GetImgItem(), nullptr);
  ASSERT_NE(p->GetObject(1, ATYPE_CLIP), nullptr);
  EXPECT_EQ(dynamic_cast<CClip*>(p->GetObject(1, ATYPE_CLIP))->getType(), 1);
}

TEST_F(StudioObjects, FrameEntriesAndBounds) {
  PackageWriter w(3, 0);
  w.addFile(FileRec{});
  for (int i = 0; i < 6; ++i) {
    ClipRec c;
    c.w = 10;
    c.h = 20;
    w.addClip(c);
  }
  w.addRaw(ATYPE_FRAME, {0x00, 0x01, 0x7F, 0xE0, 0x08, 0x05});
  FrameRec positive;
  positive.entries = {{5, 5, 0, false}, {30, 2, 1, true}};
  w.addFrame(positive);
  auto p = load(w);
  auto* f = dynamic_cast<CFrame*>(p->GetObject(0, ATYPE_FRAME));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetClipPositionX(0), -1);
  EXPECT_EQ(f->GetClipPositionY(0), -1022);
  EXPECT_EQ(f->GetAction(0), p->GetObject(5, ATYPE_CLIP));
  EXPECT_EQ(f->GetClipPositionX(1), 0);
  orect r = f->GetClipRect();
  EXPECT_EQ(r.iax, -1);
  EXPECT_EQ(r.iay, -1022);

  auto* g = dynamic_cast<CFrame*>(p->GetObject(1, ATYPE_FRAME));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->getLeft(), 0);
  EXPECT_EQ(g->getTop(), 0);
  EXPECT_EQ(g->getWidth(), 40);
  EXPECT_EQ(g->getHeight(), 25);
}

TEST(StudioBase, SubObjectListAndUserInts) {
  CABase b;
  b.NextAction();  // no list: nothing
  EXPECT_EQ(b.GetSubIndex(), 0);
  CABase a0, a1, a2;
  b.InitBaseActionSize(3);
  b.SetAction(&a0, 0);
  b.SetAction(&a1, 1);
  EXPECT_TRUE(b.SetAction(&a2, 2));
  EXPECT_FALSE(b.SetAction(&a2, 3));
  b.SetSubIndex(2);
  b.NextAction();
  EXPECT_EQ(b.GetSubIndex(), 0);
  b.SetSubIndex(3);
  b.SetSubIndex(-1);
  EXPECT_EQ(b.GetSubIndex(), 0);
  EXPECT_EQ(b.GetAction(3), nullptr);
  EXPECT_EQ(b.GetCurAction(), &a0);

  b.setUserDefinedInt(0, 11);
  b.setUserDefinedInt(1, 12);
  CABase c;
  c.setUserDefinedInt(0, 1);
  c.setUserDefinedInt(1, 2);
  EXPECT_EQ(c.getUserDefinedIntLength(), 5);
  CABase two;
  two.CopyFrom(&b);
  EXPECT_EQ(two.getUserDefinedInt(1), 12);
  two.setUserDefinedInt(-1, 5);
  EXPECT_EQ(two.getUserDefinedInt(-1), 0);

  // A copy shares the sub-objects and must not delete them.
  {
    CABase copy;
    copy.CopyFrom(&b);
    EXPECT_FALSE(copy.IsCopyed());
    EXPECT_EQ(copy.GetAction(1), &a1);
    EXPECT_EQ(copy.GetSubIndex(), 0);
  }
  b.FreeActionList();
}

TEST_F(StudioObjects, UserIntGrowsToIndexPlusFive) {
  PackageWriter w(3, 1);
  SpriteRec sp;
  sp.common.props = {0, 0, 0, 0, 0, 1};
  sp.common.user = {4, 9};
  w.addSprite(sp);
  auto p = load(w);
  CABase* s = p->GetObject(0, ATYPE_SPRITE);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->getUserDefinedIntLength(), 2);
  s->setUserDefinedInt(3, 7);
  EXPECT_EQ(s->getUserDefinedIntLength(), 8);
  EXPECT_EQ(s->getUserDefinedInt(0), 4);
  EXPECT_EQ(s->getUserDefinedInt(1), 9);
  EXPECT_EQ(s->getUserDefinedInt(3), 7);
  EXPECT_EQ(s->getUserDefinedInt(8), 0);
}

TEST(StudioImageItem, QuarterTurnsExchangeSides) {
  CImageItem it;
  it.SetTransform(5);
  it.SetSize(10, 20);
  EXPECT_EQ(it.GetWidth(), 10);
  EXPECT_EQ(it.GetHeight(), 20);
  EXPECT_EQ(it.getItemW(), 20);
  EXPECT_EQ(it.getItemH(), 10);
  it.SetTransform(4);
  it.SetSize(10, 20);
  EXPECT_EQ(it.GetWidth(), 10);
  EXPECT_EQ(it.getItemW(), 10);
}

// Counts its own destruction, to show who deletes what.
struct ProbeAction : CAction {
  explicit ProbeAction(int* deaths) : CAction(nullptr), deaths_(deaths) {}
  ~ProbeAction() override { ++*deaths_; }
  int* deaths_;
};

TEST(StudioSprite, CopyOwnsOnlyTheAnimationsItMade) {
  int deaths = 0;
  ProbeAction* a = new ProbeAction(&deaths);
  ProbeAction* b = new ProbeAction(&deaths);
  {
    CSprite model(nullptr);
    model.InitBaseActionSize(2);
    model.SetAction(a, 0);
    model.SetAction(b, 1);
    model.setClickAni(false);
    {
      CSprite copy(nullptr);
      copy.CopyFrom(&model);
      EXPECT_TRUE(copy.IsCopyed());
      EXPECT_NE(copy.GetAction(0), a);
      EXPECT_NE(dynamic_cast<CAction*>(copy.GetAction(1)), nullptr);
      EXPECT_TRUE(copy.haveClickAni());  // flags are not copied
      CSprite copyOfCopy(nullptr);
      copyOfCopy.CopyFrom(&copy);
      EXPECT_NE(copyOfCopy.GetAction(0), copy.GetAction(0));
    }
    EXPECT_EQ(deaths, 0);  // the copies deleted only their own
    EXPECT_FALSE(model.IsCopyed());
  }
  EXPECT_EQ(deaths, 0);  // the model borrows its animations
  delete a;
  delete b;
  EXPECT_EQ(deaths, 2);
}

TEST(StudioSprite, FocusLooks) {
  CAction a0(nullptr), a1(nullptr);
  CSprite one(nullptr);
  one.InitBaseActionSize(1);
  one.SetAction(&a0, 0);
  one.SetFocus(true);
  EXPECT_EQ(one.GetSubIndex(), 0);
  one.setHavaTouchFocus(true);
  EXPECT_EQ(one.GetSubIndex(), 0);
  EXPECT_TRUE(one.haveTouchFocus());

  CSprite two(nullptr);
  two.InitBaseActionSize(2);
  two.SetAction(&a0, 0);
  two.SetAction(&a1, 1);
  two.SetFocus(true);
  EXPECT_EQ(two.GetSubIndex(), 1);
  two.SetFocus(false);
  EXPECT_EQ(two.GetSubIndex(), 0);
  two.setHavaTouchFocus(true);
  EXPECT_EQ(two.GetSubIndex(), 1);
  two.setHavaTouchFocus(false);
  two.clearFreshRect();
  two.SetSubIndex(5);
  EXPECT_EQ(two.GetSubIndex(), 0);
  EXPECT_EQ(two.getFreshEX() - two.getFreshSX(), 0);
  two.SetAutoFocus(false);
  two.SetFocus(true);
  EXPECT_EQ(two.GetSubIndex(), 0);
}

// --- data tables ---------------------------------------------------------------

class StudioTables : public StudioObjects {};

// A named table of one row with a single int column.
TableRec oneIntTable(const char* name, const char* column, int value) {
  TableRec t;
  t.name = name;
  t.rows = 1;
  Cell c;
  c.value = value;
  t.columns = {{column, "int", {c}}};
  return t;
}

TEST_F(StudioTables, CellsLookUpsAndScratch) {
  PackageWriter w(3, 5);
  w.addSprite(SpriteRec{});
  TableRec t;
  t.name = "Items";
  t.rows = 2;
  Cell c1, c2, ta, tb, v1, v2, e, s0, s1;
  c1.value = 1;
  c2.value = 2;
  ta.text = "A";
  tb.text = "\xE4\xB8\xAD";  // UTF-8 for one CJK character
  v1.value = -70000;
  v2.value = 5;
  e.enumTable = 1;
  e.enumRow = 1;
  s0.value = 0;
  t.columns = {{"id", "int", {c1, c2}},
               {"name", "String", {ta, tb}},
               {"v", "Value", {v1, v2}},
               {"e", "Enum", {e, e}},
               {"spr", "Sprite", {s0, s0}}};
  w.addTable(t);
  TableRec other;
  other.name = "Other";
  other.rows = 2;
  Cell x, y;
  x.text = "first";
  y.text = "second";
  other.columns = {{"label", "String", {x, y}}};
  w.addTable(other);
  auto p = load(w);
  auto* table = dynamic_cast<CTableData*>(p->GetObject(0, ATYPE_TABLEDATA));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetTableName(), "Items");
  EXPECT_EQ(table->GetData(-1, 0), nullptr);
  EXPECT_EQ(table->GetData(2, 0), nullptr);
  EXPECT_EQ(table->GetData(0, 5), nullptr);

  const int* first = static_cast<const int*>(table->GetRealData(0, 0, p.get()));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, 1);
  table->GetRealData(1, 0, p.get());
  EXPECT_EQ(*first, 2);  // the scratch is shared
  EXPECT_STREQ(static_cast<const char*>(table->GetRealData(1, 3, p.get())), "second");
  EXPECT_EQ(table->GetRealData(0, 4, p.get()), p->GetObject(0, ATYPE_SPRITE));

  std::string s = "unchanged";
  EXPECT_TRUE(TableDataSearcher::searchValue(p.get(), 0, 0, 2, 1, DTYPE_STRING, s));
  EXPECT_EQ(s, ZAduzev::G_CodeConverter::toGbk("\xE4\xB8\xAD"));
  s = "unchanged";
  EXPECT_FALSE(TableDataSearcher::searchValue(p.get(), 0, 0, 3, 1, DTYPE_STRING, s));
  EXPECT_EQ(s, "unchanged");
  int v = 99;
  EXPECT_TRUE(TableDataSearcher::searchValue(p.get(), 0, 0, 1, 2, DTYPE_VALUE, v));
  EXPECT_EQ(v, 99);
  EXPECT_TRUE(TableDataSearcher::searchValue(p.get(), 0, 0, 1, 2, DTYPE_INT, v));
  EXPECT_EQ(v, -70000);
  EXPECT_EQ(TableDataSearcher::searchComponent<CSprite>(p.get(), 0, 0, 2, 4, ATYPE_SPRITE),
            p->GetObject(0, ATYPE_SPRITE));
  EXPECT_EQ(TableDataSearcher::searchComponent<CAction>(p.get(), 0, 0, 2, 4, ATYPE_SPRITE), nullptr);
  std::unique_ptr<CSprite> copy(
      TableDataSearcher::searchAndCopyComponent<CSprite>(p.get(), 0, 0, 1, 4, ATYPE_SPRITE));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy.get(), p->GetObject(0, ATYPE_SPRITE));
  EXPECT_EQ(CTableData::GetIndexType("Value"), -1);
  EXPECT_EQ(CTableData::GetIndexType("boolean"), DTYPE_BOOLEAN);
}

TEST_F(StudioTables, NamesStartAt35AndUnknownColumnTypesAreRefused) {
  for (int minor : {4, 5}) {
    PackageWriter w(3, minor);
    w.addTable(oneIntTable("SceneConfig", "id", 3));
    auto p = load(w);
    auto* table = dynamic_cast<CTableData*>(p->GetObject(0, ATYPE_TABLEDATA));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetTableName(), minor == 5 ? "SceneConfig" : "");
    EXPECT_EQ(table->GetData(0, 0)->GetIntData(), 3);
  }
  PackageWriter bad(3, 5);
  TableRec t;
  t.rows = 1;
  t.columns = {{"id", "float", {Cell{}}}};
  bad.addTable(t);
  ASSERT_TRUE(dir.put(bad, kObjectsPkg));
  CProject p(kObjectsPkg, 0);
  EXPECT_FALSE(p.isLoaded());
}

// --- maps, scenes and the layout configuration --------------------------------

struct MapGeometry {
  int type, cols, rows, tw, th;
  int w, h;
  int gcol, grow, gx, gy;  // ToGraphicsPosition
  int lx, ly, lcol, lrow;  // ToLogicPosition
};

TEST(StudioMap, SizesAndPositionsPerLattice) {
  const MapGeometry cases[] = {
      {0, 10, 8, 64, 32, 640, 256, 2, 2, 128, 64, 130, 70, 2, 2},
      {1, 4, 4, 64, 32, 256, 128, 0, 0, 0, 48, 40, 60, 0, 0},
      {2, 4, 4, 60, 70, 270, 229, 1, 1, 90, 53, 95, 80, 1, 1},
  };
  for (const MapGeometry& g : cases) {
    PackageDir dir;
    PackageWriter w(3, 0);
    SceneRec sc;
    MapRec m;
    m.tileW = g.tw;
    m.tileH = g.th;
    m.rows = g.rows;
    m.cols = g.cols;
    m.tiles.assign(static_cast<size_t>(g.rows * g.cols), 255);
    sc.layers = {m};
    sc.common.props = {g.type};
    w.addScene(sc);
    PackageWriter w31(3, 1);
    w31.addScene(sc);
    ASSERT_TRUE(dir.put(w31, "/res/M/m.pakx"));
    CProject p("/res/M/m.pakx", 0);
    auto* scene = dynamic_cast<CScene*>(p.GetObject(0, ATYPE_SCENE));
    ASSERT_NE(scene, nullptr);
    CMap* map = scene->GetLayoutMap(0);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetMapType(), g.type);
    EXPECT_EQ(map->getWidth(), g.w) << "type " << g.type;
    EXPECT_EQ(map->getHeight(), g.h) << "type " << g.type;
    EXPECT_EQ(scene->getWidth(), g.w);
    opoint gp = map->ToGraphicsPosition(g.gcol, g.grow);
    EXPECT_EQ(gp.ix, g.gx) << "type " << g.type;
    EXPECT_EQ(gp.iy, g.gy) << "type " << g.type;
    opoint lp = map->ToLogicPosition(g.lx, g.ly);
    EXPECT_EQ(lp.ix, g.lcol) << "type " << g.type;
    EXPECT_EQ(lp.iy, g.lrow) << "type " << g.type;
  }
}

TEST_F(StudioObjects, SpriteLayerCopiesAreIndependentAndFoundById) {
  PackageWriter w(3, 3);
  ActionRec a;
  w.addAction(a);
  for (int i = 0; i < 4; ++i) {
    SpriteRec s;
    s.actions = {0};
    w.addSprite(s);
  }
  SceneRec sc;
  MapRec ground;
  ground.layout = true;
  MapRec sprites;
  sprites.layout = true;
  for (int i = 0; i < 4; ++i) sprites.chips.push_back(PackageWriter::spriteChip(i));
  sprites.entries = {{3, 1, 2}, {3, 30, 40}, {1, 5, 5}, {9, 0, 0}};
  MapRec events;
  events.layout = true;
  events.chips = {{}, {}};
  events.entries = {{0, 1, 1}};
  sc.layers = {ground, sprites, events};
  w.addScene(sc);
  auto p = load(w);
  auto* scene = dynamic_cast<CScene*>(p->GetObject(0, ATYPE_SCENE));
  ASSERT_NE(scene, nullptr);
  // A copy made before the layouts were first used has their entries too.
  CScene early(p.get());
  early.CopyFrom(scene);
  std::vector<CABase*>& layout = scene->GetLayoutMap(1)->GetLayout();
  ASSERT_EQ(layout.size(), 3u);  // chip 9 is past the chip set
  ASSERT_EQ(early.GetLayoutMap(1)->GetLayout().size(), 3u);
  EXPECT_NE(early.GetSprite(3), layout[0]);
  EXPECT_EQ(layout[0]->GetID(), 3);
  EXPECT_EQ(layout[1]->GetID(), 3);
  EXPECT_NE(layout[0], layout[1]);
  EXPECT_NE(layout[0]->GetAction(0), layout[1]->GetAction(0));
  EXPECT_EQ(scene->GetSprite(3), layout[0]);
  EXPECT_EQ(scene->GetSprite(2), nullptr);
  EXPECT_TRUE(scene->GetLayoutMap(2)->GetLayout().empty());  // event chips name no objects

  // A copy of the scene owns its own layers and sprite copies.
  CScene copy(p.get());
  copy.CopyFrom(scene);
  ASSERT_EQ(copy.GetLayerCount(), 3);
  EXPECT_NE(copy.GetLayoutMap(1), scene->GetLayoutMap(1));
  CABase* moved = copy.GetSprite(3);
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(moved, layout[0]);
  EXPECT_EQ(moved->getX(), 1);
  EXPECT_EQ(moved->getY(), 2);
}

// Entries placed from a chip that names no package object: copy layers
// (map, sprite, sky) place an empty copy, the event layer places nothing.
TEST_F(StudioObjects, EntriesOfMissingChipsAreEmptyCopiesOnCopyLayers) {
  PackageWriter w(3, 3);
  ClipRec c;
  c.w = 4;
  c.h = 4;
  w.addClip(c);
  ActionRec a;
  w.addAction(a);
  SpriteRec s;
  s.actions = {0};
  w.addSprite(s);
  SceneRec sc;
  MapRec ground;
  ground.layout = true;
  ground.chips = {PackageWriter::mapChip(0), PackageWriter::mapChip(77)};
  ground.entries = {{1, 3, 4}, {0, 0, 0}};
  MapRec sprites;
  sprites.layout = true;
  sprites.chips = {PackageWriter::spriteChip(0), PackageWriter::spriteChip(9)};
  sprites.entries = {{1, 30, 40}, {0, 5, 5}};
  MapRec events;
  events.layout = true;
  events.chips = {{}};
  events.entries = {{0, 1, 1}};
  MapRec sky = sprites;
  sc.layers = {ground, sprites, events, sky};
  w.addScene(sc);
  auto p = load(w);
  auto* scene = dynamic_cast<CScene*>(p->GetObject(0, ATYPE_SCENE));
  ASSERT_NE(scene, nullptr);
  struct Case {
    int layer;
    bool clips;
  };
  for (const Case& k : {Case{0, true}, Case{1, false}, Case{3, false}}) {
    std::vector<CABase*>& layout = scene->GetLayoutMap(k.layer)->GetLayout();
    ASSERT_EQ(layout.size(), 2u) << "layer " << k.layer;
    CABase* empty = layout[0];
    EXPECT_EQ(empty->GetID(), 1) << "layer " << k.layer;
    EXPECT_EQ(empty->getX(), k.clips ? 3 : 30);
    EXPECT_EQ(empty->getY(), k.clips ? 4 : 40);
    if (k.clips) {
      EXPECT_NE(dynamic_cast<CClip*>(empty), nullptr);
    } else {
      ASSERT_NE(dynamic_cast<CSprite*>(empty), nullptr);
      EXPECT_EQ(empty->GetActionCount(), 0);
    }
    EXPECT_EQ(layout[1]->GetID(), 0);
  }
  EXPECT_EQ(scene->GetSprite(1), scene->GetLayoutMap(1)->GetLayout()[0]);
  EXPECT_TRUE(scene->GetLayoutMap(2)->GetLayout().empty());
  scene->handle(0.1f);
  // Copies of the scene copy the empty entries too.
  CScene copy(p.get());
  copy.CopyFrom(scene);
  EXPECT_EQ(copy.GetLayoutMap(1)->GetLayout().size(), 2u);
}

TEST_F(StudioObjects, LayoutConfigurationFromTheSceneConfigTable) {
  // Without tables: map, sprite, event and sky layers.
  {
    PackageWriter w(3, 5);
    w.addScene(SceneRec{});
    auto p = load(w);
    SceneConfig* cfg = p->GetScenConfig();
    ASSERT_EQ(cfg->GetLayoutConfigCount(), 4);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(cfg->GetLayoutConfig(k)->getKind(), k);
    EXPECT_EQ(cfg->GetLayoutConfig(4), nullptr);
  }
  // A table of two rows gives two layers, chips read by position.
  {
    PackageWriter w(3, 5);
    w.addSceneConfig(
        {"layoutConfig.LayoutMapConfig", "layoutConfig.LayoutSpriteConfig", "layoutConfig.Other"},
        {"ground", "actors", "x"}, {"Ground", "Actors", "X"});
    w.addFile(FileRec{});
    for (int i = 0; i < 0x124; ++i) {
      ClipRec c;
      c.w = 1;
      c.h = 1;
      w.addClip(c);
    }
    SpriteRec s;
    w.addSprite(s);
    SceneRec sc;
    MapRec ground;
    ground.layout = true;
    ground.chips = {PackageWriter::mapChip(0x123), {0xA0, 0x05}};
    ground.entries = {{0, 0, 0}, {1, 0, 0}};
    MapRec actors;
    actors.layout = true;
    actors.chips = {PackageWriter::spriteChip(0)};
    sc.layers = {ground, actors};
    w.addScene(sc);
    auto p = load(w);
    SceneConfig* cfg = p->GetScenConfig();
    ASSERT_EQ(cfg->GetLayoutConfigCount(), 2);
    EXPECT_EQ(cfg->GetLayoutConfig(0)->getTitle(), "ground");
    EXPECT_EQ(cfg->GetLayoutConfig(1)->getEnName(), "Actors");
    auto* scene = dynamic_cast<CScene*>(p->GetObject(0, ATYPE_SCENE));
    ASSERT_NE(scene, nullptr);
    CMap* g = scene->GetLayoutMap(0);
    EXPECT_EQ(g->GetChipSet()[0], p->GetObject(0x123, ATYPE_CLIP));
    EXPECT_EQ(g->GetChipSet()[1], p->GetObject(5, ATYPE_CLIP));
    EXPECT_EQ(scene->GetLayoutMap(1)->GetChipSet()[0], p->GetObject(0, ATYPE_SPRITE));
  }
  // The class column may be an Enum naming rows of another table: read as
  // the text it leads to. Enum cells leading to numbers give no class.
  {
    PackageWriter w(3, 5);
    TableRec classes;
    classes.name = "Classes";
    classes.rows = 2;
    Cell map, sprite;
    map.text = "layoutConfig.LayoutMapConfig";
    sprite.text = "layoutConfig.LayoutSpriteConfig";
    classes.columns = {{"name", "String", {map, sprite}}};
    w.addTable(classes);
    w.addTable(oneIntTable("Numbers", "n", 0x41414141));
    TableRec cfgTable;
    cfgTable.name = "SceneConfig";
    cfgTable.rows = 3;
    Cell toSprite, toMap, toNumber, t0, t1, t2;
    toSprite.enumTable = 0;
    toSprite.enumRow = 1;
    toMap.enumTable = 0;
    toMap.enumRow = 0;
    toNumber.enumTable = 1;
    toNumber.enumRow = 0;
    t0.text = "actors";
    t1.text = "ground";
    t2.text = "numbers";
    cfgTable.columns = {{"titleName", "String", {t0, t1, t2}},
                        {"LayoutConfig", "Enum", {toSprite, toMap, toNumber}}};
    w.addTable(cfgTable);
    w.addScene(SceneRec{});
    auto p = load(w);
    SceneConfig* cfg = p->GetScenConfig();
    ASSERT_EQ(cfg->GetLayoutConfigCount(), 2);
    EXPECT_EQ(cfg->GetLayoutConfig(0)->getKind(), 1);
    EXPECT_EQ(cfg->GetLayoutConfig(0)->getTitle(), "actors");
    EXPECT_EQ(cfg->GetLayoutConfig(1)->getKind(), 0);
    EXPECT_EQ(cfg->GetLayoutConfig(1)->getTitle(), "ground");
  }
  // A third layer has no configuration: its chips cannot be read.
  {
    PackageWriter w(3, 5);
    w.addSceneConfig({"layoutConfig.LayoutMapConfig", "layoutConfig.LayoutSpriteConfig"});
    SceneRec sc;
    MapRec empty;
    empty.layout = true;
    MapRec third = empty;
    third.chips = {PackageWriter::spriteChip(0)};
    sc.layers = {empty, empty, third};
    w.addScene(sc);
    ASSERT_TRUE(dir.put(w, kObjectsPkg));
    CProject p(kObjectsPkg, 0);
    EXPECT_FALSE(p.isLoaded());
    sc.layers = {empty, empty, empty};  // no chips: nothing to read, the layer stays empty
    PackageWriter ok(3, 5);
    ok.addSceneConfig({"layoutConfig.LayoutMapConfig", "layoutConfig.LayoutSpriteConfig"});
    ok.addScene(sc);
    ASSERT_TRUE(dir.put(ok, kObjectsPkg));
    CProject q(kObjectsPkg, 0);
    EXPECT_TRUE(q.isLoaded());
  }
}

// --- combiners ------------------------------------------------------------------

// A combiner's shown object and its children in the component tree are
// reached by different overloads; neither may stand in for the other.
TEST(StudioCombiner, ShownComponentAndTreeChildrenStayApart) {
  CCombiner combiner(nullptr);
  CSprite shown(nullptr);
  Component child, other, replacement;
  combiner.append(&child);
  combiner.setComponent(&shown);
  EXPECT_EQ(combiner.getComponent(), &shown);
  EXPECT_EQ(combiner.getComponent(0), &child);
  EXPECT_EQ(combiner.getComponentsCount(), 1);
  combiner.setComponent(&replacement, 0);
  EXPECT_EQ(combiner.getComponent(0), &replacement);
  EXPECT_EQ(combiner.getComponent(), &shown);
  combiner.setComponent(&other);
  EXPECT_EQ(combiner.getComponent(), &other);
  EXPECT_EQ(combiner.getComponent(0), &replacement);
  // Through the tree's own type the calls mean the same.
  Component& asTree = combiner;
  EXPECT_EQ(asTree.getComponent(0), &replacement);
  combiner.remove(&replacement);
}

// --- paths ---------------------------------------------------------------------

TEST_F(StudioObjects, PathPointsAndMovement) {
  PackageWriter w(3, 0);
  PathRec pr;
  pr.points = {{0, 0, 0, 0}, {100, 50, 1000, 0}};
  w.addPath(pr);
  auto p = load(w);
  auto* path = dynamic_cast<CPath*>(p->GetObject(0, ATYPE_PATH));
  ASSERT_NE(path, nullptr);
  PathPoint pt;
  ASSERT_TRUE(path->ExePoint(500, pt));
  EXPECT_EQ(pt.x, 50);
  EXPECT_EQ(pt.y, 25);
  EXPECT_FALSE(path->ExePoint(1000, pt));
  EXPECT_FALSE(path->ExePoint(-1, pt));
  ASSERT_TRUE(path->ExePoint(0, pt));
  EXPECT_EQ(pt.x, 0);

  Component c;
  c.setPosition(200, 300);
  studiohost::setTimePerFrameForTest(100);
  path->handle(0);  // not started: nothing
  EXPECT_EQ(c.getX(), 200);
  path->startOnPath(true, &c);
  for (int i = 0; i < 20 && path->isRunning(); ++i) path->handle(0.1f);
  studiohost::setTimePerFrameForTest(-1);
  EXPECT_FALSE(path->isRunning());
  EXPECT_EQ(c.getX(), 300);
  EXPECT_EQ(c.getY(), 350);
}

}  // namespace

namespace {

// Choices where the layouts are silent: byte cells are unsigned, texts end at
// their first zero byte, enum cells that name each other in a ring end.
TEST_F(StudioTables, ByteCellsTextsAndEnumRings) {
  PackageWriter w(3, 5);
  TableRec t;
  t.rows = 1;
  Cell b, txt, toZero;
  b.value = 0xC8;
  txt.text = std::string("ab\0cd", 5);
  t.columns = {{"b", "byte", {b}}, {"t", "String", {txt}}};
  TableRec e0, e1;
  e0.rows = e1.rows = 1;
  Cell to1, to0;
  to1.enumTable = 2;
  to0.enumTable = 1;
  e0.columns = {{"e", "Enum", {to1}}};
  e1.columns = {{"e", "Enum", {to0}}};
  t.columns.push_back({"z", "Enum", {toZero}});  // names table 0 itself: its byte column
  w.addTable(t);                                 // 0
  w.addTable(e0);                                // 1 -> 2
  w.addTable(e1);                                // 2 -> 1
  auto p = load(w);
  int v = -1;
  EXPECT_TRUE(TableDataSearcher::searchValue(p.get(), 0, 0, 0, DTYPE_BYTE, v));
  EXPECT_EQ(v, 200);
  std::string s;
  EXPECT_TRUE(TableDataSearcher::searchValue(p.get(), 0, 0, 1, DTYPE_STRING, s));
  EXPECT_EQ(s, "ab");
  auto* t1 = dynamic_cast<CTableData*>(p->GetObject(1, ATYPE_TABLEDATA));
  ASSERT_NE(t1, nullptr);
  EXPECT_EQ(t1->GetRealData(0, 0, p.get()), nullptr);  // 1 -> 2 -> 1 ... ends
  auto* t0 = dynamic_cast<CTableData*>(p->GetObject(0, ATYPE_TABLEDATA));
  const unsigned char* own = static_cast<const unsigned char*>(t0->GetRealData(0, 2, p.get()));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(*own, 200);
}

}  // namespace

namespace {

TEST_F(StudioObjects, ParticleFilesByFormat) {
  for (PackFormat fmt : {PAKX, PAK}) {
    PackageWriter w(3, 1, fmt);
    FileRec f;
    f.name = "spark.png";
    f.data = {7, 8, 9};
    w.addParticle(f);
    w.addParticle(f);
    const char* path = fmt == PAK ? "/res/Obj/p.pak" : "/res/Obj/p.pakx";
    ASSERT_TRUE(dir.put(w, path));
    CProject p(path, 0);
    ASSERT_TRUE(p.isLoaded());
    auto* pf = dynamic_cast<CParticleFile*>(p.GetObject(1, ATYPE_PARTICLE));
    ASSERT_NE(pf, nullptr);
    EXPECT_EQ(pf->GetFileID(), 1);
    EXPECT_EQ(pf->getFileName(), "spark.png");
    EXPECT_EQ(pf->getFileData().size(), fmt == PAK ? 3u : 0u);
  }
}

}  // namespace
