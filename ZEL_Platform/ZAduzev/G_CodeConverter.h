// UTF-8 <-> GBK through the CP936 code page (without its single-byte euro).
// Engine text is GBK; the platform's renderer, fields and web views speak
// UTF-8. Stateless and reentrant: the tables are built once and read-only.
#pragma once
#include <cstddef>
#include <string>

namespace ZAduzev {

class G_CodeConverter {
 public:
  static G_CodeConverter* getInstance();

  // One UTF-8 character: 0 and the (16-bit) code on success, 1 for a byte
  // that cannot start a character, 2 for a short sequence or a bad
  // continuation byte. `remaining` is the bytes available at s.
  int utf82UnicodeChar(const char* s, unsigned short* code, unsigned int* consumed,
                       unsigned int remaining) const;

  // NUL-terminated UTF-8 into NUL-terminated GBK; returns the bytes written
  // without the terminator (with a null out only counts; a count beyond
  // the int range reads as its largest value). Bad bytes are skipped; a
  // character without a GBK code becomes 00 00. strlen + 1 always
  // suffices for out.
  int utf82gbk(const char* utf8, char* out) const;
  // NUL-terminated GBK into NUL-terminated UTF-8; returns the bytes written
  // without the terminator (with a null out only counts, so allocate the
  // count plus 1). A lead byte at the very end is dropped.
  int gbk2utf8(const char* gbk, char* out) const;

  // Conveniences over the two above; the result ends where a C string
  // reader would stop (at the first zero byte). They never throw: a text
  // too large for memory converts to the empty string (logged).
  static std::string toGbk(const std::string& utf8);
  static std::string toUtf8(const std::string& gbk);

  // Table look-ups (0 when there is no character).
  unsigned int gbkToUtf8Packed(unsigned int gbkCode) const;
  unsigned int ucs2ToGbk(unsigned short code) const;

 private:
  G_CodeConverter() = default;
  // The two conversions, counted at any length.
  size_t utf8ToGbkInto(const char* utf8, char* out) const;
  size_t gbkToUtf8Into(const char* gbk, char* out) const;
  static int countOf(size_t bytes);
};

}  // namespace ZAduzev
