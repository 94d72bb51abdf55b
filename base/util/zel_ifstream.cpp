#include "base/util/zel_ifstream.h"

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

zel_ifstream::zel_ifstream(const char* path) : m_swap(true), m_asset(nullptr), m_file(nullptr) {
  if (!path) return;
  std::string p(path);
  if (globalAassetMgr) {
    if (!p.empty() && p[0] == '/') p.erase(0, 1);
    for (size_t at = p.find("//"); at != std::string::npos; at = p.find("//")) p.erase(at, 1);
    if (zel_AAssetManager_open) m_asset = zel_AAssetManager_open(globalAassetMgr, p.c_str(), 0);
    if (m_asset) return;
  }
  m_file = std::fopen(p.c_str(), "rb");
  if (m_file) ++fileCounter;
}

zel_ifstream::~zel_ifstream() { close(); }

int zel_ifstream::close() {
  if (m_asset) {
    if (zel_AAsset_close) zel_AAsset_close(m_asset);
    m_asset = nullptr;
    return 1;
  }
  if (m_file) {
    std::fclose(m_file);
    m_file = nullptr;
    --fileCounter;
    return 1;
  }
  return 0;
}

int zel_ifstream::read(char* buf, int n) {
  if (!buf || n <= 0) return 0;
  if (m_asset) return zel_AAsset_read ? zel_AAsset_read(m_asset, buf, size_t(n)) : 0;
  if (m_file) return int(std::fread(buf, 1, size_t(n), m_file));
  return 0;
}

int zel_ifstream::seek(long offset, int whence) {
  if (m_asset) return zel_AAsset_seek ? int(zel_AAsset_seek(m_asset, offset, whence)) : 0;
  if (m_file) return std::fseek(m_file, offset, whence);
  return 0;
}

long zel_ifstream::tell() {
  if (m_asset) {
    if (!zel_AAsset_getLength || !zel_AAsset_getRemainingLength) return 0;
    return long(zel_AAsset_getLength(m_asset) - zel_AAsset_getRemainingLength(m_asset));
  }
  if (m_file) return std::ftell(m_file);
  return 0;
}

bool zel_ifstream::fail() const {
  if (globalAassetMgr && m_asset) return false;
  return m_file == nullptr;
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
