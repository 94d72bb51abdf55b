// Screen switching, deferred deletion, frame order and speed, windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/core/Window.h"
#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "support/clock/FakeClock.h"

using zelframe::Component;
using zelframe::SystemManager;
using zelframe::Window;

namespace {

std::vector<std::string>* g_events = nullptr;

void note(const std::string& e) {
  if (g_events) g_events->push_back(e);
}

// A screen that reports its notifications and its death.
class Scene : public Component {
 public:
  explicit Scene(std::string name, int w = 640, int h = 1024, bool* alive = nullptr)
      : name_(std::move(name)), alive_(alive) {
    setSize(w, h);
    if (alive_) *alive_ = true;
  }
  ~Scene() override {
    note("delete " + name_);
    if (alive_) *alive_ = false;
  }
  void showNotify() override {
    note("show " + name_ + (isVisible() ? " visible" : " hidden"));
    Component::showNotify();
  }
  void hideNotify() override {
    note("hide " + name_);
    Component::hideNotify();
  }

 private:
  std::string name_;
  bool* alive_;
};

struct SystemFixture : ::testing::Test {
  SystemFixture() {
    setViewWidth(640);
    setViewHeight(1024);
    g_events = &events;
    sys = new SystemManager();
  }
  ~SystemFixture() override {
    sys->removeAll();
    delete sys;
    g_events = nullptr;
  }
  zeltest::FakeClock clock;
  std::vector<std::string> events;
  SystemManager* sys;
};

}  // namespace

TEST_F(SystemFixture, ConstructionTakesTheLogicalViewSize) {
  EXPECT_EQ(SystemManager::getSystemInstance(), sys);
  EXPECT_EQ(sys->getWidth(), 640);
  EXPECT_EQ(sys->getHeight(), 1024);
  EXPECT_EQ(sys->getLogicalWidth(), 640);
  EXPECT_EQ(sys->getPhysicalHeight(), 1024);
  EXPECT_EQ(sys->getGameNameEN(), "ZEL_APP1");
  EXPECT_EQ(sys->getLastTouchTime(), clock.now());
  EXPECT_EQ(SystemManager::getRoot(), nullptr);
  EXPECT_EQ(SystemManager::getTop(), nullptr);
}

TEST_F(SystemFixture, ShowSwitchesScreensInOrderAndKeepsTheOldOneAlive) {
  bool aAlive = false, bAlive = false;
  Scene* a = new Scene("A", 640, 1024, &aAlive);
  Scene* b = new Scene("B", 600, 1000, &bAlive);
  a->setFPS(30);
  SystemManager::show(a);
  EXPECT_EQ(SystemManager::getRoot(), a);
  EXPECT_TRUE(a->isVisible());
  EXPECT_EQ(sys->getFPS(), 30);

  events.clear();
  SystemManager::show(b);
  EXPECT_EQ(SystemManager::getRoot(), b);
  EXPECT_EQ(sys->getComponentsCount(), 1);
  EXPECT_EQ(b->getX(), 20);
  EXPECT_EQ(b->getY(), 12);
  EXPECT_FALSE(a->isVisible());
  EXPECT_TRUE(b->isVisible());
  EXPECT_EQ(sys->getFPS(), 10);
  // B is told while still hidden, A after B.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], "show B hidden");
  EXPECT_EQ(events[1], "hide A");
  EXPECT_TRUE(aAlive);

  events.clear();
  SystemManager::show(b);  // already current: nothing
  EXPECT_TRUE(events.empty());

  SystemManager::deleteGC(a);
  SystemManager::deleteGC(a);  // queued once
  SystemManager::deleteGC(nullptr);
  EXPECT_TRUE(aAlive);
  sys->handle(0.1f);
  EXPECT_FALSE(aAlive);
  EXPECT_EQ(std::count(events.begin(), events.end(), "delete A"), 1);

  sys->exit();  // queues the current screen
  EXPECT_EQ(SystemManager::getRoot(), nullptr);
  EXPECT_FALSE(sys->isVisible());
  EXPECT_TRUE(bAlive);
  delete sys;  // the last deferred deletion
  sys = new SystemManager();
  EXPECT_FALSE(bAlive);
}

namespace {

// Removes a screen in the middle of the tree's update.
class Closer : public Component {
 public:
  explicit Closer(Component* victim) : victim_(victim) {}
  void handle(float dt) override {
    if (victim_) {
      SystemManager::getSystemInstance()->remove(victim_);
      SystemManager::deleteGC(victim_);
      victim_ = nullptr;
    }
    Component::handle(dt);
  }

 private:
  Component* victim_;
};

class Witness : public Component {
 public:
  explicit Witness(bool* watched) : watched_(watched) {}
  void handle(float dt) override {
    sawAlive = *watched_;
    Component::handle(dt);
  }
  bool sawAlive = false;

 private:
  bool* watched_;
};

// Queues another object from its destructor.
class Chain : public zelframe::ZelObject {
 public:
  Chain(zelframe::ZelObject* next, int* deaths) : next_(next), deaths_(deaths) {}
  ~Chain() override {
    (*deaths_)++;
    SystemManager::deleteGC(next_);
  }

 private:
  zelframe::ZelObject* next_;
  int* deaths_;
};

}  // namespace

TEST_F(SystemFixture, SceneRemovedInAFrameDiesAtItsEndNeverBefore) {
  bool alive = false;
  Scene* scene = new Scene("S", 640, 1024, &alive);
  SystemManager::show(scene);
  Witness witness(&alive);
  Closer closer(scene);
  sys->append(&witness);
  sys->append(&closer);
  // The tree runs from the top down: the closer queues the scene, the
  // witness looks at it later in the same frame.
  sys->handle(0.1f);
  EXPECT_TRUE(witness.sawAlive);
  EXPECT_FALSE(alive);
  sys->remove(&witness);
  sys->remove(&closer);

  int deaths = 0;
  Chain* last = new Chain(nullptr, &deaths);
  Chain* first = new Chain(last, &deaths);
  SystemManager::deleteGC(first);
  SystemManager::gc();
  EXPECT_EQ(deaths, 2);  // the one queued by a destructor goes in the same pass
}

namespace {

class DtProbe : public zelframe::ZelObject {
 public:
  void update(float dt) override { seen.push_back(dt); }
  std::vector<float> seen;
};

class TreeProbe : public Component {
 public:
  void handle(float dt) override {
    seen.push_back(dt);
    Component::handle(dt);
  }
  std::vector<float> seen;
};

}  // namespace

TEST_F(SystemFixture, FrameTimesAndSpeed) {
  DtProbe timer;
  zelframe::ZCScheduler* scheduler = zelframe::ZelNode::sharedScheduler();
  scheduler->scheduleUpdateForTarget(&timer, 0, false);
  TreeProbe tree;
  sys->append(&tree);

  sys->handle(0.1f);  // the first frame measures nothing
  clock.advance(50);
  sys->setSpeed(2.0f);
  sys->handle(0.1f);
  scheduler->unscheduleUpdateForTarget(&timer);
  sys->remove(&tree);

  ASSERT_EQ(timer.seen.size(), 2u);
  EXPECT_FLOAT_EQ(timer.seen[0], 0.0f);
  EXPECT_FLOAT_EQ(timer.seen[1], 0.1f);  // 50 ms measured, doubled
  ASSERT_EQ(tree.seen.size(), 2u);
  EXPECT_FLOAT_EQ(tree.seen[0], 0.1f);
  EXPECT_FLOAT_EQ(tree.seen[1], 0.2f);  // the nominal time, doubled

  sys->setFPS(30);
  EXPECT_EQ(sys->getFPS(), 60);
  sys->setSpeed(0.5f);
  EXPECT_EQ(sys->getFPS(), 15);
}

TEST_F(SystemFixture, LogicLockAndIdentity) {
  sys->unlockLogic();
  EXPECT_FALSE(sys->isLockLogic());
  sys->lockLogic();
  sys->lockLogic();
  sys->unlockLogic();
  EXPECT_TRUE(sys->isLockLogic());
  sys->unlockLogic();
  EXPECT_FALSE(sys->isLockLogic());

  sys->setResPath("/res/Varnok/ScreenSize.640x1024/");
  sys->setSoundResPath(nullptr);
  sys->setGameVersion(917);
  sys->setGameNameEN("Varnok");
  EXPECT_EQ(sys->getResPath(), "/res/Varnok/ScreenSize.640x1024/");
  EXPECT_EQ(sys->getSoundResPath(), "");
  EXPECT_EQ(sys->getGameVersion(), 917);
  EXPECT_EQ(sys->getGameNameEN(), "Varnok");
}

TEST_F(SystemFixture, HooksForwardToTheCurrentScreen) {
  class Hooked : public Scene {
   public:
    Hooked() : Scene("H") {}
    void onPause() override { note("pause"); }
    void onResume() override { note("resume"); }
    int onAccelerometer(double x, double, double, double) override { return (int)x; }
  };
  EXPECT_EQ(sys->onAccelerometer(3, 0, 0, 0), 0);
  sys->onPause();  // no screen: nothing
  Hooked* h = new Hooked();
  SystemManager::show(h);
  events.clear();
  sys->onPause();
  sys->onResume();
  EXPECT_EQ(sys->onAccelerometer(7, 0, 0, 0), 7);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], "pause");
  EXPECT_EQ(events[1], "resume");
  sys->remove(h);
  delete h;
}

TEST(WindowTest, WorkAreaBordersAndBackScreen) {
  setViewWidth(640);
  setViewHeight(1024);
  zeltest::FakeClock clock;
  SystemManager sys;
  Window w;
  EXPECT_EQ(w.getWidth(), 640);
  EXPECT_EQ(w.getWorkWidth(), 640);
  w.setBorder(10, 20);
  EXPECT_EQ(w.getWorkX(), 10);
  EXPECT_EQ(w.getWorkY(), 20);
  EXPECT_EQ(w.getWorkWidth(), 620);
  EXPECT_EQ(w.getWorkHeight(), 984);

  w.showBackUI();  // none set: nothing
  EXPECT_EQ(SystemManager::getRoot(), nullptr);
  Window back;
  w.setBackUI(&back);
  w.showBackUI();
  EXPECT_EQ(SystemManager::getRoot(), &back);
  EXPECT_EQ(w.getBackUI(), nullptr);

  // Messages: listener, then back screen, then the window itself.
  class Taker : public Component {
   public:
    explicit Taker(bool take) : take_(take) {}
    bool execute(int, void*) override {
      calls++;
      return take_;
    }
    int calls = 0;

   private:
    bool take_;
  };
  Taker listener(false), backScreen(true);
  w.setMsgListener(&listener);
  w.setBackUI(&backScreen);
  EXPECT_TRUE(w.execute(5, nullptr));
  EXPECT_EQ(listener.calls, 1);
  EXPECT_EQ(backScreen.calls, 1);
  w.setBackUIHandleMsg(false);
  EXPECT_FALSE(w.execute(5, nullptr));
  EXPECT_EQ(backScreen.calls, 1);
  sys.removeAll();
}

TEST_F(SystemFixture, HandleFpsMeasuresFramesPerSecond) {
  sys->handleFPS();
  EXPECT_EQ(sys->getMeasuredFPS(), -1);
  for (int i = 0; i < 29; i++) {
    clock.advance(1000 / 30);
    sys->handleFPS();
  }
  clock.advance(1000 - 29 * (1000 / 30));
  sys->handleFPS();
  // 31 frames counted in a window of exactly 1000 ms.
  EXPECT_EQ(sys->getMeasuredFPS(), 31);
  // A window longer than 10 frames restarts: the next second is measured alone.
  for (int i = 0; i < 10; i++) {
    clock.advance(100);
    sys->handleFPS();
  }
  EXPECT_EQ(sys->getMeasuredFPS(), 11);
}
