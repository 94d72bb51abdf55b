#include "ZEL_Platform/platform/zelLineBreak.h"

#include <algorithm>
#include <iterator>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"

namespace zelframe {

namespace {

// Sorted, for the binary search.
const uint32_t kClosing[] = {
    0x0021,  // !
    0x0025,  // %: it belongs to its figure
    0x0029,  // )
    0x002C,  // ,
    0x002E,  // .
    0x003A,  // :
    0x003B,  // ;
    0x003F,  // ?
    0x005D,  // ]
    0x007D,  // }
    0x2019,  // ’
    0x201D,  // ”
    0x3001,  // 、
    0x3002,  // 。
    0x3009,  // 〉
    0x300B,  // 》
    0x300D,  // 」
    0x300F,  // 』
    0x3011,  // 】
    0x3015,  // 〕
    0x3017,  // 〗
    0xFF01,  // ！
    0xFF05,  // ％
    0xFF09,  // ）
    0xFF0C,  // ，
    0xFF0E,  // ．
    0xFF1A,  // ：
    0xFF1B,  // ；
    0xFF1F,  // ？
    0xFF3D,  // ］
    0xFF5D,  // ｝
};

const uint32_t kOpening[] = {
    0x0028,  // (
    0x005B,  // [
    0x007B,  // {
    0x2018,  // ‘
    0x201C,  // “
    0x3008,  // 〈
    0x300A,  // 《
    0x300C,  // 「
    0x300E,  // 『
    0x3010,  // 【
    0x3014,  // 〔
    0x3016,  // 〖
    0xFF08,  // （
    0xFF3B,  // ［
    0xFF5B,  // ｛
};

template <size_t N>
bool listed(const uint32_t (&list)[N], uint32_t code) {
  return std::binary_search(std::begin(list), std::end(list), code);
}

// The code point of one GBK character, 0 when it has none.
uint32_t gbkCode(const char* s, int length) {
  if (!s || length < 1) return 0;
  const unsigned lead = static_cast<unsigned char>(s[0]);
  if (length == 1 || lead < 0x80) return lead;
  const unsigned trail = static_cast<unsigned char>(s[1]);
  const unsigned packed = ZAduzev::G_CodeConverter::getInstance()->gbkToUtf8Packed(lead * 256 + trail);
  if (packed >= 0xE00000) {  // three bytes of UTF-8
    return ((packed >> 16) & 0x0F) << 12 | ((packed >> 8) & 0x3F) << 6 | (packed & 0x3F);
  }
  if (packed >= 0xC000) return ((packed >> 8) & 0x1F) << 6 | (packed & 0x3F);
  return 0;
}

}  // namespace

bool zelMayStartLine(uint32_t code) { return !listed(kClosing, code); }
bool zelMayEndLine(uint32_t code) { return !listed(kOpening, code); }

bool zelGbkMayStartLine(const char* s, int length) { return zelMayStartLine(gbkCode(s, length)); }
bool zelGbkMayEndLine(const char* s, int length) { return zelMayEndLine(gbkCode(s, length)); }

}  // namespace zelframe
