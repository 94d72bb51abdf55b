// The list entry animation: only the visible items fly in, each starting
// 0.16 s after the one before in its own time, and all land on their places.
#include "client/Scene/Util/ListEntryAction.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Platform/platform/zelRender.h"

using namespace zelframe;

namespace {

struct EntryTest : ::testing::Test {
  EntryTest() {
    setViewWidth(640);
    setViewHeight(1024);
    list.setSize(640, 400);
    std::vector<Component*> raw;
    for (auto& r : rows) {
      r.reset(new Component());
      r->setSize(600, 100);
      raw.push_back(r.get());
    }
    list.setList(List::IMPLICIT, raw);
  }
  ~EntryTest() override { list.removeAllListItem(); }

  List list;
  std::unique_ptr<Component> rows[10];
};

}  // namespace

TEST_F(EntryTest, VisibleItemsFlyInStaggered) {
  std::vector<int> homeY;
  for (auto& r : rows) homeY.push_back(r->getY());
  list.setViewPortY(150);  // scrolled: the animation starts from the top
  ListEntryAction* a = ListEntryAction::create(&list, orect(0, 0, 640, 400), 1.0f);
  a->retain();
  ASSERT_EQ(a->items().size(), 4u);
  for (int i = 0; i < 4; i++) EXPECT_FALSE(rows[i]->isVisible()) << i;
  EXPECT_TRUE(rows[4]->isVisible());

  a->startWithTarget(&list);
  EXPECT_FALSE(list.isFocusable());
  ASSERT_EQ(a->sequences().size(), 4u);
  for (int i = 0; i < 4; i++) {
    EXPECT_NEAR(a->sequences()[i]->getDuration(), ListEntryAction::kFlight + ListEntryAction::kStagger * i,
                1e-5)
        << i;
    EXPECT_TRUE(rows[i]->isVisible());
    EXPECT_EQ(rows[i]->getX(), -600);
  }
  a->update(0.3f);
  // Item 0 is on its way; item 3 still waits out its 0.48 s of 0.88 s.
  EXPECT_GT(rows[0]->getX(), -600);
  EXPECT_EQ(rows[3]->getX(), -600);
  a->update(1.0f);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(rows[i]->getX(), 0) << i;
    EXPECT_EQ(rows[i]->getY(), homeY[i]) << i;
  }
  a->stop();
  EXPECT_TRUE(list.isFocusable());
  a->release();
}
