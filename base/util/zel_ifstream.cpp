#include "base/util/zel_ifstream.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

void* globalAassetMgr = nullptr;
void* (*zel_AAssetManager_open)(void*, const char*, int) = nullptr;
void (*zel_AAsset_close)(void*) = nullptr;
int64_t (*zel_AAsset_seek)(void*, int64_t, int) = nullptr;
int (*zel_AAsset_read)(void*, void*, size_t) = nullptr;
int64_t (*zel_AAsset_getLength)(void*) = nullptr;
int64_t (*zel_AAsset_getRemainingLength)(void*) = nullptr;

namespace zelframe {

std::atomic<int> zel_ifstream::fileCounter{0};

namespace {
const int kStreamBufferBytes = 64 * 1024;
}  // namespace

zel_ifstream::zel_ifstream(const char* path) : m_swap(true), m_asset(nullptr), m_fd(-1) {
  if (!path) return;
  std::string p(path);
  if (globalAassetMgr) {
    if (!p.empty() && p[0] == '/') p.erase(0, 1);
    for (size_t at = p.find("//"); at != std::string::npos; at = p.find("//")) p.erase(at, 1);
    if (zel_AAssetManager_open) m_asset = zel_AAssetManager_open(globalAassetMgr, p.c_str(), 0);
    if (m_asset) return;
  }
  do {
    m_fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  } while (m_fd < 0 && errno == EINTR);
  if (m_fd >= 0) ++fileCounter;
}

zel_ifstream::~zel_ifstream() { close(); }

int zel_ifstream::close() {
  if (m_asset) {
    if (zel_AAsset_close) zel_AAsset_close(m_asset);
    m_asset = nullptr;
    return 1;
  }
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
    m_buf.reset();
    m_bufStart = 0;
    m_bufAt = m_bufLen = 0;
    --fileCounter;
    return 1;
  }
  return 0;
}

int zel_ifstream::read(char* buf, int n) {
  if (!buf || n <= 0) return 0;
  if (m_asset) return zel_AAsset_read ? zel_AAsset_read(m_asset, buf, size_t(n)) : 0;
  if (m_fd < 0) return 0;
  if (n <= m_bufLen - m_bufAt) {
    std::memcpy(buf, m_buf.get() + m_bufAt, size_t(n));
    m_bufAt += n;
    return n;
  }
  return readPastBuffer(buf, n);
}

long zel_ifstream::readFile(char* buf, long n) {
  long got = 0;
  while (got < n) {
    ssize_t r = ::read(m_fd, buf + got, size_t(n - got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += long(r);
  }
  return got;
}

int zel_ifstream::readPastBuffer(char* buf, int n) {
  int got = m_bufLen - m_bufAt;
  if (got > 0) std::memcpy(buf, m_buf.get() + m_bufAt, size_t(got));
  m_bufStart += m_bufLen;
  m_bufAt = m_bufLen = 0;
  const int rest = n - got;
  if (rest >= kStreamBufferBytes) {
    long r = readFile(buf + got, rest);
    m_bufStart += r;
    return got + int(r);
  }
  if (!m_buf) m_buf.reset(new char[kStreamBufferBytes]);
  // One call for the buffer: what the file has now, not more.
  ssize_t r;
  do {
    r = ::read(m_fd, m_buf.get(), kStreamBufferBytes);
  } while (r < 0 && errno == EINTR);
  m_bufLen = r > 0 ? int(r) : 0;
  int take = std::min(rest, m_bufLen);
  // A short buffer may be short of the file's end: the rest comes directly.
  if (take < rest && m_bufLen > 0) {
    std::memcpy(buf + got, m_buf.get(), size_t(m_bufLen));
    m_bufStart += m_bufLen;
    m_bufLen = 0;
    long more = readFile(buf + got + take, rest - take);
    m_bufStart += more;
    return got + take + int(more);
  }
  if (take > 0) std::memcpy(buf + got, m_buf.get(), size_t(take));
  m_bufAt = take;
  return got + take;
}

int zel_ifstream::seek(long offset, int whence) {
  if (m_asset) return zel_AAsset_seek ? int(zel_AAsset_seek(m_asset, offset, whence)) : 0;
  if (m_fd < 0) return 0;
  const long here = m_bufStart + m_bufAt;
  long target = 0;
  if (whence == SEEK_SET) {
    target = offset;
  } else if (whence == SEEK_CUR) {
    if (__builtin_add_overflow(here, offset, &target)) {
      errno = EOVERFLOW;
      return -1;
    }
  } else if (whence != SEEK_END) {
    errno = EINVAL;
    return -1;
  }
  // Within the buffer: no call at all (a record skipped, a length peeked).
  if (whence != SEEK_END && target >= m_bufStart && target <= m_bufStart + m_bufLen) {
    m_bufAt = int(target - m_bufStart);
    return 0;
  }
  off_t to = whence == SEEK_END ? ::lseek(m_fd, offset, SEEK_END) : ::lseek(m_fd, target, SEEK_SET);
  if (to < 0) return -1;
  m_bufStart = long(to);
  m_bufAt = m_bufLen = 0;
  return 0;
}

long zel_ifstream::tell() {
  if (m_asset) {
    if (!zel_AAsset_getLength || !zel_AAsset_getRemainingLength) return 0;
    return long(zel_AAsset_getLength(m_asset) - zel_AAsset_getRemainingLength(m_asset));
  }
  if (m_fd >= 0) return m_bufStart + m_bufAt;
  return 0;
}

bool zel_ifstream::fail() const {
  if (globalAassetMgr && m_asset) return false;
  return m_fd < 0;
}

bool zel_ifstream::readFull(void* buf, int n) { return read(static_cast<char*>(buf), n) == n; }

// A short read (end of data inside the value) leaves the target as it was.
zel_ifstream& zel_ifstream::operator>>(int& v) {
  unsigned char b[4];
  if (readFull(b, 4)) {
    uint32_t u = m_swap ? (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3]
                        : (uint32_t(b[3]) << 24) | (uint32_t(b[2]) << 16) | (uint32_t(b[1]) << 8) | b[0];
    v = int32_t(u);
  }
  return *this;
}

zel_ifstream& zel_ifstream::operator>>(short& v) {
  unsigned char b[2];
  if (readFull(b, 2)) {
    uint16_t u = m_swap ? uint16_t((b[0] << 8) | b[1]) : uint16_t((b[1] << 8) | b[0]);
    v = int16_t(u);
  }
  return *this;
}

zel_ifstream& zel_ifstream::operator>>(unsigned char& v) {
  unsigned char b;
  if (readFull(&b, 1)) v = b;
  return *this;
}

zel_ifstream& zel_ifstream::operator>>(signed char& v) {
  unsigned char b;
  if (readFull(&b, 1)) v = static_cast<signed char>(b);
  return *this;
}

zel_ifstream& zel_ifstream::operator>>(std::string& v) {
  short len = 0;
  *this >> len;
  if (len <= 0) {
    // A negative length is broken data: nothing more is read.
    v.clear();
    return *this;
  }
  std::vector<char> buf(static_cast<size_t>(len));
  int got = read(buf.data(), len);
  if (got < 0) got = 0;
  // Past the end only the bytes that exist are kept.
  v.assign(buf.data(), size_t(got));
  return *this;
}

}  // namespace zelframe
