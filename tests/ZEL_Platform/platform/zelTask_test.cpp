#include "ZEL_Platform/platform/zelTask.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ZEL_Platform/platform/LockList.h"
#include "support/fs/TestDir.h"

namespace {

using namespace zelframe;

// Appends its id to a log when run; counts deletions.
struct LogTask : zel_task {
  LogTask(std::vector<int>& into, int taskId, int* deletions = nullptr)
      : log(into), id(taskId), deleted(deletions) {}
  ~LogTask() override {
    if (deleted) ++*deleted;
  }
  void run() override { log.push_back(id); }
  std::vector<int>& log;
  int id;
  int* deleted;
};

TEST(TaskQueue, RunsOneTaskPerCallInOrder) {
  zel_taskManager q;
  std::vector<int> log;
  EXPECT_FALSE(q.execute());
  for (int i = 1; i <= 3; ++i) q.add(new LogTask(log, i));
  q.add(nullptr);
  EXPECT_EQ(q.count(), 3);
  EXPECT_TRUE(q.execute());
  EXPECT_EQ(log, std::vector<int>({1}));
  EXPECT_TRUE(q.execute());
  EXPECT_TRUE(q.execute());
  EXPECT_EQ(log, std::vector<int>({1, 2, 3}));
  EXPECT_FALSE(q.execute());
}

TEST(TaskQueue, TaskAddingToItsOwnQueueRunsOnALaterCall) {
  struct Chain : zel_task {
    Chain(zel_taskManager& queue, std::vector<int>& into) : q(queue), log(into) {}
    void run() override {
      log.push_back(0);
      q.add(new LogTask(log, 1));
    }
    zel_taskManager& q;
    std::vector<int>& log;
  };
  zel_taskManager q;
  std::vector<int> log;
  q.add(new Chain(q, log));
  EXPECT_TRUE(q.execute());
  EXPECT_EQ(log, std::vector<int>({0}));
  EXPECT_TRUE(q.execute());
  EXPECT_EQ(log, std::vector<int>({0, 1}));
}

TEST(TaskQueue, DestroyDeletesPendingTasksWithoutRunningThem) {
  std::vector<int> log;
  int deleted = 0;
  {
    zel_taskManager q;
    q.add(new LogTask(log, 1, &deleted));
    q.add(new LogTask(log, 2, &deleted));
    q.destroy();
    EXPECT_EQ(deleted, 2);
    EXPECT_FALSE(q.execute());
    q.add(new LogTask(log, 3, &deleted));
  }
  EXPECT_EQ(deleted, 3);  // the destructor frees the rest too
  EXPECT_TRUE(log.empty());
}

TEST(TaskQueue, TasksFromManyThreadsAllRunOnceInEachThreadsOrder) {
  zel_taskManager q;
  std::vector<int> log;
  const int kThreads = 4, kEach = 200;
  std::vector<std::thread> ts;
  for (int t = 0; t < kThreads; ++t)
    ts.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) q.add(new LogTask(log, t * 1000 + i));
    });
  int ran = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ran < kThreads * kEach && std::chrono::steady_clock::now() < deadline)
    if (q.execute()) ++ran;
  for (auto& t : ts) t.join();
  ASSERT_EQ(log.size(), size_t(kThreads * kEach));
  std::vector<int> next(kThreads, 0);
  for (int v : log) {
    int t = v / 1000;
    EXPECT_EQ(v % 1000, next[t]) << "thread " << t << " out of order";
    next[t] = v % 1000 + 1;
  }
}

TEST(Mutex, IsRecursiveAndRefusesUseBeforeInit) {
  zel_mutex m;
  EXPECT_FALSE(m.lock());
  EXPECT_FALSE(m.unlock());
  EXPECT_TRUE(m.init());
  EXPECT_FALSE(m.init());
  EXPECT_TRUE(m.lock());
  EXPECT_TRUE(m.lock());
  EXPECT_TRUE(m.unlock());
  EXPECT_TRUE(m.unlock());
}

TEST(ThreadSync, IsRecursiveAndSignalWakesAWaiter) {
  CThreadSync sync;
  EXPECT_TRUE(sync.lock());
  EXPECT_TRUE(sync.lock());  // recursive
  EXPECT_TRUE(sync.unlock());
  EXPECT_TRUE(sync.unlock());
  bool waiting = false, signalled = false;
  std::thread waiter([&] {
    sync.lock();
    waiting = true;
    // Bounded: a lost wake-up fails the test instead of hanging it.
    signalled = sync.timedWait(10000);
    sync.unlock();
  });
  // Once the lock can be had with `waiting` set, the waiter sits in its wait.
  for (;;) {
    sync.lock();
    if (waiting) break;
    sync.unlock();
    std::this_thread::yield();
  }
  EXPECT_TRUE(sync.signal());
  sync.unlock();
  waiter.join();
  EXPECT_TRUE(signalled);
}

TEST(LockListTest, KeepsOrderAcrossProducerThreads) {
  LockList<int> list;
  int v = -1;
  EXPECT_FALSE(list.pop_front(v));
  EXPECT_EQ(v, -1);
  std::vector<std::thread> ts;
  for (int t = 0; t < 3; ++t)
    ts.emplace_back([&, t] {
      for (int i = 0; i < 300; ++i) list.push_back(t * 1000 + i);
    });
  for (auto& t : ts) t.join();
  std::vector<int> next(3, 0);
  int n = 0;
  while (list.pop_front(v)) {
    EXPECT_EQ(v % 1000, next[v / 1000]);
    next[v / 1000]++;
    ++n;
  }
  EXPECT_EQ(n, 900);
}

// Waits, with a bound, for a condition set by another thread.
template <typename F>
bool waitFor(F done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(WorkerThread, RunsItsQueueDryAndDeletesItself) {
  struct Worker : zel_thread {
    explicit Worker(std::atomic<bool>& flag) : gone(flag) {}
    ~Worker() override { gone = true; }
    std::atomic<bool>& gone;
  };
  std::atomic<bool> gone{false};
  std::mutex m;
  std::vector<int> log;
  struct Locked : zel_task {
    Locked(std::mutex& lock, std::vector<int>& into, int taskId) : m(lock), log(into), id(taskId) {}
    void run() override {
      std::lock_guard<std::mutex> g(m);
      log.push_back(id);
    }
    std::mutex& m;
    std::vector<int>& log;
    int id;
  };
  Worker* w = new Worker(gone);
  w->setAutoDelete(true);
  w->addTask(new Locked(m, log, 1));
  w->addTask(new Locked(m, log, 2));
  ASSERT_TRUE(w->start());
  ASSERT_TRUE(waitFor([&] { return gone.load(); }));
  std::lock_guard<std::mutex> g(m);
  EXPECT_EQ(log, std::vector<int>({1, 2}));
}

TEST(WorkerThread, AWorkerGoneBeforeItsStartReturnsIsNotTouchedAgain) {
  // Nothing queued: each ends and deletes itself at once, often before
  // start() returns (the sanitizers see a read of it after that).
  struct Worker : zel_thread {
    explicit Worker(std::atomic<int>& count) : gone(count) {}
    ~Worker() override { ++gone; }
    std::atomic<int>& gone;
  };
  std::atomic<int> gone{0};
  for (int i = 0; i < 200; ++i) {
    Worker* w = new Worker(gone);
    w->setAutoDelete(true);
    ASSERT_TRUE(w->start());
  }
  ASSERT_TRUE(waitFor([&] { return gone.load() == 200; }));
}

TEST(AsyncLoaderTest, NotifyRunsOnTheMainQueueAfterLoading) {
  struct Loader : AsyncLoader {
    void asyncLoading(void* data) override {
      loadThread = std::this_thread::get_id();
      *static_cast<int*>(data) += 1;
      loaded = true;
    }
    void asyncLoadedNotify(void* data) override {
      notifyThread = std::this_thread::get_id();
      sawLoaded = loaded.load();
      notified = *static_cast<int*>(data);
    }
    std::thread::id loadThread, notifyThread;
    std::atomic<bool> loaded{false};
    bool sawLoaded = false;
    int notified = 0;
  };
  while (mainThreadTasks().execute()) {
  }
  Loader loader;
  int data = 41;
  loader.asynStart(&data);
  ASSERT_TRUE(waitFor([&] { return mainThreadTasks().count() > 0; }));
  EXPECT_EQ(loader.notified, 0);
  EXPECT_TRUE(mainThreadTasks().execute());
  EXPECT_EQ(loader.notified, 42);
  EXPECT_TRUE(loader.sawLoaded);
  EXPECT_EQ(loader.notifyThread, std::this_thread::get_id());
  EXPECT_NE(loader.loadThread, std::this_thread::get_id());
}

class GetFileTest : public ::testing::Test {
 protected:
  void SetUp() override { root_ = zeltest::testDir(); }
  void TearDown() override { std::system(("rm -rf '" + root_ + "'").c_str()); }
  std::string root_;
};

TEST_F(GetFileTest, WritingModeCreatesMissingFoldersReadingDoesNot) {
  std::string path = root_ + "/a/b/f.bin";
  EXPECT_EQ(CPCUtils::getFile(path.c_str(), "rb"), nullptr);
  struct stat st;
  EXPECT_NE(stat((root_ + "/a").c_str(), &st), 0);

  FILE* f = CPCUtils::getFile(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fclose(f);
  ASSERT_EQ(stat((root_ + "/a/b").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));

  EXPECT_TRUE(CPCUtils::removeFile(path.c_str()));
  EXPECT_FALSE(CPCUtils::removeFile(path.c_str()));
  EXPECT_FALSE(CPCUtils::removeFile(""));
  EXPECT_FALSE(CPCUtils::removeFile(nullptr));
  EXPECT_EQ(CPCUtils::getFile("", "wb"), nullptr);
  EXPECT_EQ(CPCUtils::getFile(nullptr, "wb"), nullptr);
}

}  // namespace
