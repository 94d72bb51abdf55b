// "CommonScene.pakx" for the shared dialogs and notices: map scenes 0 to 11
// of 200 x 120 pixels, each with a red background (layout item 0), the
// layout items the dialogs read (2, 3, 9, 18) and three button sprites
// (ids 0, 1, 2 of the sprite layer); table 1 holds a tip per lord level.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/package/PackageDir.h"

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

inline void writeCommonScene(const zeltest::PackageDir& dir, const Options& o = Options()) {
  using namespace zeltest;
  PackageWriter w(4, 2);
  Bytes red = tinyPng(kSceneW, kSceneH, 0xFFFF0000);
  FileRec bg;
  bg.name = "bg.png";
  w.addFile(bg);
  EXPECT_TRUE(dir.putRes(std::string(kResPath) + "CommonScene.pakx", "bg.png", red));
  ClipRec back;  // clip 0: the background
  back.res = 0;
  back.w = kSceneW;
  back.h = kSceneH;
  w.addClip(back);
  ClipRec text;  // clip 1: a text area
  text.res = 0;  // drawn as red over red
  text.w = kTextW;
  text.h = kTextH;
  w.addClip(text);
  ClipRec font;  // clip 2: the toast's font item
  font.res = 0;
  font.w = 10;
  font.h = kFontItemH;
  w.addClip(font);
  ClipRec button;  // clip 3: a button's area
  button.res = 0;
  button.w = kButtonSize;
  button.h = kButtonSize;
  w.addClip(button);
  FrameRec fr;
  fr.entries = {{0, 0, 3, false}};
  w.addFrame(fr);
  ActionRec normal, pressed;
  normal.layers[0].keys = {{1, 0, false, false}};
  pressed.layers[0].keys = {{1, 0, false, false}, {1, 0, false, false}};
  w.addAction(normal);
  w.addAction(pressed);
  SpriteRec s;
  s.actions = {0, 1};
  for (int i = 0; i < 3; ++i) w.addSprite(s);

  for (int scene = 0; scene < 12; ++scene) {
    SceneRec sc;
    MapRec items;  // layer 0: clips by chip index = item id
    items.layout = true;
    for (int chip = 0; chip < 19; ++chip)
      items.chips.push_back(PackageWriter::mapChip(chip == 0 ? 0 : chip == 2 ? 2 : 1));
    items.tileW = 10;
    items.tileH = 10;
    items.cols = kSceneW / 10;
    items.rows = kSceneH / 10;
    items.entries = {{0, 0, 0}, {2, 0, 0}, {3, kTextX, 0}};
    if (o.textItems) {
      items.entries.push_back({9, kTextX, kTextY});
      items.entries.push_back({18, kTextX, kTextY});
    }
    MapRec buttons;  // layer 1: sprites 0, 1, 2
    buttons.layout = true;
    buttons.chips = {PackageWriter::spriteChip(0), PackageWriter::spriteChip(1),
                     PackageWriter::spriteChip(2)};
    for (int id = 0; id < 3; ++id) buttons.entries.push_back({id, buttonX(id), kButtonY});
    MapRec events;
    events.layout = true;
    sc.layers = {items, buttons, events};
    w.addScene(sc);
  }
  TableRec other;
  other.name = "other";
  other.rows = 1;
  other.columns = {{"v", "int", {Cell{"", 0}}}};
  if (!o.table0.empty()) {
    other.rows = static_cast<int>(o.table0.size());
    Column row{"row", "int", {}}, texts{"text", "String", {}};
    for (size_t i = 0; i < o.table0.size(); ++i) {
      row.cells.push_back(Cell{"", static_cast<int>(i)});
      texts.cells.push_back(Cell{o.table0[i], 0});
    }
    other.columns = {row, texts};
  }
  w.addTable(other);
  TableRec tips;  // table 1: row = lord level - 1, column 1 = the tip
  tips.name = "tips";
  tips.rows = static_cast<int>(o.tips.size());
  Column level{"level", "int", {}}, tip{"tip", "String", {}};
  for (size_t i = 0; i < o.tips.size(); ++i) {
    level.cells.push_back(Cell{"", static_cast<int>(i + 1)});
    tip.cells.push_back(Cell{o.tips[i], 0});
  }
  tips.columns = {level, tip};
  w.addTable(tips);
  EXPECT_TRUE(dir.put(w, std::string(kResPath) + "CommonScene.pakx"));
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
