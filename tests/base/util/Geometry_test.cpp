#include "base/util/Geometry.h"

#include <gtest/gtest.h>

#include <random>
#include <type_traits>

namespace zelframe {
namespace {

static_assert(std::is_trivially_copyable<opoint>::value, "plain value");
static_assert(std::is_trivially_copyable<osize>::value, "plain value");
static_assert(std::is_trivially_copyable<orect>::value, "plain value");
static_assert(sizeof(orect) == 16 && sizeof(opoint) == 8 && sizeof(osize) == 8, "plain layout");

::testing::AssertionResult sameRects(const std::vector<orect>& got, const std::vector<orect>& want) {
  auto text = [](const std::vector<orect>& v) {
    std::string s;
    for (const orect& r : v)
      s += "(" + std::to_string(r.iax) + "," + std::to_string(r.iay) + "," + std::to_string(r.ibx) + "," +
           std::to_string(r.iby) + ")";
    return s;
  };
  bool same = got.size() == want.size();
  for (size_t i = 0; same && i < got.size(); ++i) same = got[i].equals(want[i]);
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << text(got) << " want " << text(want);
}

TEST(Geometry, ConstructorsTakeEdges) {
  orect byEdges(1, 2, 30, 40);
  EXPECT_EQ(byEdges.getw(), 29);
  EXPECT_EQ(byEdges.geth(), 38);
  EXPECT_TRUE(orect(opoint(1, 2), opoint(30, 40)).equals(byEdges));
  EXPECT_TRUE(orect(opoint(1, 2), osize(29, 38)).equals(byEdges));
  EXPECT_TRUE(orect().equals(orect(0, 0, 0, 0)));

  opoint p;
  EXPECT_TRUE(p.equals(opoint(0, 0)));
  p.setxy(-3, 7);
  EXPECT_TRUE(p.equals(opoint(-3, 7)));
  EXPECT_FALSE(p.equals(opoint(-3, 8)));
  EXPECT_TRUE(osize(4, 5).equals(osize(4, 5)));
  EXPECT_FALSE(osize(4, 5).equals(osize(5, 4)));
  EXPECT_FALSE(orect(1, 2, 3, 4).equals(orect(1, 2, 3, 5)));
}

TEST(Geometry, ContainsIncludesAllFourEdges) {
  struct Case {
    orect r;
    int x, y;
    bool in;
  } cases[] = {
      {orect(10, 20, 110, 70), 110, 70, true},         {orect(10, 20, 110, 70), 111, 70, false},
      {orect(10, 20, 110, 70), 10, 20, true},          {orect(10, 20, 110, 70), 9, 20, false},
      {orect(10, 20, 110, 70), 50, 19, false},         {orect(10, 20, 110, 70), 50, 71, false},
      {orect(opoint(5, 5), osize(0, 0)), 5, 5, true},  {orect(opoint(5, 5), osize(0, 0)), 6, 5, false},
      {orect(opoint(5, 5), osize(0, 0)), 5, 4, false}, {orect(10, 10, 0, 0), 5, 5, false},  // inverted: empty
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.r.Contains(c.x, c.y), c.in) << c.x << "," << c.y;
    EXPECT_EQ(c.r.Contains(opoint(c.x, c.y)), c.in) << c.x << "," << c.y;
  }
}

TEST(Geometry, MovesKeepSize) {
  orect r(10, 20, 110, 70);
  r.movexy(5, -30);
  EXPECT_TRUE(r.equals(orect(15, -10, 115, 40)));
  r.movexy(opoint(-15, 10));
  EXPECT_TRUE(r.equals(orect(0, 0, 100, 50)));
  r.movetoxy(7, 8);
  EXPECT_TRUE(r.equals(orect(7, 8, 107, 58)));

  orect neg(50, 50, 40, 45);  // width -10, height -5
  neg.movetoxy(0, 0);
  EXPECT_TRUE(neg.equals(orect(0, 0, -10, -5)));
  EXPECT_EQ(neg.getw(), -10);
  EXPECT_EQ(neg.geth(), -5);
}

// Edges and extents computed at the int range's ends saturate instead of
// wrapping: a rectangle placed at the last column keeps its right edge there.
TEST(Geometry, ComputedEdgesSaturate) {
  const int max = 2147483647, min = -2147483647 - 1;
  struct Case {
    const char* what;
    orect got;
    orect want;
  };
  orect moved(0, 0, 10, 10);
  moved.movexy(max, min);
  orect movedBack(0, 0, 10, 10);
  movedBack.movexy(opoint(min, max));
  orect movedTo(-5, 0, 5, 10);
  movedTo.movetoxy(max, min);
  const Case cases[] = {
      {"origin and size", orect(opoint(max, 0), osize(10, 10)), orect(max, 0, max, 10)},
      {"negative size", orect(opoint(min, -5), osize(-10, max)), orect(min, -5, min, max - 5)},
      {"moved", moved, orect(max, min, max, min + 10)},
      {"moved by a point", movedBack, orect(min, max, min + 10, max)},
      {"moved to", movedTo, orect(max, min, max, min + 10)},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(c.got.equals(c.want))
        << c.what << ": " << c.got.iax << "," << c.got.iay << "," << c.got.ibx << "," << c.got.iby;
  EXPECT_EQ(orect(min, min, max, max).getw(), max);
  EXPECT_EQ(orect(max, max, min, min).geth(), min);
  EXPECT_EQ(orect(opoint(7, 8), osize(max, 0)).getw(), max - 7);
}

TEST(Geometry, SplitWithoutOverlapReturnsInput) {
  orect r(0, 0, 100, 100);
  EXPECT_TRUE(sameRects(orect::splitRectWithRects(r, {}), {r}));
  EXPECT_TRUE(sameRects(orect::splitRectWithRects(
                            r, {orect(101, 0, 200, 100), orect(0, 101, 100, 200), orect(-50, -50, -1, -1)}),
                        {r}));
}

TEST(Geometry, SplitAroundInnerCoverInFixedOrder) {
  orect r(0, 0, 100, 100);
  EXPECT_TRUE(sameRects(orect::splitRectWithRects(r, {orect(20, 30, 60, 70)}),
                        {orect(0, 0, 100, 30),       // top band
                         orect(0, 30, 20, 100),      // left strip
                         orect(60, 30, 100, 100),    // right strip
                         orect(20, 70, 60, 100)}));  // bottom band
}

TEST(Geometry, SplitTouchingEdgeCountsAsOverlap) {
  // The cover only touches r's right edge: it is still cut out, leaving r
  // minus nothing on the left plus a top and bottom band.
  orect r(0, 0, 100, 100);
  EXPECT_TRUE(sameRects(orect::splitRectWithRects(r, {orect(100, 40, 150, 60)}),
                        {orect(0, 0, 100, 40), orect(0, 40, 100, 100), orect(100, 60, 100, 100)}));
}

TEST(Geometry, SplitChoosesTopmostThenFirst) {
  orect r(0, 0, 100, 100);
  // Same top: the first one is cut first, the second applies to the strips.
  EXPECT_TRUE(sameRects(orect::splitRectWithRects(r, {orect(10, 10, 30, 30), orect(60, 10, 80, 30)}),
                        {orect(0, 0, 100, 10),       // top band above both
                         orect(0, 10, 10, 100),      // left of the first
                         orect(30, 10, 60, 100),     // right of the first, left of the second
                         orect(80, 10, 100, 100),    // right of the second
                         orect(60, 30, 80, 100),     // below the second
                         orect(10, 30, 30, 100)}));  // below the first
  // A lower top wins even when listed later.
  std::vector<orect> a = orect::splitRectWithRects(r, {orect(0, 50, 100, 100), orect(0, 20, 100, 40)});
  EXPECT_TRUE(sameRects(a, {orect(0, 0, 100, 20), orect(0, 40, 100, 50)}));
}

// Whatever the covers, the pieces stay inside r, cover every point of r
// that no cover holds, and never reach into a cover's interior.
TEST(Geometry, SplitCoversExactlyTheUncoveredPart) {
  std::mt19937 gen(12345);
  auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
  for (int round = 0; round < 300; ++round) {
    orect r(rnd(0, 10), rnd(0, 10), rnd(12, 30), rnd(12, 30));
    std::vector<orect> covers;
    int n = rnd(0, 4);
    for (int i = 0; i < n; ++i) {
      int x = rnd(-5, 32), y = rnd(-5, 32);
      covers.push_back(orect(x, y, x + rnd(0, 15), y + rnd(0, 15)));
    }
    std::vector<orect> pieces = orect::splitRectWithRects(r, covers);
    for (const orect& p : pieces) {
      ASSERT_TRUE(r.Contains(p.iax, p.iay) && r.Contains(p.ibx, p.iby)) << "round " << round;
    }
    for (int y = r.iay; y <= r.iby; ++y) {
      for (int x = r.iax; x <= r.ibx; ++x) {
        bool covered = false, interior = false;
        for (const orect& k : covers) {
          covered = covered || k.Contains(x, y);
          interior = interior || (k.iax < x && x < k.ibx && k.iay < y && y < k.iby);
        }
        bool inPiece = false;
        for (const orect& p : pieces) inPiece = inPiece || p.Contains(x, y);
        if (!covered) {
          ASSERT_TRUE(inPiece) << "round " << round << " point " << x << "," << y;
        }
        if (interior) {
          ASSERT_FALSE(inPiece) << "round " << round << " point " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zelframe
