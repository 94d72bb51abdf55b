#include "sources/crashhandler/capture/AnaSignalUtil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "sources/crashhandler/capture/AnaCrashImages.h"
#include "sources/crashhandler/capture/AnaCrashText.h"

namespace {

struct NameCase {
  int signal;
  int code;
  const char* name;
  const char* codeName;
};

class MapSigNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(MapSigNameTest, GivesTableNamesOrDecimalText) {
  const NameCase& c = GetParam();
  siginfo_t info;
  std::memset(&info, 0, sizeof info);
  info.si_signo = c.signal;
  info.si_code = c.code;
  char buffer[32];
  const char* name = nullptr;
  const char* code = nullptr;
  vny::map_sig_name(&info, buffer, name, code);
  EXPECT_STREQ(name, c.name);
  EXPECT_STREQ(code, c.codeName);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MapSigNameTest,
    ::testing::Values(NameCase{11, 1, "SIGSEGV", "SEGV_MAPERR"}, NameCase{11, 3, "SIGSEGV", "3"},
                      NameCase{5, 0, "SIGTRAP", "0"}, NameCase{5, 1, "SIGTRAP", "TRAP_BRKPT"},
                      NameCase{6, 0, "SIGABRT", "0"}, NameCase{6, -6, "SIGABRT", "-6"},
                      NameCase{32, 1, "32", "1"}, NameCase{10, 2, "SIGBUS", "BUS_ADRERR"},
                      NameCase{8, 7, "SIGFPE", "FPE_INTDIV"}, NameCase{4, 8, "SIGILL", "ILL_BADSTK"},
                      NameCase{29, 0, "SIGINFO", "0"}, NameCase{31, 0, "SIGUSR2", "0"}));

TEST(MapSigName, LookupsOutsideTheTablesLeaveThePointer) {
  const char* mine = "mine";
  const char* name = mine;
  vny::map_sig_name2(32, name);
  EXPECT_EQ(name, mine);
  vny::map_sig_code2(6, 0, name);
  EXPECT_EQ(name, mine);
  vny::map_sig_code2(5, 0, name);
  EXPECT_EQ(name, mine);
  vny::map_sig_name2(6, name);
  EXPECT_STREQ(name, "SIGABRT");
  vny::map_sig_code2(11, 2, name);
  EXPECT_STREQ(name, "SEGV_ACCERR");
}

TEST(AnaCrashText, NumbersMatchPrintf) {
  const unsigned long long values[] = {0, 1, 0x2c, 0xdeadbeef, 0x123456789ull, 0x7f9b02400000ull, ~0ull};
  for (unsigned long long v : values) {
    char expected[64];
    char buf[64];
    vny::AnaCrashText t(buf, sizeof buf);
    t.hex10(v).ch('|').hexPad10(v).ch('|').hex(v, 16).ch('|').udec(v);
    std::snprintf(expected, sizeof expected, "%#010llx|%#10llx|%#018llx|%llu", v, v, v, v);
    EXPECT_STREQ(t.data(), expected);
  }
  const long long signedValues[] = {0, -1, 42, -2147483648ll, 9223372036854775807ll};
  for (long long v : signedValues) {
    char expected[32];
    char buf[32];
    vny::AnaCrashText t(buf, sizeof buf);
    t.dec(v);
    std::snprintf(expected, sizeof expected, "%lld", v);
    EXPECT_STREQ(t.data(), expected);
  }
}

TEST(AnaCrashText, CutsAtTheEndAndCountsWhatIsLost) {
  char buf[8];
  std::memset(buf, 'x', sizeof buf);
  vny::AnaCrashText t(buf, sizeof buf);
  t.text("abcd").text("efghij").text(nullptr);
  EXPECT_STREQ(t.data(), "abcdefg");
  EXPECT_EQ(t.size(), 7u);
  EXPECT_EQ(t.lost(), 6u);
  char small[4];
  EXPECT_EQ(vny::vny_copy_text(small, sizeof small, "longer"), 3u);
  EXPECT_STREQ(small, "lon");
}

TEST(AnaCrashText, PadsNamesLikePrintf) {
  char buf[64];
  vny::AnaCrashText t(buf, sizeof buf);
  t.padRight("7", 2).ch('|').padRight("libc.so.6", 12).ch('|').padRight("longer-than-width", 4);
  char expected[64];
  std::snprintf(expected, sizeof expected, "%-2d|%-12s|%-4s", 7, "libc.so.6", "longer-than-width");
  EXPECT_STREQ(t.data(), expected);
}

TEST(VnyEncode16, SixteenBytesGiveThirtyTwoDigits) {
  unsigned char bytes[16];
  for (int i = 0; i < 16; ++i) bytes[i] = static_cast<unsigned char>(i);
  char text[33];
  vny::vny_encode16(bytes, sizeof bytes, text);
  EXPECT_STREQ(text, "000102030405060708090a0b0c0d0e0f");
  const unsigned char high[2] = {0xab, 0xf0};
  vny::vny_encode16(high, 2, text);
  EXPECT_STREQ(text, "abf0");
}

}  // namespace
