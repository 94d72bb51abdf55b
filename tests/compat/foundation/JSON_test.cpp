#include <gtest/gtest.h>

#include <climits>

#include "compat/foundation/JSON.h"

using namespace fnd;

TEST(JSON, ReadsNumbersWithTheirKindsAndRoundTrips) {
  std::string err;
  Value v = NSJSONSerialization::JSONObjectWithString(
      R"({"i":-5,"big":18446744073709551615,"d":0.5,"t":true,"n":null,"s":"a\/b\u4e2d","a":[1,[2,{}]]})", 0,
      &err);
  ASSERT_TRUE(v.isDictionary()) << err;
  EXPECT_EQ(v["i"].typeCode(), 'q');
  EXPECT_EQ(v["i"].intValue(), -5);
  EXPECT_EQ(v["big"].typeCode(), 'Q');
  EXPECT_EQ(v["big"].unsignedLongLongValue(), ULLONG_MAX);
  EXPECT_EQ(v["d"].typeCode(), 'd');
  EXPECT_TRUE(v["t"].isBool());
  EXPECT_TRUE(v["n"].isNull());
  EXPECT_TRUE(v.dict().find("n"));
  EXPECT_EQ(v["s"].str(), "a/b\xe4\xb8\xad");
  // Written back and read again, the same value.
  std::optional<std::string> text = NSJSONSerialization::stringWithJSONObject(v);
  ASSERT_TRUE(text);
  EXPECT_EQ(NSJSONSerialization::JSONObjectWithString(*text), v);
}

TEST(JSON, WritesInInsertionOrderAsThePlatformDoes) {
  Value v =
      Dictionary{{"z", 1}, {"a", "x/y\"\n"}, {"f", 0.1}, {"b", false}, {"l", Array{}}, {"m", Dictionary{}}};
  EXPECT_EQ(NSJSONSerialization::stringWithJSONObject(v).value(),
            R"({"z":1,"a":"x\/y\"\n","f":0.1,"b":false,"l":[],"m":{}})");
  EXPECT_EQ(NSJSONSerialization::stringWithJSONObject(v, NSJSONWritingSortedKeys).value(),
            R"({"a":"x\/y\"\n","b":false,"f":0.1,"l":[],"m":{},"z":1})");
  Value nested = Dictionary{{"k", Array{1, "\xe4\xb8\xad"}}};
  EXPECT_EQ(NSJSONSerialization::stringWithJSONObject(nested, NSJSONWritingPrettyPrinted).value(),
            "{\n  \"k\" : [\n    1,\n    \"\xe4\xb8\xad\"\n  ]\n}");
}

TEST(JSON, RepeatedKeyKeepsTheLastValue) {
  Value v = NSJSONSerialization::JSONObjectWithString(R"({"a":1,"a":2})");
  ASSERT_TRUE(v.isDictionary());
  EXPECT_EQ(v.count(), 1u);
  EXPECT_EQ(v["a"].intValue(), 2);
}

TEST(JSON, FragmentsOnlyWhenAsked) {
  EXPECT_TRUE(NSJSONSerialization::JSONObjectWithString("42").isNull());
  EXPECT_EQ(NSJSONSerialization::JSONObjectWithString("42", NSJSONReadingAllowFragments).intValue(), 42);
  EXPECT_EQ(NSJSONSerialization::JSONObjectWithString("\"s\"", NSJSONReadingAllowFragments).str(), "s");
  EXPECT_FALSE(NSJSONSerialization::stringWithJSONObject(Value("s")));
  EXPECT_EQ(NSJSONSerialization::stringWithJSONObject(Value("s"), NSJSONWritingFragmentsAllowed).value(),
            "\"s\"");
  EXPECT_EQ(NSJSONSerialization::stringWithJSONObject(Value(), NSJSONWritingFragmentsAllowed).value(),
            "null");
}

TEST(JSON, BadInputGivesAnErrorAndNoValue) {
  for (const std::string& bad :
       {std::string("{"), std::string("[1,]"), std::string("{\"a\":1} x"), std::string("{'a':1}"),
        std::string("[\"\xff\"]"), std::string(2000, '['), std::string("")}) {
    std::string err;
    EXPECT_TRUE(NSJSONSerialization::JSONObjectWithString(bad, 0, &err).isNull()) << bad.substr(0, 20);
    EXPECT_FALSE(err.empty());
  }
  // Values JSON cannot hold are refused when writing.
  EXPECT_FALSE(NSJSONSerialization::stringWithJSONObject(Array{Value::data(nullptr, 0)}));
  EXPECT_FALSE(NSJSONSerialization::stringWithJSONObject(Array{Value(1.0 / 0.0)}));
  Dictionary numberKey;
  numberKey.setObject(1, 2);
  EXPECT_FALSE(NSJSONSerialization::stringWithJSONObject(Value(numberKey)));
}
