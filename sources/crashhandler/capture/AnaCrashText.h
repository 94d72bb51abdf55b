// A text builder over a buffer its owner allocated up front, for use inside
// a signal handler: no allocation, no stdio, no locale. What does not fit is
// cut off and counted as lost, never written past the end.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vny {

class AnaCrashText {
 public:
  AnaCrashText(char* buffer, size_t capacity) : m_buf(buffer), m_cap(capacity) { terminate(); }

  AnaCrashText& text(const char* s);
  AnaCrashText& text(const char* s, size_t length);
  AnaCrashText& ch(char c);
  AnaCrashText& dec(long long value);
  AnaCrashText& udec(unsigned long long value);
  // Hexadecimal digits, lowercase, at least `digits` of them (zero-padded);
  // with prefix "0x" in front as "%#0Nllx" writes it (N counting the 0x).
  AnaCrashText& hex(unsigned long long value, int digits, bool prefix = true);
  // value as "%#010llx" would: "0x" and at least eight digits.
  AnaCrashText& hex10(unsigned long long value) { return hex(value, 8); }
  // value as "%#10llx" would: "0x" and the digits, padded with blanks on the
  // left to ten characters.
  AnaCrashText& hexPad10(unsigned long long value);
  // s padded with blanks on the right to width characters ("%-Ns").
  AnaCrashText& padRight(const char* s, int width);

  const char* data() const { return m_buf; }
  size_t size() const { return m_len; }
  size_t lost() const { return m_lost; }
  void clear() {
    m_len = 0;
    m_lost = 0;
    terminate();
  }

 private:
  void terminate() {
    if (m_cap > 0) m_buf[m_len < m_cap ? m_len : m_cap - 1] = '\0';
  }
  char* m_buf;
  size_t m_cap;
  size_t m_len = 0;
  size_t m_lost = 0;
};

// Bounded copy with a terminating zero; the length copied.
size_t vny_copy_text(char* to, size_t capacity, const char* from);
size_t vny_text_length(const char* s, size_t max);

}  // namespace vny
