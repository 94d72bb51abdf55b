#include "BVPlatform/common/BVCommonMethods.h"

#include <gtest/gtest.h>

#include "support/belvo/BelvoTestKit.h"
#include "compat/foundation/Description.h"

namespace {

using belvo::BVCommonMethods;
using fnd::Dictionary;
using fnd::Value;

std::string pairsOf(const std::optional<Dictionary>& d) {
  if (!d) return "none";
  std::string out;
  for (const auto& e : *d) out += e.first.str() + "=" + e.second.str() + ";";
  return out;
}

TEST(UrlQuery, PairsAfterTheSeparatorAreTakenAsWritten) {
  struct Case {
    const char* url;
    const char* pairs;
  } cases[] = {
      {"orvex1://x?a=1&b=&=3&c", "a=1;"},
      {"app://x=1&y=2", "x=1;y=2;"},
      {"?a=1", ""},
      {"", "none"},
      {"plain text", ""},
      {"s://h?k=1&k=2", "k=2;"},
      {"s://h?v=a%20b&w=x=y", "v=a%20b;w=x=y;"},
      {"s://h/p?user_openid=ABC&&", "user_openid=ABC;"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.pairs, pairsOf(BVCommonMethods::getKeyValueDictinonaryFromUrlString(c.url))) << c.url;
  }
}

TEST(DictionaryReaders, KindsAndDefaults) {
  Dictionary d{{Value("five"), Value(5)},
               {Value("padded"), Value(" ab ")},
               {Value("null"), Value()},
               {Value("mixed"), Value("12x")},
               {Value("list"), Value(fnd::Array{Value(1)})},
               {Value("map"), Value(Dictionary{{Value("k"), Value("v")}})},
               {Value("yes"), Value("YES")},
               {Value("real"), Value(2.5)}};
  for (int op : {0, 1, 2}) EXPECT_EQ("5", belvo::kf::stringValueForKey(d, "five", std::nullopt, op).value());
  EXPECT_EQ("ab", belvo::kf::stringValueForKey(d, "padded", std::nullopt, 0).value());
  EXPECT_EQ(" ab ", belvo::kf::stringValueForKey(d, "padded", std::nullopt, 2).value());
  EXPECT_EQ("ab", belvo::kf::stringValueForKey(d, "padded", std::nullopt, 1).value());
  EXPECT_EQ("dflt", belvo::kf::stringValueForKey(d, "list", std::string("dflt"), 2).value());
  EXPECT_FALSE(belvo::kf::stringValueForKey(d, "absent", std::nullopt, 2).has_value());
  EXPECT_EQ(7, belvo::kf::intValueForKey(d, "null", 7));
  EXPECT_EQ(12, belvo::kf::intValueForKey(d, "mixed", 7));
  EXPECT_EQ(7, belvo::kf::intValueForKey(d, "list", 7));
  EXPECT_EQ(7, belvo::kf::intValueForKey(d, "", 7));
  EXPECT_EQ(2, belvo::kf::intValueForKey(d, "real", 0));
  EXPECT_DOUBLE_EQ(2.5, belvo::kf::doubleValueForKey(d, "real", 0));
  EXPECT_EQ(5, belvo::kf::longLongValueForKey(d, "five", 0));
  EXPECT_TRUE(belvo::kf::boolValueForKey(d, "yes", false));
  EXPECT_TRUE(belvo::kf::boolValueForKey(d, "map", true));
  EXPECT_FALSE(belvo::kf::boolValueForKey(d, "map", false));
  EXPECT_TRUE(belvo::kf::dictionaryValueForKey(d, "map", Value()).isDictionary());
  EXPECT_TRUE(belvo::kf::dictionaryValueForKey(d, "list", Value()).isNull());
  EXPECT_TRUE(belvo::kf::arrayValueForKey(d, "list", Value()).isArray());
  EXPECT_TRUE(belvo::kf::arrayValueForKey(d, "five", Value()).isNull());
}

TEST(DecodeUnicode, EscapesAsAQuotedPropertyListString) {
  struct Case {
    const char* in;
    std::optional<std::string> out;
  } cases[] = {
      {"\\u4e2d\\u6587", std::string("中文")},
      {"\\U0041b", std::string("Ab")},
      {"say \"hi\"", std::string("say \"hi\"")},
      {"a\\nb", std::string("a\nb")},
      {"\\ud83d\\ude00", std::string("\xF0\x9F\x98\x80")},
      {"line\\\\r\\\\nnext", std::string("line\nnext")},
      {"ends in \\", std::nullopt},
      {"plain", std::string("plain")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.out, belvo::kf::decodeUnicode(c.in)) << c.in;
}

TEST(GZip, RoundTripsAndRefusesWhatIsNoStream) {
  std::string text = "登录 record " + std::string(3000, 'x');
  auto packed = belvo::kf::compressGZip(text);
  ASSERT_TRUE(packed.has_value());
  ASSERT_GE(packed->size(), 10u);
  EXPECT_EQ(0x1f, (*packed)[0]);
  EXPECT_EQ(0x8b, (*packed)[1]);
  EXPECT_EQ(text, belvo::kf::decompressGZip(*packed).value());
  // Up to the first NUL only; nothing for no bytes.
  EXPECT_EQ("ab", belvo::kf::decompressGZip(*belvo::kf::compressGZip(std::string("ab\0cd", 5))).value());
  EXPECT_FALSE(belvo::kf::compressGZip("").has_value());
  fnd::Bytes noise{0x13, 0x99, 0x00, 0x42, 0xfe, 0x17, 0x88};
  EXPECT_FALSE(belvo::kf::decompressGZip(noise).has_value());
  EXPECT_FALSE(belvo::kf::decompressGZip(fnd::Bytes()).has_value());
  fnd::Bytes cut(packed->begin(), packed->begin() + long(packed->size() / 2));
  EXPECT_FALSE(belvo::kf::decompressGZip(cut).has_value());
}

TEST(MaskedDescription, HidesEverySecretAtAnyDepth) {
  Dictionary inner{{Value("pfKey"), Value("K-SECRET")}, {Value("pf"), Value("open-pf")}};
  Dictionary d{{Value("accessToken"), Value("T-SECRET")},
               {Value("code"), Value("C-SECRET")},
               {Value("rows"), Value(fnd::Array{Value(inner)})},
               {Value("userid"), Value("U1")}};
  std::string text = belvo::maskedDescription(Value(d));
  for (const char* secret : {"K-SECRET", "T-SECRET", "C-SECRET"})
    EXPECT_EQ(std::string::npos, text.find(secret));
  EXPECT_NE(std::string::npos, text.find("open-pf"));
  EXPECT_NE(std::string::npos, text.find("U1"));
}

}  // namespace
