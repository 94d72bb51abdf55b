#include "ZEL_Framework/framework/studio/PackIn.h"

#include <mutex>
#include <utility>

#include "base/util/zelLog.h"
#include "base/util/zel_ifstream.h"

namespace zelframe {

namespace {
std::mutex g_endsLock;
std::vector<std::pair<zel_ifstream*, long>> g_ends;
}  // namespace

void PackIn::setEnd(zel_ifstream* s, long end) {
  std::lock_guard<std::mutex> l(g_endsLock);
  g_ends.emplace_back(s, end);
}

void PackIn::clearEnd(zel_ifstream* s) {
  std::lock_guard<std::mutex> l(g_endsLock);
  for (size_t i = g_ends.size(); i-- > 0;) {
    if (g_ends[i].first == s) {
      g_ends.erase(g_ends.begin() + static_cast<long>(i));
      return;
    }
  }
}

PackIn::PackIn(zel_ifstream& s) : s_(s), end_(-1) {
  {
    std::lock_guard<std::mutex> l(g_endsLock);
    for (size_t i = g_ends.size(); i-- > 0;) {
      if (g_ends[i].first == &s) {
        end_ = g_ends[i].second;
        break;
      }
    }
  }
  if (end_ < 0) {
    long here = s_.tell();
    s_.seek(0, 2);
    end_ = s_.tell();
    s_.seek(here, 0);
  }
}

long PackIn::left() {
  long l = end_ - s_.tell();
  return l < 0 ? 0 : l;
}

bool PackIn::fail(const char* what) {
  log("studio", "bad package data: %s at byte %ld", what, s_.tell());
  return false;
}

bool PackIn::need(long n, const char* what) {
  if (n < 0 || left() < n) return fail(what);
  return true;
}

bool PackIn::raw(void* dst, int n, const char* what) {
  if (n <= 0) return true;
  if (s_.read(static_cast<char*>(dst), n) != n) return fail(what);
  return true;
}

bool PackIn::i32(int& v, const char* what) {
  uint8_t b[4];
  if (!raw(b, 4, what)) return false;
  v = static_cast<int>((uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3]);
  return true;
}

bool PackIn::i16(short& v, const char* what) {
  uint8_t b[2];
  if (!raw(b, 2, what)) return false;
  v = static_cast<short>((b[0] << 8) | b[1]);
  return true;
}

bool PackIn::u16(int& v, const char* what) {
  uint8_t b[2];
  if (!raw(b, 2, what)) return false;
  v = (b[0] << 8) | b[1];
  return true;
}

bool PackIn::u8(unsigned char& v, const char* what) { return raw(&v, 1, what); }

bool PackIn::s8(signed char& v, const char* what) { return raw(&v, 1, what); }

bool PackIn::str(std::string& v, const char* what) {
  short n = 0;
  if (!i16(n, what)) return false;
  if (n < 0) return fail(what);
  if (!need(n, what)) return false;
  std::string t(static_cast<size_t>(n), '\0');
  if (!raw(&t[0], n, what)) return false;
  v.swap(t);
  return true;
}

bool PackIn::bytes(ByteBuffer& v, long n, const char* what) {
  if (!need(n, what)) return false;
  ByteBuffer t(static_cast<size_t>(n));
  if (n > 0 && !raw(t.data(), static_cast<int>(n), what)) return false;
  v.swap(t);
  return true;
}

bool PackIn::skip(long n, const char* what) {
  if (!need(n, what)) return false;
  if (n > 0 && s_.seek(n, 1) != 0) return fail(what);
  return true;
}

PackVarint::PackVarint(unsigned char b0) : first(b0) {
  if ((b0 & 0x80) == 0) {
    follow = 0;
    sign = 0x40;
    mag = b0 & 0x3F;
  } else if ((b0 & 0x40) == 0) {
    follow = 1;
    sign = 0x20;
    mag = b0 & 0x1F;
  } else if ((b0 & 0x20) == 0) {
    follow = 2;
    sign = 0x10;
    mag = b0 & 0x0F;
  } else if ((b0 & 0x10) == 0) {
    follow = 3;
    sign = 0x08;
    mag = b0 & 0x07;
  } else if ((b0 & 0x08) == 0) {
    follow = 4;
    sign = 0x04;
    mag = b0 & 0x03;
  } else if ((b0 & 0x04) == 0) {
    follow = 5;
    sign = 0x02;
    mag = b0 & 0x01;
  } else {
    follow = 6 + ((b0 >> 1) & 1);
    sign = 0x01;
    mag = 0;
  }
}

bool PackIn::varint(int& v, const char* what) {
  unsigned char b0 = 0;
  if (!u8(b0, what)) return false;
  PackVarint n(b0);
  for (int i = 0; i < n.follow; ++i) {
    unsigned char b = 0;
    if (!u8(b, what)) return false;
    n.add(b);
  }
  v = n.value();
  return true;
}

bool PackIn::array5(std::vector<int>& v, const char* what) {
  int n = 0;
  if (!u16(n, what)) return false;
  if (!need(n, what)) return false;  // at least one byte per value
  std::vector<int> t(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    if (!varint(t[i], what)) return false;
  }
  v.swap(t);
  return true;
}

bool PackIn::array3(ByteBuffer& v, const char* what) {
  int n = 0;
  if (!u16(n, what)) return false;
  long len = n;
  if (n == 0xFFFF) {
    int l = 0;
    if (!i32(l, what)) return false;
    if (l < 0) return fail(what);
    len = l;
  }
  return bytes(v, len, what);
}

bool PackIn::safeName(std::string const& name) {
  if (name.empty()) return true;
  if (name[0] == '/' || name.find('\0') != std::string::npos || name.find('\\') != std::string::npos)
    return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

bool PackIn::array3Text(std::string& v, const char* what) {
  ByteBuffer b;
  if (!array3(b, what)) return false;
  size_t n = 0;
  while (n < b.size() && b[n] != 0) ++n;
  v.assign(reinterpret_cast<const char*>(b.data()), n);
  return true;
}

}  // namespace zelframe
