// "Mainscene.pakx" as the bars and the player detail read it, and the head
// table of "Character.pakx", each object a solid colour:
// - scene 2, the player bar (640 x 100): layout items 5 to 12, the
//   formation button (sprite 0 of layer 1);
// - scene 3, the function bar (640 x 120): the scroll bar's rectangle
//   (item 1) and one button's size (item 2);
// - scene 4, the detail dialog (400 x 500): items 14 to 29, close and
//   log-out buttons (sprites 0 and 1 of layer 1);
// - digit sprites 21, 22, 24, 41, 42 whose action d (0-9) is 6 + 2d pixels
//   wide, so a number's width tells its digits; action 10 of sprite 24 is
//   the separator; bar sprites 23 and 40 (left, middle, right);
// - function-item sprites 25 to 32 with the states normal, selected,
//   disabled and new in four colours (29 and 31 lack the new state).
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/package/ScenePackage.h"

namespace barstest {

const char* const kResPath = "/res/Varnok/ScreenSize.640x1024/";

struct Box {
  int x, y, w, h;
};

// Player bar.
const int kBarW = 640, kBarH = 100;
const std::map<int, Box> kBarItems = {
    {5, {100, 10, 40, 20}},  {6, {20, 60, 60, 30}},    {7, {100, 70, 200, 12}},  {8, {340, 10, 120, 20}},
    {9, {340, 50, 120, 20}}, {10, {480, 10, 140, 20}}, {11, {480, 50, 140, 20}}, {12, {10, 5, 60, 50}},
};
const Box kFormationButton = {580, 60, 40, 30};
// Function bar.
const int kFuncW = 640, kFuncH = 120;
const Box kFuncScroll = {0, 30, 640, 60};
const int kFuncItemW = 80, kFuncItemH = 60;
// Detail dialog.
const int kDetailW = 400, kDetailH = 500;
inline Box detailItem(int id) {
  if (id >= 26) return {20 + (id - 26) * 90, 380, 80, 30};   // VIP part
  if (id >= 20) return {160, 40 + (id - 20) * 50, 220, 30};  // values
  return {20, 40 + (id - 14) * 50, 130, 30};                 // labels
}
const Box kCloseButton = {340, 10, 40, 40};
const Box kLogoutButton = {150, 440, 100, 40};

// Colours.
const uint32_t kBarBack = 0xFF102040;
const uint32_t kFuncBack = 0xFF202020;
const uint32_t kDetailBack = 0xFF303030;
const uint32_t kLevelDigit = 0xFFFF0000;   // sprite 22
const uint32_t kVipDigit = 0xFF00FF00;     // sprite 21
const uint32_t kAmountDigit = 0xFFFFFF00;  // sprite 24
const uint32_t kSeparator = 0xFFFF00FF;
const uint32_t kExpBar = 0xFF00FFFF;  // sprite 23
const uint32_t kVipBar = 0xFF0080FF;  // sprite 40
const uint32_t kDetailVipDigit = 0xFFFF8000;
const uint32_t kHead = 0xFFFFFFFF;
const uint32_t kStateColour[4] = {0xFF808080, 0xFFFFD700, 0xFF400000, 0xFFFF1493};
const uint32_t kButton = 0xFF008000;
inline int digitWidth(int d) { return 6 + 2 * d; }
const int kDigitH = 16, kSeparatorW = 5;
const int kBarPartW = 4, kBarPartH = 10;
// The head table: icon id -> action of "Character.pakx".
const int kHeadIcon = 7;

// Sprite objects of the bars.
const int kFuncSprites[6] = {25, 26, 27, 30, 28, 32};

class Builder {
 public:
  explicit Builder(const zeltest::PackageDir& dir, const std::string& package)
      : p_(dir, std::string(kResPath) + package) {}

  // A clip of a w x h image of one colour.
  int solid(int w, int h, uint32_t argb) {
    const int file = p_.image("img" + std::to_string(files_++) + ".png", w, h, argb);
    return p_.clip(file, w, h);
  }
  // An action showing one clip.
  int action(int clip) { return p_.action(1, 1, p_.frame(clip)); }
  int sprite(const std::vector<int>& actions) { return p_.sprites(actions, 1); }
  zeltest::ScenePackage& package() { return p_; }
  void write() { p_.write(); }

 private:
  zeltest::ScenePackage p_;
  int files_ = 0;
};

// A scene: layer 0 the items (item id = chip = clip), layer 1 the sprites.
inline std::vector<zeltest::MapRec> scene(Builder& b, int w, int h, uint32_t back,
                                          const std::map<int, Box>& items,
                                          const std::vector<std::pair<int, Box>>& sprites, int maxItem) {
  int blank = b.solid(1, 1, 0x00000000);
  std::vector<int> clips;
  for (int id = 0; id <= maxItem; ++id) {
    int clip = blank;
    if (id == 0) clip = b.solid(w, h, back);
    auto it = items.find(id);
    if (it != items.end()) clip = b.solid(it->second.w, it->second.h, 0x00000000);
    clips.push_back(clip);
  }
  zeltest::MapRec layout = zeltest::layoutLayer(clips, 10, w, h);
  layout.entries.push_back({0, 0, 0});
  for (const auto& it : items) layout.entries.push_back({it.first, it.second.x, it.second.y});
  std::vector<int> ids;
  for (const auto& sp : sprites) ids.push_back(sp.first);
  zeltest::MapRec buttons = zeltest::spriteLayer(ids);
  for (size_t i = 0; i < sprites.size(); ++i)
    buttons.entries.push_back({static_cast<int>(i), sprites[i].second.x, sprites[i].second.y});
  return {layout, buttons, zeltest::layoutLayer()};
}

// With the root scene's own part: map scene 0 (640 x 1024, item 3 the
// player bar's place, item 4 the pages'), a plain map scene 1 for the main
// city and table 3 with the four lock texts.
const int kRootW = 640, kRootH = 1024;
const uint32_t kRootBack = 0xFF000040;
const Box kInfoPlace = {0, 0, 16, 16};
const Box kPagePlace = {0, 100, 16, 16};

struct Options {
  bool levelDigits = true;  // false: sprite 22 has no digits
  bool root = false;
};

inline void writeMainScene(const zeltest::PackageDir& dir, const Options& o = Options()) {
  Builder b(dir, "Mainscene.pakx");
  int filler = b.action(b.solid(1, 1, 0x00000000));
  auto digits = [&](uint32_t colour, bool separator) {
    std::vector<int> acts;
    for (int d = 0; d < 10; ++d) acts.push_back(b.action(b.solid(digitWidth(d), kDigitH, colour)));
    if (separator) acts.push_back(b.action(b.solid(kSeparatorW, kDigitH, kSeparator)));
    return b.sprite(acts);
  };
  auto bar = [&](uint32_t colour) {
    int part = b.action(b.solid(kBarPartW, kBarPartH, colour));
    return b.sprite({part, part, part});
  };
  auto states = [&](int count) {
    std::vector<int> acts;
    for (int s = 0; s < count; ++s)
      acts.push_back(b.action(b.solid(kFuncItemW, kFuncItemH, kStateColour[s])));
    return b.sprite(acts);
  };
  // Sprites 0-20 fill the numbers below the bars' own.
  for (int i = 0; i < 21; ++i) b.sprite({filler});
  EXPECT_EQ(digits(kVipDigit, false), 21);
  EXPECT_EQ(o.levelDigits ? digits(kLevelDigit, false) : b.sprite({}), 22);
  EXPECT_EQ(bar(kExpBar), 23);
  EXPECT_EQ(digits(kAmountDigit, true), 24);
  for (int id = 25; id <= 32; ++id) EXPECT_EQ(states(id == 29 || id == 31 ? 3 : 4), id);
  int button = b.sprite({b.action(b.solid(40, 40, kButton))});  // 33
  for (int i = 34; i < 40; ++i) b.sprite({filler});
  EXPECT_EQ(bar(kVipBar), 40);
  EXPECT_EQ(digits(kDetailVipDigit, false), 41);
  EXPECT_EQ(digits(kDetailVipDigit, false), 42);

  zeltest::ScenePackage& p = b.package();
  if (o.root) {
    p.scene(scene(b, kRootW, kRootH, kRootBack, {{3, kInfoPlace}, {4, kPagePlace}}, {}, 4));
    p.scene(scene(b, kRootW, kRootH, 0x00000000, {}, {}, 0));
    for (int t = 0; t < 3; ++t) p.fillerTable("t" + std::to_string(t));
    p.textTable("locks", "row", "text", std::vector<std::string>(4, "%d"));
  } else {
    for (int i = 0; i < 2; ++i) p.scene(scene(b, 10, 10, 0xFF000000, {}, {}, 0));
  }
  p.scene(scene(b, kBarW, kBarH, kBarBack, kBarItems, {{button, kFormationButton}}, 12));
  p.scene(scene(b, kFuncW, kFuncH, kFuncBack,
                {{1, {kFuncScroll.x, kFuncScroll.y, kFuncScroll.w, kFuncScroll.h}},
                 {2, {0, 0, kFuncItemW, kFuncItemH}}},
                {}, 2));
  std::map<int, Box> detail;
  for (int id = 14; id <= 29; ++id) detail[id] = detailItem(id);
  p.scene(scene(b, kDetailW, kDetailH, kDetailBack, detail, {{button, kCloseButton}, {button, kLogoutButton}},
                29));
  b.write();
}

inline void writeCharacter(const zeltest::PackageDir& dir) {
  Builder b(dir, "Character.pakx");
  b.action(b.solid(1, 1, 0x00000000));
  int head = b.action(b.solid(60, 50, kHead));
  zeltest::ScenePackage& p = b.package();
  for (int t = 0; t < 4; ++t) p.fillerTable("t" + std::to_string(t));
  zeltest::TableRec heads;  // column 0 the icon id, column 4 the action
  heads.name = "heads";
  heads.rows = 1;
  heads.columns = {{"icon", "int", {zeltest::Cell{"", kHeadIcon}}},
                   {"a", "int", {zeltest::Cell{"", 0}}},
                   {"b", "int", {zeltest::Cell{"", 0}}},
                   {"c", "int", {zeltest::Cell{"", 0}}},
                   {"action", "int", {zeltest::Cell{"", head}}}};
  p.table(heads);
  b.write();
}

}  // namespace barstest
