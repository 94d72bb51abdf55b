// A small "Mainscene.pakx" for the root scene: map scene 0 of 640 x 1024
// with its layout items 3 (the player bar's place) and 4 (the pages'
// place), plain map scenes 1 to 3 for the city and the bars, sprite
// objects up to 56 (four looks each; 55 and 56 the broadcast band's art)
// and table object 3 holding the four lock texts in column 1.
#pragma once
#include <string>
#include <vector>

#include "support/package/PackageDir.h"

namespace roottest {

const char* const kResPath = "/res/Varnok/ScreenSize.640x1024/";
const int kRootW = 640, kRootH = 1024;
const int kTile = 16;
// Layout items of map scene 0.
const int kInfoItemX = 0, kInfoItemY = 16;
const int kPageItemX = 32, kPageItemY = 160;
const uint32_t kRootColour = 0xFF102030;
const uint32_t kRollColour = 0xFF00FF00;
const int kRollW = 640, kRollH = 42;

struct LockTexts {
  // Rows 0-3: shop, adventure, ladder, territory.
  std::vector<std::string> rows = {"商店%d级开放", "奇遇%d级开放", "天梯%d级开放", "领地%d级开放"};
};

inline void writeMainScene(const zeltest::PackageDir& dir, const LockTexts& texts = LockTexts()) {
  using namespace zeltest;
  const std::string pkg = std::string(kResPath) + "Mainscene.pakx";
  PackageWriter w(4, 2);
  FileRec root, roll;
  root.name = "root.png";
  roll.name = "roll.png";
  w.addFile(root);  // file 0
  w.addFile(roll);  // file 1
  EXPECT_TRUE(dir.putRes(pkg, "root.png", tinyPng(kRootW, kRootH, kRootColour)));
  EXPECT_TRUE(dir.putRes(pkg, "roll.png", tinyPng(kRollW, kRollH, kRollColour)));
  ClipRec whole;  // clip 0: the root's background
  whole.res = 0;
  whole.w = kRootW;
  whole.h = kRootH;
  w.addClip(whole);
  ClipRec band;  // clip 1: the band's background
  band.res = 1;
  band.w = kRollW;
  band.h = kRollH;
  w.addClip(band);
  ClipRec mark;  // clip 2: a layout item that only marks a place
  mark.res = 0;
  mark.w = kTile;
  mark.h = kTile;
  w.addClip(mark);
  FrameRec bandFrame;
  bandFrame.entries = {{0, 0, 1, false}};
  w.addFrame(bandFrame);
  ActionRec bandAction;
  bandAction.layers[0].keys = {{1, 0, false, false}};
  w.addAction(bandAction);
  SpriteRec sprite;  // four looks, as the function bar's buttons have
  sprite.actions = {0, 0, 0, 0};
  for (int i = 0; i <= 56; ++i) w.addSprite(sprite);

  for (int index = 0; index < 4; ++index) {
    SceneRec sc;
    MapRec items;  // layer 0: chip = item id
    items.layout = true;
    for (int chip = 0; chip < 5; ++chip) items.chips.push_back(PackageWriter::mapChip(chip == 0 ? 0 : 2));
    items.tileW = kTile;
    items.tileH = kTile;
    items.cols = (index == 0 ? kRootW : 320) / kTile;
    items.rows = (index == 0 ? kRootH : 96) / kTile;
    if (index == 0) items.entries = {{0, 0, 0}, {3, kInfoItemX, kInfoItemY}, {4, kPageItemX, kPageItemY}};
    MapRec sprites;
    sprites.layout = true;
    MapRec events;
    events.layout = true;
    sc.layers = {items, sprites, events};
    w.addScene(sc);
  }
  for (int t = 0; t < 3; ++t) {
    TableRec other;
    other.name = "other" + std::to_string(t);
    other.rows = 1;
    other.columns = {{"v", "int", {Cell{"", 0}}}};
    w.addTable(other);
  }
  TableRec locks;
  locks.name = "locks";
  locks.rows = static_cast<int>(texts.rows.size());
  Column id{"id", "int", {}}, text{"text", "String", {}};
  for (size_t i = 0; i < texts.rows.size(); ++i) {
    id.cells.push_back(Cell{"", static_cast<int>(i)});
    text.cells.push_back(Cell{texts.rows[i], 0});
  }
  locks.columns = {id, text};
  w.addTable(locks);
  EXPECT_TRUE(dir.put(w, pkg));
}

}  // namespace roottest
