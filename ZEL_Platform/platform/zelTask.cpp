#include "ZEL_Platform/platform/zelTask.h"

#include <signal.h>
#include <time.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "base/util/PrivateFile.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelTime.h"

namespace zelframe {

// ---- zel_mutex

zel_mutex::zel_mutex() : m_inited(false) {}

zel_mutex::~zel_mutex() {
  if (m_inited) pthread_mutex_destroy(&m_mutex);
}

bool zel_mutex::init() {
  if (m_inited) return false;
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  int rc = pthread_mutex_init(&m_mutex, &attr);
  pthread_mutexattr_destroy(&attr);
  m_inited = rc == 0;
  return m_inited;
}

bool zel_mutex::lock() { return m_inited && pthread_mutex_lock(&m_mutex) == 0; }
bool zel_mutex::unlock() { return m_inited && pthread_mutex_unlock(&m_mutex) == 0; }

// ---- zel_taskManager

zel_taskManager::zel_taskManager() : m_count(0) { m_lock.init(); }

zel_taskManager::~zel_taskManager() { destroy(); }

void zel_taskManager::add(zel_task* task) {
  if (!task) return;
  std::unique_ptr<zel_task> owned(task);
  std::lock_guard<zel_mutex> guard(m_lock);
  m_tasks.push_back(std::move(owned));
  m_count = int(m_tasks.size());
}

bool zel_taskManager::execute() {
  if (m_count == 0) return false;
  std::unique_ptr<zel_task> task;
  {
    std::lock_guard<zel_mutex> guard(m_lock);
    if (m_tasks.empty()) {
      m_count = 0;
      return true;
    }
    task = std::move(m_tasks.front());
    m_tasks.erase(m_tasks.begin());
    m_count = int(m_tasks.size());
  }
  // Outside the lock, so the task may queue more work.
  task->run();
  return true;
}

void zel_taskManager::destroy() {
  std::vector<std::unique_ptr<zel_task>> pending;
  {
    std::lock_guard<zel_mutex> guard(m_lock);
    pending.swap(m_tasks);
    m_count = 0;
  }
  for (auto& t : pending) t.reset();  // oldest first
}

// ---- CThreadSync

CThreadSync::CThreadSync() {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&m_mutex, &attr);
  pthread_mutexattr_destroy(&attr);
  pthread_condattr_t condAttr;
  pthread_condattr_init(&condAttr);
  pthread_condattr_setclock(&condAttr, CLOCK_MONOTONIC);
  pthread_cond_init(&m_cond, &condAttr);
  pthread_condattr_destroy(&condAttr);
}

CThreadSync::~CThreadSync() {
  pthread_cond_destroy(&m_cond);
  pthread_mutex_destroy(&m_mutex);
}

bool CThreadSync::lock() { return pthread_mutex_lock(&m_mutex) == 0; }
bool CThreadSync::unlock() { return pthread_mutex_unlock(&m_mutex) == 0; }
bool CThreadSync::signal() { return pthread_cond_signal(&m_cond) == 0; }
bool CThreadSync::wait() { return pthread_cond_wait(&m_cond, &m_mutex) == 0; }

bool CThreadSync::timedWait(int ms) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  int64_t ns = int64_t(ts.tv_nsec) + int64_t(ms < 0 ? 0 : ms) * 1000000;
  ts.tv_sec += time_t(ns / 1000000000);
  ts.tv_nsec = long(ns % 1000000000);
  return pthread_cond_timedwait(&m_cond, &m_mutex, &ts) == 0;
}

// ---- zel_thread

namespace {

// Bookkeeping of started threads; leaked on purpose so that detached
// threads finishing during process exit never touch a destroyed list.
struct ThreadList {
  zel_mutex lock;
  std::vector<zel_thread*> threads;
  ThreadList() { lock.init(); }
};

ThreadList& threadList() {
  static ThreadList* list = new ThreadList;
  return *list;
}

}  // namespace

zel_thread::zel_thread() : m_active(false), m_waiting(false), m_autoDelete(false) {
  pthread_cond_init(&m_cond, nullptr);
  m_lock.init();
}

zel_thread::~zel_thread() { pthread_cond_destroy(&m_cond); }

void zel_thread::run() {
  while (m_tasks.execute()) {
  }
}

void zel_thread::addTask(zel_task* task) { m_tasks.add(task); }

namespace {
void forgetThread(ThreadList& list, zel_thread* thread) {
  std::lock_guard<zel_mutex> guard(list.lock);
  list.threads.erase(std::remove(list.threads.begin(), list.threads.end(), thread), list.threads.end());
}
}  // namespace

bool zel_thread::start() {
  ThreadList& list = threadList();
  {
    std::lock_guard<zel_mutex> guard(list.lock);
    list.threads.push_back(this);
  }
  // Created detached: a thread that deletes itself may be gone before
  // pthread_create returns, so nothing of it is touched after.
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_t id;
  const int made = pthread_create(&id, &attr, &zel_thread::threadBody, this);
  pthread_attr_destroy(&attr);
  if (made != 0) {
    forgetThread(list, this);
    return false;
  }
  return true;
}

void* zel_thread::threadBody(void* arg) {
  zel_thread* self = static_cast<zel_thread*>(arg);
  self->m_active = true;
  self->run();
  self->m_active = false;
  forgetThread(threadList(), self);
  if (self->m_autoDelete) delete self;
  return nullptr;
}

void zel_thread::wait() {
  if (m_waiting) return;
  std::lock_guard<zel_mutex> guard(m_lock);
  m_waiting = true;
  pthread_mutex_t parked = PTHREAD_MUTEX_INITIALIZER;
  pthread_mutex_lock(&parked);
  for (;;) pthread_cond_wait(&m_cond, &parked);
}

int zel_thread::liveThreadCount() {
  ThreadList& list = threadList();
  std::lock_guard<zel_mutex> guard(list.lock);
  return int(list.threads.size());
}

// ---- AsyncLoader

namespace {

class LoadedNotifyTask : public zel_task {
 public:
  LoadedNotifyTask(AsyncLoader* loader, void* data) : m_loader(loader), m_data(data) {}
  void run() override { m_loader->asyncLoadedNotify(m_data); }

 private:
  AsyncLoader* m_loader;
  void* m_data;
};

class LoadingTask : public zel_task {
 public:
  LoadingTask(AsyncLoader* loader, void* data) : m_loader(loader), m_data(data) {}
  void run() override {
    m_loader->asyncLoading(m_data);
    zelAddTaskToMainThread(new LoadedNotifyTask(m_loader, m_data));
  }

 private:
  AsyncLoader* m_loader;
  void* m_data;
};

}  // namespace

void AsyncLoader::asynStart(void* data) {
  zel_thread* worker = new zel_thread;
  worker->setAutoDelete(true);
  worker->addTask(new LoadingTask(this, data));
  if (!worker->start()) delete worker;
}

// ---- CPCUtils

bool CPCUtils::createNormalThread(void* (*body)(void*), void* arg, pthread_t& out) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  int rc = pthread_create(&out, &attr, body, arg);
  pthread_attr_destroy(&attr);
  return rc == 0;
}

void CPCUtils::exitNormalThread(pthread_t&) { pthread_exit(nullptr); }

void CPCUtils::msleep(int ms) { zelSleep(ms); }

void CPCUtils::initNetwork() { signal(SIGPIPE, SIG_IGN); }

void CPCUtils::cleanupNetwork() {}

FILE* CPCUtils::getFile(char const* path, char const* mode) {
  if (!path || !*path || !mode) return nullptr;
  // Files the client writes are its own alone and never reached through a link.
  bool writing = strpbrk(mode, "+aw") != nullptr;
  FILE* f = writing ? openPrivateFile(path, mode) : fopen(path, mode);
  if (f) return f;
  if (!writing) return nullptr;
  std::string p(path);
  size_t slash = p.rfind('/');
  if (slash == std::string::npos || slash == 0) return nullptr;
  if (!zelCreateDirectory(p.substr(0, slash).c_str())) return nullptr;
  return openPrivateFile(path, mode);
}

bool CPCUtils::removeFile(char const* path) {
  if (!path || !*path) return false;
  return remove(path) == 0;
}

zel_taskManager& mainThreadTasks() {
  static zel_taskManager* queue = new zel_taskManager;
  return *queue;
}

}  // namespace zelframe

void zelAddTaskToMainThread(zelframe::zel_task* task) { zelframe::mainThreadTasks().add(task); }
