#include "ZEL_Platform/platform/zelEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/util/zelEnds.h"
#include "ZEL_Platform/platform/EventFace.h"
#include "ZEL_Platform/platform/zelKeyboard.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "ZEL_Platform/platform/zelTask.h"
#include "support/clock/FakeClock.h"
#include "support/gl/GLFixture.h"

namespace {

using zelframe::EventFace;

// What the root saw, kept outside it because zelFinish deletes the root.
struct Seen {
  std::vector<std::string> calls;
  int painted = 0;
  bool deleted = false;
  int handleCost = 0;  // fake milliseconds each handle() takes
  std::vector<std::string> freshRects;
};

class FakeRoot : public EventFace {
 public:
  explicit FakeRoot(Seen& seen, int w = 64, int h = 64) : s(seen), w_(w), h_(h) {}
  ~FakeRoot() override { s.deleted = true; }
  void onInit() override { s.calls.push_back("onInit"); }
  void onPause() override { s.calls.push_back("onPause"); }
  void onResume() override { s.calls.push_back("onResume"); }
  void start() override { s.calls.push_back("start"); }
  void exit() override { s.calls.push_back("exit"); }
  void systemSnapScreenEventHandle() override { s.calls.push_back("snap"); }
  bool isVisible() override { return visible; }
  void setX(int v) override { x_ = v; }
  void setY(int v) override { y_ = v; }
  void setPosition(int x, int y) override {
    x_ = x;
    y_ = y;
  }
  int getX() override { return x_; }
  int getY() override { return y_; }
  void setWidth(int v) override { w_ = v; }
  void setHeight(int v) override { h_ = v; }
  void setSize(int w, int h) override {
    w_ = w;
    h_ = h;
  }
  int getWidth() override { return w_; }
  int getHeight() override { return h_; }
  void handle(float dt) override {
    s.calls.push_back("handle " + std::to_string(int(dt * 1000 + 0.5f)));
    if (s.handleCost) zeltest_clock->advance(s.handleCost);
  }
  void draw() override {
    ++s.painted;
    fillRect(0, 0, 10, 10, 0xFFFF0000u, 0);
  }
  bool keyPressed(int k) override { return log("key+", k, 0); }
  bool keyReleased(int k) override { return log("key-", k, 0); }
  bool touchEventDown(int x, int y) override { return log("down", x, y); }
  bool touchEventMoved(int x, int y) override { return log("move", x, y); }
  bool touchEventUp(int x, int y) override { return log("up", x, y); }
  int onAccelerometer(double x, double, double, double t) override {
    s.calls.push_back("acc " + std::to_string(int(x)) + " " + std::to_string(int(t)));
    return 0;
  }
  void setFPS(int f) override { fps = f; }
  int getFPS() override { return fps; }
  int getFreshSX() override { return 0; }
  int getFreshSY() override { return 0; }
  int getFreshEX() override { return 0; }
  int getFreshEY() override { return 0; }
  void clearFreshRect() override { s.calls.push_back("clearFresh"); }
  void addToFreshRect(int x, int y, int w, int h) override {
    s.freshRects.push_back(std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
                           std::to_string(h));
  }
  void onShare(int c) override { s.calls.push_back("share " + std::to_string(c)); }

  bool visible = true;
  int fps = 30;
  static zeltest::FakeClock* zeltest_clock;

 private:
  bool log(const char* what, int a, int b) {
    s.calls.push_back(std::string(what) + " " + std::to_string(a) + "," + std::to_string(b) + " #" +
                      std::to_string(zelGetTouchIndex()));
    return true;
  }
  Seen& s;
  int x_ = 0, y_ = 0, w_, h_;
};
zeltest::FakeClock* FakeRoot::zeltest_clock = nullptr;

int g_kills = 0;
void countKill() { ++g_kills; }

class EngineTest : public zeltest::GLTest {
 protected:
  void SetUp() override {
    FakeRoot::zeltest_clock = &clock_;
    zelframe::zelSetKillHandler(&countKill);
    g_kills = 0;
    while (zelframe::mainThreadTasks().execute()) {
    }
  }
  void TearDown() override {
    if (getAppInstance()) zelFinish();
    zelframe::zelSetKillHandler(nullptr);
    FakeRoot::zeltest_clock = nullptr;
    zeltest::GLTest::TearDown();
  }
  // Screen of screenW x screenH for a 64 x 64 root.
  FakeRoot* boot(int screenW = 64, int screenH = 64) {
    startGL(screenW, screenH, 64, 64);
    if (!haveGL()) return nullptr;
    root_ = new FakeRoot(seen_);
    zelInit(root_);
    zelOnSizeChanged(screenW, screenH);
    zelStart();
    seen_.calls.clear();
    seen_.freshRects.clear();
    clock_.takeSlept();
    return root_;
  }
  // The root's calls of the last frame other than the fixed frame steps.
  std::vector<std::string> eventsOf(const std::vector<std::string>& calls) {
    std::vector<std::string> out;
    for (auto& c : calls)
      if (c.rfind("handle", 0) != 0 && c != "clearFresh" && c != "snap") out.push_back(c);
    return out;
  }

  zeltest::FakeClock clock_;
  Seen seen_;
  FakeRoot* root_ = nullptr;
};

#define BOOT(...)                   \
  do {                              \
    if (!boot(__VA_ARGS__)) return; \
  } while (0)

TEST_F(EngineTest, InitTakesTheViewSizeFromTheRootAndStartCallsStart) {
  startGL(64, 64, 64, 64);
  setViewWidth(1);
  auto* root = new FakeRoot(seen_, 640, 1024);
  zelInit(root);
  EXPECT_EQ(getViewWidth(), 640);
  EXPECT_EQ(getViewHeight(), 1024);
  EXPECT_EQ(getAppInstance(), root);
  zelStart();
  EXPECT_EQ(seen_.calls, std::vector<std::string>({"onInit", "start"}));
}

TEST_F(EngineTest, FramePacingSleepsTheRestOfTheBudgetLessOne) {
  BOOT();
  struct Case {
    int fps, cost, slept;
  } cases[] = {{30, 10, 22}, {30, 31, 0}, {30, 29, 3}, {30, 30, 2}, {30, 45, 0}, {60, 0, 15}, {20, 0, 49}};
  for (const Case& c : cases) {
    root_->fps = c.fps;
    seen_.handleCost = c.cost;
    clock_.takeSlept();
    zelRender();
    EXPECT_EQ(clock_.takeSlept(), c.slept) << "fps " << c.fps << " cost " << c.cost;
    EXPECT_EQ(zelGetTimePerFrame(), uint64_t(1000 / c.fps));
  }
}

TEST_F(EngineTest, OneFrameRunsTaskInputHandlePaintThenSnapshot) {
  BOOT();
  struct Mark : zelframe::zel_task {
    explicit Mark(Seen& seen) : s(seen) {}
    void run() override { s.calls.push_back("task"); }
    Seen& s;
  };
  uint64_t t0 = clock_.now();
  zelAddTaskToMainThread(new Mark(seen_));
  zelOnTouchDown(5, 6, 0);
  EXPECT_TRUE(zelRender());
  EXPECT_EQ(seen_.calls,
            std::vector<std::string>({"task", "down 5,6 #0", "handle 33", "clearFresh", "snap"}));
  EXPECT_EQ(seen_.painted, 1);
  EXPECT_EQ(zelGetPollingTime(), t0);
  EXPECT_TRUE(at(2, 2).r > 200);  // the root painted through the frame's clip
}

TEST_F(EngineTest, MovesCoalesceToOnePerFrameDownsAndUpsAreKept) {
  BOOT();
  zelOnTouchMove(1, 1, 0);
  zelOnTouchMove(2, 2, 0);
  zelOnTouchMove(3, 3, 0);
  EXPECT_EQ(zelframe::zelPendingInputCount(), 1);
  zelRender();
  EXPECT_EQ(eventsOf(seen_.calls), std::vector<std::string>({"move 1,1 #0"}));
  seen_.calls.clear();
  zelOnTouchDown(7, 8, 0);
  zelOnTouchUp(9, 10, 0);
  zelOnTouchMove(4, 4, 0);  // accepted again after the frame
  zelRender();
  EXPECT_EQ(eventsOf(seen_.calls), std::vector<std::string>({"down 7,8 #0"}));
  seen_.calls.clear();
  zelRender();
  zelRender();
  zelRender();
  EXPECT_EQ(eventsOf(seen_.calls), std::vector<std::string>({"up 9,10 #0", "move 4,4 #0"}));
}

TEST_F(EngineTest, TouchesMapToDesignSpaceRelativeToTheRoot) {
  BOOT(128, 256);  // zoom 2 across, 4 down
  struct Case {
    int x, y, index;
    const char* want;
  } cases[] = {
      {0, 0, 0, "down 0,0 #0"},
      {3, 3, 1, "down 2,1 #1"},  // 1.5 + 0.5 -> 2, 0.75 + 0.5 -> 1
      {127, 255, 0, "down 64,64 #0"},
      {1, 1, 2, "down 1,0 #2"},
  };
  for (const Case& c : cases) {
    seen_.calls.clear();
    zelOnTouchDown(c.x, c.y, c.index);
    zelRender();
    EXPECT_EQ(eventsOf(seen_.calls), std::vector<std::string>({c.want}));
  }
  root_->setPosition(10, 20);
  seen_.calls.clear();
  zelOnTouchUp(40, 160, 0);
  zelRender();
  EXPECT_EQ(eventsOf(seen_.calls), std::vector<std::string>({"up 10,20 #0"}));
}

TEST_F(EngineTest, FinishingLeavesNoTouchIndexForTheNextEngine) {
  BOOT();
  zelOnTouchUp(1, 1, 1);
  zelRender();
  ASSERT_EQ(zelGetTouchIndex(), 1);
  zelFinish();
  // Components driven without the engine (and the next engine's first
  // frame) see the first finger, not the last finger of this run.
  EXPECT_EQ(zelGetTouchIndex(), 0);
}

TEST_F(EngineTest, KeyEventsReachTheRootAndUnknownTypesAreSkipped) {
  BOOT();
  zelOnKeyDown(KEY_BACK);
  zelOnKeyUp(KEY_MENU);
  zelRender();
  zelRender();
  EXPECT_EQ(eventsOf(seen_.calls), std::vector<std::string>({"key+ 4,0 #0", "key- 82,0 #0"}));
}

TEST_F(EngineTest, EventsAndTasksFromManyThreadsArriveOnePerFrameInOrder) {
  BOOT();
  struct Mark : zelframe::zel_task {
    Mark(Seen& seen, int markId) : s(seen), id(markId) {}
    void run() override { s.calls.push_back("task " + std::to_string(id)); }
    Seen& s;
    int id;
  };
  const int kThreads = 3, kEach = 20;
  std::vector<std::thread> ts;
  for (int t = 0; t < kThreads; ++t)
    ts.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        zelAddTaskToMainThread(new Mark(seen_, t * 100 + i));
        zelOnTouchDown(t, i, 0);
      }
    });
  for (auto& t : ts) t.join();
  const int total = kThreads * kEach;
  for (int f = 0; f < total; ++f) {
    const size_t before = seen_.calls.size();
    zelRender();
    std::vector<std::string> frame(seen_.calls.begin() + long(before), seen_.calls.end());
    auto ev = eventsOf(frame);
    ASSERT_EQ(ev.size(), 2u) << "frame " << f;
    EXPECT_EQ(ev[0].rfind("task ", 0), 0u);
    EXPECT_EQ(ev[1].rfind("down ", 0), 0u);
  }
  zelRender();
  EXPECT_EQ(eventsOf(std::vector<std::string>(seen_.calls.end() - 3, seen_.calls.end())).size(), 0u);
  // Each producer's items keep their order.
  std::vector<int> nextTask(kThreads, 0), nextDown(kThreads, 0);
  for (auto& c : seen_.calls) {
    int a = 0, b = 0;
    if (sscanf(c.c_str(), "task %d", &a) == 1) {
      EXPECT_EQ(a % 100, nextTask[size_t(a / 100)]++);
    } else if (sscanf(c.c_str(), "down %d,%d", &a, &b) == 2) {
      EXPECT_EQ(b, nextDown[size_t(a)]++);
    }
  }
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(nextTask[size_t(t)], kEach);
    EXPECT_EQ(nextDown[size_t(t)], kEach);
  }
}

TEST_F(EngineTest, PausedFramesRunLogicButPaintNothing) {
  BOOT();
  zelPause();
  EXPECT_EQ(seen_.calls.back(), "onPause");
  zelOnTouchDown(1, 1, 0);
  seen_.calls.clear();
  EXPECT_FALSE(zelRender());
  EXPECT_EQ(seen_.painted, 0);
  EXPECT_EQ(seen_.calls, std::vector<std::string>({"down 1,1 #0", "handle 33", "snap"}));
  zelResume();
  EXPECT_EQ(seen_.calls.back(), "onResume");
  EXPECT_TRUE(zelRender());
  EXPECT_EQ(seen_.painted, 1);
}

TEST_F(EngineTest, AnInvisibleRootIsNotPainted) {
  BOOT();
  root_->visible = false;
  EXPECT_FALSE(zelRender());
  EXPECT_EQ(seen_.painted, 0);
}

TEST_F(EngineTest, ExitShutsDownInTheNextFrameWithoutPainting) {
  BOOT();
  zelExit();
  EXPECT_FALSE(zelRender());
  EXPECT_EQ(seen_.painted, 0);
  EXPECT_TRUE(seen_.deleted);
  EXPECT_EQ(g_kills, 1);
  EXPECT_EQ(getAppInstance(), nullptr);
  EXPECT_EQ(seen_.calls, std::vector<std::string>({"handle 33", "exit"}));
  // With no root a frame still reports true.
  EXPECT_TRUE(zelRender());
}

TEST_F(EngineTest, FinishFreesQueuedEventsWithoutDeliveringThem) {
  BOOT();
  zelOnTouchDown(1, 1, 0);
  zelOnTouchUp(1, 1, 0);
  zelFinish();
  EXPECT_EQ(zelframe::zelPendingInputCount(), 0);
  EXPECT_EQ(seen_.calls, std::vector<std::string>({"exit"}));
  EXPECT_TRUE(seen_.deleted);
  // Without a root, input is ignored.
  zelOnTouchDown(1, 1, 0);
  EXPECT_EQ(zelframe::zelPendingInputCount(), 0);
}

// A singleton's end, checking that the root went before it.
Seen* g_endSeen = nullptr;
bool g_endedAfterRoot = false;
void endAfterRoot() { g_endedAfterRoot = g_endSeen && g_endSeen->deleted; }

TEST_F(EngineTest, FinishEndsTheSingletonsAfterTheRoot) {
  BOOT();
  g_endSeen = &seen_;
  g_endedAfterRoot = false;
  zelframe::zelAddEnd(&endAfterRoot);
  zelFinish();
  EXPECT_TRUE(g_endedAfterRoot);
  EXPECT_EQ(zelframe::zelPendingEnds(), 0);
  g_endSeen = nullptr;
}

TEST_F(EngineTest, SizeChangeRebuildsTheEnvironmentAndMarksTheRoot) {
  BOOT();
  zelOnSizeChanged(0, 480);
  EXPECT_TRUE(seen_.calls.empty());
  EXPECT_EQ(getScreenWidth(), 64);

  root_->setPosition(4, 6);
  zelOnSizeChanged(128, 64);  // zoom 2 across, 1 down
  EXPECT_FLOAT_EQ(getWidthZoom(), 2.0f);
  EXPECT_EQ(seen_.calls, std::vector<std::string>({"onInit"}));
  // dw = 128 / 2 - 64 = 0, dh = 64 / 1 - 64 = 0.
  EXPECT_EQ(seen_.freshRects, std::vector<std::string>({"4,6,64,64", "0,0,64,64"}));
  EXPECT_EQ(root_->getX(), 0);
  EXPECT_EQ(root_->getY(), 0);

  seen_.freshRects.clear();
  root_->setSize(60, 50);
  zelOnSizeChanged(128, 64);  // dw = 64 - 60 = 4, dh = 64 - 50 = 14
  EXPECT_EQ(seen_.freshRects, std::vector<std::string>({"-2,-7,60,50", "0,0,60,50"}));
}

TEST_F(EngineTest, AccelerometerAndShareGoStraightToTheRoot) {
  BOOT();
  zelOnAccelerometer(3.0, 1.0, 2.0, 77.0);
  zelShare(5);
  EXPECT_EQ(seen_.calls, std::vector<std::string>({"acc 3 77", "share 5"}));
}

}  // namespace
