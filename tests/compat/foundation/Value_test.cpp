#include <gtest/gtest.h>

#include <climits>

#include "compat/foundation/Description.h"
#include "compat/foundation/NumberText.h"
#include "compat/foundation/Value.h"

using fnd::Array;
using fnd::Dictionary;
using fnd::Value;

TEST(Value, NumbersKeepTheirTypeCodes) {
  struct Case {
    Value v;
    char code;
  } cases[] = {
      {Value::numberWithChar(-3), 'c'},
      {Value::numberWithUnsignedChar(200), 'C'},
      {Value::numberWithShort(-300), 's'},
      {Value::numberWithUnsignedShort(60000), 'S'},
      {Value(7), 'i'},
      {Value(7u), 'I'},
      {Value(7L), 'q'},
      {Value(7LL), 'q'},
      {Value(7ULL), 'Q'},
      {Value(1.5f), 'f'},
      {Value(1.5), 'd'},
      {Value(true), 'c'},
  };
  for (const Case& c : cases) EXPECT_EQ(c.v.typeCode(), c.code) << c.v.description();
  EXPECT_EQ(Value("1").typeCode(), 0);
  EXPECT_EQ(Value::numberWithUnsignedChar(200).intValue(), 200);
  EXPECT_EQ(Value(ULLONG_MAX).unsignedLongLongValue(), ULLONG_MAX);
  EXPECT_EQ(Value(ULLONG_MAX).description(), "18446744073709551615");
}

TEST(Value, EqualityAcrossNumberKindsAndContainers) {
  EXPECT_EQ(Value(1), Value(1.0));
  EXPECT_EQ(Value(true), Value(1));
  EXPECT_NE(Value(1), Value("1"));
  EXPECT_NE(Value(-1), Value(ULLONG_MAX));
  Dictionary a{{"x", 1}, {"y", "z"}};
  Dictionary b{{"y", "z"}, {"x", 1LL}};
  EXPECT_EQ(Value(a), Value(b));
  EXPECT_NE(Value(Array{1, 2}), Value(Array{2, 1}));
  EXPECT_EQ(Value(), Value(nullptr));
  EXPECT_EQ(Value(static_cast<const char*>(nullptr)).kind(), Value::Kind::Null);
}

TEST(Value, DictionaryKeepsInsertionOrderAndReplacesInPlace) {
  Value d = Value::dictionary();
  d.mutableDict().setObject(1, "b");
  d.mutableDict().setObject(2, "a");
  d.mutableDict().setObject(3, "c");
  d.mutableDict().setObject(9, "a");
  std::vector<std::string> keys;
  for (const auto& e : d.dict()) keys.push_back(e.first.str());
  EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(d["a"].intValue(), 9);
  d.mutableDict().removeObjectForKey("b");
  EXPECT_EQ(d.count(), 2u);
  EXPECT_TRUE(d["b"].isNull());
}

TEST(Value, CopiesDoNotShareWrites) {
  Value a = Value(Array{1, 2});
  Value b = a;
  b.mutableArray().push_back(3);
  EXPECT_EQ(a.count(), 2u);
  EXPECT_EQ(b.count(), 3u);
  Value s = "x";
  Value t = s;
  t.mutableString() += "y";
  EXPECT_EQ(s.str(), "x");
  EXPECT_EQ(t.str(), "xy");
}

TEST(Description, ScalarTexts) {
  struct Case {
    Value v;
    const char* text;
  } cases[] = {
      {Value(), "<null>"},
      {Value(true), "1"},
      {Value(false), "0"},
      {Value(-42), "-42"},
      {Value(0.1), "0.1"},
      {Value(1.0), "1"},
      {Value(1e20), "1e+20"},
      {Value(3.14f), "3.14"},
      {Value("plain text"), "plain text"},
      {Value::data("\x0a\x1b\x2c\x3d\x4e\x5f", 6), "<0a1b2c3d 4e5f>"},
      {Value::data(nullptr, 0), "<>"},
      {Value::date(978307200), "2001-01-01 00:00:00 +0000"},
      {Value::date(-0.5), "1969-12-31 23:59:59 +0000"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.v.description(), c.text);
}

TEST(Description, ContainersInThePhonesLayout) {
  EXPECT_EQ(Value(Array{"a", "b"}).description(), "(\n    a,\n    b\n)");
  EXPECT_EQ(Value(Array{}).description(), "(\n)");
  EXPECT_EQ(Value(Dictionary{}).description(), "{\n}");
  EXPECT_EQ(Value(Dictionary{{"key", "value"}, {"n", 3}}).description(),
            "{\n    key = value;\n    n = 3;\n}");
  // Nested containers start after their own indentation, as the phone prints them.
  Value nested = Dictionary{{"inner", Dictionary{{"x", 1}}}, {"list", Array{1, Dictionary{{"y", 2}}}}};
  EXPECT_EQ(nested.description(),
            "{\n"
            "    inner =     {\n"
            "        x = 1;\n"
            "    };\n"
            "    list =     (\n"
            "        1,\n"
            "                {\n"
            "            y = 2;\n"
            "        }\n"
            "    );\n"
            "}");
}

TEST(Description, StringsInContainersQuotedUnlessAlphanumeric) {
  Value v =
      Array{"abc123", "", "two words", "a_b", "q\"\\\n", "\xe4\xb8\xad\xe6\x96\x87", "\xf0\x9f\x98\x80"};
  EXPECT_EQ(v.description(),
            "(\n"
            "    abc123,\n"
            "    \"\",\n"
            "    \"two words\",\n"
            "    \"a_b\",\n"
            "    \"q\\\"\\\\\\n\",\n"
            "    \"\\U4e2d\\U6587\",\n"
            "    \"\\Ud83d\\Ude00\"\n"
            ")");
  EXPECT_EQ(Value(Dictionary{{"access_token", "t-1"}}).description(),
            "{\n    \"access_token\" = \"t-1\";\n}");
}

TEST(NumberText, LeadingNumberReadings) {
  struct Case {
    const char* text;
    int i;
    long long ll;
    double d;
    bool b;
  } cases[] = {
      {"12x", 12, 12, 12, true},
      {"  -7", -7, -7, -7, true},
      {"+3.9e2z", 3, 3, 390, true},
      {"x12", 0, 0, 0, false},
      {"", 0, 0, 0, false},
      {".5", 0, 0, 0.5, false},
      {"1.", 1, 1, 1, true},
      {"1e", 1, 1, 1, true},
      {"0x1A", 0, 0, 0, false},
      {"inf", 0, 0, 0, false},
      {"99999999999", INT_MAX, 99999999999LL, 99999999999.0, true},
      {"-99999999999", INT_MIN, -99999999999LL, -99999999999.0, true},
      {"99999999999999999999", INT_MAX, LLONG_MAX, 1e20, true},
      {"-9223372036854775808", INT_MIN, LLONG_MIN, -9223372036854775808.0, true},
      {"YES", 0, 0, 0, true},
      {"true", 0, 0, 0, true},
      {"no", 0, 0, 0, false},
      {"007", 7, 7, 7, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fnd::intValueOf(c.text), c.i) << c.text;
    EXPECT_EQ(fnd::longLongValueOf(c.text), c.ll) << c.text;
    EXPECT_DOUBLE_EQ(fnd::doubleValueOf(c.text), c.d) << c.text;
    EXPECT_EQ(fnd::boolValueOf(c.text), c.b) << c.text;
    EXPECT_EQ(Value(c.text).intValue(), c.i) << c.text;
  }
}
