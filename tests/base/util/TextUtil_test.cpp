#include "base/util/TextUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"

namespace zelframe {
namespace {

std::vector<std::string> g_measured;

// One-byte texts are 7 px, two-byte texts 16 px; every call is recorded.
int fakeWidth(const char* text, unsigned int fontSize) {
  g_measured.push_back(text);
  int n = int(std::strlen(text));
  return (n == 2 ? 16 : n == 1 ? 7 : 1000) * int(fontSize) / 20;
}

class GbkWidth : public ::testing::Test {
 protected:
  void SetUp() override {
    g_measured.clear();
    TextUtil::setCharWidthFunction(&fakeWidth);
  }
  void TearDown() override { TextUtil::setCharWidthFunction(nullptr); }
};

TEST_F(GbkWidth, MeasuresCharacterByCharacter) {
  std::string gbk = ZAduzev::G_CodeConverter::toGbk("A主公b");
  EXPECT_EQ(TextUtil::getGBKStringWidth(gbk.c_str(), 20), 7 + 16 + 16 + 7);
  ASSERT_EQ(g_measured.size(), 4u);
  EXPECT_EQ(g_measured[0], "A");
  EXPECT_EQ(g_measured[1], gbk.substr(1, 2));
  EXPECT_EQ(g_measured[3], "b");
  EXPECT_EQ(TextUtil::getStringWidth(gbk.c_str(), 40), 2 * (7 + 16 + 16 + 7));
}

TEST_F(GbkWidth, TrailingLeadByteCountsAsOneByteCharacter) {
  EXPECT_EQ(TextUtil::getGBKStringWidth("A\xB0", 20), 7 + 7);
  ASSERT_EQ(g_measured.size(), 2u);
  EXPECT_EQ(g_measured[1], "\xB0");
  EXPECT_EQ(TextUtil::getGBKCharWidth("\xB0\xA1zz", 20), 16);
}

TEST_F(GbkWidth, NullAndEmpty) {
  EXPECT_EQ(TextUtil::getStringWidth(nullptr, 20), 0);
  EXPECT_EQ(TextUtil::getGBKStringWidth("", 20), 0);
  EXPECT_TRUE(g_measured.empty());
}

TEST(TextUtil, NumberText) {
  EXPECT_EQ(TextUtil::intToString(-5), "-5");
  EXPECT_EQ(TextUtil::longToString(-5), "-5");
  EXPECT_EQ(TextUtil::longToString(LLONG_MAX), "9223372036854775807");
  EXPECT_EQ(TextUtil::intToString(LLONG_MAX), "9223372036854775807");
  EXPECT_EQ(TextUtil::longToString(LLONG_MIN), TextUtil::intToString(LLONG_MIN));
  EXPECT_EQ(TextUtil::intToString(1234567), "1234567");  // no grouping
}

TEST(TextUtil, StrToInt) {
  struct Case {
    const char* s;
    int v;
  } cases[] = {
      {"", 0},
      {"12abc", 12},
      {"abc", 0},
      {" -7", -7},
      {"0x10", 0},
      {"+42", 42},
      {"\t\n 9", 9},
      {"-", 0},
      {"3 4", 3},
      {"99999999999999999999", INT_MAX},
      {"-99999999999999999999", INT_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(TextUtil::strToInt(c.s), c.v) << '"' << c.s << '"';
}

TEST(TextUtil, Split) {
  struct Case {
    const char* s;
    char sep;
    std::vector<std::string> pieces;
  } cases[] = {
      {"a,b,,c", ',', {"a", "b", "", "c"}},
      {"a,b,", ',', {"a", "b"}},
      {"", ',', {}},
      {"whole", ',', {"whole"}},
      {"1|2|3", '|', {"1", "2", "3"}},
      {",a", ',', {"", "a"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> out = {"stale"};
    std::vector<std::string>& r = TextUtil::split(c.s, c.sep, out);
    EXPECT_EQ(&r, &out);
    EXPECT_EQ(out, c.pieces) << '"' << c.s << '"';
  }
}

class RootScene {};

TEST(TextUtil, NormalizeRttiClassName) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"N8zelframe9RootSceneE", "RootScene"},
      {"9RootScene", "RootScene"},
      {"zelframe::RootScene", "RootScene"},
      {"class zelframe::RootScene", "RootScene"},
      {"N8zelframe8Level2ABE", "AB"},  // cut after the last digit, E dropped
      {"N8zelframe7Level2AE", ""},     // one letter left after the digit
      {"N8zelframe7Level22E", ""},     // ends in a digit
      {"1A", ""},                      // one-letter class
      {"5CodeE", "Code"},              // no namespace: trailing E lost
      {"RootScene", ""},               // nothing to start after
      {"", ""},
      {"9", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TextUtil::normalizeRttiClassName(c.in), c.out) << c.in;
  EXPECT_EQ(TextUtil::normalizeRttiClassName(typeid(RootScene).name()), "RootScene");
}

}  // namespace
}  // namespace zelframe
