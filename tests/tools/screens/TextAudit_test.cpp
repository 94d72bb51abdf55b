// The check of shown texts: what it calls a fault, and a screen whose text
// once reached the player unformatted.
#include <gtest/gtest.h>

#include "client/AppEntry/LumoGameSystem.h"
#include "tools/screens/Stage.h"
#include "tools/screens/TextAudit.h"

namespace {

screens::ShownText text(const std::string& s, int w = 200, int h = 30, int widest = 100, int height = 24) {
  screens::ShownText t;
  t.text = s;
  t.w = w;
  t.h = h;
  t.widest = widest;
  t.height = height;
  return t;
}

// The text standing at x in a card of 300 x 200, 20 down.
screens::ShownText inACard(screens::ShownText t, int x, int align = 0) {
  t.boxW = 300;
  t.boxH = 200;
  t.inX = x;
  t.inY = 20;
  t.align = align;
  return t;
}

TEST(TextAudit, NamesWhatReadsWrong) {
  struct Case {
    const char* what;
    screens::ShownText shown;
    const char* fault;  // the start of the fault; empty: reads well
  };
  screens::ShownText scrolling = text("【公告】一条走马灯", 100, 30, 400);
  scrolling.scrolls = true;
  // A description of 180 pixels from 150 in a card of 300: 30 out.
  const screens::ShownText inCard = inACard(text("赵云，三国名将。", 200, 30, 180), 150);
  const screens::ShownText fitsCard = inACard(text("赵云，三国名将。", 200, 30, 180), 100);
  // A box wider than the card, holding a short text that fits: reads well.
  const screens::ShownText shortInWideBox = inACard(text("[5200/14400]", 340, 30, 150), 100);
  // A name of 120 pixels centred under a box of 80: 20 out on either side.
  const screens::ShownText wideInCard = inACard(text("白银甲碎片", 80, 30, 120), 100, 1);
  const screens::ShownText wideOutOfCard = inACard(text("白银甲碎片", 80, 30, 120), 10, 1);
  const Case cases[] = {
      {"a plain text", text("VIP2特权"), ""},
      {"an unfilled %s", text("缺少%s，无法打开"), "holds the format directive %s"},
      {"an unfilled %d with a width", text("剩余%3d次"), "holds the format directive %3d"},
      {"an unfilled %ld", text("共%ld个"), "holds the format directive %ld"},
      {"a doubled percent left as it was", text("加成10%%"), "holds the format directive %%"},
      {"a filled percent", text("加成10%"), ""},
      {"a percent before a CJK word", text("10%暴击"), ""},
      {"a sprite's name", text("fire0.0"), "is an internal name"},
      {"a screen's name", text("root-placeholder"), "is an internal name"},
      {"a named call", text("fashenjineng"), "is an internal name"},
      {"a name with an underscore", text("hero_recruit"), "is an internal name"},
      {"a figure", text("16400"), ""},
      {"a level", text("Lv.12"), ""},
      {"a short word", text("VIP"), ""},
      {"a ratio", text("5200/14400"), ""},
      {"a line wider than its box, in the box around it", wideInCard, ""},
      {"a centred line wider than its box, out of the box around it", wideOutOfCard,
       "runs out of the box it stands in"},
      {"lines taller than their box", text("一\n二\n三", 200, 30, 40, 72), "is taller than its box"},
      {"a scrolling line wider by design", scrolling, ""},
      {"a text out of its card", inCard, "runs out of the box it stands in"},
      {"a text inside its card", fitsCard, ""},
      {"a short text in a box wider than its card", shortInWideBox, ""},
  };
  for (const Case& c : cases) {
    const std::string fault = screens::textFault(c.shown);
    if (*c.fault == '\0')
      EXPECT_EQ(fault, "") << c.what;
    else
      EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << c.what << ": " << fault;
  }
}

// The VIP list's second row once read "缺少%s，无法打开": the demo set gave
// its level text the number of the missing key's text. (The list at its
// top: opened, it leads with the player's level, 3.)
TEST(TextAudit, TheVipListReadsWell) {
  screens::Stage stage;
  ASSERT_TRUE(stage.ok()) << stage.error();
  std::string error;
  ASSERT_TRUE(screens::renderScreen("shop-vip-bought", stage, &error)) << error;
  bool second = false;
  for (const std::string& t : stage.texts()) second = second || t.find("VIP2特权") != std::string::npos;
  EXPECT_TRUE(second);
  for (const std::string& fault : stage.textFaults()) ADD_FAILURE() << fault;
}

}  // namespace

namespace {

// A guide's pointer may stand beside a text, never on it; the page's own
// tip is its own.
TEST(TextAudit, AGuidesPointerCoversNoText) {
  // A centred line of 200 in a box of 360 at (140, 266): drawn from 220.
  screens::ShownText figure = text("当前声望：860", 360, 30, 200, 24);
  figure.x = 140;
  figure.y = 266;
  figure.align = 1;
  screens::ShownText tip = figure;
  tip.guideTip = true;
  struct Case {
    const char* what;
    screens::ShownText shown;
    screens::ScreenBox pointer;
    bool covered;
  } cases[] = {
      {"on the figure", figure, {296, 260, 48, 48}, true},
      {"below it, at the card's top", figure, {296, 304, 48, 48}, false},
      {"touching its last row of pixels", figure, {296, 291, 48, 48}, false},
      {"beside its line, in its box", figure, {150, 260, 48, 48}, false},
      {"on the page's own tip", tip, {296, 260, 48, 48}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(screens::coverFault(c.shown, {c.pointer}).empty(), !c.covered) << c.what;
}

// The positions guide once pointed at 太尉 over the prestige figure above it.
TEST(TextAudit, TheGuidesLeaveTheirFiguresToRead) {
  for (const char* screen : {"guide-lord-positions", "guide-lord-page", "guide-equipment"}) {
    SCOPED_TRACE(screen);
    screens::Stage stage;
    ASSERT_TRUE(stage.ok()) << stage.error();
    std::string error;
    ASSERT_TRUE(screens::renderScreen(screen, stage, &error)) << error;
    EXPECT_FALSE(screens::guidePictures(&stage.system()).empty());
    for (const std::string& fault : stage.textFaults()) ADD_FAILURE() << fault;
  }
}

}  // namespace
