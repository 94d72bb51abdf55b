// The stand-ins' windows drawn and tapped by a host without native windows:
// a window as the Lumo SDK builds its web window (a bar with a title and a
// "关闭" button over a page with a busy indicator), on the frame where its
// slide has it, and its bar button pressed by a tap.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZEL_Platform/platform/zelNativeView.h"
#include "ZEL_Platform/platform/zelNativeWindow.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "compat/uikit/UIActivityIndicatorView.h"
#include "compat/uikit/UIImage.h"
#include "compat/uikit/UINavigationBar.h"
#include "compat/uikit/UIWebView.h"
#include "compat/uikit/UIWindow.h"
#include "support/gl/GLFixture.h"

namespace {

// A 640 x 1024 logical screen on 320 x 512 pixels, one pixel per point.
class NativeWindowDrawTest : public zeltest::GLTest {
 protected:
  void SetUp() override {
    ZEL_START_GL(320, 512, 640, 1024);
    zelSetGLViewFacts(320, 512, 1.0);
    UIView::setAnimationClock([this] { return now; });
    window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 512));
    auto content = std::make_shared<UIView>(CGRectMake(0, 0, 320, 512));
    page = std::make_shared<UIWebView>(CGRectMake(0, 44, 320, 468));
    busy = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyleGray);
    busy->setCenter(CGPoint{160, 234});
    page->addSubview(busy);
    bar = std::make_shared<UINavigationBar>(CGRectMake(0, 0, 320, UINavigationBar::kHeight));
    bar->topItem().setTitle("Title");
    bar->topItem().setLeftBarButtonItem(
        std::make_shared<UIBarButtonItem>("关闭", UIBarButtonItemStyleBordered, [this] { ++closes; }));
    content->addSubview(page);
    content->addSubview(bar);
    window->addSubview(content);
    window->makeKeyAndVisible();
  }
  void TearDown() override {
    window.reset();
    UIView::setAnimationClock(nullptr);
    zelReleaseNativeWindowPictures();
    GLTest::TearDown();
  }
  std::vector<uint8_t> draw() {
    clear(0, 0, 0, 1);
    zelDrawNativeWindows();
    return readPixels();
  }
  // Pixels of the rectangle that are mostly blue (the button's colour).
  int blueIn(const std::vector<uint8_t>& px, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        zeltest::Pixel p = atIn(px, x, y);
        n += p.b > 160 && p.r < 100;
      }
    return n;
  }
  static bool near(zeltest::Pixel p, unsigned rgb) {
    auto close = [](int a, int b) { return a - b < 8 && b - a < 8; };
    return close(p.r, int(rgb >> 16 & 0xFF)) && close(p.g, int(rgb >> 8 & 0xFF)) &&
           close(p.b, int(rgb & 0xFF));
  }

  double now = 100;
  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UINavigationBar> bar;
  std::shared_ptr<UIWebView> page;
  std::shared_ptr<UIActivityIndicatorView> busy;
  int closes = 0;
};

TEST_F(NativeWindowDrawTest, TheBarItsButtonAndThePageAreDrawnWhereTheyLie) {
  std::vector<uint8_t> px = draw();
  EXPECT_TRUE(near(atIn(px, 300, 4), 0xF7F7F7)) << "the bar";
  EXPECT_TRUE(near(atIn(px, 300, 43), 0xB2B2B2)) << "the bar's lower edge";
  EXPECT_TRUE(near(atIn(px, 300, 300), 0xFFFFFF)) << "the page";
  // "关闭" in the button's colour at the bar's left, nowhere else on the bar.
  EXPECT_GT(blueIn(px, 8, 0, 72, 44), 20);
  EXPECT_EQ(0, blueIn(px, 100, 0, 320, 44));
  // The title in black about the bar's centre.
  int dark = 0;
  for (int y = 8; y < 36; ++y)
    for (int x = 120; x < 200; ++x) dark += atIn(px, x, y).r < 60 && atIn(px, x, y).b < 60;
  EXPECT_GT(dark, 10);
  // The busy indicator's spokes while it turns, none once it stops.
  auto grey = [&](const std::vector<uint8_t>& p) {
    int n = 0;
    for (int y = 268; y < 290; ++y)
      for (int x = 150; x < 171; ++x) n += atIn(p, x, y).r < 230;
    return n;
  };
  busy->setHidesWhenStopped(false);
  busy->startAnimating();
  EXPECT_GT(grey(draw()), 5);
  busy->stopAnimating();
  EXPECT_EQ(0, grey(draw()));
}

TEST_F(NativeWindowDrawTest, ASlidingWindowIsDrawnWhereItsSlideHasItAndAHiddenOneNotAtAll) {
  window->setFrame(CGRectMake(-320, 0, 320, 512));
  UIView::beginAnimations("moveIntoFrame", nullptr);
  UIView::setAnimationDuration(0.2);
  window->setFrame(CGRectMake(0, 0, 320, 512));
  UIView::commitAnimations();
  now += 0.1;  // halfway: the window spans -160 to 160
  std::vector<uint8_t> px = draw();
  EXPECT_TRUE(near(atIn(px, 100, 300), 0xFFFFFF)) << "its page";
  EXPECT_TRUE(near(atIn(px, 100, 4), 0xF7F7F7)) << "its bar";
  EXPECT_TRUE(near(atIn(px, 200, 300), 0x000000)) << "right of the window";
  EXPECT_FALSE(zelNativeWindowAt(200, 300)) << "what the window does not cover is the game's";
  // Its button has slid off the screen with its left half.
  EXPECT_EQ(0, blueIn(px, 0, 0, 320, 44));
  now += 1;
  px = draw();
  EXPECT_TRUE(near(atIn(px, 200, 300), 0xFFFFFF)) << "slid in";
  window->setHidden(true);
  px = draw();
  EXPECT_TRUE(near(atIn(px, 300, 300), 0x000000));
  EXPECT_FALSE(zelNativeWindowAt(300, 300)) << "a hidden window takes no touch";
}

TEST_F(NativeWindowDrawTest, ATapPressesTheBarButtonUnderItAndNothingElse) {
  struct Case {
    const char* what;
    double x, y;
    bool covered, pressed;
  } const cases[] = {
      {"the close button", 30, 22, true, true}, {"its right end", 66, 40, true, true},
      {"past it", 72, 22, true, false},         {"the title", 160, 22, true, false},
      {"the page", 30, 200, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = closes;
    EXPECT_EQ(c.covered, zelNativeWindowAt(c.x, c.y));
    EXPECT_EQ(c.pressed, zelTapNativeWindow(c.x, c.y));
    EXPECT_EQ(before + (c.pressed ? 1 : 0), closes);
  }
  // Off the screen the window covers nothing and its button takes no tap.
  window->setFrame(CGRectMake(-320, 0, 320, 512));
  EXPECT_FALSE(zelNativeWindowAt(30, 22));
  EXPECT_FALSE(zelTapNativeWindow(30, 22));
  EXPECT_EQ(2, closes);
}

TEST_F(NativeWindowDrawTest, TheAppsBarImageIsStretchedOverTheBarUnderItsTitleAndButton) {
  // Two pixels, red then green, stretched (and blended between) across the bar.
  std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255};
  bar->setBackgroundImage(UIImage::imageWithPixels(2, 1, rgba), UIBarMetricsDefault);
  std::vector<uint8_t> px = draw();
  EXPECT_TRUE(near(atIn(px, 4, 4), 0xFF0000)) << "the image's left end";
  EXPECT_TRUE(near(atIn(px, 300, 40), 0x00FF00)) << "its right end, down to the bar's edge";
  EXPECT_TRUE(near(atIn(px, 300, 300), 0xFFFFFF)) << "the page below is the page";
  EXPECT_GT(blueIn(px, 8, 0, 72, 44), 20) << "the button over the image";
  // Without the image the system bar comes back.
  bar->setBackgroundImage(nullptr, UIBarMetricsDefault);
  px = draw();
  EXPECT_TRUE(near(atIn(px, 300, 4), 0xF7F7F7));
}

}  // namespace
