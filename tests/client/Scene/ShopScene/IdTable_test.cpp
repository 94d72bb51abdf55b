// The id table of the models' rebuilds: every id finds its own value,
// through collisions and growth, and a reset leaves nothing of the last
// round visible.
#include "client/Scene/ShopScene/model/IdTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace zelframe {
namespace {

std::vector<int> spread(int n, int from, int step) {
  std::vector<int> ids;
  for (int i = 0; i < n; ++i) ids.push_back(from + i * step);
  return ids;
}

TEST(IdTable, EveryIdFindsItsOwnValue) {
  struct Case {
    const char* name;
    size_t sizedFor;
    std::vector<int> ids;
  } cases[] = {
      {"edge ids", 8, {0, -1, 1, INT_MIN, INT_MAX, 61000}},
      // Steps of a power of two fall on few home slots of a small table.
      {"colliding steps", 4, spread(200, 0, 1 << 16)},
      {"more than sized for", 2, spread(1000, 70000, 7)},
      {"negative run", 100, spread(100, -5000, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IdTable<int> t;
    t.reset(c.sizedFor);
    for (size_t i = 0; i < c.ids.size(); ++i) {
      auto made = t.insert(c.ids[i]);
      ASSERT_TRUE(made.second) << c.ids[i];
      EXPECT_EQ(*made.first, 0);
      *made.first = int(i) + 1;
    }
    EXPECT_EQ(t.size(), c.ids.size());
    for (size_t i = 0; i < c.ids.size(); ++i) {
      const int* v = t.find(c.ids[i]);
      ASSERT_NE(v, nullptr) << c.ids[i];
      EXPECT_EQ(*v, int(i) + 1) << c.ids[i];
      auto again = t.insert(c.ids[i]);
      EXPECT_FALSE(again.second) << c.ids[i];
      EXPECT_EQ(*again.first, int(i) + 1) << c.ids[i];
    }
    EXPECT_EQ(t.find(12345678), nullptr);
  }
}

// A reset to a smaller, equal or larger size: the last round's ids are
// gone and a new one starts from a made value, not the one left behind.
TEST(IdTable, AResetForgetsTheLastRound) {
  for (size_t next : {size_t(1), size_t(50), size_t(5000)}) {
    SCOPED_TRACE(next);
    IdTable<int> t;
    t.reset(50);
    for (int id : spread(50, 100, 3)) *t.insert(id).first = 7;
    t.reset(next);
    EXPECT_EQ(t.size(), 0u);
    for (int id : spread(50, 100, 3)) EXPECT_EQ(t.find(id), nullptr) << id;
    auto made = t.insert(103);
    EXPECT_TRUE(made.second);
    EXPECT_EQ(*made.first, 0);
    EXPECT_EQ(t.find(100), nullptr);
  }
}

TEST(IdTable, AnUnsizedTableStillTakesIds) {
  IdTable<int> t;
  EXPECT_EQ(t.find(1), nullptr);
  *t.insert(1).first = 5;
  ASSERT_NE(t.find(1), nullptr);
  EXPECT_EQ(*t.find(1), 5);
}

}  // namespace
}  // namespace zelframe
