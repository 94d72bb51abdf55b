#include "compat/foundation/net/AsyncTcpSocket.h"

#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "compat/foundation/net/PlainSocket.h"

namespace fnd {

const char* const AsyncTcpSocketErrorDomain = "AsyncTcpSocketErrorDomain";

namespace {

using SteadyClock = std::chrono::steady_clock;
// How long a host-name look-up of a connect may take when no time-out is given.
const int kLookupLimitMs = 30000;
const size_t kReadChunk = 65536;

std::optional<SteadyClock::time_point> deadlineAfter(double seconds) {
  if (seconds < 0) return std::nullopt;
  return SteadyClock::now() + std::chrono::microseconds(static_cast<long long>(seconds * 1e6));
}

NSError socketError(long code, const std::string& text) {
  return NSError(AsyncTcpSocketErrorDomain, code, {{NSLocalizedDescriptionKey, text}});
}

}  // namespace

struct AsyncTcpSocket::State : std::enable_shared_from_this<AsyncTcpSocket::State> {
  enum class ReadKind { Available, Length, Delimiter };
  struct Read {
    ReadKind kind;
    size_t length;
    Bytes delimiter;
    double timeout;
    long tag;
    std::optional<SteadyClock::time_point> deadline;  // set when the read becomes the current one
  };
  struct Write {
    Bytes data;
    size_t done;
    double timeout;
    long tag;
    std::optional<SteadyClock::time_point> deadline;
  };

  mutable std::mutex lock;
  AsyncTcpSocket* owner = nullptr;
  AsyncTcpSocketDelegate* delegate = nullptr;
  dispatch_queue_t queue;
  int wakeFd = -1;
  int fd = -1;
  bool started = false;
  bool connected = false;
  bool closing = false;           // disconnect() asked
  bool closeAfterWrites = false;  // disconnectAfterWriting() asked
  bool ended = false;
  std::string host;
  uint16_t port = 0;
  double connectTimeout = kNoTimeout;
  std::deque<Read> reads;
  std::deque<Write> writes;
  Bytes buffer;  // read but not yet handed out

  ~State() {
    if (wakeFd >= 0) ::close(wakeFd);
  }

  void wake() {
    uint64_t one = 1;
    ssize_t n = ::write(wakeFd, &one, sizeof one);
    (void)n;
  }

  // Runs `call` on the delegate queue with the delegate of that moment.
  template <typename F>
  void tell(F call) {
    auto self = shared_from_this();
    dispatch_async(queue, [self, call] {
      AsyncTcpSocketDelegate* d;
      AsyncTcpSocket* o;
      {
        std::lock_guard<std::mutex> g(self->lock);
        d = self->delegate;
        o = self->owner;
      }
      if (d && o) call(d, o);
    });
  }

  void end(std::optional<NSError> error) {
    {
      std::lock_guard<std::mutex> g(lock);
      if (ended) return;
      ended = true;
      connected = false;
      reads.clear();
      writes.clear();
      if (fd >= 0) ::close(fd);
      fd = -1;
    }
    tell([error](AsyncTcpSocketDelegate* d, AsyncTcpSocket* o) {
      d->socketDidDisconnectWithError(o, error ? &*error : nullptr);
    });
  }

  // Hands out what the buffer can give the current reads; under the lock.
  void satisfyReads(std::vector<std::pair<Bytes, long>>& out) {
    while (!reads.empty()) {
      Read& r = reads.front();
      size_t take = 0;
      if (r.kind == ReadKind::Available) {
        take = buffer.size();
      } else if (r.kind == ReadKind::Length) {
        take = buffer.size() >= r.length ? r.length : 0;
      } else {
        auto it = std::search(buffer.begin(), buffer.end(), r.delimiter.begin(), r.delimiter.end());
        if (it != buffer.end()) take = static_cast<size_t>(it - buffer.begin()) + r.delimiter.size();
      }
      if (take == 0 && !(r.kind == ReadKind::Length && r.length == 0)) return;
      out.emplace_back(Bytes(buffer.begin(), buffer.begin() + static_cast<long>(take)), r.tag);
      buffer.erase(buffer.begin(), buffer.begin() + static_cast<long>(take));
      reads.pop_front();
      if (!reads.empty()) reads.front().deadline = deadlineAfter(reads.front().timeout);
    }
  }

  void deliverReads(std::vector<std::pair<Bytes, long>>& done) {
    for (auto& d : done) {
      Bytes data = std::move(d.first);
      long tag = d.second;
      tell([data, tag](AsyncTcpSocketDelegate* del, AsyncTcpSocket* o) {
        del->socketDidReadDataWithTag(o, data, tag);
      });
    }
    done.clear();
  }

  void run() {
    std::string dotted;
    int limit = connectTimeout >= 0 ? static_cast<int>(connectTimeout * 1000) : kLookupLimitMs;
    auto connectStart = SteadyClock::now();
    if (!lookupIPv4(host, limit, dotted)) {
      end(socketError(AsyncTcpSocketBadConfigError, "cannot find the host " + host));
      return;
    }
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) {
      end(socketError(AsyncTcpSocketOtherError, std::strerror(errno)));
      return;
    }
    int left = -1;
    if (connectTimeout >= 0) {
      auto spent =
          std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - connectStart).count();
      left = std::max(0, limit - static_cast<int>(spent));
    }
    int result = connectWithin(s, dotted, port, left);
    if (result != 0) {
      ::close(s);
      end(result == ETIMEDOUT && connectTimeout >= 0
              ? socketError(AsyncTcpSocketConnectTimeoutError, "connect timed out")
              : socketError(AsyncTcpSocketOtherError, std::strerror(result)));
      return;
    }
    int on = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::fcntl(s, F_SETFL, ::fcntl(s, F_GETFL, 0) | O_NONBLOCK);
    {
      std::lock_guard<std::mutex> g(lock);
      if (closing) {
        ::close(s);
        ended = true;
        return;
      }
      fd = s;
      connected = true;
      if (!reads.empty()) reads.front().deadline = deadlineAfter(reads.front().timeout);
      if (!writes.empty()) writes.front().deadline = deadlineAfter(writes.front().timeout);
    }
    std::string h = host;
    uint16_t p = port;
    tell([h, p](AsyncTcpSocketDelegate* d, AsyncTcpSocket* o) { d->socketDidConnectToHostPort(o, h, p); });
    loop();
  }

  void loop() {
    std::vector<std::pair<Bytes, long>> done;
    std::vector<char> chunk(kReadChunk);
    // The peer half-closed behind data nobody asked for yet: the close is
    // seen once the reads drain it, without polling for it meanwhile.
    bool closeBehindData = false;
    for (;;) {
      short events = 0;
      int waitMs = -1;
      {
        std::lock_guard<std::mutex> g(lock);
        if (closing) break;
        if (closeAfterWrites && writes.empty()) break;
        if (!reads.empty()) {
          events |= POLLIN;
          closeBehindData = false;
        }
        if (!closeBehindData) events |= POLLRDHUP;
        if (!writes.empty()) events |= POLLOUT;
        auto now = SteadyClock::now();
        for (auto* d : {reads.empty() ? nullptr : &reads.front().deadline,
                        writes.empty() ? nullptr : &writes.front().deadline}) {
          if (!d || !*d) continue;
          long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(**d - now).count() + 1;
          ms = std::max(0LL, ms);
          if (waitMs < 0 || ms < waitMs) waitMs = static_cast<int>(ms);
        }
      }
      // Waits on the wake-up and, for a peer's close, always on reading.
      pollfd p[2] = {{wakeFd, POLLIN, 0}, {fd, events, 0}};
      int n = ::poll(p, 2, waitMs);
      if (n < 0 && errno != EINTR) {
        end(socketError(AsyncTcpSocketOtherError, std::strerror(errno)));
        return;
      }
      if (p[0].revents & POLLIN) {
        uint64_t count;
        ssize_t r = ::read(wakeFd, &count, sizeof count);
        (void)r;
      }
      bool peerClosed = false;
      if (p[1].revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR)) {
        // Only read while someone asked to, so that data waits in the kernel otherwise.
        bool wanted;
        {
          std::lock_guard<std::mutex> g(lock);
          wanted = !reads.empty();
        }
        if (wanted || (p[1].revents & (POLLHUP | POLLERR))) {
          ssize_t r = ::recv(fd, chunk.data(), chunk.size(), 0);
          if (r > 0) {
            std::lock_guard<std::mutex> g(lock);
            buffer.insert(buffer.end(), chunk.begin(), chunk.begin() + r);
            satisfyReads(done);
          } else if (r == 0 || (errno != EAGAIN && errno != EINTR)) {
            peerClosed = true;
          }
        } else if (p[1].revents & POLLRDHUP) {
          // A half close with nothing asked: notice it once the reads come.
          char probe;
          if (::recv(fd, &probe, 1, MSG_PEEK) == 0)
            peerClosed = true;
          else
            closeBehindData = true;
        }
      }
      if (p[1].revents & POLLOUT) {
        std::vector<long> written;
        std::lock_guard<std::mutex> g(lock);
        while (!writes.empty()) {
          Write& w = writes.front();
          ssize_t r = w.data.size() > w.done
                          ? ::send(fd, w.data.data() + w.done, w.data.size() - w.done, MSG_NOSIGNAL)
                          : 0;
          if (r < 0) {
            if (errno != EAGAIN && errno != EINTR) peerClosed = true;
            break;
          }
          w.done += static_cast<size_t>(r);
          if (w.done < w.data.size()) break;
          written.push_back(w.tag);
          writes.pop_front();
          if (!writes.empty()) writes.front().deadline = deadlineAfter(writes.front().timeout);
        }
        for (long tag : written)
          tell([tag](AsyncTcpSocketDelegate* d, AsyncTcpSocket* o) { d->socketDidWriteDataWithTag(o, tag); });
      }
      deliverReads(done);
      if (peerClosed) {
        end(socketError(AsyncTcpSocketClosedError, "the peer closed the connection"));
        return;
      }
      std::optional<NSError> timedOut;
      {
        std::lock_guard<std::mutex> g(lock);
        auto now = SteadyClock::now();
        if (!reads.empty() && reads.front().deadline && now >= *reads.front().deadline)
          timedOut = socketError(AsyncTcpSocketReadTimeoutError, "read timed out");
        else if (!writes.empty() && writes.front().deadline && now >= *writes.front().deadline)
          timedOut = socketError(AsyncTcpSocketWriteTimeoutError, "write timed out");
      }
      if (timedOut) {
        end(timedOut);
        return;
      }
    }
    end(std::nullopt);
  }
};

AsyncTcpSocket::AsyncTcpSocket(AsyncTcpSocketDelegate* delegate, dispatch_queue_t delegateQueue)
    : state_(std::make_shared<State>()) {
  state_->owner = this;
  state_->delegate = delegate;
  state_->queue = delegateQueue ? std::move(delegateQueue) : dispatch_get_main_queue();
  state_->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

AsyncTcpSocket::~AsyncTcpSocket() {
  {
    std::lock_guard<std::mutex> g(state_->lock);
    state_->owner = nullptr;
    state_->delegate = nullptr;
    state_->closing = true;
  }
  state_->wake();
}

void AsyncTcpSocket::setDelegate(AsyncTcpSocketDelegate* delegate) {
  std::lock_guard<std::mutex> g(state_->lock);
  state_->delegate = delegate;
}

AsyncTcpSocketDelegate* AsyncTcpSocket::delegate() const {
  std::lock_guard<std::mutex> g(state_->lock);
  return state_->delegate;
}

bool AsyncTcpSocket::connectToHost(const std::string& host, uint16_t port, NSError* error, double timeout) {
  {
    std::lock_guard<std::mutex> g(state_->lock);
    if (state_->started || state_->wakeFd < 0 || host.empty()) {
      if (error)
        *error = socketError(AsyncTcpSocketBadConfigError,
                             state_->started ? "the socket is already in use" : "no host to connect to");
      return false;
    }
    state_->started = true;
    state_->host = host;
    state_->port = port;
    state_->connectTimeout = timeout;
  }
  auto s = state_;
  // The thread keeps the state; the socket object may go first.
  std::thread([s] { s->run(); }).detach();
  return true;
}

void AsyncTcpSocket::writeData(const Bytes& data, double timeout, long tag) {
  std::lock_guard<std::mutex> g(state_->lock);
  if (state_->ended || state_->closing || state_->closeAfterWrites) return;
  State::Write w{data, 0, timeout, tag, std::nullopt};
  if (state_->writes.empty() && state_->connected) w.deadline = deadlineAfter(timeout);
  state_->writes.push_back(std::move(w));
  state_->wake();
}

namespace {
void queueRead(AsyncTcpSocket::State& s, AsyncTcpSocket::State::Read r) {
  std::lock_guard<std::mutex> g(s.lock);
  if (s.ended || s.closing) return;
  if (s.reads.empty() && s.connected) r.deadline = deadlineAfter(r.timeout);
  s.reads.push_back(std::move(r));
  // What is buffered already may answer at once.
  std::vector<std::pair<Bytes, long>> done;
  s.satisfyReads(done);
  // The call-backs only take the lock when they run on the queue.
  s.deliverReads(done);
  s.wake();
}
}  // namespace

void AsyncTcpSocket::readDataWithTimeout(double timeout, long tag) {
  queueRead(*state_, {State::ReadKind::Available, 0, Bytes(), timeout, tag, std::nullopt});
}

void AsyncTcpSocket::readDataToLength(size_t length, double timeout, long tag) {
  queueRead(*state_, {State::ReadKind::Length, length, Bytes(), timeout, tag, std::nullopt});
}

void AsyncTcpSocket::readDataToData(const Bytes& delimiter, double timeout, long tag) {
  if (delimiter.empty()) return;
  queueRead(*state_, {State::ReadKind::Delimiter, 0, delimiter, timeout, tag, std::nullopt});
}

void AsyncTcpSocket::disconnect() {
  bool notStarted;
  {
    std::lock_guard<std::mutex> g(state_->lock);
    state_->closing = true;
    notStarted = !state_->started;
  }
  if (notStarted) return;
  state_->wake();
}

void AsyncTcpSocket::disconnectAfterWriting() {
  {
    std::lock_guard<std::mutex> g(state_->lock);
    state_->closeAfterWrites = true;
  }
  state_->wake();
}

bool AsyncTcpSocket::isConnected() const {
  std::lock_guard<std::mutex> g(state_->lock);
  return state_->connected && !state_->ended;
}

bool AsyncTcpSocket::isDisconnected() const {
  std::lock_guard<std::mutex> g(state_->lock);
  return !state_->started || state_->ended;
}

std::string AsyncTcpSocket::connectedHost() const {
  std::lock_guard<std::mutex> g(state_->lock);
  return state_->connected ? state_->host : std::string();
}

uint16_t AsyncTcpSocket::connectedPort() const {
  std::lock_guard<std::mutex> g(state_->lock);
  return state_->connected ? state_->port : 0;
}

}  // namespace fnd
