// The check of numbers drawn in number fonts: what it calls a fault, over
// pictures of a known ink, and the screens whose figures once stood apart
// ("6 500") or ran into their icons' frames ("x2000" over 银两).
#include <gtest/gtest.h>

#include <map>

#include "tools/screens/NumberAudit.h"
#include "tools/screens/Stage.h"

namespace {

using screens::Ink;
using screens::ShownNumber;

// Pictures standing for glyphs: their ink by a number of their own.
zelframe::CABase* picture(int n) { return reinterpret_cast<zelframe::CABase*>(static_cast<uintptr_t>(n)); }

struct Font {
  std::map<zelframe::CABase*, Ink> inks;
  // A glyph `width` wide, inked from `left` to `right`, 18 high.
  zelframe::CABase* glyph(int id, int width, int left, int right) {
    Ink i;
    i.width = width;
    i.left = left;
    i.right = right;
    i.height = 18;
    i.bottom = 17;
    inks[picture(id)] = i;
    return picture(id);
  }
  screens::InkOf inkOf() const {
    return [this](zelframe::CABase* p) { return inks.at(p); };
  }
};

// A number of the glyphs side by side, each at the sum of the widths before it.
ShownNumber number(const std::vector<std::pair<zelframe::CABase*, int>>& glyphs) {
  ShownNumber n;
  n.text = "x66";  // a count
  int x = 0;
  for (const auto& g : glyphs) {
    n.glyphs.push_back(screens::NumberGlyph{g.first, x});
    x += g.second;
  }
  n.w = x;
  n.h = 18;
  return n;
}

TEST(NumberAudit, NamesGapsAndNumbersOutOfTheirRoom) {
  Font font;
  // The old fonts: a 1 inked in the middle of a 16-wide cell, the others
  // across 12 of it; the new: every glyph one blank column either side.
  zelframe::CABase* wideOne = font.glyph(1, 16, 7, 8);
  zelframe::CABase* wideSix = font.glyph(2, 16, 2, 13);
  zelframe::CABase* narrowOne = font.glyph(3, 5, 1, 3);
  zelframe::CABase* six = font.glyph(4, 13, 1, 11);
  zelframe::CABase* blank = font.glyph(5, 8, 0, -1);
  ShownNumber inIcon = number({{six, 13}, {six, 13}});
  inIcon.under = {screens::NumberGlyph{picture(9), 0}, screens::NumberGlyph{picture(10), 0}};
  inIcon.underY = {0, 0};
  Ink frame;
  frame.width = frame.height = 80;
  frame.right = frame.bottom = 79;
  frame.holeLeft = frame.holeTop = 4;
  frame.holeRight = frame.holeBottom = 75;
  font.inks[picture(9)] = frame;
  Ink image;  // the icon's picture under it: no opening
  image.width = image.height = 80;
  image.right = image.bottom = 79;
  font.inks[picture(10)] = image;
  ShownNumber overBorder = inIcon;
  overBorder.inX = 70;
  ShownNumber insideFrame = inIcon;
  insideFrame.inX = 40;
  insideFrame.inY = 50;
  ShownNumber outOfBox = number({{six, 13}, {six, 13}});
  outOfBox.boxW = 20;
  outOfBox.boxH = 30;
  ShownNumber scrolledOut = outOfBox;
  scrolledOut.scrolls = true;
  struct Case {
    const char* what;
    ShownNumber shown;
    const char* fault;  // the start of the fault; empty: reads well
  } cases[] = {
      {"6 1 6 6 in the old cells", number({{wideSix, 16}, {wideOne, 16}, {wideSix, 16}, {wideSix, 16}}),
       "leaves a gap of 9 pixels"},
      {"6 6 in the old cells", number({{wideSix, 16}, {wideSix, 16}}), ""},
      {"6 1 6 6 in the new cells", number({{six, 13}, {narrowOne, 5}, {six, 13}, {six, 13}}), ""},
      {"a glyph that draws nothing between", number({{six, 13}, {blank, 8}, {six, 13}}), ""},
      {"a count over its frame's border", overBorder, "runs into the frame it stands on"},
      {"a count inside its frame", insideFrame, ""},
      {"a number out of its box", outOfBox, "runs out of the box it stands in"},
      {"a number scrolling through its box", scrolledOut, ""},
  };
  for (const Case& c : cases) {
    const std::string fault = screens::numberFault(c.shown, font.inkOf());
    if (*c.fault == '\0')
      EXPECT_EQ(fault, "") << c.what;
    else
      EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << c.what << ": " << fault;
  }
}

// The player bar's 1280 and 56800, the daily dialog's x2000 on 银两, the
// gift bags' x1000 and the goods' counts on their frames in the shop, the
// store, the honour exchange, the ladder's rewards and the result dialogs:
// every figure evenly spaced and inside its frame.
TEST(NumberAudit, TheRewardsAndTheBarsFiguresReadWell) {
  for (const char* screen : {"daily-task", "gift-bags", "player-bar", "shop-vip", "lord-palace-gifts",
                             "shop-goods", "shop-gift-pack", "store-items", "store-result-3",
                             "honour-exchange", "ladder-rewards", "accumulate-reward"}) {
    SCOPED_TRACE(screen);
    screens::Stage stage;
    ASSERT_TRUE(stage.ok()) << stage.error();
    std::string error;
    ASSERT_TRUE(screens::renderScreen(screen, stage, &error)) << error;
    int numbers = 0;
    for (const std::string& t : stage.texts()) numbers += t.find("[number]") != std::string::npos;
    EXPECT_GT(numbers, 0);
    for (const std::string& fault : stage.textFaults()) ADD_FAILURE() << fault;
  }
}

}  // namespace
