// The pool of built pages: re-use by key, eviction of the least recently
// used at twelve, deletion deferred to the end of the frame.
#include "client/Scene/Util/ComponentPool.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Platform/platform/zelEngine.h"

using namespace zelframe;

namespace {

std::set<const void*> g_alive;

class Tracked : public Component {
 public:
  Tracked() { g_alive.insert(this); }
  ~Tracked() override { g_alive.erase(this); }
};

struct PoolTest : ::testing::Test {
  PoolTest() {
    sys = new SystemManager();
    zelInit(sys);
  }
  ~PoolTest() override {
    pool.releaseAllComponent();
    SystemManager::gc();
    zelFinish();
    g_alive.clear();
  }
  static std::string key(int i) { return "page" + std::to_string(i); }
  Tracked* push(int i) {
    auto* c = new Tracked();
    pool.pushComponent(c, key(i).c_str());
    return c;
  }
  static bool alive(const void* c) { return g_alive.count(c) != 0; }

  SystemManager* sys;
  ComponentPool pool;
};

}  // namespace

TEST_F(PoolTest, ThirteenthKeyEvictsTheLeastRecentlyUsed) {
  struct Case {
    const char* name;
    bool readFirstAfterTwelve;
    int evicted;
  };
  for (const Case& c : {Case{"untouched", false, 0}, Case{"first read again", true, 1}}) {
    SCOPED_TRACE(c.name);
    pool.releaseAllComponent();
    SystemManager::gc();
    Tracked* made[13];
    for (int i = 0; i < 12; i++) made[i] = push(i);
    EXPECT_EQ(pool.count(), 12);
    if (c.readFirstAfterTwelve) {
      EXPECT_EQ(pool.getComponent(key(0).c_str()), made[0]);
    }
    made[12] = push(12);
    EXPECT_EQ(pool.count(), 12);
    EXPECT_EQ(pool.getComponent(key(c.evicted).c_str()), nullptr);
    // Deleted at the end of the frame, not at once.
    EXPECT_TRUE(alive(made[c.evicted]));
    SystemManager::gc();
    EXPECT_FALSE(alive(made[c.evicted]));
    for (int i = 0; i < 13; i++) {
      if (i == c.evicted) continue;
      EXPECT_EQ(pool.getComponent(key(i).c_str()), made[i]) << i;
    }
  }
}

TEST_F(PoolTest, PushingACachedKeyReturnsTheCachedComponent) {
  Tracked* first = push(1);
  Tracked second;
  EXPECT_EQ(pool.pushComponent(&second, key(1).c_str()), first);
  EXPECT_EQ(pool.count(), 1);
  EXPECT_EQ(pool.getComponent(key(1).c_str()), first);
}

TEST_F(PoolTest, ReleaseDefersDeletionAndRefusesUnknownKeys) {
  Tracked* c = push(3);
  EXPECT_FALSE(pool.releaseComponent("nothing"));
  EXPECT_TRUE(pool.releaseComponent(key(3).c_str()));
  EXPECT_EQ(pool.count(), 0);
  EXPECT_TRUE(alive(c));
  SystemManager::gc();
  EXPECT_FALSE(alive(c));
  EXPECT_FALSE(pool.releaseComponent(key(3).c_str()));
}

TEST_F(PoolTest, KeysAreTextsOfUpTo255Characters) {
  const std::string longKey(255, 'k');
  Tracked* c = new Tracked();
  pool.pushComponent(c, longKey.c_str());
  EXPECT_EQ(pool.getComponent(longKey.c_str()), c);
  EXPECT_EQ(pool.getComponent(longKey.substr(0, 254).c_str()), nullptr);
  Tracked loose;
  EXPECT_EQ(pool.pushComponent(&loose, ""), &loose);  // not cached
  EXPECT_EQ(pool.getComponent(""), nullptr);
  EXPECT_EQ(pool.getComponent(nullptr), nullptr);
  EXPECT_EQ(pool.count(), 1);
}
