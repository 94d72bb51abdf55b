#include "sources/crashhandler/capture/AnaCrashText.h"

#include "sources/crashhandler/capture/AnaSignalUtil.h"

namespace vny {

size_t vny_text_length(const char* s, size_t max) {
  size_t n = 0;
  if (!s) return 0;
  while (n < max && s[n] != '\0') ++n;
  return n;
}

size_t vny_copy_text(char* to, size_t capacity, const char* from) {
  if (capacity == 0) return 0;
  size_t n = vny_text_length(from, capacity - 1);
  for (size_t i = 0; i < n; ++i) to[i] = from[i];
  to[n] = '\0';
  return n;
}

AnaCrashText& AnaCrashText::text(const char* s, size_t length) {
  // One byte stays for the terminating zero.
  size_t room = m_cap > m_len + 1 ? m_cap - m_len - 1 : 0;
  size_t n = length < room ? length : room;
  for (size_t i = 0; i < n; ++i) m_buf[m_len + i] = s[i];
  m_len += n;
  m_lost += length - n;
  terminate();
  return *this;
}

AnaCrashText& AnaCrashText::text(const char* s) {
  if (!s) return text("nil", 3);
  return text(s, vny_text_length(s, static_cast<size_t>(-1)));
}

AnaCrashText& AnaCrashText::ch(char c) { return text(&c, 1); }

AnaCrashText& AnaCrashText::dec(long long value) {
  char digits[24];
  char* end = vny_format_decimal(value, digits);
  return text(digits, static_cast<size_t>(end - digits));
}

AnaCrashText& AnaCrashText::udec(unsigned long long value) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  char out[24];
  for (int i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
  return text(out, static_cast<size_t>(n));
}

static int hexDigits(unsigned long long value, char* out) {
  static const char kAlphabet[] = "0123456789abcdef";
  char rev[16];
  int n = 0;
  do {
    rev[n++] = kAlphabet[value & 0xf];
    value >>= 4;
  } while (value != 0);
  for (int i = 0; i < n; ++i) out[i] = rev[n - 1 - i];
  return n;
}

AnaCrashText& AnaCrashText::hex(unsigned long long value, int digits, bool prefix) {
  char out[16];
  int n = hexDigits(value, out);
  // printf's "#" writes no prefix for zero.
  if (prefix && value != 0) text("0x", 2);
  for (int i = n; i < digits + (prefix && value == 0 ? 2 : 0); ++i) ch('0');
  return text(out, static_cast<size_t>(n));
}

AnaCrashText& AnaCrashText::hexPad10(unsigned long long value) {
  char out[16];
  int n = hexDigits(value, out);
  int width = n + (value != 0 ? 2 : 0);
  for (int i = width; i < 10; ++i) ch(' ');
  if (value != 0) text("0x", 2);
  return text(out, static_cast<size_t>(n));
}

AnaCrashText& AnaCrashText::padRight(const char* s, int width) {
  size_t n = vny_text_length(s, static_cast<size_t>(-1));
  text(s, n);
  for (int i = static_cast<int>(n); i < width; ++i) ch(' ');
  return *this;
}

}  // namespace vny
