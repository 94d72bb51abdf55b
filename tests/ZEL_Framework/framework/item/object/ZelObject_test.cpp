#include "ZEL_Framework/framework/item/object/ZelObject.h"

#include <gtest/gtest.h>

using zelframe::ZelObject;

namespace {

// Counts its own destruction so that double frees and leaks show.
struct Tracked : ZelObject {
  explicit Tracked(int* deathCount) : deaths(deathCount) {}
  ~Tracked() override { ++*deaths; }
  int* deaths;
};

TEST(ZelObjectTest, FirstObjectOfTheProcessHasIdOne) {
  // A fresh process: nothing else has taken an id yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ZelObject first;
        ZelObject second;
        std::exit(first.getObjectID() == 1 && second.getObjectID() == 2 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(ZelObjectTest, ConsecutiveIdsDifferByOne) {
  ZelObject a;
  ZelObject b;
  EXPECT_EQ(b.getObjectID(), a.getObjectID() + 1);
  EXPECT_EQ(0, a.getScriptRef());
}

TEST(ZelObjectTest, UnmanagedObjectIgnoresCounting) {
  int deaths = 0;
  Tracked* obj = new Tracked(&deaths);
  EXPECT_EQ(0, obj->retain());
  EXPECT_EQ(0, obj->release());
  EXPECT_EQ(0, obj->release());
  EXPECT_EQ(0, deaths);
  EXPECT_FALSE(obj->isManaged());
  delete obj;
  EXPECT_EQ(1, deaths);
}

TEST(ZelObjectTest, ManagedObjectWithCountZeroGoesNegativeWithoutDying) {
  int deaths = 0;
  Tracked* obj = new Tracked(&deaths);
  obj->setManaged(true);
  EXPECT_EQ(-1, obj->release());
  EXPECT_EQ(0, deaths);
  EXPECT_EQ(0, obj->retain());
  EXPECT_EQ(1, obj->retain());
  EXPECT_EQ(0, obj->release());
  EXPECT_EQ(1, deaths);
}

TEST(ZelObjectTest, AdoptedChildDiesWithOwnerOnce) {
  int deaths = 0;
  ZelObject* owner = new ZelObject();
  Tracked* child = new Tracked(&deaths);
  owner->addToReleaseList(child);
  owner->addToReleaseList(child);  // second adoption is ignored
  EXPECT_TRUE(child->isManaged());
  EXPECT_EQ(1, child->retainCount());
  delete owner;
  EXPECT_EQ(1, deaths);
}

TEST(ZelObjectTest, AdoptedChildRetainedElsewhereOutlivesOwner) {
  int deaths = 0;
  ZelObject* owner = new ZelObject();
  Tracked* child = new Tracked(&deaths);
  owner->addToReleaseList(child);
  child->retain();
  delete owner;
  EXPECT_EQ(0, deaths);
  EXPECT_EQ(1, child->retainCount());
  child->release();
  EXPECT_EQ(1, deaths);
}

TEST(ZelObjectTest, RecycleListDeletesWhateverTheCount) {
  int deaths = 0;
  ZelObject* owner = new ZelObject();
  Tracked* child = new Tracked(&deaths);
  child->setManaged(true);
  child->retain();
  child->retain();
  owner->addToRecycleList(child);
  owner->addToRecycleList(child);  // listed once, deleted once
  owner->addToRecycleList(nullptr);
  delete owner;
  EXPECT_EQ(1, deaths);
}

TEST(ZelObjectTest, ReleaseListGoesBeforeRecycleListLastFirst) {
  std::vector<int> order;
  struct Ordered : ZelObject {
    Ordered(std::vector<int>* o, int id) : order(o), n(id) {}
    ~Ordered() override { order->push_back(n); }
    std::vector<int>* order;
    int n;
  };
  ZelObject* owner = new ZelObject();
  owner->addToRecycleList(new Ordered(&order, 1));
  owner->addToRecycleList(new Ordered(&order, 2));
  owner->addToReleaseList(new Ordered(&order, 3));
  owner->addToReleaseList(new Ordered(&order, 4));
  delete owner;
  EXPECT_EQ((std::vector<int>{4, 3, 2, 1}), order);
}

TEST(ZelObjectTest, CopyFromTakesOnlyTheManagedFlag) {
  ZelObject src;
  src.setManaged(true);
  src.retain();
  ZelObject dst;
  dst.setManaged(false);
  dst.CopyFrom(&src);
  EXPECT_TRUE(dst.isManaged());
  EXPECT_EQ(0, dst.retainCount());
  EXPECT_NE(src.getObjectID(), dst.getObjectID());
  dst.CopyFrom(nullptr);
  EXPECT_TRUE(dst.isManaged());
  EXPECT_EQ(nullptr, src.copy());
  EXPECT_TRUE(src.isEqual(&src));
  EXPECT_FALSE(src.isEqual(&dst));
  dst.setManaged(false);
  src.setManaged(false);
}

}  // namespace
