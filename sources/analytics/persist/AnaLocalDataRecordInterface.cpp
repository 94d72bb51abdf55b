#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"

#include "compat/foundation/Operation.h"
#include "compat/foundation/Thread.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "sources/common/utils/AnaLog.h"

namespace vny {

namespace {

bool isHeadPriority(int p) { return p == 0 || p == 1; }
bool isTailPriority(int p) { return p == 2 || p == 3; }

// What every writer shares: one queue, one serial queue for the batches,
// the store, the timer, the listener and the flags.
struct WriterState {
  std::recursive_mutex lock;
  AnaDataPersistQueue queue;
  fnd::NSOperationQueue serial;
  AnaSqlitePersistHandler* store = nullptr;
  std::shared_ptr<fnd::NSTimer> timer;
  std::weak_ptr<AnaPersistListener> listener;
  bool disabled = false;
  bool recordTimerInited = false;
  bool persistOperationExecuting = false;
  std::function<int()> dbMaxSize;
  std::atomic<long> dropped{0};
  WriterState() {
    serial.setMaxConcurrentOperationCount(1);
    serial.setName("Vny Persist Queue");
    queue.setMaxSize(AnaDataPersistQueue::kDefaultMaxSize);
  }
};

std::mutex& stateLock() {
  static std::mutex m;
  return m;
}
std::shared_ptr<WriterState>& stateSlot() {
  static std::shared_ptr<WriterState>* s = new std::shared_ptr<WriterState>;
  return *s;
}
std::shared_ptr<WriterState> state() {
  std::lock_guard<std::mutex> g(stateLock());
  if (!stateSlot()) stateSlot() = std::make_shared<WriterState>();
  return stateSlot();
}

AnaSqlitePersistHandler* storeOf(WriterState& s) {
  if (!s.store || !s.store->isInited()) s.store = AnaSqlitePersistHandler::getDefaultHandler();
  return s.store;
}

}  // namespace

AnaDataPersistQueue* AnaDataPersistQueue::sharedInstance() {
  static AnaDataPersistQueue* q = new AnaDataPersistQueue;
  return q;
}

void AnaDataPersistQueue::setMaxSize(int size) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  if (size == m_maxSize) return;
  m_maxSize = size;
  m_headList.reserve(size_t(size > 0 ? size : 0));
  m_tailList.reserve(size_t(size > 0 ? size : 0));
}

bool AnaDataPersistQueue::isFUll() const {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  return int(m_headList.size()) >= m_maxSize;
}

bool AnaDataPersistQueue::addObject(const PersistObjectPtr& object) {
  if (!object) return false;
  std::lock_guard<std::recursive_mutex> g(m_lock);
  int max = m_maxSize;
  if (int(m_headList.size()) >= max && m_currSize >= max) return false;
  int p = object->priority();
  if (isTailPriority(p)) {
    if (m_currSize >= max) return false;
    m_tailList.push_back(object);
    ++m_currSize;
    return true;
  }
  if (!isHeadPriority(p)) return false;
  if (m_currSize < max) {
    m_headList.push_back(object);
    ++m_currSize;
    return true;
  }
  if (int(m_headList.size()) < max && !m_tailList.empty()) {
    m_tailList.pop_back();
    m_headList.push_back(object);
    return true;
  }
  return false;
}

PersistObjects AnaDataPersistQueue::fetchAllObjectsAndClean() {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  PersistObjects all = getAllObjects();
  m_headList.clear();
  m_tailList.clear();
  m_currSize = 0;
  return all;
}

PersistObjects AnaDataPersistQueue::getAllObjects() const {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  PersistObjects all = m_headList;
  all.insert(all.end(), m_tailList.begin(), m_tailList.end());
  return all;
}

PersistObjectPtr AnaDataPersistQueue::findObjBySelector(
    const std::function<std::optional<std::string>(const AnalyticsPersistObject&)>& text,
    const std::string& value) const {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  for (const PersistObjects* list : {&m_headList, &m_tailList}) {
    for (const PersistObjectPtr& o : *list) {
      std::optional<std::string> t = text(*o);
      if (t && *t == value) return o;
    }
  }
  return nullptr;
}

AnaLocalDataRecordInterface::AnaLocalDataRecordInterface() { state(); }

AnaLocalDataRecordInterface* AnaLocalDataRecordInterface::sharedInstance() {
  static AnaLocalDataRecordInterface* writer = new AnaLocalDataRecordInterface;
  return writer;
}

void AnaLocalDataRecordInterface::setDbMaxSizeSource(std::function<int()> source) {
  std::shared_ptr<WriterState> s = state();
  std::lock_guard<std::recursive_mutex> g(s->lock);
  s->dbMaxSize = std::move(source);
}

long AnaLocalDataRecordInterface::droppedRecordCount() { return state()->dropped; }

void AnaLocalDataRecordInterface::resetForTesting() {
  std::shared_ptr<WriterState> old;
  {
    std::lock_guard<std::mutex> g(stateLock());
    old = stateSlot();
    stateSlot().reset();
  }
  if (!old) return;
  {
    std::lock_guard<std::recursive_mutex> g(old->lock);
    if (old->timer) old->timer->invalidate();
    old->disabled = true;
  }
  old->serial.waitUntilAllOperationsAreFinished();
}

bool AnaLocalDataRecordInterface::saveObject(const PersistObjectPtr& object) {
  std::shared_ptr<WriterState> s = state();
  bool persistNow = false;
  bool admitted = false;
  {
    std::lock_guard<std::recursive_mutex> g(s->lock);
    if (s->disabled) return false;
    if (!s->recordTimerInited) {
      s->recordTimerInited = true;
      if (fnd::NSThread::isMainThread()) {
        initTimer();
      } else {
        fnd::performOnMainThread([this] { initTimer(); }, false);
      }
    }
    admitted = s->queue.addObject(object);
    persistNow = s->queue.getCurrSize() == s->queue.getMaxSize() && !s->persistOperationExecuting;
  }
  if (persistNow) notifyToPersist();
  return admitted;
}

void AnaLocalDataRecordInterface::saveObjects(const PersistObjects& objects) {
  for (const PersistObjectPtr& o : objects) saveObject(o);
}

bool AnaLocalDataRecordInterface::isFull() const {
  std::shared_ptr<WriterState> s = state();
  std::lock_guard<std::recursive_mutex> g(s->lock);
  return s->queue.isFUll() && s->persistOperationExecuting;
}

void AnaLocalDataRecordInterface::setPersistListener(const std::shared_ptr<AnaPersistListener>& listener) {
  std::shared_ptr<WriterState> s = state();
  std::lock_guard<std::recursive_mutex> g(s->lock);
  s->listener = listener;
}

void AnaLocalDataRecordInterface::setMaxSize(int size) { state()->queue.setMaxSize(size); }

void AnaLocalDataRecordInterface::setDisabled() {
  std::shared_ptr<WriterState> s = state();
  std::lock_guard<std::recursive_mutex> g(s->lock);
  s->disabled = true;
  clearTimer();
}

PersistObjectPtr AnaLocalDataRecordInterface::findObjBySelector(
    const std::function<std::optional<std::string>(const AnalyticsPersistObject&)>& text,
    const std::string& value) const {
  std::shared_ptr<WriterState> s = state();
  std::lock_guard<std::recursive_mutex> g(s->lock);
  return s->queue.findObjBySelector(text, value);
}

void AnaLocalDataRecordInterface::initTimer() {
  std::shared_ptr<WriterState> s = state();
  std::lock_guard<std::recursive_mutex> g(s->lock);
  if (s->timer || s->disabled) return;
  std::weak_ptr<WriterState> weak = s;
  s->timer =
      fnd::NSTimer::scheduledTimerWithTimeInterval(double(m_maxTime), false, [this, weak](fnd::NSTimer*) {
        if (weak.lock()) notifyToPersist();
      });
}

void AnaLocalDataRecordInterface::performLocked(const std::function<void()>& work) {
  std::shared_ptr<WriterState> s = state();
  std::lock_guard<std::recursive_mutex> g(s->lock);
  work();
}

void AnaLocalDataRecordInterface::clearTimer() {
  std::shared_ptr<WriterState> s = state();
  std::lock_guard<std::recursive_mutex> g(s->lock);
  if (s->timer) {
    s->timer->invalidate();
    s->timer.reset();
  }
  s->recordTimerInited = false;
}

void AnaLocalDataRecordInterface::notifyToPersist() {
  std::shared_ptr<WriterState> s = state();
  std::lock_guard<std::recursive_mutex> g(s->lock);
  clearTimer();
  if (s->persistOperationExecuting) return;
  s->persistOperationExecuting = true;
  s->serial.addOperationWithBlock([this, s] {
    (void)s;
    doPersist();
  });
}

void AnaLocalDataRecordInterface::dropBatch(size_t count, const char* why) {
  state()->dropped += long(count);
  vnyLog("ERROR: %s, %zu buffered records dropped", why, count);
}

void AnaLocalDataRecordInterface::doPersist() {
  std::shared_ptr<WriterState> s = state();
  PersistObjects batch;
  AnaSqlitePersistHandler* store;
  std::function<int()> bound;
  std::weak_ptr<AnaPersistListener> listener;
  {
    std::lock_guard<std::recursive_mutex> g(s->lock);
    batch = s->queue.fetchAllObjectsAndClean();
    if (batch.empty()) {
      s->persistOperationExecuting = false;
      return;
    }
    store = storeOf(*s);
    bound = s->dbMaxSize;
    listener = s->listener;
  }
  fnd::NSError error;
  int rows = store ? store->getObjectCount(&error) : -1;
  int max = bound ? bound() : kDefaultDbMaxSize;
  if (!store || !error.domain().empty()) {
    vnyLog("ERROR: get current db size failed %s", error.description().c_str());
    dropBatch(batch.size(), "record store unreadable");
  } else if (rows >= max) {
    dropBatch(batch.size(), "record store full");
  } else if (!store->saveObjects(batch, &error)) {
    vnyLog("ERROR: save buffered records failed %s", error.description().c_str());
    dropBatch(batch.size(), "record store write failed");
  } else if (!listener.expired()) {
    // Told on the operation queue, maybe after the listener went (a test's
    // reset frees the uploader): the notice then has no one to tell.
    AnalyticsOperationCenter::sharedInstance()->addOperation(
        fnd::NSBlockOperation::blockOperationWithBlock([listener] {
          if (std::shared_ptr<AnaPersistListener> l = listener.lock()) l->onPersist();
        }));
  }
  bool again;
  {
    std::lock_guard<std::recursive_mutex> g(s->lock);
    s->persistOperationExecuting = false;
    // A batch that filled while this one was written goes now, not at
    // its timer.
    again = !s->disabled && s->queue.getCurrSize() >= s->queue.getMaxSize();
  }
  if (again) notifyToPersist();
}

void AnaLocalDataRecordInterface::flushObjectsToDB() {
  std::shared_ptr<WriterState> s = state();
  std::lock_guard<std::recursive_mutex> g(s->lock);
  if (!s->store && !AnaSqlitePersistHandler::getDefaultHandlerWithOutInitDB()) return;
  clearTimer();
  PersistObjects batch = s->queue.fetchAllObjectsAndClean();
  if (batch.empty()) return;
  AnaSqlitePersistHandler* store = storeOf(*s);
  fnd::NSError error;
  if (!store || !store->saveObjects(batch, &error)) {
    vnyLog("ERROR: save buffered records failed %s", error.description().c_str());
    dropBatch(batch.size(), "record store write failed");
  }
}

}  // namespace vny
