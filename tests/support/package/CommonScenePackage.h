// "CommonScene.pakx" for the shared dialogs and notices: map scenes 0 to 11
// of 200 x 120 pixels, each with a red background (layout item 0), the
// layout items the dialogs read (2, 3, 9, 18) and three button sprites
// (ids 0, 1, 2 of the sprite layer); table 1 holds a tip per lord level.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/package/ScenePackage.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"

namespace dialogtest {

const char* const kResPath = "/res/Varnok/ScreenSize.640x1024/";
const int kSceneW = 200, kSceneH = 120;
// Where the layout items sit in every scene.
const int kTextX = 20, kTextY = 30, kTextW = 160, kTextH = 40;
const int kButtonY = 90, kButtonSize = 20;
inline int buttonX(int id) { return 10 + id * 60; }
const int kFontItemH = 26;

struct Options {
  bool textItems = true;  // false: no items 9 and 18 (a package lacking them)
  std::vector<std::string> tips = {"tip of level 1", "tip of level 2"};
  // Texts of table 0, column 1, one row each (the purchase-limit warnings
  // read rows 16 to 23); empty: the table's one plain row.
  std::vector<std::string> table0;
};

// Takes down what is still up on `parent`: a dialog taken down without its
// dispose is nobody's, so the dialogs are disposed and the rest removed.
inline void closeAll(zelframe::Component& parent) {
  while (zelframe::Component* top = parent.getPopComponent()) {
    if (auto* d = dynamic_cast<zelframe::StudioDialog*>(top)) d->dispose();
    if (parent.getPopComponent() == top) parent.removePopComponent(top);
  }
}

inline void writeCommonScene(const zeltest::PackageDir& dir, const Options& o = Options()) {
  using namespace zeltest;
  ScenePackage p(dir, std::string(kResPath) + "CommonScene.pakx");
  p.image("bg.png", kSceneW, kSceneH, 0xFFFF0000);
  p.clip(0, kSceneW, kSceneH);          // clip 0: the background
  p.clip(0, kTextW, kTextH);            // clip 1: a text area, drawn as red over red
  p.clip(0, 10, kFontItemH);            // clip 2: the toast's font item
  p.clip(0, kButtonSize, kButtonSize);  // clip 3: a button's area
  p.frame(3);
  p.action();   // normal
  p.action(2);  // pressed
  p.sprites({0, 1}, 3);

  std::vector<int> itemClips;  // layer 0: clips by chip index = item id
  for (int chip = 0; chip < 19; ++chip) itemClips.push_back(chip == 0 ? 0 : chip == 2 ? 2 : 1);
  for (int scene = 0; scene < 12; ++scene) {
    MapRec items = layoutLayer(itemClips, 10, kSceneW, kSceneH);
    items.entries = {{0, 0, 0}, {2, 0, 0}, {3, kTextX, 0}};
    if (o.textItems) {
      items.entries.push_back({9, kTextX, kTextY});
      items.entries.push_back({18, kTextX, kTextY});
    }
    MapRec buttons = spriteLayer({0, 1, 2});  // layer 1: sprites 0, 1, 2
    for (int id = 0; id < 3; ++id) buttons.entries.push_back({id, buttonX(id), kButtonY});
    p.scene({items, buttons, layoutLayer()});
  }
  if (o.table0.empty())
    p.fillerTable();
  else
    p.textTable("other", "row", "text", o.table0);
  p.textTable("tips", "level", "tip", o.tips, 1);  // table 1: row = lord level - 1, column 1 = the tip
  p.write();
}

struct Rect {
  int x, y, w, h;
  bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// Where a text was drawn over the red background of `area` in an RGBA
// read-back `stride` pixels wide: pixels off the background inside `textRect`
// and outside it, and those in the text's own colour (0xAARRGGBB) within a
// small tolerance.
struct TextSpread {
  int inside = 0, outside = 0, inColour = 0;
};
inline TextSpread textSpread(const std::vector<uint8_t>& px, int stride, Rect area, Rect textRect,
                             unsigned colour) {
  const int kTolerance = 24;
  TextSpread s;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      const uint8_t* p = &px[(static_cast<size_t>(y) * stride + x) * 4];
      if (p[0] > 200 && p[1] < 60 && p[2] < 60) continue;
      (textRect.contains(x, y) ? s.inside : s.outside)++;
      if (std::abs(p[0] - static_cast<int>((colour >> 16) & 0xFF)) <= kTolerance &&
          std::abs(p[1] - static_cast<int>((colour >> 8) & 0xFF)) <= kTolerance &&
          std::abs(p[2] - static_cast<int>(colour & 0xFF)) <= kTolerance)
        ++s.inColour;
    }
  }
  return s;
}

}  // namespace dialogtest
