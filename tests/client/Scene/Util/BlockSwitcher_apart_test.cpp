// The slide switch: placement, the pressed image, and where a release sends
// the block in the two- and three-position forms.
#include "client/Scene/Util/BlockSwitcher.h"

#include <gtest/gtest.h>

#include <vector>

#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "ZEL_Framework/framework/studio/CABase.h"

using namespace zelframe;

namespace {

constexpr int kW = 300, kH = 40, kBlockW = 60, kBlockH = 30, kTravel = kW - kBlockW;

class Listener : public Component {
 public:
  void onChange(Component*, void* pos) { positions.push_back(*static_cast<_BlockPos*>(pos)); }
  std::vector<int> positions;
};

struct SwitchTest : ::testing::Test {
  SwitchTest() {
    area.initBound(10, 20, kW, kH);
    block.InitBaseActionSize(2);
    for (int i = 0; i < 2; i++) {
      images[i].setSize(kBlockW, kBlockH);
      block.SetAction(&images[i], i);
    }
  }
  std::unique_ptr<BlockSwitcher> make(_BlockType type, _BlockPos pos) {
    auto s = std::make_unique<BlockSwitcher>(&area, &block, type, pos);
    s->setOnSwitcherChangeCallBack(&listener,
                                   static_cast<BlockSwitcher::ChangeCallback>(&Listener::onChange));
    return s;
  }
  void tap(BlockSwitcher& s, int downX, int upX) {
    s.touchEventDown(downX, 5);
    s.touchEventUp(upX, 5);
  }
  // Runs the block's 0.2 s move to its end.
  void settle() {
    for (int i = 0; i < 10; i++) ZelNode::sharedScheduler()->update(0.05f);
  }

  CABase area, block;
  CABase images[2];
  Listener listener;
};

}  // namespace

TEST_F(SwitchTest, BlockIsPlacedByItsStartPosition) {
  struct Case {
    _BlockPos pos;
    int x;
  };
  for (const Case& c : {Case{BLOCK_LEFT, 0}, Case{BLOCK_MIDDLE, kTravel / 2}, Case{BLOCK_RIGHT, kTravel}}) {
    auto s = make(BLOCK_THREE, c.pos);
    EXPECT_EQ(s->getX(), 10);
    EXPECT_EQ(s->getWidth(), kW);
    EXPECT_EQ(s->getBlock()->getX(), c.x) << c.pos;
    EXPECT_EQ(s->getBlock()->getY(), (kH - kBlockH) / 2);
  }
}

TEST_F(SwitchTest, PressShowsThePressedImageUntilRelease) {
  auto s = make(BLOCK_TWO, BLOCK_LEFT);
  s->touchEventDown(250, 5);
  EXPECT_EQ(s->getBlock()->GetSubIndex(), 1);
  s->touchEventUp(250, 5);
  EXPECT_EQ(s->getBlock()->GetSubIndex(), 0);
}

TEST_F(SwitchTest, TwoPositionsToggle) {
  auto s = make(BLOCK_TWO, BLOCK_LEFT);
  tap(*s, 20, 20);
  EXPECT_EQ(s->getBlockPos(), BLOCK_RIGHT);
  settle();
  EXPECT_EQ(s->getBlock()->getX(), kTravel);
  tap(*s, 20, 20);
  settle();
  EXPECT_EQ(s->getBlockPos(), BLOCK_LEFT);
  EXPECT_EQ(s->getBlock()->getX(), 0);
  EXPECT_EQ(listener.positions, (std::vector<int>{BLOCK_RIGHT, BLOCK_LEFT}));
}

TEST_F(SwitchTest, ThreePositionsFollowTheReleaseArea) {
  struct Case {
    const char* name;
    _BlockPos start;
    int down, up;
    _BlockPos end;
    bool called;
  };
  const Case cases[] = {
      {"left third, one pixel right", BLOCK_LEFT, 20, 21, BLOCK_MIDDLE, true},
      {"left third, one pixel left", BLOCK_LEFT, 20, 19, BLOCK_MIDDLE, true},
      {"left third, same point", BLOCK_LEFT, 20, 20, BLOCK_LEFT, false},
      {"middle, moved right", BLOCK_MIDDLE, 150, 160, BLOCK_RIGHT, true},
      {"middle, moved left", BLOCK_MIDDLE, 150, 140, BLOCK_LEFT, true},
      {"right end from the left", BLOCK_LEFT, 20, 280, BLOCK_RIGHT, true},
      {"middle from the right", BLOCK_RIGHT, 280, 150, BLOCK_MIDDLE, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    listener.positions.clear();
    auto s = make(BLOCK_THREE, c.start);
    tap(*s, c.down, c.up);
    EXPECT_EQ(s->getBlockPos(), c.end);
    EXPECT_EQ(listener.positions.size(), c.called ? 1u : 0u);
    settle();
    const int x = c.end == BLOCK_LEFT ? 0 : c.end == BLOCK_MIDDLE ? kTravel / 2 : kTravel;
    if (c.called) {
      EXPECT_EQ(s->getBlock()->getX(), x);
    }
  }
}

TEST_F(SwitchTest, TouchAreaThirds) {
  auto s = make(BLOCK_THREE, BLOCK_LEFT);
  EXPECT_EQ(s->checkTouchArea(99), 0);
  EXPECT_EQ(s->checkTouchArea(100), 1);  // 300 x 0.33333334 is just above 100
  EXPECT_EQ(s->checkTouchArea(200), 1);
  EXPECT_EQ(s->checkTouchArea(201), 2);
}
