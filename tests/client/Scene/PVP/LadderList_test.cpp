#include "client/Scene/PVP/LadderList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zelframe {
namespace {

TEST(LadderListTest, RowsFollowTheTruncatedSlope) {
  struct Case {
    opoint first, second;
    int y;
    float k, b;
    int x;
  } cases[] = {
      {{0, 100}, {100, 300}, 300, 2.0f, 100.0f, 100 - LadderList::kRowIndent},
      {{0, 0}, {3, 10}, 30, 3.0f, 0.0f, 10 - LadderList::kRowIndent},  // 10 / 3 truncates to 3
      {{10, 50}, {20, 10}, 10, -4.0f, 90.0f, 20 - LadderList::kRowIndent},
  };
  for (const Case& c : cases) {
    LadderList list;
    list.setAscentPoint(c.first, c.second);
    const opoint p = list.calcPositionByAscent(opoint(999, c.y));
    EXPECT_EQ(list.slope(), c.k);
    EXPECT_EQ(list.offset(), c.b);
    EXPECT_EQ(p.ix, c.x) << c.first.ix << "," << c.first.iy;
    EXPECT_EQ(p.iy, c.y);
  }
}

TEST(LadderListTest, PointsWithoutASlopeStandTheRowsInAColumn) {
  struct Case {
    opoint first, second;
  } cases[] = {
      {{40, 0}, {40, 300}},  // equal x
      {{40, 0}, {140, 50}},  // 50 / 100 truncates to 0
  };
  for (const Case& c : cases) {
    LadderList list;
    list.setAscentPoint(c.first, c.second);
    for (int y : {0, 77, 400}) {
      const opoint p = list.calcPositionByAscent(opoint(0, y));
      EXPECT_EQ(p.ix, 40);
      EXPECT_EQ(p.iy, y);
    }
  }
}

TEST(LadderListTest, HiddenRowsTakeNoHeightAndKeepTheirPlace) {
  LadderList list;
  list.setSize(300, 400);
  list.setAscentPoint(opoint(0, 0), opoint(1, 2));  // k 2, b 0: x = y / 2 - 63
  std::vector<std::unique_ptr<Component>> rows;
  std::vector<Component*> raw;
  for (int i = 0; i < 3; ++i) {
    rows.emplace_back(new Component());
    rows.back()->setSize(100, 40);
    raw.push_back(rows.back().get());
  }
  rows[1]->setPosition(5, 5);
  rows[1]->setVisible(false);
  list.setLadderList(-1, raw);
  EXPECT_EQ(rows[0]->getY(), 0);
  EXPECT_EQ(rows[0]->getX(), -63);
  EXPECT_EQ(rows[1]->getX(), 5);
  EXPECT_EQ(rows[1]->getY(), 5);
  EXPECT_EQ(rows[2]->getY(), 40);
  EXPECT_EQ(rows[2]->getX(), 20 - 63);
  list.clear();
}

}  // namespace
}  // namespace zelframe
