#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZAduzev {
namespace {

std::string hex(const std::string& s) {
  static const char* d = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : s) {
    if (!r.empty()) r += ' ';
    r += d[c >> 4];
    r += d[c & 15];
  }
  return r;
}

struct Converted {
  int written;
  std::string bytes;  // exactly `written` bytes
};

Converted toGbk(const std::string& in) {
  std::vector<char> out(in.size() + 1, '\x7f');
  int n = G_CodeConverter::getInstance()->utf82gbk(in.c_str(), out.data());
  EXPECT_EQ(out[size_t(n)], '\0') << "terminator";
  return {n, std::string(out.data(), size_t(n))};
}

Converted toUtf8(const std::string& in) {
  const G_CodeConverter* c = G_CodeConverter::getInstance();
  int need = c->gbk2utf8(in.c_str(), nullptr);
  std::vector<char> out(size_t(need) + 1, '\x7f');
  int n = c->gbk2utf8(in.c_str(), out.data());
  EXPECT_EQ(n, need) << "counting pass agrees";
  EXPECT_EQ(out[size_t(n)], '\0') << "terminator";
  return {n, std::string(out.data(), size_t(n))};
}

TEST(CodeConverter, GbkToUtf8Golden) {
  struct Case {
    const char* gbk;
    const char* utf8;
  } cases[] = {
      {"\xB0\xA1", "\xE5\x95\x8A"},  // 啊: three-byte entry
      {"\xA7\xD7", "\xD1\x91"},      // ё: the largest two-byte entry
      {"A", "A"},
      {"\x81\x40", "\xE4\xB8\x82"},  // 丂, extension area
      {"\xD6\xF7\xB9\xAB", "主公"},
      {"Hi \xA1\xA3!", "Hi \xE3\x80\x82!"},  // ideographic full stop
      {"A\xB0", "A"},                        // dangling lead byte dropped
      {"\xB0", ""},
  };
  for (const Case& c : cases) {
    Converted r = toUtf8(c.gbk);
    EXPECT_EQ(hex(r.bytes), hex(c.utf8)) << hex(c.gbk);
    EXPECT_EQ(r.written, int(std::string(c.utf8).size())) << hex(c.gbk);
  }
}

TEST(CodeConverter, GbkWithoutCharacterBecomesZeroBytes) {
  // 0x80 is the code page's single-byte euro, left out of the tables: it
  // reads as a lead byte whose pair has no character.
  Converted r = toUtf8(
      "\x80"
      "A"
      "B");
  EXPECT_EQ(r.written, 3);
  EXPECT_EQ(hex(r.bytes), "00 00 42");
  EXPECT_EQ(G_CodeConverter::toUtf8("X\xA2\xE3Y"), "X");
}

TEST(CodeConverter, Utf8ToGbkGolden) {
  struct Case {
    std::string utf8;
    std::string gbk;
  } cases[] = {
      {"\xE5\x95\x8A", "\xB0\xA1"},
      {"\xD1\x91", "\xA7\xD7"},
      {"主公 ok", "\xD6\xF7\xB9\xAB ok"},
      {std::string("\xE2\x82\xAC", 3), std::string("\0\0", 2)},  // euro: no GBK code
      {"\x80"
       "A",
       "A"},               // lone continuation byte skipped
      {"\xFF\xF8Z", "Z"},  // bytes that start nothing
      {"A\xE5\x95"
       "B",
       "AB"},                                        // cut-short sequence, then a non-continuation
      {"\xE5\x95", ""},                              // cut short at the end
      {"\xF0\x9F\x98\x80", std::string("\0\0", 2)},  // reduced to U+F600, no GBK code
      {"\xC1\x81", std::string("\0A", 2)},           // overlong 'A': two bytes, high one zero
  };
  for (const Case& c : cases) {
    Converted r = toGbk(c.utf8);
    EXPECT_EQ(hex(r.bytes), hex(c.gbk)) << hex(c.utf8);
    EXPECT_EQ(r.written, int(c.gbk.size())) << hex(c.utf8);
    EXPECT_EQ(G_CodeConverter::getInstance()->utf82gbk(c.utf8.c_str(), nullptr), r.written);
  }
}

TEST(CodeConverter, DecodeOneCharacter) {
  struct Case {
    std::string s;
    unsigned remaining;
    int result;
    unsigned short code;
    unsigned consumed;
  } cases[] = {
      {"A", 1, 0, 0x41, 1},
      {"\xD1\x91", 2, 0, 0x0451, 2},
      {"\xE5\x95\x8A", 3, 0, 0x554A, 3},
      {"\xF0\x9F\x98\x80", 4, 0, 0xF600, 4},
      {"\xE5\x95\x8A", 2, 2, 0, 0},  // remaining too small
      {"\xE5\x41\x8A", 3, 2, 0, 0},  // bad continuation
      {"\x80", 1, 1, 0, 0},
      {"\xBF", 1, 1, 0, 0},
      {"\xF8\x80\x80\x80\x80", 5, 1, 0, 0},
      {"\xFF", 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    unsigned short code = 0;
    unsigned consumed = 0;
    int res = G_CodeConverter::getInstance()->utf82UnicodeChar(c.s.data(), &code, &consumed, c.remaining);
    EXPECT_EQ(res, c.result) << hex(c.s);
    if (res == 0) {
      EXPECT_EQ(code, c.code) << hex(c.s);
      EXPECT_EQ(consumed, c.consumed) << hex(c.s);
    }
  }
}

TEST(CodeConverter, RoundTripsTable) {
  const char* texts[] = {
      "",     "plain ascii 0123 ~!@#", "主公，欢迎回来。", "Ｖａｒｎｏｋ", "〇丂丄",
      "ёЁαΩ", "混合 mixed 文本 text",  "￥·—…“”",
  };
  for (const char* t : texts) {
    std::string gbk = G_CodeConverter::toGbk(t);
    EXPECT_EQ(G_CodeConverter::toUtf8(gbk), t) << t;
    for (unsigned char c : std::string(t)) {
      if (c >= 0x80) {
        EXPECT_NE(gbk, t) << "converted";
        break;
      }
    }
  }
}

// Every two-byte code with a character comes back to itself.
TEST(CodeConverter, EveryMappedGbkCodeRoundTrips) {
  const G_CodeConverter* c = G_CodeConverter::getInstance();
  int mapped = 0;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      unsigned v = c->gbkToUtf8Packed(lead * 256 + trail);
      if (!v) continue;
      ++mapped;
      char in[3] = {char(lead), char(trail), 0};
      std::string utf8 = G_CodeConverter::toUtf8(in);
      ASSERT_GE(utf8.size(), 2u) << std::hex << lead << trail;
      std::string back = G_CodeConverter::toGbk(utf8);
      ASSERT_EQ(hex(back), hex(std::string(in, 2))) << std::hex << lead << " " << trail;
    }
  }
  // The code page has over twenty thousand characters.
  EXPECT_GT(mapped, 20000);
}

// Random bytes: the sizing rules callers rely on always hold.
TEST(CodeConverter, RandomBytesStayWithinCallerSizes) {
  const G_CodeConverter* c = G_CodeConverter::getInstance();
  uint32_t x = 88172645u;
  for (int round = 0; round < 2000; ++round) {
    std::string in;
    int len = round % 40 + 1;
    for (int i = 0; i < len; ++i) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      char b = char(x);
      in += b ? b : 'z';
    }
    std::vector<char> gbk(in.size() + 1 + 8, '\x55');
    int n = c->utf82gbk(in.c_str(), gbk.data());
    ASSERT_LE(n, int(in.size()));
    for (size_t i = in.size() + 1; i < gbk.size(); ++i) ASSERT_EQ(gbk[i], '\x55') << "overrun";
    int need = c->gbk2utf8(in.c_str(), nullptr);
    ASSERT_LE(need, int(in.size()) * 3 / 2 + 1);
    std::vector<char> utf8(size_t(need) + 1 + 8, '\x55');
    ASSERT_EQ(c->gbk2utf8(in.c_str(), utf8.data()), need);
    for (size_t i = size_t(need) + 1; i < utf8.size(); ++i) ASSERT_EQ(utf8[i], '\x55') << "overrun";
  }
}

TEST(CodeConverter, NullInputsAreEmpty) {
  char out[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(G_CodeConverter::getInstance()->utf82gbk(nullptr, out), 0);
  EXPECT_EQ(out[0], '\0');
  EXPECT_EQ(G_CodeConverter::getInstance()->gbk2utf8(nullptr, nullptr), 0);
}

}  // namespace
}  // namespace ZAduzev
