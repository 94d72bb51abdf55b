#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"

#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <vector>

#include "base/util/zelLog.h"

namespace ZAduzev {

namespace {

// Both tables come from the system's CP936 converter, built on first use.
struct Tables {
  std::vector<unsigned int> gbkToUtf8;  // index: byte, or lead * 256 + trail
  std::vector<unsigned int> ucsToGbk;   // index: UCS-2 code point
  Tables() : gbkToUtf8(65536, 0), ucsToGbk(65536, 0) {
    for (unsigned c = 0; c < 0x80; ++c) {
      gbkToUtf8[c] = c;
      ucsToGbk[c] = c;
    }
    iconv_t toUtf8 = openCp936("UTF-8", true);
    iconv_t toGbk = openCp936("UTF-8", false);
    if (toUtf8 != iconv_t(-1)) {
      for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
          if (trail == 0x7F) continue;
          char in[2] = {char(lead), char(trail)};
          unsigned char out[8];
          size_t n = convert(toUtf8, in, 2, out, sizeof out);
          if (n < 2 || n > 3) continue;
          unsigned v = 0;
          for (size_t i = 0; i < n; ++i) v = (v << 8) | out[i];
          gbkToUtf8[lead * 256 + trail] = v;
        }
      }
      iconv_close(toUtf8);
    }
    if (toGbk != iconv_t(-1)) {
      for (unsigned cp = 0x80; cp <= 0xFFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        char in[3];
        size_t len = 0;
        if (cp < 0x800) {
          in[len++] = char(0xC0 | (cp >> 6));
          in[len++] = char(0x80 | (cp & 0x3F));
        } else {
          in[len++] = char(0xE0 | (cp >> 12));
          in[len++] = char(0x80 | ((cp >> 6) & 0x3F));
          in[len++] = char(0x80 | (cp & 0x3F));
        }
        unsigned char out[8];
        // Only two-byte codes: the code page's single-byte euro stays out.
        if (convert(toGbk, in, len, out, sizeof out) == 2) ucsToGbk[cp] = (unsigned(out[0]) << 8) | out[1];
      }
      iconv_close(toGbk);
    }
  }

  static iconv_t openCp936(const char* other, bool fromGbk) {
    const char* names[] = {"CP936", "GBK"};
    for (const char* n : names) {
      iconv_t cd = fromGbk ? iconv_open(other, n) : iconv_open(n, other);
      if (cd != iconv_t(-1)) return cd;
    }
    return iconv_t(-1);
  }

  // Bytes produced for one whole character, or 0 when it does not convert.
  static size_t convert(iconv_t cd, const char* in, size_t len, unsigned char* out, size_t cap) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* ip = const_cast<char*>(in);
    size_t il = len;
    char* op = reinterpret_cast<char*>(out);
    size_t ol = cap;
    if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || il != 0) return 0;
    size_t n = cap - ol;
    // Flush any pending shift state into the same buffer.
    iconv(cd, nullptr, nullptr, &op, &ol);
    return n;
  }
};

const Tables& tables() {
  static const Tables t;
  return t;
}

bool isCont(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

}  // namespace

G_CodeConverter* G_CodeConverter::getInstance() {
  static G_CodeConverter instance;
  return &instance;
}

unsigned int G_CodeConverter::gbkToUtf8Packed(unsigned int gbkCode) const {
  return gbkCode < 65536 ? tables().gbkToUtf8[gbkCode] : 0;
}

unsigned int G_CodeConverter::ucs2ToGbk(unsigned short code) const { return tables().ucsToGbk[code]; }

int G_CodeConverter::utf82UnicodeChar(const char* s, unsigned short* code, unsigned int* consumed,
                                      unsigned int remaining) const {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
  if (remaining == 0) return 2;
  unsigned char b = p[0];
  unsigned int need;
  unsigned int value;
  if (b < 0x80) {
    *code = b;
    *consumed = 1;
    return 0;
  } else if (b >= 0xC0 && b <= 0xDF) {
    need = 2;
    value = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 3;
    value = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF7) {
    need = 4;
    value = b & 0x07;
  } else {
    return 1;
  }
  if (remaining < need) return 2;
  for (unsigned int i = 1; i < need; ++i) {
    if (!isCont(p[i])) return 2;
    value = (value << 6) | (p[i] & 0x3F);
  }
  *code = static_cast<unsigned short>(value & 0xFFFF);
  *consumed = need;
  return 0;
}

int G_CodeConverter::utf82gbk(const char* utf8, char* out) const { return countOf(utf8ToGbkInto(utf8, out)); }

size_t G_CodeConverter::utf8ToGbkInto(const char* utf8, char* out) const {
  if (!utf8) {
    if (out) *out = '\0';
    return 0;
  }
  const Tables& t = tables();
  size_t remaining = std::strlen(utf8);
  const char* p = utf8;
  size_t written = 0;
  while (remaining > 0) {
    unsigned short code = 0;
    unsigned int used = 0;
    if (utf82UnicodeChar(p, &code, &used, unsigned(std::min<size_t>(remaining, 4))) != 0) {
      ++p;
      --remaining;
      continue;
    }
    unsigned int g = t.ucsToGbk[code];
    if (used == 1) {
      if (out) out[written] = char(g & 0xFF);
      written += 1;
    } else {
      if (out) {
        out[written] = char((g >> 8) & 0xFF);
        out[written + 1] = char(g & 0xFF);
      }
      written += 2;
    }
    p += used;
    remaining -= used;
  }
  if (out) out[written] = '\0';
  return written;
}

int G_CodeConverter::gbk2utf8(const char* gbk, char* out) const { return countOf(gbkToUtf8Into(gbk, out)); }

size_t G_CodeConverter::gbkToUtf8Into(const char* gbk, char* out) const {
  if (!gbk) {
    if (out) *out = '\0';
    return 0;
  }
  const Tables& t = tables();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(gbk);
  size_t written = 0;
  while (*p) {
    unsigned char b = *p;
    if (b < 0x80) {
      if (out) out[written] = char(b);
      ++written;
      ++p;
      continue;
    }
    if (p[1] == 0) break;  // dangling lead byte
    unsigned int v = t.gbkToUtf8[b * 256u + p[1]];
    if (v <= 0xD191) {
      if (out) {
        out[written] = char((v >> 8) & 0xFF);
        out[written + 1] = char(v & 0xFF);
      }
      written += 2;
    } else {
      if (out) {
        out[written] = char((v >> 16) & 0xFF);
        out[written + 1] = char((v >> 8) & 0xFF);
        out[written + 2] = char(v & 0xFF);
      }
      written += 3;
    }
    p += 2;
  }
  if (out) out[written] = '\0';
  return written;
}

int G_CodeConverter::countOf(size_t bytes) {
  return bytes > size_t(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(bytes);
}

namespace {

// The converted text up to its first zero byte; empty (logged) when memory
// for it cannot be had.
template <class Into>
std::string converted(const std::string& text, size_t room, Into into) {
  try {
    std::string out(room + 1, '\0');
    into(text.c_str(), &out[0]);
    out.resize(std::strlen(out.c_str()));
    return out;
  } catch (const std::exception&) {
    zelframe::log("ZEL", "a text of %zu bytes is too large to convert", text.size());
    return std::string();
  }
}

}  // namespace

std::string G_CodeConverter::toGbk(const std::string& utf8) {
  const G_CodeConverter* c = getInstance();
  return converted(utf8, utf8.size(), [c](const char* in, char* out) { c->utf8ToGbkInto(in, out); });
}

std::string G_CodeConverter::toUtf8(const std::string& gbk) {
  const G_CodeConverter* c = getInstance();
  return converted(gbk, c->gbkToUtf8Into(gbk.c_str(), nullptr),
                   [c](const char* in, char* out) { c->gbkToUtf8Into(in, out); });
}

}  // namespace ZAduzev
