// Text from servers and files in UTF-8 or GBK, through the engine's
// converter. The converter promises strlen + 1 bytes suffice for GBK out and
// that its counting pass sizes the UTF-8 out exactly.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"

using ZAduzev::G_CodeConverter;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  if (size > (1u << 16)) return 0;
  G_CodeConverter const* conv = G_CodeConverter::getInstance();
  std::string text(reinterpret_cast<char const*>(data), size);
  char const* c = text.c_str();
  size_t const len = std::strlen(c);

  // Character by character with the exact bytes left.
  for (size_t at = 0; at < size;) {
    unsigned short code = 0;
    unsigned int consumed = 0;
    int r = conv->utf82UnicodeChar(text.data() + at, &code, &consumed, static_cast<unsigned int>(size - at));
    if (r == 0) {
      if (consumed == 0 || consumed > size - at) __builtin_trap();
      at += consumed;
      (void)conv->ucs2ToGbk(code);
    } else {
      ++at;
    }
  }

  std::vector<char> gbk(len + 1);
  int counted = conv->utf82gbk(c, nullptr);
  int written = conv->utf82gbk(c, gbk.data());
  if (written != counted || written < 0 || static_cast<size_t>(written) > len) __builtin_trap();

  int need = conv->gbk2utf8(c, nullptr);
  if (need < 0) __builtin_trap();
  std::vector<char> utf8(static_cast<size_t>(need) + 1);
  if (conv->gbk2utf8(c, utf8.data()) != need) __builtin_trap();

  std::string a = G_CodeConverter::toGbk(text);
  std::string b = G_CodeConverter::toUtf8(text);
  if (a.size() > len) __builtin_trap();
  (void)b;
  if (size >= 2) (void)conv->gbkToUtf8Packed(static_cast<unsigned int>(data[0]) << 8 | data[1]);
  return 0;
}
