#include "compat/foundation/net/NSURLConnection.h"

#include <strings.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "compat/foundation/RunLoop.h"
#include "compat/foundation/net/CurlTransfer.h"
#include "base/system/zelReplyLimit.h"

namespace fnd {

namespace {

using detail::Transfer;
using detail::TransferLoop;

// Body bytes a connection holds for its run loop before its transfer waits:
// enough that a loop turned once a frame does not slow a fast link (16 MiB
// a frame held loopback's transfers back, and 32 MiB did once its bytes
// were no longer cleared page by page: a turn often took the whole 32).
const size_t kMaxPendingBytes = 48u << 20;
// A body is held in blocks of at most this size, and the blocks a turn has
// delivered take the bytes that come next: a long download touches the
// memory one frame brings, not its whole length (each page it touches first
// costs the kernel a clearing, more than the copy into it).
const size_t kBodyBlockBytes = 8u << 20;
// The first block of a body of unannounced length; each next one doubles.
const size_t kFirstUnannouncedBlockBytes = 64u << 10;
const int kMaxRedirects = 16;
const int kWorkerIdleWaitMs = 1000;

// The thread that runs every asynchronous transfer. It lives as long as the
// process: transfers may outlast any object that could own it.
class Worker {
 public:
  static Worker& shared() {
    static Worker* w = new Worker;
    return *w;
  }
  void add(const std::shared_ptr<Transfer>& t) {
    command([t](TransferLoop& l) { l.add(t); });
  }
  void cancel(const std::shared_ptr<Transfer>& t) {
    command([t](TransferLoop& l) { l.remove(t.get()); });
  }
  void resume(const std::shared_ptr<Transfer>& t) {
    command([t](TransferLoop& l) { l.resume(t.get()); });
  }

 private:
  Worker() {
    std::thread([this] { run(); }).detach();
  }
  void command(std::function<void(TransferLoop&)> c) {
    {
      std::lock_guard<std::mutex> g(lock_);
      commands_.push_back(std::move(c));
    }
    loop_.wake();
  }
  void run() {
    for (;;) {
      std::vector<std::function<void(TransferLoop&)>> now;
      {
        std::lock_guard<std::mutex> g(lock_);
        now.swap(commands_);
      }
      for (auto& c : now) c(loop_);
      loop_.step(kWorkerIdleWaitMs);
    }
  }

  std::mutex lock_;
  std::vector<std::function<void(TransferLoop&)>> commands_;
  TransferLoop loop_;
};

// Room for n body bytes. A large body's buffer asks for huge pages: it is
// written once from end to end, and with small pages a fault and a TLB miss
// for every 4 KiB cost the transfer as much as the copy itself.
void reserveBodyRoom(Bytes& buffer, size_t n) {
  buffer.reserve(n);
#ifdef MADV_HUGEPAGE
  const uintptr_t huge = uintptr_t(2) << 20;
  if (buffer.capacity() < 2 * huge) return;
  const uintptr_t at = reinterpret_cast<uintptr_t>(buffer.data());
  const uintptr_t from = (at + huge - 1) & ~(huge - 1);
  const uintptr_t to = (at + buffer.capacity()) & ~(huge - 1);
  // Only advice: where it is refused the buffer keeps small pages.
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

bool methodIs(const NSURLRequest& r, const char* m) { return strcasecmp(r.HTTPMethod().c_str(), m) == 0; }

NSError replyTooLarge(uint64_t limit, const std::string& url) {
  char text[96];
  std::snprintf(text, sizeof text, "the reply's body goes past %llu bytes",
                static_cast<unsigned long long>(limit));
  return NSError(NSURLErrorDomain, NSURLErrorDataLengthExceedsMaximum,
                 {{NSLocalizedDescriptionKey, text}, {NSURLErrorFailingURLStringKey, url}});
}

}  // namespace

// The connection's state shared with its transfer: the worker fills the
// pending data and posts events; the run loop's turns deliver them.
struct NSURLConnection::Core : detail::TransferSink, std::enable_shared_from_this<NSURLConnection::Core> {
  NSURLConnection* owner = nullptr;
  std::shared_ptr<NSURLConnection> self;  // while loading
  NSURLConnectionDelegate* delegate = nullptr;
  std::shared_ptr<NSRunLoop> loop;
  std::atomic<bool> cancelled{false};
  bool started = false;
  int redirects = 0;
  std::shared_ptr<Transfer> transfer;  // the one now loading (run loop's side)

  std::mutex lock;
  // The bytes for the next turn, in blocks; the last one is being filled.
  std::vector<Bytes> pending;
  size_t pendingBytes = 0;
  // Blocks delivered and emptied, for the bytes that come next.
  std::vector<Bytes> spare;
  size_t unannouncedBlock = 0;
  bool dataPosted = false;
  bool paused = false;
  // The body's cap (`http.max_reply_bytes`, read as loading starts): past
  // it the transfer stops, what came is dropped and the delegate is told
  // NSURLErrorDataLengthExceedsMaximum.
  uint64_t limit = 0;
  uint64_t received = 0;  // of the body now loading
  uint64_t announced = 0;
  bool tooLarge = false;
  std::string loadingUrl;

  void post(std::function<void()> work) { loop->perform(std::move(work)); }

  // Worker side.
  void onResponse(const NSHTTPURLResponse& response) override {
    auto c = shared_from_this();
    post([c, response] { c->deliverResponse(response); });
    std::lock_guard<std::mutex> g(lock);
    announced = zelframe::announcedLength(response.valueForHTTPHeaderField("Content-Length").c_str());
    if (zelframe::replyGoesPast(limit, 0, 0, announced)) refuseLocked(response.URL());
  }
  // Holding the lock: the body goes past the cap.
  void refuseLocked(const std::string& url) {
    if (tooLarge) return;
    tooLarge = true;
    std::vector<Bytes>().swap(pending);
    pendingBytes = 0;
    auto c = shared_from_this();
    NSError e = replyTooLarge(limit, url);
    post([c, e] { c->deliverTooLarge(e); });
  }
  void onRedirect(const NSHTTPURLResponse& response, const std::string& location) override {
    auto c = shared_from_this();
    post([c, response, location] { c->deliverRedirect(response, location); });
  }
  bool onData(const char* data, size_t size) override {
    std::lock_guard<std::mutex> g(lock);
    if (tooLarge) return false;
    if (zelframe::replyGoesPast(limit, received, size, announced)) {
      refuseLocked(loadingUrl);
      return false;
    }
    if (pendingBytes >= kMaxPendingBytes) {
      paused = true;
      return false;
    }
    while (size > 0) {
      if (pending.empty() || pending.back().size() == pending.back().capacity())
        pending.push_back(takeBlockLocked());
      Bytes& block = pending.back();
      const size_t n = std::min(size, block.capacity() - block.size());
      block.insert(block.end(), data, data + n);
      data += n;
      size -= n;
      pendingBytes += n;
      received += n;
    }
    if (!dataPosted) {
      dataPosted = true;
      auto c = shared_from_this();
      post([c] { c->deliverData(); });
    }
    return true;
  }
  // Holding the lock: an emptied block, or a new one for what is still to
  // come (the announced rest, else a size that doubles block by block).
  Bytes takeBlockLocked() {
    Bytes block;
    if (!spare.empty()) {
      block = std::move(spare.back());
      spare.pop_back();
      return block;
    }
    size_t want;
    if (announced > received) {
      want = static_cast<size_t>(std::min<uint64_t>(announced - received, kBodyBlockBytes));
    } else {
      unannouncedBlock =
          std::min(kBodyBlockBytes, std::max(kFirstUnannouncedBlockBytes, 2 * unannouncedBlock));
      want = unannouncedBlock;
    }
    reserveBodyRoom(block, want);
    return block;
  }
  void onEnd(const NSError* error) override {
    auto c = shared_from_this();
    if (error) {
      NSError e = *error;
      post([c, e] { c->deliverEnd(&e); });
    } else {
      post([c] { c->deliverEnd(nullptr); });
    }
  }

  // Run loop side.
  bool live() const { return !cancelled && self && delegate; }

  void startTransfer(const NSURLRequest& request) {
    {
      std::lock_guard<std::mutex> g(lock);
      if (limit == 0) limit = zelframe::httpReplyLimit();
      received = announced = 0;
      tooLarge = false;
      loadingUrl = request.URL();
    }
    transfer = std::make_shared<Transfer>(request, shared_from_this(), false);
    Worker::shared().add(transfer);
  }

  void deliverResponse(const NSHTTPURLResponse& response) {
    if (!live()) return;
    auto keep = self;
    delegate->connectionDidReceiveResponse(owner, response);
  }

  void deliverData() {
    std::vector<Bytes> chunks;
    bool resume;
    {
      std::lock_guard<std::mutex> g(lock);
      chunks.swap(pending);
      pendingBytes = 0;
      dataPosted = false;
      resume = paused;
      paused = false;
    }
    if (resume && transfer) Worker::shared().resume(transfer);
    if (!live()) return;
    auto keep = self;
    for (const Bytes& chunk : chunks) {
      if (!live()) return;
      if (!chunk.empty()) delegate->connectionDidReceiveData(owner, chunk);
    }
    // Kept for the next bytes, up to what a turn may hold.
    std::lock_guard<std::mutex> g(lock);
    size_t kept = 0;
    for (const Bytes& b : spare) kept += b.capacity();
    for (Bytes& chunk : chunks) {
      if (kept + chunk.capacity() > kMaxPendingBytes + kBodyBlockBytes) break;
      kept += chunk.capacity();
      chunk.clear();
      spare.push_back(std::move(chunk));
    }
  }

  void deliverRedirect(const NSHTTPURLResponse& response, const std::string& location) {
    if (!live()) return;
    auto keep = self;
    if (++redirects > kMaxRedirects) {
      NSError e(
          NSURLErrorDomain, NSURLErrorHTTPTooManyRedirects,
          {{NSLocalizedDescriptionKey, "too many redirects"}, {NSURLErrorFailingURLStringKey, location}});
      deliverEnd(&e);
      return;
    }
    NSURLRequest next = owner->current_;
    next.setURL(location);
    long status = response.statusCode();
    // As browsers do: 303 always, and 301/302 for a POST, go on as a GET.
    if (status == 303 ||
        ((status == 301 || status == 302) && !methodIs(next, "GET") && !methodIs(next, "HEAD"))) {
      next.setHTTPMethod("GET");
      next.setHTTPBody(Bytes());
      next.setValueForHTTPHeaderField("", "Content-Type");
      next.setValueForHTTPHeaderField("", "Content-Length");
    }
    bool go = delegate->connectionWillSendRequestRedirectResponse(owner, next, &response);
    if (!live()) return;
    if (!go) {
      delegate->connectionDidReceiveResponse(owner, response);
      if (live()) deliverEnd(nullptr);
      return;
    }
    owner->current_ = next;
    startTransfer(next);
  }

  void deliverEnd(const NSError* error) {
    {
      std::lock_guard<std::mutex> g(lock);
      std::vector<Bytes>().swap(spare);
    }
    if (!live()) return;
    auto keep = std::move(self);
    transfer.reset();
    if (error)
      delegate->connectionDidFailWithError(owner, *error);
    else
      delegate->connectionDidFinishLoading(owner);
  }

  void deliverTooLarge(const NSError& error) {
    if (!live()) return;
    if (transfer) Worker::shared().cancel(transfer);
    deliverEnd(&error);
  }

  void cancel() {
    cancelled = true;
    if (transfer) Worker::shared().cancel(transfer);
    transfer.reset();
    auto keep = std::move(self);
  }
};

NSURLConnection::NSURLConnection(const NSURLRequest& request, NSURLConnectionDelegate* delegate)
    : original_(request), current_(request), core_(std::make_shared<Core>()) {
  core_->owner = this;
  core_->delegate = delegate;
}

NSURLConnection::~NSURLConnection() { core_->cancelled = true; }

std::shared_ptr<NSURLConnection> NSURLConnection::create(const NSURLRequest& request,
                                                         NSURLConnectionDelegate* delegate,
                                                         bool startImmediately) {
  std::shared_ptr<NSURLConnection> c(new NSURLConnection(request, delegate));
  if (startImmediately) c->start();
  return c;
}

std::shared_ptr<NSURLConnection> NSURLConnection::connectionWithRequest(const NSURLRequest& request,
                                                                        NSURLConnectionDelegate* delegate) {
  return create(request, delegate, true);
}

void NSURLConnection::scheduleInRunLoop(const std::shared_ptr<NSRunLoop>& loop, const std::string&) {
  if (!core_->started) core_->loop = loop;
}

void NSURLConnection::start() {
  Core& c = *core_;
  if (c.started || c.cancelled) return;
  c.started = true;
  if (!c.loop) c.loop = NSRunLoop::currentRunLoop();
  c.self = shared_from_this();
  auto keep = c.self;
  // The first question comes before anything goes out, from start itself,
  // so that loading begins without waiting for a turn of the run loop.
  NSURLRequest first = current_;
  if (c.delegate && !c.delegate->connectionWillSendRequestRedirectResponse(this, first, nullptr)) {
    c.cancel();
    return;
  }
  if (!c.live()) return;
  current_ = first;
  c.startTransfer(first);
}

void NSURLConnection::cancel() {
  auto keep = core_;
  keep->cancel();
}

bool NSURLConnection::isLoading() const { return core_->self != nullptr; }

namespace {

// Gathers a synchronous request's outcome. A body going past the limit
// (announced or as it comes) is dropped at once and the transfer paused,
// for the request to end it.
struct SyncSink : detail::TransferSink {
  explicit SyncSink(uint64_t bytes) : limit(bytes) {}
  const uint64_t limit;
  NSHTTPURLResponse response;
  Bytes body;
  bool ended = false;
  bool failed = false;
  bool tooLarge = false;
  NSError error;
  void onResponse(const NSHTTPURLResponse& r) override {
    response = r;
    refuseOversized(0);
  }
  void onRedirect(const NSHTTPURLResponse& r, const std::string&) override { response = r; }
  bool onData(const char* data, size_t size) override {
    if (refuseOversized(size)) return false;
    body.insert(body.end(), data, data + size);
    return true;
  }
  void onEnd(const NSError* e) override {
    ended = true;
    if (e) {
      failed = true;
      error = *e;
    }
  }
  bool refuseOversized(uint64_t more) {
    if (tooLarge) return true;
    std::string announced = response.valueForHTTPHeaderField("Content-Length");
    if (!zelframe::replyGoesPast(limit, body.size(), more, zelframe::announcedLength(announced.c_str())))
      return false;
    tooLarge = true;
    Bytes().swap(body);
    error = replyTooLarge(limit, response.URL());
    return true;
  }
};

const int kSyncStepMs = 100;

}  // namespace

std::optional<Bytes> NSURLConnection::sendSynchronousRequest(const NSURLRequest& request,
                                                             NSHTTPURLResponse* response, NSError* error) {
  auto sink = std::make_shared<SyncSink>(zelframe::httpReplyLimit());
  TransferLoop loop;
  auto transfer = std::make_shared<Transfer>(request, sink, true);
  loop.add(transfer);
  while (!sink->ended && !sink->tooLarge) loop.step(kSyncStepMs);
  if (sink->tooLarge) {
    // Dropping the transfer closes its connection.
    loop.remove(transfer.get());
    sink->failed = true;
  }
  if (response) *response = sink->response;
  if (sink->failed) {
    if (error) *error = sink->error;
    return std::nullopt;
  }
  return std::move(sink->body);
}

}  // namespace fnd
