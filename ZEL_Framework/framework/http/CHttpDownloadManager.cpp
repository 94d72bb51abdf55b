#include "ZEL_Framework/framework/http/CHttpDownloadManager.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>
#include <mutex>

#include "ZEL_Framework/framework/net/CNameLookup.h"
#include "ZEL_Framework/framework/net/CNetTransfer.h"
#include "ZEL_Framework/framework/net/CNetUtility.h"
#include "base/system/zelSettings.h"
#include "base/system/zelTime.h"

namespace zelframe {

namespace {

const int kMaxRedirects = 5;
const int kMaxRetries = 5;         // re-requests after a close without progress
const int kReadLimit = 65536;      // most bytes one pass takes from a connection
const size_t kWriteBatch = 65536;  // bytes gathered before a write to the file
const int kLookupTimeoutMs = 15000;
const int kConnectTimeoutMs = 15000;
const int kRecvTimeoutMs = 30000;
const unsigned int kConnectionBudget = 3;  // transfer-limit units of all running tasks
const int kPassIntervalMs = 30;            // longest wait of the manager between passes

double now() { return static_cast<double>(zelGetCurTime()); }

int lookupTimeout() { return Settings::getInt("download.lookup_timeout_ms", kLookupTimeoutMs); }
int connectTimeout() { return Settings::getInt("download.connect_timeout_ms", kConnectTimeoutMs); }
int recvTimeout() { return Settings::getInt("download.recv_timeout_ms", kRecvTimeoutMs); }

// "bytes F-L/T" (T may be "*", given as 0).
bool parseContentRange(char const* text, unsigned long long& first, unsigned long long& last,
                       unsigned long long& total) {
  if (!text || std::strncmp(text, "bytes ", 6) != 0) return false;
  char const* p = text + 6;
  auto number = [&p](unsigned long long& v) {
    if (*p < '0' || *p > '9') return false;
    v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
      v = v * 10 + static_cast<unsigned>(*p - '0');
      if (v > 0xFFFFFFFFull) return false;
    }
    return true;
  };
  if (!number(first) || *p++ != '-' || !number(last) || *p++ != '/') return false;
  if (*p == '*') {
    total = 0;
    ++p;
  } else if (!number(total)) {
    return false;
  }
  return *p == '\0' && first <= last;
}

}  // namespace

// =============================================================== transfer

CHttpDownloadTransfer::CHttpDownloadTransfer(char const* url, HttpDownloadFile* file, CHttpDownloadTask* task,
                                             CHttpDownloadListener* listener, unsigned int, unsigned int)
    : m_sink(*this),
      m_response(m_sink),
      m_index(0),
      m_lookup(nullptr),
      m_state(kStopped),
      m_listener(listener),
      m_file(file),
      m_task(task),
      m_retry(0),
      m_redirects(0),
      m_ranged(false),
      m_askedFirst(0),
      m_askedLast(0),
      m_lookupStart(0),
      m_connectStart(0),
      m_lastRecv(0) {
  makeConnection();
  m_request.setRequestMethod("GET");
  setURL(url);
}

CHttpDownloadTransfer::~CHttpDownloadTransfer() {
  if (m_lookup) m_lookup->release();
}

int CHttpDownloadTransfer::setURL(char const* url) {
  if (!m_url.parse(url)) return 0;
  initHttpHeadPacker();
  return 1;
}

void CHttpDownloadTransfer::initHttpHeadPacker() {
  m_request.setRequestURI(m_url.path);
  m_request.setField("Host", m_url.hostField());
}

void CHttpDownloadTransfer::OnRecvContentData(char const* data, int length) {
  if (!data || length <= 0) return;
  std::lock_guard<CThreadSync> guard(m_receivedLock);
  m_received.insert(m_received.end(), data, data + length);
}

void CHttpDownloadTransfer::fail(eDownloadError error) {
  m_state = kStopped;
  m_task->post(CHttpDownloadTask::Event::kError, this, error);
}

void CHttpDownloadTransfer::makeConnection() {
  m_tcp.reset(new CNetTransfer(eProtocolTCP));
  m_tcp->setReadySignal(&CHttpDownloadManager::readySignal());
}

void CHttpDownloadTransfer::dropConnection() { m_tcp.reset(); }

bool CHttpDownloadTransfer::hasBufferedBytes() const {
  int state = m_state.load();
  return (state == kWaitingHead || state == kReceiving) && m_tcp && m_tcp->available() > 0;
}

int CHttpDownloadTransfer::startDownloadRequest(unsigned int index, bool restart) {
  int state = m_state.load();
  if (state >= kToConnect && state <= kReceiving) return 0;
  m_index = index;
  if (m_file->getFileSizeTotal() != 0) {
    if (!m_file->getFlagmentByIndex(index)) return 1;
    if (m_file->hasFlagmentDownloadFinished(index)) {
      m_state = kDone;
      return 1;
    }
  }
  if (!m_tcp) makeConnection();
  if (restart) m_file->resetFlagmentByIndex(index);
  if (!m_lookup) {
    m_state = kToConnect;
  } else {
    m_state = kLookingUp;
    m_lookupStart = now();
  }
  return 1;
}

void CHttpDownloadTransfer::connect() {
  uint32_t address = 0;
  if (CNetUtility::parseDottedIPv4(m_url.host.c_str(), address)) {
    m_tcp->connect(address, static_cast<unsigned short>(m_url.port));
    m_state = kConnecting;
    m_connectStart = now();
    return;
  }
  if (!m_lookup) {
    m_lookup = CNameLookup::start(m_url.host);
    if (!m_lookup) return;  // no thread: try again next step
  }
  m_state = kLookingUp;
  m_lookupStart = now();
}

void CHttpDownloadTransfer::handle() {
  switch (m_state.load()) {
    case kToConnect: connect(); break;
    case kConnecting: {
      int code = 0;
      if (m_tcp->isConnected()) {
        onServerConnected();
      } else if (now() - m_connectStart > connectTimeout() || (m_tcp->isNotConnect() && m_tcp->error(code))) {
        fail(eDownloadErrorConnect);
      }
      break;
    }
    case kLookingUp:
      if (m_lookup && m_lookup->address() != 0) {
        m_tcp->connect(m_lookup->address(), static_cast<unsigned short>(m_url.port));
        m_state = kConnecting;
        m_connectStart = now();
      } else if (now() - m_lookupStart > lookupTimeout() || !m_lookup || m_lookup->finished()) {
        fail(eDownloadErrorResolve);
      }
      break;
    case kWaitingHead: {
      int n = recvData();
      if (n > 0) {
        if (m_response.hasHeaderParsed()) onHttpHeaderParsed();
      } else {
        checkErrorOnRecv();
      }
      break;
    }
    case kReceiving:
      if (recvData() > 0)
        onDataRecved();
      else
        checkErrorOnRecv();
      break;
    default: break;
  }
}

void CHttpDownloadTransfer::onServerConnected() {
  HttpDownloadFlagment* f = m_file->getFileSizeTotal() != 0 ? m_file->getFlagmentByIndex(m_index) : nullptr;
  if (f) {
    m_ranged = true;
    m_askedFirst = f->offset + f->downloaded;
    m_askedLast = f->offset + f->size - 1;
    if (m_askedLast == 0)  // the open form would ask for the whole file
      m_request.setField("Range", "bytes=0-0");
    else
      m_request.setRange(m_askedFirst, m_askedLast);
  } else {
    m_ranged = false;
    m_askedFirst = 0;
    m_askedLast = 0;
    m_request.setRange(0, 0);
  }
  std::string head;
  m_request.compose(head);
  {
    std::lock_guard<CThreadSync> guard(m_receivedLock);
    m_received.clear();
  }
  int queued = m_tcp->send(head.data(), static_cast<int>(head.size()));
  if (queued == static_cast<int>(head.size())) {
    m_response.clear();
    m_lastRecv = now();
    m_state = kWaitingHead;
  } else {
    fail(eDownloadErrorSend);
  }
}

int CHttpDownloadTransfer::recvData() {
  static thread_local std::vector<char> buffer(kReadLimit);
  int total = 0;
  while (total < kReadLimit && m_tcp) {
    int n = m_tcp->recv(buffer.data(), kReadLimit);
    if (n <= 0) break;
    m_response.input(buffer.data(), n);
    m_lastRecv = now();
    total += n;
    // A reply handled inside input() may have ended this connection.
    int s = m_state.load();
    if (s != kWaitingHead && s != kReceiving) break;
    if (s == kWaitingHead && m_response.hasHeaderParsed()) break;
  }
  return total;
}

void CHttpDownloadTransfer::checkErrorOnRecv() {
  if (!m_tcp) return;
  int code = 0;
  bool closed = m_tcp->isServerClosed();
  if (!m_tcp->isConnected() || closed) {
    m_state = kStopped;
    if (closed && m_retry < kMaxRetries) {
      ++m_retry;
      startDownloadRequest(m_index, false);
    } else if (closed) {
      fail(eDownloadErrorRecv);
    } else {
      fail(eDownloadErrorLost);
    }
    return;
  }
  if (now() - m_lastRecv > recvTimeout() || m_tcp->error(code)) fail(eDownloadErrorRecv);
}

bool CHttpDownloadTransfer::acceptStatus(int status, unsigned int& contentTotal) {
  long long length = m_response.getContentLength();
  unsigned long long first = 0, last = 0, total = 0;
  bool hasRange = parseContentRange(m_response.getField("Content-Range"), first, last, total);
  if (m_ranged) {
    unsigned int known = m_file->getFileSizeTotal();
    if (status != 206 || !hasRange || first != m_askedFirst || last != m_askedLast) return false;
    if (total != 0 && total != known) return false;
    if (length != static_cast<long long>(last - first + 1)) return false;
    contentTotal = known;
    return true;
  }
  if (status == 200) {
    contentTotal = length > 0 ? static_cast<unsigned int>(length) : 0;
    return true;
  }
  // An open range may come back as 206 of the whole content.
  if (status == 206 && hasRange && first == 0 && total != 0 && last + 1 == total &&
      length == static_cast<long long>(total)) {
    contentTotal = static_cast<unsigned int>(total);
    return true;
  }
  return false;
}

void CHttpDownloadTransfer::onHttpHeaderParsed() {
  int status = zelParseDecimal(m_response.getStatusCode().c_str());
  if (status >= 300 && status <= 399) {
    char const* location = m_response.getField("Location");
    if (!location || !*location || ++m_redirects > kMaxRedirects) {
      fail(eDownloadErrorRedirect);
      return;
    }
    std::string target = location;
    if (target[0] == '/') {
      auto const& fields = m_request.getFields();
      auto host = fields.find("Host");
      target = "http://" + (host != fields.end() ? host->second : m_url.host) + target;
    }
    if (!setURL(target.c_str())) {
      fail(eDownloadErrorRedirect);
      return;
    }
    if (m_lookup) {
      m_lookup->release();
      m_lookup = nullptr;
    }
    dropConnection();
    m_state = kDone;
    startDownloadRequest(m_index, false);
    m_task->setURL(target);
    return;
  }
  long long length = m_response.getContentLength();
  unsigned int contentTotal = 0;
  // Only the bytes asked for may reach the file: no error page is ever
  // stored as content.
  if (!acceptStatus(status, contentTotal)) {
    fail(eDownloadErrorStatus);
    return;
  }
  if (length <= 0 || contentTotal == 0) {
    fail(eDownloadErrorContentLength);
    return;
  }
  if (m_task->getMaxBytes() != 0 && contentTotal > m_task->getMaxBytes()) {
    fail(eDownloadErrorTooLarge);
    return;
  }
  if (m_file->getFileSizeTotal() == 0) m_task->onFileSizeFetched(contentTotal);
  m_task->onHttpHeaderParsed(this);
  m_state = kReceiving;
  m_task->post(CHttpDownloadTask::Event::kStarted, this);
  onDataRecved();
}

void CHttpDownloadTransfer::onDataRecved() {
  bool ok;
  {
    std::lock_guard<CThreadSync> guard(m_receivedLock);
    HttpDownloadFlagment* f = m_file->getFlagmentByIndex(m_index);
    if (!f) {
      ok = false;
    } else {
      size_t received = m_received.size();
      size_t left = f->size - f->downloaded;
      if (received < kWriteBatch && received < left) return;
      m_retry = 0;
      size_t n = received < left ? received : left;
      ok = n == 0 ||
           m_file->appendBufferToTempFile(m_index, m_received.data(), static_cast<unsigned int>(n)) == 1;
      if (ok) m_received.clear();  // bytes beyond the fragment are dropped
    }
  }
  if (!ok) {
    fail(eDownloadErrorWrite);
    return;
  }
  m_task->post(CHttpDownloadTask::Event::kRecving, this);
  if (m_file->hasFlagmentDownloadFinished(m_index)) {
    m_state = kDone;
    dropConnection();
  }
}

void CHttpDownloadTransfer::pause() {
  m_state = kPaused;
  dropConnection();
}

// =================================================================== task

CHttpDownloadTask::CHttpDownloadTask(char const* url, char const* path, CHttpDownloadListener* listener,
                                     unsigned int reserved, unsigned int transferLimit,
                                     unsigned int fragmentCount, unsigned int knownSize, eChecksumType type,
                                     std::string const& checksum, bool noResume)
    : m_url(url ? url : ""),
      m_state(kCreated),
      m_noResume(noResume),
      m_reserved(reserved),
      m_transferLimit(transferLimit),
      m_fragmentCount(fragmentCount),
      m_knownSize(knownSize),
      m_file(path, url, type, checksum),
      m_listener(listener) {}

CHttpDownloadTask::~CHttpDownloadTask() {
  deleteTransfers();
  reapTransfers();
}

std::string CHttpDownloadTask::getURL() {
  std::lock_guard<CThreadSync> guard(m_urlLock);
  return m_url;
}

void CHttpDownloadTask::setURL(std::string const& url) {
  std::lock_guard<CThreadSync> guard(m_urlLock);
  m_url = url;
}

void CHttpDownloadTask::post(Event::Kind kind, CHttpDownloadTransfer* transfer, eDownloadError error) {
  std::lock_guard<CThreadSync> guard(m_eventsLock);
  m_events.push_back(Event{kind, transfer, error});
}

void CHttpDownloadTask::deliverEvents() {
  std::vector<Event> events;
  {
    std::lock_guard<CThreadSync> guard(m_eventsLock);
    events.swap(m_events);
  }
  if (!m_listener) return;
  for (Event const& e : events) {
    switch (e.kind) {
      case Event::kStarted: m_listener->onStarted(e.transfer, this); break;
      case Event::kRecving: m_listener->onRecving(e.transfer, this); break;
      case Event::kFinished: m_listener->onFinished(e.transfer, this); break;
      case Event::kError: m_listener->onError(e.transfer, this, e.error); break;
    }
  }
}

void CHttpDownloadTask::deleteTransfers() {
  std::lock_guard<CThreadSync> guard(m_transfersLock);
  m_retired.splice(m_retired.end(), m_transfers);
}

void CHttpDownloadTask::reapTransfers() {
  TransferList gone;
  {
    std::lock_guard<CThreadSync> guard(m_transfersLock);
    gone.swap(m_retired);
  }
}

bool CHttpDownloadTask::hasBufferedBytes() {
  std::lock_guard<CThreadSync> guard(m_transfersLock);
  for (auto const& t : m_transfers)
    if (t->hasBufferedBytes()) return true;
  return false;
}

CHttpDownloadTransfer* CHttpDownloadTask::addTransfer(std::string const& url) {
  m_transfers.emplace_back(new CHttpDownloadTransfer(url.c_str(), &m_file, this, m_listener, m_reserved, 0));
  return m_transfers.back().get();
}

int CHttpDownloadTask::startDownloadRequest() {
  unsigned int known = 0;
  if (!m_noResume && m_file.loadFlagmentFile() == 1) {
    known = m_file.getFileSizeTotal();
  } else {
    m_file.reset();
    known = 0;
  }
  if (m_file.hasDownloadFinished()) {
    finish();
    return 1;
  }
  std::string url = getURL();
  std::lock_guard<CThreadSync> guard(m_transfersLock);
  if (known == 0) {
    addTransfer(url)->startDownloadRequest(0, false);
    m_state = kDownloading;
  } else {
    int index = getNextFlagmentForDownload();
    if (index >= 0 && m_transfers.size() < m_transferLimit)
      addTransfer(url)->startDownloadRequest(static_cast<unsigned int>(index), false);
    if (!m_transfers.empty()) m_state = kDownloading;
  }
  return 1;
}

void CHttpDownloadTask::finish() {
  int r = m_file.notifyFinishDownload();
  if (r == 0) {
    m_state = kFinished;
    post(Event::kFinished, nullptr);
  } else {
    m_state = kStopped;
    post(Event::kError, nullptr, r == 2 ? eDownloadErrorChecksum : eDownloadErrorWrite);
  }
}

void CHttpDownloadTask::handle() {
  if (m_state != kDownloading) return;
  bool failed = false;
  {
    std::lock_guard<CThreadSync> guard(m_transfersLock);
    // Transfers added during the pass (more fragments once the size is
    // known) are handled in it too: a list keeps the iterator valid.
    for (auto it = m_transfers.begin(); it != m_transfers.end() && !failed; ++it) {
      CHttpDownloadTransfer* t = it->get();
      t->handle();
      if (t->getState() == CHttpDownloadTransfer::kDone && m_file.getFileSizeTotal() != 0) {
        int index = getNextFlagmentForDownload();
        if (index >= 0) t->startDownloadRequest(static_cast<unsigned int>(index), false);
      } else if (t->getState() == CHttpDownloadTransfer::kStopped) {
        failed = true;  // the transfer has reported its error
      }
    }
  }
  if (failed) {
    stopDownload();
    return;
  }
  if (m_state == kDownloading && m_file.hasDownloadFinished()) finish();
}

void CHttpDownloadTask::stopDownload() {
  m_state = kStopped;
  deleteTransfers();
}

void CHttpDownloadTask::pauseDownload() {
  if (m_state != kDownloading) return;
  m_state = kPaused;
  std::lock_guard<CThreadSync> guard(m_transfersLock);
  for (auto const& t : m_transfers) t->pause();
}

void CHttpDownloadTask::resumeDownload() {
  if (m_state != kPaused) return;
  {
    std::lock_guard<CThreadSync> guard(m_transfersLock);
    for (auto const& t : m_transfers) t->startDownloadRequest(t->getFlagmentIndex(), false);
  }
  m_state = kDownloading;
}

float CHttpDownloadTask::getDownloadProgress() const {
  unsigned int total = m_file.getFileSizeTotal();
  if (total == 0) return 0.0f;
  return static_cast<float>(m_file.getFileSizeDownloaded()) / static_cast<float>(total);
}

bool CHttpDownloadTask::isFlagmentDownloading(unsigned int index) {
  std::lock_guard<CThreadSync> guard(m_transfersLock);
  for (auto const& t : m_transfers)
    if (t->getFlagmentIndex() == index) return true;
  return false;
}

int CHttpDownloadTask::getNextFlagmentForDownload() {
  unsigned int from = 0;
  while (HttpDownloadFlagment* f = m_file.getFlagmentForDownload(from)) {
    if (!isFlagmentDownloading(f->index)) return static_cast<int>(f->index);
    from = f->index + 1;
  }
  return -1;
}

void CHttpDownloadTask::onFileSizeFetched(unsigned int size) {
  m_file.createWithFlagmentCount(m_knownSize != 0 ? m_knownSize : size, m_fragmentCount);
}

void CHttpDownloadTask::onHttpHeaderParsed(CHttpDownloadTransfer* first) {
  std::string connectHost = first->getHost();
  if (CNameLookup* r = first->getNameRecord()) {
    in_addr a;
    a.s_addr = htonl(r->address());
    char text[INET_ADDRSTRLEN];
    if (r->address() != 0 && inet_ntop(AF_INET, &a, text, sizeof text)) connectHost = text;
  }
  std::string url = getURL();
  std::lock_guard<CThreadSync> guard(m_transfersLock);
  for (;;) {
    int index = getNextFlagmentForDownload();
    if (index < 0 || m_transfers.size() >= m_transferLimit) return;
    CHttpDownloadTransfer* t = addTransfer(url);
    t->setConnectHost(connectHost);
    t->startDownloadRequest(static_cast<unsigned int>(index), false);
  }
}

// ================================================================ manager

CHttpDownloadManager* CHttpDownloadManager::getInstance() {
  static CHttpDownloadManager* instance = new CHttpDownloadManager();
  return instance;
}

CNetReadySignal& CHttpDownloadManager::readySignal() {
  // Never destroyed: receive threads may ring it while the process ends.
  static CNetReadySignal* signal = new CNetReadySignal();
  return *signal;
}

CHttpDownloadManager::CHttpDownloadManager()
    : m_budget(kConnectionBudget), m_threadRunning(false), m_ending(0) {}

CHttpDownloadManager::~CHttpDownloadManager() {}

CHttpDownloadTask* CHttpDownloadManager::startDownload(char const* url, char const* path,
                                                       CHttpDownloadListener* listener, unsigned int reserved,
                                                       unsigned int transferLimit, unsigned int fragmentCount,
                                                       unsigned int knownSize, eChecksumType type,
                                                       std::string const& checksum, bool noResume,
                                                       uint64_t maxBytes) {
  if (!url || !path || !*path || transferLimit == 0 || transferLimit > m_budget || fragmentCount == 0)
    return nullptr;
  CHttpDownloadTask* task = nullptr;
  {
    std::lock_guard<CThreadSync> running(m_runningLock);
    std::lock_guard<CThreadSync> waiting(m_waitingLock);
    for (auto const& t : m_running)
      if (t->getLocalPathSaved() == path && t->getState() != CHttpDownloadTask::kStopped &&
          t->getState() != CHttpDownloadTask::kFinished)
        return nullptr;
    for (auto const& t : m_waiting)
      if (t->getLocalPathSaved() == path && t->getState() != CHttpDownloadTask::kStopped) return nullptr;
    task = new CHttpDownloadTask(url, path, listener, reserved, transferLimit, fragmentCount, knownSize, type,
                                 checksum, noResume);
    task->setMaxBytes(maxBytes);
    m_waiting.emplace_back(task);
    if (!m_threadRunning) {
      m_threadRunning = true;
      if (!start()) m_threadRunning = false;
    }
  }
  readySignal().notify();  // a waiting manager starts it now
  return task;
}

bool CHttpDownloadManager::isFileDownloading(char const* path) {
  if (!path) return false;
  std::lock_guard<CThreadSync> guard(m_runningLock);
  for (auto const& t : m_running)
    if (t->getLocalPathSaved() == path) return true;
  return false;
}

void CHttpDownloadManager::stopTask(CHttpDownloadTask* task) {
  if (!task) return;
  std::unique_ptr<CHttpDownloadTask> waited;
  {
    std::lock_guard<CThreadSync> guard(m_waitingLock);
    for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it) {
      if (it->get() == task) {
        waited = std::move(*it);
        m_waiting.erase(it);
        break;
      }
    }
  }
  if (waited) return;  // deleted here, after the lock
  {
    std::lock_guard<CThreadSync> guard(m_runningLock);
    for (auto const& t : m_running) {
      if (t.get() != task) continue;
      if (t->getState() != CHttpDownloadTask::kStopped && t->getState() != CHttpDownloadTask::kFinished)
        t->stopDownload();
      break;
    }
  }
  readySignal().notify();
}

size_t CHttpDownloadManager::taskCount() {
  std::lock_guard<CThreadSync> running(m_runningLock);
  std::lock_guard<CThreadSync> waiting(m_waitingLock);
  return m_running.size() + m_waiting.size() + m_ending.load();
}

void CHttpDownloadManager::run() {
  for (;;) {
    std::vector<CHttpDownloadTask*> handled;  // their calls go out after the pass
    TaskList ended;                           // off the lists, deleted after that
    bool pending = false;                     // bytes wait that this pass did not take
    {
      std::lock_guard<CThreadSync> running(m_runningLock);
      {
        std::lock_guard<CThreadSync> waiting(m_waitingLock);
        if (m_running.empty() && m_waiting.empty()) {
          // Cleared under both locks, so a task added now starts a new thread.
          m_threadRunning = false;
          return;
        }
      }

      unsigned int sum = 0;
      for (auto it = m_running.begin(); it != m_running.end();) {
        CHttpDownloadTask* t = it->get();
        t->handle();
        handled.push_back(t);
        int s = t->getState();
        if (s == CHttpDownloadTask::kStopped || s == CHttpDownloadTask::kFinished) {
          ended.splice(ended.end(), m_running, it++);
        } else {
          sum += t->getTransferLimit();
          pending = pending || t->hasBufferedBytes();
          ++it;
        }
      }

      std::lock_guard<CThreadSync> waiting(m_waitingLock);
      if (sum < m_budget) {
        for (auto it = m_waiting.begin(); it != m_waiting.end();) {
          CHttpDownloadTask* t = it->get();
          if (t->getState() == CHttpDownloadTask::kStopped) {
            ended.splice(ended.end(), m_waiting, it++);
            continue;
          }
          if (sum + t->getTransferLimit() > m_budget) break;
          m_running.splice(m_running.end(), m_waiting, it++);
          t->startDownloadRequest();
          handled.push_back(t);
          sum += t->getTransferLimit();
        }
      }
      m_ending += ended.size();
    }

    // No lock held: a listener may wait for a thread that calls into the
    // manager. Only this thread deletes running tasks, so the pointers hold.
    for (CHttpDownloadTask* t : handled) t->deliverEvents();
    for (CHttpDownloadTask* t : handled) t->reapTransfers();
    size_t endedCount = ended.size();
    ended.clear();
    m_ending -= endedCount;

    // The receive threads ring as bytes arrive, so a fast network is
    // followed at its speed and an idle manager sleeps.
    if (!pending) readySignal().wait(kPassIntervalMs);
  }
}

}  // namespace zelframe
