// Hex helpers for the golden byte vectors of the Wyz tests.
#pragma once
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "client/Protocol/WyzStream.h"
#include "support/wyz/WyzFields.h"

namespace wyztest {

using Bytes = std::vector<unsigned char>;

// "0A 1b" -> bytes; blanks are ignored.
inline Bytes hex(const std::string& text) {
  Bytes out;
  int nibble = -1;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
    if (nibble < 0) {
      nibble = v;
    } else {
      out.push_back(static_cast<unsigned char>(nibble * 16 + v));
      nibble = -1;
    }
  }
  return out;
}

inline std::string toHex(const Bytes& b) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < b.size(); ++i) {
    if (i) s += ' ';
    s += d[b[i] >> 4];
    s += d[b[i] & 15];
  }
  return s;
}

template <typename T>
Bytes written(const T& value, uint8_t tag = 0) {
  oyb::WyzWriter w;
  w.write(value, tag);
  return w.bytes();
}

template <typename S>
Bytes writtenTop(const S& s) {
  oyb::WyzWriter w;
  s.writeTo(w);
  return w.bytes();
}

// The top-level fields of a structure's bytes whose tags `keep` accepts,
// as its writeTo wrote them: a body that stops early or leaves tags out.
template <typename T>
Bytes fieldsOf(const T& s, std::function<bool(int)> keep) {
  Bytes all = writtenTop(s);
  Bytes out;
  forEachField(all, [&](int tag, size_t begin, size_t end) {
    if (keep(tag)) out.insert(out.end(), all.begin() + long(begin), all.begin() + long(end));
  });
  return out;
}

}  // namespace wyztest
