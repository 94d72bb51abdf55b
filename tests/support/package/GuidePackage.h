// Guide packages for the tutorial tests: full-screen 640 x 1024 pages, each
// with one highlighted rectangle (a pass-through hole unless asked) and one
// tip text; table 1 holds the texts, table 2 the page rows given; every
// sprite (15 is the unlock animation) is a short yellow animation.
#pragma once
#include <string>
#include <vector>

#include "support/package/ScenePackage.h"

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
  ScenePackage p(dir, std::string(kResPath) + name);
  p.image("clear.png", kPageW, kPageH, 0x00000000u);
  p.image("gold.png", kAniSize, kAniSize, kAniColour);
  // clip 0: the highlighted rectangle, drawn transparent
  p.clip(0, kHoleW, kHoleH, userInts({g.holeRole, 0, 0, 0, 0, 0, 0, 0, g.frameSprite, 0}));
  // clip 1: the tip text's rectangle
  p.clip(0, kTipW, kTipH, userInts({1, kTipTextId, kTipFont, 0, static_cast<int>(kTipColour), 0, 0, 1}));
  p.clip(1, kAniSize, kAniSize);  // clip 2: the animation's picture
  p.frame(2);
  p.action(1, kAniFrames);
  p.sprites({0}, g.sprites);

  for (int page = 0; page < g.pages; ++page) {
    MapRec items = layoutLayer({0, 1}, 64, kPageW, kPageH);
    items.entries = {{0, kHoleX, kHoleY}, {1, kTipX, kTipY}};
    p.scene({items, layoutLayer(), layoutLayer()});
  }
  p.fillerTable();
  p.textTable("texts", "id", "text", g.texts);  // table 1: text id, text
  TableRec pages;                               // table 2: one row per page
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
  p.table(pages);
  for (const TableRec& t : g.moreTables) p.table(t);
  p.write();
}

}  // namespace guidetest
