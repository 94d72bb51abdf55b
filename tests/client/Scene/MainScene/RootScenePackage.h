// A small "Mainscene.pakx" for the root scene: map scene 0 of 640 x 1024
// with its layout items 3 (the player bar's place) and 4 (the pages'
// place), plain map scenes 1 to 3 for the city and the bars, sprite
// objects up to 56 (four looks each; 55 and 56 the broadcast band's art)
// and table object 3 holding the four lock texts in column 1.
#pragma once
#include <string>
#include <vector>

#include "support/package/ScenePackage.h"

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
  ScenePackage p(dir, std::string(kResPath) + "Mainscene.pakx");
  p.image("root.png", kRootW, kRootH, kRootColour);  // file 0
  p.image("roll.png", kRollW, kRollH, kRollColour);  // file 1
  p.clip(0, kRootW, kRootH);                         // clip 0: the root's background
  p.clip(1, kRollW, kRollH);                         // clip 1: the band's background
  p.clip(0, kTile, kTile);                           // clip 2: a layout item that only marks a place
  p.frame(1);
  p.action();
  p.sprites({0, 0, 0, 0}, 57);  // objects 0 to 56, four looks each as the function bar's buttons have

  for (int index = 0; index < 4; ++index) {
    // layer 0: chip = item id
    MapRec items = layoutLayer({0, 2, 2, 2, 2}, kTile, index == 0 ? kRootW : 320, index == 0 ? kRootH : 96);
    if (index == 0) items.entries = {{0, 0, 0}, {3, kInfoItemX, kInfoItemY}, {4, kPageItemX, kPageItemY}};
    p.scene({items, layoutLayer(), layoutLayer()});
  }
  for (int t = 0; t < 3; ++t) p.fillerTable("other" + std::to_string(t));
  p.textTable("locks", "id", "text", texts.rows);
  p.write();
}

}  // namespace roottest
