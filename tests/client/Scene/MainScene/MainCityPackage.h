// "Mainscene.pakx" as the main city reads it: map scene 1 of 640 x 1024
// with its background (layout item 0), the items 2 to 5 where buttons and
// icons go, and the city's sprites (map ids 0, 2 to 10 and 25) on the
// sprite layer; 50 sprite objects of four states each (objects 46 to 49
// are the page's buttons); table 1 with the four text colours.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "support/package/ScenePackage.h"

namespace citytest {

const char* const kResPath = "/res/Varnok/ScreenSize.640x1024/";
const int kScreenW = 640, kScreenH = 1024;
const int kSpriteSize = 60;
const int kItemSize = 20;
const int kTile = 16;  // the scene is whole tiles: 40 x 64
const unsigned kBackground = 0xFF204020;

struct Point {
  int x, y;
};
// Layout items 2 to 5 of layer 0.
inline Point itemAt(int item) {
  switch (item) {
    case 2: return {20, 900};
    case 3: return {560, 200};
    case 4: return {560, 300};
    case 5: return {20, 800};
    default: return {0, 0};
  }
}
// The city's sprites in map order.
const int kCitySprites[] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 25};
inline Point spriteAt(int id) {
  int i = 0;
  while (kCitySprites[i] != id) ++i;
  return {20 + (i % 5) * 120, 400 + (i / 5) * 100};
}

struct Options {
  bool colourTable = true;
  std::vector<unsigned> colours = {0xff010203, 0xff111213, 0xff212223, 0xff313233};
  bool colourText = false;  // the colours as texts ("0x...") instead of numbers
  bool lordHint = true;     // sprite 25 on the map
};

inline void writeMainScene(const zeltest::PackageDir& dir, const Options& o = Options()) {
  using namespace zeltest;
  ScenePackage p(dir, std::string(kResPath) + "Mainscene.pakx");
  p.image("city.png", kScreenW, kScreenH, kBackground);
  p.clip(0, kScreenW, kScreenH);        // clip 0: the background
  p.clip(0, kSpriteSize, kSpriteSize);  // clip 1: a sprite's area
  p.clip(0, kItemSize, kItemSize);      // clip 2: a layout item
  p.frame(1);
  // Actions 0-3: one frame each; the sprites' states.
  for (int a = 0; a < 4; ++a) p.action(2);
  p.sprites({0, 1, 2, 3}, 50);

  std::vector<int> cityChips;
  for (int chip = 0; chip <= 25; ++chip) cityChips.push_back(chip);
  for (int scene = 0; scene < 4; ++scene) {
    MapRec items = layoutLayer({0, 2, 2, 2, 2, 2}, kTile, kScreenW, kScreenH);
    MapRec sprites = layoutLayer();
    if (scene == 1) {
      items.entries = {{0, 0, 0}};
      for (int id = 2; id <= 5; ++id) items.entries.push_back({id, itemAt(id).x, itemAt(id).y});
      sprites = spriteLayer(cityChips);
      for (int id : kCitySprites) {
        if (id == 25 && !o.lordHint) continue;
        sprites.entries.push_back({id, spriteAt(id).x, spriteAt(id).y});
      }
    }
    p.scene({items, sprites, layoutLayer()});
  }
  p.fillerTable();
  if (o.colourTable) {
    TableRec colours;  // table 1: row i, column 1 = colour i
    colours.name = "colours";
    colours.rows = static_cast<int>(o.colours.size());
    Column row{"row", "int", {}}, colour{"colour", o.colourText ? "String" : "int", {}};
    for (size_t i = 0; i < o.colours.size(); ++i) {
      row.cells.push_back(Cell{"", static_cast<int>(i)});
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%08x", o.colours[i]);
      colour.cells.push_back(o.colourText ? Cell{hex, 0} : Cell{"", static_cast<int>(o.colours[i])});
    }
    colours.columns = {row, colour};
    p.table(colours);
  }
  p.write();
}

}  // namespace citytest
