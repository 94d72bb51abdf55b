// Progress bar pieces read back from GL pixels, slider values and thumb,
// nine-patch placement and the period timer on a set clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ZEL_Framework/framework/item/widget/Progress.h"
#include "ZEL_Framework/framework/studio/CABase.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "support/clock/FakeClock.h"
#include "support/gl/GLFixture.h"

using namespace zelframe;

namespace {

// A sprite whose actions (animations, as in packages) are plain coloured
// blocks. As a loaded animation, each shows a key frame of its size: a
// frame itself reports no width, the animation has its first frame's size.
struct BlockSprite {
  explicit BlockSprite(const std::vector<std::pair<int, int>>& sizes, const std::vector<int>& colours = {})
      : sprite(nullptr) {
    sprite.InitBaseActionSize((int)sizes.size());
    for (size_t i = 0; i < sizes.size(); i++) {
      frames.emplace_back(new CFrame(nullptr));
      frames.back()->setSize(sizes[i].first, sizes[i].second);
      parts.emplace_back(new CAction(nullptr));
      parts.back()->InitBaseActionSize(1);
      parts.back()->SetAction(frames.back().get(), 0);
      parts.back()->setSize(sizes[i].first, sizes[i].second);
      if (i < colours.size()) parts.back()->setBackColor(colours[i]);
      sprite.SetAction(parts.back().get(), (int)i);
    }
  }
  // A thumb as a package gives it: a sprite of these animations, as wide as
  // its first. Owned by the caller.
  CSprite* newSprite() const {
    auto* s = new CSprite(nullptr);
    s->InitBaseActionSize((int)parts.size());
    for (size_t i = 0; i < parts.size(); i++) s->SetAction(parts[i].get(), (int)i);
    s->setSize(parts[0]->getWidth(), parts[0]->getHeight());
    return s;
  }
  CSprite sprite;
  std::vector<std::unique_ptr<CFrame>> frames;
  std::vector<std::unique_ptr<CABase>> parts;
};

const int kRed = (int)0xFFFF0000, kGreen = (int)0xFF00FF00, kBlue = (int)0xFF0000FF;

class ProgressPaint : public zeltest::GLTest {
 protected:
  char colourAt(const std::vector<uint8_t>& px, int x, int y) {
    zeltest::Pixel p = atIn(px, x, y);
    if (p.r > 200 && p.g < 50 && p.b < 50) return 'r';
    if (p.g > 200 && p.r < 50 && p.b < 50) return 'g';
    if (p.b > 200 && p.r < 50 && p.g < 50) return 'b';
    if (p.r < 30 && p.g < 30 && p.b < 30) return '.';
    return '?';
  }
  std::string row(Progress& bar, int width) {
    clear();
    zelGlLoadIdentity();
    bar.draw();
    auto px = readPixels();
    std::string s;
    for (int x = 0; x < width; x++) s += colourAt(px, x, 5);
    return s;
  }
};

}  // namespace

TEST_F(ProgressPaint, ThreePiecesStretchedOrSqueezed) {
  ZEL_START_GL(256, 32);
  BlockSprite s({{10, 10}, {20, 10}, {10, 10}}, {kRed, kGreen, kBlue});
  Progress bar(&s.sprite);
  bar.setSize(220, 10);
  bar.setProgress(200);
  std::string r = row(bar, 210);
  EXPECT_EQ(r.substr(0, 10), std::string(10, 'r'));
  EXPECT_EQ(r.substr(11, 178), std::string(178, 'g'));  // middle scaled by 180 / 20
  EXPECT_EQ(r.substr(190, 10), std::string(10, 'b'));
  EXPECT_EQ(r.substr(201, 9), std::string(9, '.'));

  bar.setProgress(12);  // caps squeezed to 6 pixels each
  r = row(bar, 16);
  EXPECT_EQ(r, "rrrrrrbbbbbb....");

  bar.setProgress(8);  // narrower than the left cap: only it, at 4 pixels
  r = row(bar, 12);
  EXPECT_EQ(r, "rrrr........");

  bar.setSidesShowedCompletly(true);
  bar.setProgress(12);
  r = row(bar, 24);
  EXPECT_EQ(r.substr(0, 20), std::string(10, 'r') + std::string(10, 'b'));

  bar.setProgress(0);
  r = row(bar, 12);
  EXPECT_EQ(r, std::string(12, '.'));
}

TEST(SliderTest, PressSlidesThumbAndFillsTheBar) {
  BlockSprite bars({{5, 10}, {5, 10}, {5, 10}});
  BlockSprite thumbLooks({{20, 10}, {20, 10}});  // normal, pressed
  auto* track = new CABase();
  track->initBound(7, 9, 300, 30);
  CABase* thumb = thumbLooks.newSprite();
  auto* progress = new Progress(&bars.sprite);
  Slider slider(track, thumb, progress);
  delete track;
  EXPECT_EQ(slider.getX(), 7);
  EXPECT_EQ(slider.getWidth(), 300);
  EXPECT_EQ(thumb->getY(), 10);
  EXPECT_EQ(progress->getWidth(), 300);
  EXPECT_EQ(slider.getComponentsCount(), 2);

  EXPECT_FALSE(slider.touchEventDown(140, 15));  // the touch goes on
  EXPECT_FLOAT_EQ(slider.getValue(), 0.5f);
  EXPECT_EQ(thumb->getX(), 140);
  EXPECT_EQ(progress->getProgress(), 160);

  slider.touchEventDown(1000, 15);
  EXPECT_FLOAT_EQ(slider.getValue(), 1.0f);
  slider.touchEventDown(-50, 15);
  EXPECT_FLOAT_EQ(slider.getValue(), 0.0f);

  // Moves slide only with absolute focus.
  slider.touchEventMoved(70, 15);
  EXPECT_FLOAT_EQ(slider.getValue(), 0.0f);
  slider.setFocus(true);
  slider.setHavaTouchFocus(true);
  slider.touchEventMoved(70, 15);
  EXPECT_FLOAT_EQ(slider.getValue(), 0.25f);

  slider.setMaxValue(10);
  slider.setMinValue(10);  // an empty range stays at the start, without dividing by zero
  slider.setValue(10);
  EXPECT_EQ(thumb->getX(), 0);
}

TEST(Grid9Test, PartsCoverTheSizeAndCornersMeetWhenTooSmall) {
  BlockSprite s({{10, 10}, {5, 10}, {10, 10}, {10, 4}, {5, 4}, {10, 4}, {10, 10}, {5, 10}, {10, 10}});
  Grid9 g(&s.sprite);
  g.setSize(100, 50);
  EXPECT_EQ(g.getPlace(1).x, 10);
  EXPECT_FLOAT_EQ(g.getPlace(1).sx, 16.0f);  // 80 / 5
  EXPECT_EQ(g.getPlace(2).x, 90);
  EXPECT_FLOAT_EQ(g.getPlace(3).sy, 7.5f);  // 30 / 4
  EXPECT_EQ(g.getPlace(4).x, 10);
  EXPECT_EQ(g.getPlace(4).y, 10);
  EXPECT_EQ(g.getPlace(8).x, 90);
  EXPECT_EQ(g.getPlace(8).y, 40);
  EXPECT_FALSE(g.getPlace(4).hidden);

  g.setBorderOffset(2);
  EXPECT_EQ(g.getPlace(0).x, -2);
  EXPECT_EQ(g.getPlace(8).x, 92);
  EXPECT_FLOAT_EQ(g.getPlace(1).sx, 16.8f);  // 84 / 5

  g.setBorderOffset(0);
  g.setSize(15, 15);
  for (int i : {1, 3, 4, 5, 7}) EXPECT_TRUE(g.getPlace(i).hidden) << i;
  EXPECT_EQ(g.getPlace(2).x, 10);
  EXPECT_EQ(g.getPlace(6).y, 10);
  EXPECT_EQ(g.getPlace(8).x, 10);
  EXPECT_EQ(g.getPlace(8).y, 10);
  // The package's parts are not moved.
  EXPECT_EQ(s.parts[8]->getX(), 0);

  BlockSprite few({{10, 10}, {10, 10}});
  Grid9 none(&few.sprite);
  none.setSize(50, 50);
  EXPECT_TRUE(none.getPlace(0).hidden);
}

namespace {
class Counter : public Component {
 public:
  std::vector<Component*> subs;
  bool itemAction(Component* source, Component* sub) override {
    (void)source;
    subs.push_back(sub);
    return true;
  }
};
}  // namespace

TEST(TimerTest, ThreePeriodsThenCloses) {
  zeltest::FakeClock clock;
  Counter listener;
  Timer t;
  t.setActionListener(&listener);
  EXPECT_EQ(t.getMotherWindow(), &listener);
  EXPECT_EQ(listener.getComponentIndexOf(&t), 0);
  t.start(1000, 3, 1500);
  EXPECT_EQ(t.getRemainTime(), 1000);
  clock.advance(999);
  listener.handle(0.016f);
  EXPECT_TRUE(listener.subs.empty());
  clock.advance(1);
  listener.handle(0.016f);
  ASSERT_EQ(listener.subs.size(), 1u);
  EXPECT_EQ(listener.subs[0], &listener);
  EXPECT_EQ(t.getTimes(), 2);
  clock.advance(500);
  listener.handle(0.016f);
  EXPECT_EQ(t.getPreWarnTime(), -1);
  clock.advance(500);
  listener.handle(0.016f);
  clock.advance(1000);
  listener.handle(0.016f);
  EXPECT_EQ(listener.subs.size(), 3u);
  EXPECT_TRUE(t.isClosed());
  EXPECT_EQ(listener.getComponentsCount(), 0);
  clock.advance(5000);
  t.handle(0.016f);
  EXPECT_EQ(listener.subs.size(), 3u);
}

#include "support/script/RecordingScriptEngine.h"

TEST(SliderTest, ScriptHearsStartChangeAndStop) {
  zeltest::RecordingScriptEngine engine;
  BlockSprite bars({{5, 10}, {5, 10}, {5, 10}});
  auto* thumb = new CABase();
  thumb->setSize(20, 10);
  CABase track;
  track.setSize(120, 20);
  Slider slider(&track, thumb, new Progress(&bars.sprite));
  slider.touchEventDown(50, 5);
  EXPECT_EQ(engine.count("executeSliderChanged"), 0);  // no handler yet
  slider.setScriptHandlerOnSliderChange(4);
  slider.setFocus(true);
  slider.setHavaTouchFocus(true);
  slider.touchEventDown(50, 5);
  EXPECT_EQ(thumb->GetSubIndex(), 0);  // a plain part has no pressed frame to show
  slider.touchEventMoved(100, 5);
  slider.touchEventUp(100, 5);
  std::vector<int> events;
  for (const auto& c : engine.calls)
    if (c.op == "executeSliderChanged") events.push_back(c.event);
  EXPECT_EQ(events,
            (std::vector<int>{SLIDE_StartTrackingTouch, SLIDE_ProgressChanged, SLIDE_StopTrackingTouch}));
  EXPECT_FLOAT_EQ(engine.last("executeSliderChanged")->value, 1.0f);
  slider.setScriptHandlerOnSliderChange(5);
  EXPECT_EQ(engine.removedHandlers, std::vector<int>{4});
}

TEST(TimerTest, ShowAndCloseOnAWindow) {
  zeltest::FakeClock clock;
  Component window;
  Timer t;
  EXPECT_TRUE(t.isClosed());
  EXPECT_EQ(t.getWidth(), 0);
  t.show(&window);
  EXPECT_FALSE(t.isClosed());
  EXPECT_EQ(window.getComponentIndexOf(&t), 0);
  t.start(500, 2);  // no listener: periods pass without actions and without closing
  clock.advance(500);
  window.handle(0.016f);
  EXPECT_EQ(t.getTimes(), 1);
  clock.advance(500);
  window.handle(0.016f);
  EXPECT_EQ(t.getTimes(), 0);
  EXPECT_FALSE(t.isClosed());
  t.close();
  EXPECT_EQ(window.getComponentsCount(), 0);
}
