// The object check of a crash whose first frame lies in the Objective-C
// runtime: the receiver's bytes, its class's name and the selector, read
// through the kernel so that a bad pointer leaves its text empty instead of
// faulting a second time.
#include <cstring>

#include "sources/crashhandler/capture/AnaBackTrace.h"
#include "sources/crashhandler/capture/AnaCrashState.h"

namespace vny {

namespace {

const size_t kNameBytes = 64;

// Length of the valid UTF-8 sequence at p (at most n bytes), 0 for none.
size_t utf8Sequence(const unsigned char* p, size_t n) {
  unsigned char c = p[0];
  if (c < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;  // the second byte's range
  if (c >= 0xc2 && c <= 0xdf) {
    length = 2;
  } else if (c >= 0xe0 && c <= 0xef) {
    length = 3;
    if (c == 0xe0) low = 0xa0;   // overlong
    if (c == 0xed) high = 0x9f;  // surrogates
  } else if (c >= 0xf0 && c <= 0xf4) {
    length = 4;
    if (c == 0xf0) low = 0x90;   // overlong
    if (c == 0xf4) high = 0x8f;  // above U+10FFFF
  } else {
    return 0;
  }
  if (n < length || p[1] < low || p[1] > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (p[i] < 0x80 || p[i] > 0xbf) return 0;
  }
  return length;
}

// The 64 bytes at address as text, up to the first zero byte; each byte
// outside a valid UTF-8 sequence becomes "?", since the text is stored
// and sent as UTF-8. False, and out empty, when any byte is unreadable.
bool readText(uint64_t address, char (&out)[kNameBytes + 1]) {
  unsigned char bytes[kNameBytes];
  std::memset(out, 0, sizeof out);
  std::memset(bytes, 0, sizeof bytes);
  if (!ana_read_memory(address, bytes, sizeof bytes)) return false;
  size_t n = 0;
  while (n < kNameBytes && bytes[n] != 0) ++n;
  for (size_t i = 0; i < n;) {
    size_t length = utf8Sequence(bytes + i, n - i);
    if (length == 0) {
      out[i++] = '?';
      continue;
    }
    for (size_t k = 0; k < length; ++k, ++i) out[i] = static_cast<char>(bytes[i]);
  }
  return true;
}

// One word of the 32-bit runtime's structures; false when unreadable.
bool readWord(uint64_t address, uint32_t& word) {
  word = 0;
  return ana_read_memory(address, &word, sizeof word);
}

// The record's error becomes "<old error> <text>".
void extendError(AnaCrashState& s, const char* text, size_t length) {
  char joined[sizeof s.error];
  AnaCrashText t(joined, sizeof joined);
  t.text(s.hasError ? s.error : nullptr).ch(' ').text(text, length);
  vny_copy_text(s.error, sizeof s.error, joined);
  s.hasError = true;
}

}  // namespace

void anaObjectCheck(AnaCrashState& s, uint64_t r0, uint64_t r1) {
  AnaCrashText& log = s.crashlog;
  log.text("x-detect:");
  char piece[2 * kNameBytes + 4];

  char receiver[kNameBytes + 1];
  if (readText(r0, receiver)) {
    AnaCrashText t(piece, sizeof piece);
    t.ch(' ').text(receiver).ch(' ');
    log.text(t.data(), t.size());
    extendError(s, t.data(), t.size());
  }

  // object -> class (isa), class + 16 -> its data, data + 8 -> the read-only
  // part, read-only part + 16 -> the name; the 32-bit layout, so the sums
  // wrap as the 32-bit runtime's do.
  uint32_t cls = 0, data = 0, ro = 0, name = 0;
  if (!(readWord(r0, cls) && readWord(uint32_t(cls + 16u), data) && readWord(uint32_t(data + 8u), ro) &&
        readWord(uint32_t(ro + 16u), name)))
    name = 0;

  char className[kNameBytes + 1];
  char selector[kNameBytes + 1];
  bool gotName = readText(name, className);
  bool gotSelector = readText(r1, selector);
  if (gotName || gotSelector) {
    AnaCrashText t(piece, sizeof piece);
    t.ch(' ').text(className).ch(' ').text(selector).ch(' ');
    log.text(t.data(), t.size()).ch('\n');
    extendError(s, t.data(), t.size());
  }
}

}  // namespace vny
