// The broadcast band frame by frame: speed, the next line at 90 % of the
// way, replacing the list while moving, a line whose turn comes while both
// slots move, and broadcasts arriving after the band is gone.
#include "client/Scene/Util/ScrollText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/StringItem.h"

using namespace zelframe;

namespace {

constexpr int kBandW = 640, kBandH = 30, kIconW = 20, kIconH = 20;

class Art : public BroadcastArt {
 public:
  Component* makeBackground() override {
    auto* c = new Component();
    c->setSize(kBandW, kBandH);
    return c;
  }
  Component* makeIcon() override {
    auto* c = new Component();
    c->setSize(kIconW, kIconH);
    return c;
  }
};

struct Band : ::testing::Test {
  Band() { band.initBound(0, 100, kBandW, kBandH); }
  void frames(int n) {
    for (int i = 0; i < n; i++) band.handle(0.016f);
  }
  static unsigned width(const std::string& s) {
    return (unsigned)StringItem::getGBKStringWidth(s.c_str(), 20);
  }
  // Frames of kSpeed pixels until a line has moved more than `pixels`.
  static int framesPast(unsigned pixels) { return (int)(pixels / ScrollText::kSpeed) + 1; }
  // Children besides the background: one icon and one text per line in flight.
  int lineChildren() { return band.getComponentsCount() - 1; }

  Art art;
  ScrollText band{ROLL_RIGHT_TO_LEFT, &art};
};

}  // namespace

TEST_F(Band, LineMovesAtTheSpeedLedByItsIcon) {
  band.setTextArray({"first"});
  ASSERT_EQ(band.linesInFlight().size(), 1u);
  const TextStruct& e = band.linesInFlight()[0];
  EXPECT_EQ(e.total, width("first") + kBandW);
  EXPECT_EQ(e.threshold, (unsigned)(e.total * 0.9));
  EXPECT_EQ(e.text->getX(), kBandW + kIconW);
  EXPECT_EQ(e.icon->getX(), kBandW);
  EXPECT_EQ(e.icon->getY(), (kBandH - kIconH) / 2);
  EXPECT_TRUE(band.background()->isVisible());
  frames(10);
  EXPECT_EQ(e.text->getX(), kBandW + kIconW - 30);
  EXPECT_EQ(e.icon->getX(), kBandW - 30);
}

TEST_F(Band, NextLineStartsAtNinetyPercentAndTheLastHidesTheBackground) {
  const std::string a(40, 'a');
  band.setTextArray({a, "b"});
  const unsigned total = width(a) + kBandW;
  const unsigned threshold = (unsigned)(total * 0.9);
  const int started = framesPast(threshold) + 1;
  frames(started - 1);
  EXPECT_EQ(band.linesInFlight().size(), 1u);
  frames(1);
  EXPECT_EQ(band.linesInFlight().size(), 2u);
  const int finished = framesPast(total) + 1;
  frames(finished - started);
  EXPECT_EQ(band.linesInFlight()[0].state, ScrollText::kFinished);
  EXPECT_TRUE(band.linesInFlight()[0].text->isVisible());  // hidden one frame later
  frames(1);
  EXPECT_FALSE(band.linesInFlight()[0].text->isVisible());
  EXPECT_TRUE(band.isActive());
  frames(2000);
  EXPECT_FALSE(band.isActive());
  EXPECT_FALSE(band.background()->isVisible());
  EXPECT_EQ(lineChildren(), 4);  // two finished lines kept for re-use, no more
}

TEST_F(Band, NewListWhileMovingIsPlayedFromItsFirstLine) {
  band.setTextArray({"old one", "old two"});
  band.setTextArray({"new one"});
  EXPECT_EQ(band.lineIndex(), -1);
  frames(framesPast(band.linesInFlight()[0].threshold) + 1);
  ASSERT_EQ(band.linesInFlight().size(), 2u);
  EXPECT_STREQ(band.linesInFlight()[1].text->getString(), "new one");
}

TEST_F(Band, EmptyListWhileIdleShowsNothing) {
  band.setTextArray({});
  EXPECT_FALSE(band.isActive());
  EXPECT_TRUE(band.linesInFlight().empty());
  EXPECT_FALSE(band.background()->isVisible());
}

TEST_F(Band, LineDueWhileBothSlotsMoveWaitsForOneAndIsNeverOrphaned) {
  // A very long line, then a short one that reaches its 90 % while the long
  // one is still moving: the third line's turn comes with no free slot.
  const std::string longLine(800, 'w');
  band.setTextArray({longLine, "short", "third"});
  bool waited = false;
  for (int i = 0; i < 5000 && band.isActive(); i++) {
    frames(1);
    // Never more texts and icons than lines in flight.
    ASSERT_EQ(lineChildren(), 2 * (int)band.linesInFlight().size()) << "frame " << i;
    ASSERT_LE(band.linesInFlight().size(), 2u);
    if (band.lineIndex() == 2 && !waited) {
      bool third = false;
      for (const TextStruct& e : band.linesInFlight()) third |= std::string(e.text->getString()) == "third";
      waited = !third;
    }
  }
  EXPECT_TRUE(waited);
  // The third line was shown once a slot was free.
  bool shown = false;
  for (const TextStruct& e : band.linesInFlight()) shown |= std::string(e.text->getString()) == "third";
  EXPECT_TRUE(shown);
  EXPECT_FALSE(band.isActive());
}

TEST(BandLifetime, BroadcastAfterTheBandIsGoneIsDropped) {
  Art art;
  std::weak_ptr<ScrollText*> handle;
  {
    ScrollText band(ROLL_RIGHT_TO_LEFT, &art);
    band.initBound(0, 0, kBandW, kBandH);
    handle = band.weakHandle();
    EXPECT_TRUE(ScrollText::deliver(handle, {"while alive"}));
    EXPECT_TRUE(band.isActive());
  }
  EXPECT_FALSE(ScrollText::deliver(handle, {"after"}));
}
