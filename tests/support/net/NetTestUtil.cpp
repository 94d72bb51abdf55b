#include "NetTestUtil.h"

#include <arpa/inet.h>
#include <ftw.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "server/LoopbackListener.h"

namespace zeltest {

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/zelnet-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data())) m_path = buf.data();
}

TempDir::~TempDir() {
  if (m_path.empty()) return;
  nftw(
      m_path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
      FTW_DEPTH | FTW_PHYS);
}

bool waitFor(std::function<bool()> const& condition, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

std::vector<uint8_t> patternBytes(size_t size, uint32_t seed) {
  std::vector<uint8_t> out(size);
  uint32_t x = seed * 2654435761u + 12345u;
  for (size_t i = 0; i < size; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    out[i] = static_cast<uint8_t>(x);
  }
  return out;
}

bool writeFileBytes(std::string const& path, std::vector<uint8_t> const& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

bool readFileBytes(std::string const& path, std::vector<uint8_t>& bytes) {
  bytes.clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  return true;
}

bool fileExists(std::string const& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

uint16_t unusedLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(kLoopback);
  a.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

int listenOnLoopback(int backlog, uint16_t& port) { return listenOnLoopbackAt(backlog, 0, port); }

int listenOnLoopbackAt(int backlog, uint16_t wanted, uint16_t& port) {
  return localserver::listenOnLoopback(backlog, wanted, port);
}

int connectToLoopback(uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(kLoopback);
  a.sin_port = htons(port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::string exchangeOnLoopback(uint16_t port, const std::string& request) {
  int fd = connectToLoopback(port);
  if (fd < 0) return std::string();
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string reply;
  char buf[4096];
  ssize_t n;
  while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) reply.append(buf, size_t(n));
  ::close(fd);
  return reply;
}

}  // namespace zeltest

#include <map>
#include <mutex>

#include "ZEL_Framework/framework/net/CNetUtility.h"

namespace zeltest {

namespace {
std::mutex g_resolverLock;
std::map<std::string, uint32_t> g_names;
std::vector<std::string> g_asked;

bool tableResolver(char const* host, uint32_t& address) {
  std::lock_guard<std::mutex> g(g_resolverLock);
  g_asked.push_back(host);
  auto it = g_names.find(host);
  if (it == g_names.end()) return false;
  address = it->second;
  return true;
}
}  // namespace

ScopedResolver::ScopedResolver() {
  {
    std::lock_guard<std::mutex> g(g_resolverLock);
    g_names.clear();
    g_asked.clear();
  }
  zelframe::CNetUtility::setResolver(&tableResolver);
}

ScopedResolver::~ScopedResolver() { zelframe::CNetUtility::setResolver(nullptr); }

void ScopedResolver::add(std::string const& name, uint32_t address) {
  std::lock_guard<std::mutex> g(g_resolverLock);
  g_names[name] = address;
}

std::vector<std::string> ScopedResolver::asked() const {
  std::lock_guard<std::mutex> g(g_resolverLock);
  return g_asked;
}

}  // namespace zeltest
