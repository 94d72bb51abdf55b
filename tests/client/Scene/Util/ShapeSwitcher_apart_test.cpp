// The figure carousel: start angles, the first snap of the nearest figure
// to the front, flings that end on a figure, and the ellipse placement.
#include "client/Scene/Util/ShapeSwitcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"

using namespace zelframe;

namespace {

class Owner : public Component {
 public:
  void onStop() { stops++; }
  int stops = 0;
};

struct CarouselTest : ::testing::Test {
  void make(int n, bool poems = false) {
    std::vector<ShapeSwitcherItem> items;
    for (int i = 0; i < n; i++) {
      figures.emplace_back(new Component());
      figures.back()->setSize(40, 80);
      ShapeSwitcherItem it;
      it.figure = figures.back().get();
      if (poems) {
        figures.emplace_back(new Component());
        it.poem = figures.back().get();
      }
      items.push_back(it);
    }
    carousel.setStopCallBack(&owner, static_cast<ShapeSwitcher::StopCallback>(&Owner::onStop));
    carousel.setCharacter(items, orect(0, 0, 400, 200), orect(0, 220, 400, 260));
  }
  void run(float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) ZelNode::sharedScheduler()->update(0.05f);
  }
  ~CarouselTest() override { carousel.removeAll(); }

  Owner owner;
  std::vector<std::unique_ptr<Component>> figures;
  ShapeSwitcher carousel;
};

}  // namespace

TEST_F(CarouselTest, FirstSnapTurnsTheNearestFigureToTheFront) {
  make(3);
  EXPECT_EQ(carousel.step(), 120);
  // Started at 35, 155, 275; the snap has begun but not yet moved.
  EXPECT_EQ(carousel.state(), ShapeSwitcher::kReturning);
  run(0.5f);
  EXPECT_EQ(owner.stops, 0);  // the first snap takes a whole second
  run(0.7f);
  EXPECT_EQ(owner.stops, 1);
  EXPECT_FALSE(carousel.isScrolling());
  auto& items = carousel.items();
  EXPECT_NEAR(items[0].angle, 90, 1e-3);
  EXPECT_NEAR(items[1].angle, 210, 1e-3);
  EXPECT_NEAR(items[2].angle, 330, 1e-3);
  EXPECT_EQ(carousel.getCurCharacter(), &items[0]);
  // The front figure is lowest, full size and untinted.
  EXPECT_EQ(items[0].figure->getY(), 200);
  EXPECT_FLOAT_EQ(items[0].figure->getScaleX(), 1.0f);
  EXPECT_EQ((unsigned)items[0].figure->getTexColor(), 0xFFFFFFFFu);
}

TEST_F(CarouselTest, StepIsWholeDegrees) {
  make(7);
  EXPECT_EQ(carousel.step(), 51);
}

TEST_F(CarouselTest, FlingsEndWithAFigureAtTheFront) {
  make(3);
  run(1.2f);
  struct Case {
    int v;
    float seconds;  // the rotation's length
  };
  for (const Case& c : {Case{1500, 1.0f}, Case{-1500, 1.0f}, Case{3000, 4.0f}, Case{400, 1.0f}}) {
    SCOPED_TRACE(c.v);
    const int before = owner.stops;
    carousel.fling(c.v);
    EXPECT_EQ(carousel.state(), ShapeSwitcher::kFlinging);
    run(c.seconds - 0.2f);
    EXPECT_EQ(owner.stops, before);
    run(0.4f);
    EXPECT_EQ(owner.stops, before + 1);
    const double front = carousel.getCurCharacter()->angle;
    EXPECT_NEAR(front, 90, 1e-3);
  }
  carousel.fling(100);  // too slow: a snap instead
  EXPECT_EQ(carousel.state(), ShapeSwitcher::kReturning);
  run(0.6f);
}

TEST_F(CarouselTest, BackFiguresAreSmallerAndDarker) {
  make(2);
  run(1.2f);
  ShapeSwitcherItem& back = carousel.items()[1];  // 270: the top of the ellipse
  EXPECT_NEAR(back.angle, 270, 1e-3);
  EXPECT_EQ(back.figure->getY(), 0);
  EXPECT_FLOAT_EQ(back.figure->getScaleX(), 0.5f);
  EXPECT_EQ((unsigned)back.figure->getTexColor(), 0xFF555555u);
  EXPECT_NEAR(back.figure->getAlpha(), 0.9f, 1e-5);
}

TEST_F(CarouselTest, OnlyTheFrontPoemShowsAndADragFadesIt) {
  make(3, true);
  run(1.2f);
  auto& items = carousel.items();
  EXPECT_TRUE(items[0].poem->isVisible());
  EXPECT_NEAR(items[0].poem->getAlpha(), 1.0f, 1e-3);  // faded in from 0.3
  EXPECT_EQ(items[0].poem->getY(), 220);
  EXPECT_FALSE(items[1].poem->isVisible());
  EXPECT_FALSE(items[2].poem->isVisible());
  carousel.touchEventDown(200, 100);
  carousel.touchEventMoved(160, 100);  // past 30 pixels: dragging, no turn yet
  EXPECT_NEAR(items[0].angle, 90, 1e-3);
  carousel.touchEventMoved(120, 100);  // 40 pixels of 400: 18 degrees
  EXPECT_NEAR(items[0].angle, 108, 1e-3);
  run(0.4f);
  EXPECT_FALSE(items[0].poem->isVisible());
}
