#include "server/WireText.h"

#include <vector>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"

namespace zeltest {

namespace {

// The code points of well-formed UTF-8 (no stray continuation, short or
// overlong sequence, surrogate or value past U+10FFFF); false otherwise.
bool decodeUtf8(const std::string& s, std::vector<unsigned>& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    const unsigned char b = p[i];
    size_t more;
    unsigned value, least;
    if (b < 0x80) {
      more = 0, value = b, least = 0;
    } else if (b >= 0xC2 && b <= 0xDF) {
      more = 1, value = b & 0x1Fu, least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      more = 2, value = b & 0x0Fu, least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      more = 3, value = b & 0x07u, least = 0x10000;
    } else {
      return false;
    }
    for (size_t k = 1; k <= more; ++k) {
      if (i + k >= n || (p[i + k] & 0xC0u) != 0x80u) return false;
      value = (value << 6) | (p[i + k] & 0x3Fu);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    out.push_back(value);
    i += more + 1;
  }
  return true;
}

}  // namespace

std::string wireText(const std::string& utf8) {
  std::vector<unsigned> codes;
  if (!decodeUtf8(utf8, codes)) return utf8;
  const ZAduzev::G_CodeConverter* table = ZAduzev::G_CodeConverter::getInstance();
  std::string out;
  out.reserve(utf8.size());
  for (unsigned c : codes) {
    const unsigned gbk = c < 0x80 ? c : c <= 0xFFFF ? table->ucs2ToGbk(static_cast<unsigned short>(c)) : 0;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (gbk > 0xFF) {
      out.push_back(static_cast<char>(gbk >> 8));
      out.push_back(static_cast<char>(gbk & 0xFF));
    } else {
      // No GBK code: a mark in its place rather than a zero that ends the text.
      out.push_back('?');
    }
  }
  return out;
}

}  // namespace zeltest
