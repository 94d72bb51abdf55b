// Main-thread tasks, worker threads and locks. The engine runs its logic on
// the main thread; workers hand results back as tasks that the frame runs
// one at a time.
#pragma once
#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

namespace zelframe {

// A unit of work, owned by the queue it sits in and deleted after it ran.
class zel_task {
 public:
  virtual ~zel_task() {}
  virtual void run() = 0;
};

// Recursive mutex; lock and unlock report false before init() or on error.
// Taken by scoped guards (std::lock_guard<zel_mutex>).
class zel_mutex {
 public:
  zel_mutex();
  ~zel_mutex();
  zel_mutex(const zel_mutex&) = delete;
  zel_mutex& operator=(const zel_mutex&) = delete;
  // Creates the mutex once; later calls do nothing and return false.
  bool init();
  bool lock();
  bool unlock();

 private:
  pthread_mutex_t m_mutex;
  bool m_inited;
};

// Locked FIFO of tasks; execute() runs the oldest one outside the lock.
class zel_taskManager {
 public:
  zel_taskManager();
  ~zel_taskManager();
  zel_taskManager(const zel_taskManager&) = delete;
  zel_taskManager& operator=(const zel_taskManager&) = delete;
  void add(zel_task* task);
  // Runs and deletes one task; false when nothing was queued.
  bool execute();
  // Deletes every queued task without running it.
  void destroy();
  int count() const { return m_count; }

 private:
  std::atomic<int> m_count;
  zel_mutex m_lock;
  std::vector<std::unique_ptr<zel_task>> m_tasks;
};

// A recursive mutex with one condition whose timed waits run on the
// monotonic clock. Taken by scoped guards (std::lock_guard or
// std::unique_lock of CThreadSync).
class CThreadSync {
 public:
  CThreadSync();
  ~CThreadSync();
  CThreadSync(const CThreadSync&) = delete;
  CThreadSync& operator=(const CThreadSync&) = delete;
  bool lock();
  bool unlock();
  bool signal();
  // The caller holds the lock once; it is released while waiting (a lock
  // taken twice stays held and nobody can signal).
  bool wait();
  // As wait(), giving up after `ms` milliseconds; false on timeout. A change
  // of the wall clock neither shortens nor stretches the wait.
  bool timedWait(int ms);

 private:
  pthread_mutex_t m_mutex;
  pthread_cond_t m_cond;
};

// A detached worker thread that by default runs its own task queue dry.
class zel_thread {
 public:
  zel_thread();
  virtual ~zel_thread();
  zel_thread(const zel_thread&) = delete;
  zel_thread& operator=(const zel_thread&) = delete;
  virtual void run();

  bool start();
  void addTask(zel_task* task);
  void setAutoDelete(bool autoDelete) { m_autoDelete = autoDelete; }
  bool isActive() const { return m_active; }
  // Parks the calling thread for good; nothing signals it.
  void wait();

  // Number of started threads whose run() has not returned yet.
  static int liveThreadCount();

 protected:
  zel_taskManager* tasks() { return &m_tasks; }

 private:
  static void* threadBody(void* self);

  std::atomic<bool> m_active;
  std::atomic<bool> m_waiting;
  pthread_cond_t m_cond;
  zel_mutex m_lock;
  zel_taskManager m_tasks;
  bool m_autoDelete;
};

// Background loading: asyncLoading runs on a worker, then asyncLoadedNotify
// runs on the main thread through the main-thread queue. The loader must
// live until its notify step has run.
class AsyncLoader {
 public:
  virtual void asynStart(void* data);
  virtual void asyncLoading(void* data) = 0;
  virtual void asyncLoadedNotify(void* data) = 0;
  virtual ~AsyncLoader() {}
};

class CPCUtils {
 public:
  static bool createNormalThread(void* (*body)(void*), void* arg, pthread_t& out);
  static void exitNormalThread(pthread_t& thread);
  static void msleep(int ms);
  static void initNetwork();
  static void cleanupNetwork();
  // fopen; writing modes open through openPrivateFile (mode 0600, never
  // through a link), a missing folder part created and the open tried once
  // more.
  static FILE* getFile(char const* path, char const* mode);
  static bool removeFile(char const* path);
};

// The process-wide main-thread queue the frame drains one task at a time.
zel_taskManager& mainThreadTasks();

}  // namespace zelframe

// Callable from any thread.
void zelAddTaskToMainThread(zelframe::zel_task* task);
