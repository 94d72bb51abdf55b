#include "compat/foundation/net/PlainSocket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>
#include <mutex>

namespace fnd {

namespace {

std::mutex g_lookupLock;
HostLookup g_lookup;

int waitFor(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  for (;;) {
    int n = ::poll(&p, 1, timeoutMs);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n;
    if (p.revents & events) return 1;
    return -1;
  }
}

}  // namespace

void setHostLookupForTesting(HostLookup lookup) {
  std::lock_guard<std::mutex> g(g_lookupLock);
  g_lookup = std::move(lookup);
}

bool lookupIPv4(const std::string& host, int timeoutMs, std::string& dotted) {
  in_addr a;
  if (::inet_pton(AF_INET, host.c_str(), &a) == 1) {
    dotted = host;
    return true;
  }
  {
    std::lock_guard<std::mutex> g(g_lookupLock);
    if (g_lookup) return g_lookup(host, dotted);
  }
  if (host.empty()) return false;
  // glibc's asynchronous look-up, so that a slow resolver costs at most the limit.
  addrinfo hints;
  std::memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  gaicb request;
  std::memset(&request, 0, sizeof request);
  request.ar_name = host.c_str();
  request.ar_request = &hints;
  gaicb* list[1] = {&request};
  if (::getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr) != 0) return false;
  timespec limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (::gai_error(&request) == EAI_INPROGRESS) {
    auto left =
        std::chrono::duration_cast<std::chrono::nanoseconds>(end - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    limit.tv_sec = static_cast<time_t>(left / 1000000000);
    limit.tv_nsec = static_cast<long>(left % 1000000000);
    const gaicb* const waiting[1] = {&request};
    ::gai_suspend(waiting, 1, &limit);
  }
  int status = ::gai_error(&request);
  if (status == EAI_INPROGRESS) {
    // Out of time: a look-up that cannot be cancelled any more is waited
    // for, since its request lives on this stack.
    if (::gai_cancel(&request) != EAI_CANCELED) {
      const gaicb* const waiting[1] = {&request};
      while (::gai_error(&request) == EAI_INPROGRESS) ::gai_suspend(waiting, 1, nullptr);
    }
    if (request.ar_result) ::freeaddrinfo(request.ar_result);
    return false;
  }
  bool found = false;
  if (status == 0) {
    for (addrinfo* r = request.ar_result; r && !found; r = r->ai_next) {
      if (r->ai_family != AF_INET) continue;
      char text[INET_ADDRSTRLEN];
      auto* sin = reinterpret_cast<sockaddr_in*>(r->ai_addr);
      if (::inet_ntop(AF_INET, &sin->sin_addr, text, sizeof text)) {
        dotted = text;
        found = true;
      }
    }
  }
  if (request.ar_result) ::freeaddrinfo(request.ar_result);
  return found;
}

int connectWithin(int fd, const std::string& dotted, uint16_t port, int timeoutMs) {
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  if (::inet_pton(AF_INET, dotted.c_str(), &a.sin_addr) != 1) return EINVAL;
  int flags = ::fcntl(fd, F_GETFL, 0);
  if (flags < 0) return errno;
  if (!(flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int result = 0;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    if (errno != EINPROGRESS) {
      result = errno;
    } else {
      int ready = waitFor(fd, POLLOUT, timeoutMs);
      if (ready == 0) {
        result = ETIMEDOUT;
      } else {
        int err = 0;
        socklen_t len = sizeof err;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
        result = err;
      }
    }
  }
  if (!(flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags);
  return result;
}

int waitReadable(int fd, int timeoutMs) { return waitFor(fd, POLLIN, timeoutMs); }
int waitWritable(int fd, int timeoutMs) { return waitFor(fd, POLLOUT, timeoutMs); }

}  // namespace fnd
