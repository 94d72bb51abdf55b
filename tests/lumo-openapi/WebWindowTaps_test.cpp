// The SDK web window through the host's touch path: while it covers the
// screen the game gets no touch, and a tap on its bar's "关闭" closes it as
// the button would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LumoFixture.h"
#include "ZEL_Platform/platform/zelNativeView.h"
#include "ZEL_Platform/platform/zelNativeWindow.h"
#include "compat/foundation/UIDevice.h"
#include "lumo-openapi/OVWebViewKit.h"

namespace {

// An address nothing answers: the page fails, which no case here awaits.
const char* const kPage = "http://127.0.0.1:9/page";

struct Closes : lumo::OVWebViewKitDelegate {
  int finished = 0;
  void webViewKitDidFinishedWithError(lumo::OVWebViewKit*, const std::optional<fnd::NSError>&) override {
    ++finished;
  }
};

class WebWindowTaps : public lumotest::LumoTest {
 protected:
  void SetUp() override {
    LumoTest::SetUp();
    zelSetGLViewFacts(320, 480, 1.0);
    UIView::setAnimationClock([this] { return now; });
  }
  void TearDown() override {
    kit.reset();
    settle();
    UIView::setAnimationClock(nullptr);
    LumoTest::TearDown();
  }
  double now = 50;
  Closes closes;
  std::unique_ptr<lumo::OVWebViewKit> kit;
};

TEST_F(WebWindowTaps, TheCloseButtonTakesATapOnceTheWindowHasSlidIn) {
  kit = std::make_unique<lumo::OVWebViewKit>(kPage, "Page", &closes);
  ASSERT_TRUE(kit->open());
  // Still at the start of its slide, one screen to the left: it covers
  // nothing and its button takes no tap.
  EXPECT_FALSE(zelNativeWindowAt(30, 22));
  EXPECT_FALSE(zelTapNativeWindow(30, 22));
  now += lumo::OVWebViewKit::kSlideIn;
  struct Case {
    const char* what;
    double x, y;
  } const misses[] = {{"the title", 160, 22}, {"the page", 30, 300}, {"below the bar", 30, 50}};
  for (const Case& c : misses) {
    EXPECT_TRUE(zelNativeWindowAt(c.x, c.y)) << c.what << ": the game does not get it";
    EXPECT_FALSE(zelTapNativeWindow(c.x, c.y)) << c.what;
  }
  EXPECT_TRUE(kit->isOpen());
  EXPECT_FALSE(kit->isClosing());
  EXPECT_EQ(0, closes.finished);
  // "关闭", as the button would: the close is reported once and the window goes.
  EXPECT_TRUE(zelTapNativeWindow(30, 22));
  EXPECT_EQ(1, closes.finished);
  EXPECT_TRUE(kit->isClosing() || !kit->isOpen());
  ASSERT_TRUE(pumpUntil([&] { return !kit->isOpen(); }));
  EXPECT_EQ(1, kit->slidesOut());
  EXPECT_FALSE(zelNativeWindowAt(160, 240)) << "the game has its screen back";
}

}  // namespace
