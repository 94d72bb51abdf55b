// The login loading screen over a set clock: the return button hidden for
// its delay, the tips turning every three seconds from a drawn start, the
// server line, the return to the zone list, and the screen's pixels.
#include "client/Scene/Util/GaugeScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Util/RandomTips.h"
#include "client/Tickets/TicketsProtocol.h"
#include "client/Utils/GameRandom.h"
#include "support/clock/FakeClock.h"
#include "support/gl/GLFixture.h"
#include "support/package/ScenePackage.h"

using namespace zelframe;
using namespace zeltest;

namespace {

const char* const kResPath = "/res/Varnok/ScreenSize.640x1024/";
const int kSceneW = 200, kSceneH = 120;
const int kTipsX = 20, kTipsY = 10, kTipsW = 160, kTipsH = 20;
const int kLineY = 60;
const int kButtonX = 150, kButtonY = 90, kButtonSize = 20;
const uint32_t kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

struct LoginRes {
  std::vector<std::string> tips = {"tip 0", "tip 1", "tip 2"};
  bool layoutItems = true;  // false: items 7 and 8 missing
  bool button = true;       // false: no sprite 0
};

// "LoginRes.pakx": map scene 6 (scenes 0 to 5 alike) of 200 x 120 pixels,
// a blue background (layout item 0), the tips' area (item 7) and the server
// line (item 8) on layer 0, a green return button (sprite 0) on layer 1;
// table 1 holds the tips keyed by index.
void writeLoginRes(const PackageDir& dir, const LoginRes& o) {
  ScenePackage p(dir, std::string(kResPath) + "LoginRes.pakx");
  p.image("gaugebg.png", kSceneW, kSceneH, kBlue);
  p.image("gaugebtn.png", kButtonSize, kButtonSize, kGreen);
  p.clip(0, kSceneW, kSceneH);          // clip 0: background
  p.clip(0, kTipsW, kTipsH);            // clip 1: the tips' area, drawn as the background
  p.clip(1, kButtonSize, kButtonSize);  // clip 2: the button
  p.frame(2);
  p.action();
  p.action();
  p.sprites({0, 1}, 1);
  std::vector<int> itemClips;
  for (int chip = 0; chip <= 8; ++chip) itemClips.push_back(chip == 0 ? 0 : 1);
  for (int scene = 0; scene <= GaugeScene::kGaugeScene; ++scene) {
    MapRec items = layoutLayer(itemClips, 10, kSceneW, kSceneH);
    items.entries = {{0, 0, 0}};
    if (o.layoutItems) {
      items.entries.push_back({7, kTipsX, kTipsY});
      items.entries.push_back({8, kTipsX, kLineY});
    }
    MapRec sprites = spriteLayer({0});
    if (o.button) sprites.entries = {{0, kButtonX, kButtonY}};
    p.scene({items, sprites, layoutLayer()});
  }
  p.fillerTable();
  p.textTable("tips", "index", "tip", o.tips);
  p.write();
}

// Records how the game-server connection is closed.
class RecordingGame : public LumoGameSystem {
 public:
  void closeSocketCommunicatorCenter(bool flag) override { closes.push_back(flag); }
  std::vector<bool> closes;
};

class GaugeTest : public GLTest {
 protected:
  void SetUp() override {
    sys.setPhysicalWidth(kSceneW);
    sys.setPhysicalHeight(kSceneH);
    sys.setSize(kSceneW, kSceneH);
    sys.setResPath(kResPath);
    sys.handle(0);
    GameRandom::setDraws([this] { return draw; });
    GaugeScene::setZoneSceneOpener([this] { ++zoneScenes; });
    TicketsProtocol::getInstance()->getLoginInfo().reset();
    studiohost::setTouchIndexForTest(0);
  }
  void TearDown() override {
    studiohost::setTouchIndexForTest(-1);
    GameRandom::reset();
    GaugeScene::setZoneSceneOpener(nullptr);
    TicketsProtocol::getInstance()->getLoginInfo().reset();
    SystemManager::gc();
    GLTest::TearDown();
  }
  void run(int ms, int stepMs = 100) {
    for (int t = 0; t < ms; t += stepMs) {
      clock.advance(stepMs);
      sys.handle(0);
    }
  }
  CSprite* button(GaugeScene& g) { return dynamic_cast<CSprite*>(g.getBaseInLayout(1, 0)); }
  std::string tip(GaugeScene& g) {
    const char* t = g.getTips()->getTextItem()->getString();
    return t ? t : "";
  }

  FakeClock clock;
  PackageDir dir;
  RecordingGame sys;
  unsigned draw = 0;
  int zoneScenes = 0;
};

TEST_F(GaugeTest, TheReturnButtonWaitsFiveSecondsOrTenFromTheHall) {
  writeLoginRes(dir, LoginRes());
  struct Case {
    bool hall;
    int hiddenUntilMs;
  };
  for (Case c : {Case{false, 5000}, Case{true, 10000}}) {
    SCOPED_TRACE(c.hall ? "from the hall" : "ordinary start");
    TicketsProtocol::getInstance()->getLoginInfo().setStartFromHall(c.hall);
    GaugeScene g;
    g.showNotify();
    ASSERT_NE(button(g), nullptr);
    EXPECT_FALSE(button(g)->isVisible());
    run(c.hiddenUntilMs - 200);
    EXPECT_FALSE(button(g)->isVisible());  // a login this quick never sees it
    run(400);
    EXPECT_TRUE(button(g)->isVisible());
    // Shown again: hidden again for the whole delay.
    g.showNotify();
    EXPECT_FALSE(button(g)->isVisible());
  }
}

TEST_F(GaugeTest, TipsTurnEveryThreeSecondsStartingAfterTheDrawnOne) {
  struct Case {
    const char* name;
    std::vector<std::string> tips;
    unsigned draw;
    std::vector<std::string> shown;  // at once, after one turn, after two
  };
  const std::vector<Case> cases = {
      {"three rows, draw 4 starts after row 1", {"a", "b", "c"}, 4, {"c", "a", "b"}},
      {"one row shows it for ever", {"only"}, 7, {"only", "only", "only"}},
      {"no rows leave the line empty", {}, 3, {"", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoginRes o;
    o.tips = c.tips;
    writeLoginRes(dir, o);
    draw = c.draw;
    GaugeScene g;
    g.showNotify();
    RandomTips* t = g.getTips();
    EXPECT_EQ(t->getX(), kTipsX);
    EXPECT_EQ(t->getY(), kTipsY);
    EXPECT_EQ(t->getWidth(), kTipsW);
    EXPECT_EQ(t->getTextItem()->getFontHeight(), kTipsH);
    EXPECT_EQ(t->getTextItem()->getFrontColor(), static_cast<int>(RandomTips::kTipColour));
    EXPECT_EQ(tip(g), c.shown[0]);
    run(1500);
    EXPECT_EQ(tip(g), c.shown[0]);
    run(3000);  // mid-way between the turns: no frame-edge guessing
    EXPECT_EQ(tip(g), c.shown[1]);
    run(3000);
    EXPECT_EQ(tip(g), c.shown[2]);
  }
}

TEST_F(GaugeTest, TheServerLineCarriesTheSelectedZone) {
  writeLoginRes(dir, LoginRes());
  for (const char* zone : {"", "一区"}) {
    SCOPED_TRACE(zone);
    const std::string gbkZone = ZAduzev::G_CodeConverter::toGbk(zone);
    TicketsProtocol::getInstance()->getLoginInfo().setSelectZoneName(gbkZone);
    GaugeScene g;
    StringItem* line = g.getZoneNameItem();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getX(), g.getWidth() / 2 - GaugeScene::kZoneNameOffset);
    EXPECT_EQ(line->getY(), kLineY);
    // Two segments in their two colours.
    ASSERT_EQ(line->getComponentsCount(), 2);
    StringItem* name = dynamic_cast<StringItem*>(line->getComponent(0));
    StringItem* value = dynamic_cast<StringItem*>(line->getComponent(1));
    ASSERT_TRUE(name && value);
    EXPECT_EQ(name->getLine(0), ZAduzev::G_CodeConverter::toGbk("当前服务器:"));
    EXPECT_EQ(name->getFrontColor(), static_cast<int>(0xff7d6c35));
    EXPECT_EQ(value->getLine(0), gbkZone);
    EXPECT_EQ(value->getFrontColor(), static_cast<int>(0xff9e8537));
  }
}

TEST_F(GaugeTest, ReturnAndBackKeyGoBackToTheZoneList) {
  writeLoginRes(dir, LoginRes());
  GaugeScene g;
  g.showNotify();
  run(5300);
  g.touchEventDown(kButtonX + 5, kButtonY + 5);
  g.touchEventUp(kButtonX + 5, kButtonY + 5);
  EXPECT_EQ(zoneScenes, 1);
  EXPECT_EQ(sys.closes, std::vector<bool>{false});  // closed before going back
  EXPECT_TRUE(g.keyPressed(GaugeScene::kBackKey));
  EXPECT_EQ(zoneScenes, 2);
  EXPECT_EQ(sys.closes.size(), 2u);
  EXPECT_FALSE(g.keyPressed(GaugeScene::kBackKey + 1));
  EXPECT_FALSE(g.itemAction(&g, &g));
}

TEST_F(GaugeTest, APackageWithoutTheItemsOrButtonStillBuildsTheScreen) {
  LoginRes o;
  o.layoutItems = false;
  o.button = false;
  writeLoginRes(dir, o);
  {
    GaugeScene g;
    g.showNotify();
    run(6000);
    EXPECT_EQ(g.getTips()->getWidth(), 0);
    EXPECT_TRUE(g.returnAction(&g, &g));
    EXPECT_EQ(zoneScenes, 1);
  }
  // Destroyed with its timers: the frames after it touch nothing freed.
  run(4000);
  EXPECT_EQ(ResManager::sharedInstance()->countOf(kLoginResPackage), 0);
}

TEST_F(GaugeTest, TheScreenDrawsItsBackgroundAndTheButtonOnlyOnceShown) {
  ZEL_START_GL(kSceneW, kSceneH);
  writeLoginRes(dir, LoginRes());
  GaugeScene g;
  g.showNotify();
  auto paint = [&] {
    clear();
    zelGlLoadIdentity();
    g.draw();
    return readPixels();
  };
  auto is = [](Pixel p, uint32_t argb) {
    auto near = [](int a, int b) { return a > b - 40 && a < b + 40; };
    return near(p.r, (argb >> 16) & 0xFF) && near(p.g, (argb >> 8) & 0xFF) && near(p.b, argb & 0xFF);
  };
  std::vector<uint8_t> px = paint();
  EXPECT_TRUE(is(atIn(px, 5, 110), kBlue));
  EXPECT_TRUE(is(atIn(px, kButtonX + 10, kButtonY + 10), kBlue));  // hidden
  run(5300);
  px = paint();
  EXPECT_TRUE(is(atIn(px, kButtonX + 10, kButtonY + 10), kGreen));
  EXPECT_TRUE(is(atIn(px, 5, 110), kBlue));
  savePNG("gauge_scene");
}

}  // namespace
