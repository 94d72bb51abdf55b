// Guide packages for the tutorial tests: full-screen 640 x 1024 pages, each
// with one highlighted rectangle (a pass-through hole unless asked) and one
// tip text; table 1 holds the texts, table 2 the page rows given; every
// sprite (15 is the unlock animation) is a short yellow animation.
#pragma once
#include <string>
#include <vector>

#include "support/package/PackageDir.h"

namespace guidetest {

const char* const kResPath = "/res/Varnok/ScreenSize.640x1024/";
const int kPageW = 640, kPageH = 1024;
const int kHoleX = 200, kHoleY = 300, kHoleW = 160, kHoleH = 120;
const int kTipX = 40, kTipY = 100, kTipW = 400, kTipH = 40;
const int kTipTextId = 1;
const int kTipFont = 24;
const unsigned kTipColour = 0xFFFFFF00u;
const unsigned kShadow = 0xBF000000u;
const int kAniSize = 64;
const unsigned kAniColour = 0xFFFFFF00u;
const int kUnlockSprite = 15;
// Editor frames of the unlock animation at 30 frames a second: 0.5 s.
const int kAniFrames = 15;

struct PageRow {
  int page = 0;
  unsigned shadow = kShadow;
  int hideOnClick = 0;
  int next = -1;
  int delay = 0;
  int fadeIn = 0;
  std::string window;
  int windowScene = -1;
};

struct GuidePackage {
  int pages = 70;  // map scenes 0 .. pages - 1
  std::vector<PageRow> rows;
  std::vector<std::string> texts = {"", "tap the hole"};  // by text id
  int holeRole = 3;                                       // 2: a hole that passes nothing
  int sprites = kUnlockSprite + 1;            // sprite objects 0 .. sprites - 1, all the animation
  int frameSprite = 0;                        // > 0: the hole item names this sprite as its frame
  std::vector<zeltest::TableRec> moreTables;  // tables 3 and on
};

// Rows for pages a .. b, each the last of its sequence.
inline std::vector<PageRow> lastPages(int a, int b) {
  std::vector<PageRow> rows;
  for (int p = a; p <= b; ++p) {
    PageRow r;
    r.page = p;
    rows.push_back(r);
  }
  return rows;
}

inline zeltest::CommonRec userInts(const std::vector<int>& ints) {
  zeltest::CommonRec c;
  c.props = {0, 0, 0, 0, 0, 1};
  c.user = ints;
  return c;
}

inline void writeGuidePackage(const zeltest::PackageDir& dir, const std::string& name,
                              const GuidePackage& g) {
  using namespace zeltest;
  const std::string path = std::string(kResPath) + name;
  PackageWriter w(4, 2);
  FileRec clear, gold;
  clear.name = "clear.png";
  gold.name = "gold.png";
  w.addFile(clear);
  w.addFile(gold);
  EXPECT_TRUE(dir.putRes(path, "clear.png", tinyPng(kPageW, kPageH, 0x00000000u)));
  EXPECT_TRUE(dir.putRes(path, "gold.png", tinyPng(kAniSize, kAniSize, kAniColour)));
  ClipRec hole;  // clip 0: the highlighted rectangle, drawn transparent
  hole.res = 0;
  hole.w = kHoleW;
  hole.h = kHoleH;
  hole.common = userInts({g.holeRole, 0, 0, 0, 0, 0, 0, 0, g.frameSprite, 0});
  w.addClip(hole);
  ClipRec tip;  // clip 1: the tip text's rectangle
  tip.res = 0;
  tip.w = kTipW;
  tip.h = kTipH;
  tip.common = userInts({1, kTipTextId, kTipFont, 0, static_cast<int>(kTipColour), 0, 0, 1});
  w.addClip(tip);
  ClipRec ani;  // clip 2: the animation's picture
  ani.res = 1;
  ani.w = kAniSize;
  ani.h = kAniSize;
  w.addClip(ani);
  FrameRec fr;
  fr.entries = {{0, 0, 2, false}};
  w.addFrame(fr);
  ActionRec a;
  a.layers[0].keys = {{kAniFrames, 0, false, false}};
  w.addAction(a);
  SpriteRec s;
  s.actions = {0};
  for (int i = 0; i < g.sprites; ++i) w.addSprite(s);

  for (int page = 0; page < g.pages; ++page) {
    SceneRec sc;
    MapRec items;
    items.layout = true;
    items.chips = {PackageWriter::mapChip(0), PackageWriter::mapChip(1)};
    items.tileW = 64;
    items.tileH = 64;
    items.cols = kPageW / 64;
    items.rows = kPageH / 64;
    items.entries = {{0, kHoleX, kHoleY}, {1, kTipX, kTipY}};
    MapRec empty;
    empty.layout = true;
    sc.layers = {items, empty, empty};
    w.addScene(sc);
  }
  TableRec other;
  other.name = "other";
  other.rows = 1;
  other.columns = {{"v", "int", {Cell{"", 0}}}};
  w.addTable(other);
  TableRec texts;  // table 1: text id, text
  texts.name = "texts";
  texts.rows = static_cast<int>(g.texts.size());
  Column id{"id", "int", {}}, text{"text", "String", {}};
  for (size_t i = 0; i < g.texts.size(); ++i) {
    id.cells.push_back(Cell{"", static_cast<int>(i)});
    text.cells.push_back(Cell{g.texts[i], 0});
  }
  texts.columns = {id, text};
  w.addTable(texts);
  TableRec pages;  // table 2: one row per page
  pages.name = "pages";
  pages.rows = static_cast<int>(g.rows.size());
  Column c0{"page", "int", {}}, c1{"shadow", "int", {}}, c2{"hide", "int", {}}, c3{"next", "int", {}},
      c4{"delay", "int", {}}, c5{"fade", "int", {}}, c6{"window", "String", {}}, c7{"scene", "int", {}};
  for (const PageRow& r : g.rows) {
    c0.cells.push_back(Cell{"", r.page});
    c1.cells.push_back(Cell{"", static_cast<int>(r.shadow)});
    c2.cells.push_back(Cell{"", r.hideOnClick});
    c3.cells.push_back(Cell{"", r.next});
    c4.cells.push_back(Cell{"", r.delay});
    c5.cells.push_back(Cell{"", r.fadeIn});
    c6.cells.push_back(Cell{r.window, 0});
    c7.cells.push_back(Cell{"", r.windowScene});
  }
  pages.columns = {c0, c1, c2, c3, c4, c5, c6, c7};
  w.addTable(pages);
  for (const TableRec& t : g.moreTables) w.addTable(t);
  EXPECT_TRUE(dir.put(w, path));
}

}  // namespace guidetest
