// Structures declared by property names, under both variants' rules.
#include <gtest/gtest.h>

#include <type_traits>

#include "support/wyz/WyzTestTypes.h"

namespace wyztest {
namespace {

using fnd::Value;
using wyz::Bytes;

template <class V>
class WyzObjectsTest : public ::testing::Test {};
using Variants = ::testing::Types<Sdk, Push>;
TYPED_TEST_SUITE(WyzObjectsTest, Variants);

TYPED_TEST(WyzObjectsTest, FieldsGoOutInTagOrderOptionalScalarsAlways) {
  typename TypeParam::AB ab;
  ab.setWyz_a("x");
  Bytes out;
  ASSERT_TRUE(ab.toData(out));
  EXPECT_EQ(hex(out), hex(B({0x16, 0x01, 'x', 0x2C}))) << "tag 1 first; the optional int 0 as a zero head";
  auto back = TypeParam::AB::objectFromData(B({0x16, 0x01, 'y', 0x20, 0x05}));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->wyz_a().str(), "y");
  EXPECT_EQ(back->wyz_b(), 5);
  EXPECT_FALSE(TypeParam::AB::objectFromData(Bytes())) << "no instance for no bytes";
}

TYPED_TEST(WyzObjectsTest, ListsOfStructuresAndMapsComeBackTyped) {
  auto leaf = std::make_shared<typename TypeParam::Leaf>();
  leaf->setWyz_flag(1);
  leaf->setWyz_level(3);
  Bytes leafBytes;
  ASSERT_TRUE(leaf->toData(leafBytes));
  EXPECT_EQ(hex(leafBytes), hex(B({0x10, 0x01, 0x2C, 0x30, 0x03})));

  typename TypeParam::Holder holder;
  holder.setWyz_leaves(Value(fnd::Array{Value(std::shared_ptr<fnd::ValueObject>(leaf))}));
  fnd::Dictionary counts;
  counts.setObject(Value(9), Value("n"));
  holder.setWyz_counts(Value(counts));
  Bytes bytes;
  ASSERT_TRUE(holder.toData(bytes));
  EXPECT_EQ(hex(bytes), hex(B({0x39, 0x00, 0x01, 0x0A, 0x10, 0x01, 0x2C, 0x30, 0x03, 0x0B, 0x48, 0x00, 0x01,
                               0x06, 0x01, 'n', 0x10, 0x09})));
  auto back = TypeParam::Holder::objectFromData(bytes);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->wyz_leaves().count(), 1u);
  auto first = back->wyz_leaves().objectAtIndex(0).template objectAs<typename TypeParam::Leaf>();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->wyz_level(), 3);
  EXPECT_EQ(back->wyz_counts()["n"].intValue(), 9);
}

TEST(WyzObjectsVariantsTest, RequiredNilEndsTheSdkEncodingAndIsLeftOutByThePushClient) {
  sdk::AB a;
  Bytes out;
  EXPECT_FALSE(a.toData(out));
  push::AB b;
  ASSERT_TRUE(b.toData(out));
  EXPECT_EQ(hex(out), hex(B({0x2C})));
}

TEST(WyzObjectsVariantsTest, PropertyNamesParseByEachVariantsRules) {
  struct Case {
    const char* property;
    bool sdkField;
    const char* sdkName;
    bool pushField;
    const char* pushName;
    int tag;
    bool required;
  };
  const Case cases[] = {
      {"wyzv2_p_1_r_my_name", true, "wyz_my", true, "wyz_my_name", 1, true},
      {"wyzv2_p_12_o_appid", true, "wyz_appid", true, "wyz_appid", 12, false},
      {"wyzv2_p_3_r_vips__x_VOVIP", true, "wyz_vips", true, "wyz_vips__x_VOVIP", 3, true},
      {"wyzv2_p_1_o_list__b0x9i_VONSNumber", true, "wyz_list", true, "wyz_list", 1, false},
      {"p_1_r_a", false, "", false, "", 0, false},
  };
  for (const Case& c : cases) {
    hix::WyzPropertyInfo s;
    bool sdkOk = false;
    try {
      sdkOk = wyz::parsePropertyName<hix::WyzSdkPolicy>(c.property, s);
    } catch (const wyz::AssertionFailure&) {
    }
    EXPECT_EQ(sdkOk, c.sdkField) << c.property;
    if (sdkOk) {
      EXPECT_EQ(s.name, c.sdkName) << c.property;
    }
    kp::KPWyzPropertyInfo p;
    bool pushOk = wyz::parsePropertyName<kp::KPWyzPolicy>(c.property, p);
    EXPECT_EQ(pushOk, c.pushField) << c.property;
    if (!pushOk) continue;
    EXPECT_EQ(p.name, c.pushName) << c.property;
    EXPECT_EQ(p.tag, c.tag) << c.property;
    EXPECT_EQ(p.flag, c.required) << c.property;
  }
}

TEST(WyzObjectsVariantsTest, DescriptionStringsParseToPairsAndClasses) {
  using D = hix::WyzDesc;
  auto d = wyz::analyzeExtStr<hix::WyzSdkPolicy>("M09ONSStringVONSNumber");
  ASSERT_TRUE(d);
  ASSERT_EQ(d->kind, D::Pair);
  EXPECT_EQ(d->key->kind, D::String);
  ASSERT_EQ(d->value->kind, D::Pair);
  EXPECT_FALSE(d->value->key);
  EXPECT_EQ(d->value->value->kind, D::Number);

  auto nested = wyz::pairFromExtStr<hix::WyzSdkPolicy>("M09ONSStringM09ONSStringONSData");
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->value->value->kind, D::Data);
  EXPECT_THROW(wyz::pairFromExtStr<hix::WyzSdkPolicy>("ONSString"), wyz::AssertionFailure);
  EXPECT_THROW(wyz::pairFromExtStr<hix::WyzSdkPolicy>("V" + std::string(127, 'O')), wyz::AssertionFailure);
  EXPECT_THROW(wyz::analyzeExtStr<hix::WyzSdkPolicy>("X"), wyz::AssertionFailure);
  EXPECT_FALSE(wyz::analyzeExtStr<hix::WyzSdkPolicy>("ONoSuchClass"));
  EXPECT_FALSE(wyz::analyzeExtStr<kp::KPWyzPolicy>("X")) << "the push client answers nil";
}

// A field of unsigned 64 bits is neither written nor read.
class WideField : public hix::WyzObjectV2 {
 public:
  WideField() : hix::WyzObjectV2(info()) {}
  static const hix::WyzClassInfo& info() {
    static const hix::WyzClassInfo* made =
        hix::WyzClassInfo::define("WideField", "Test.WideField", [] { return std::make_shared<WideField>(); },
                                  {{"wyzv2_p_1_r_big", "Q", [] { return Value(0ull); }, nullptr}});
    return *made;
  }
};

TEST(WyzObjectsVariantsTest, UnsignedSixtyFourBitFieldFailsTheSdkEncoding) {
  WideField w;
  Bytes out;
  EXPECT_FALSE(w.toData(out));
  EXPECT_FALSE(w.fromData(B({0x10, 0x01})));
}

// Slots with a text, a list and an object to start from.
class Initials : public hix::WyzObjectV2 {
 public:
  Initials() : hix::WyzObjectV2(info()) {}
  static const hix::WyzClassInfo& info() {
    static const hix::WyzClassInfo* made = hix::WyzClassInfo::define(
        "Initials", "Test.Initials", [] { return std::make_shared<Initials>(); },
        {{"wyzv2_p_0_r_text", "@\"NSMutableString\"", [] { return Value("start"); }, nullptr},
         {"wyzv2_p_1_r_list", "@\"NSMutableArray\"", [] { return Value(fnd::Array{Value(1)}); }, nullptr},
         {"wyzv2_p_2_r_leaf", "@\"Leaf\"",
          [] { return Value(std::shared_ptr<fnd::ValueObject>(std::make_shared<sdk::Leaf>())); }, nullptr}});
    return *made;
  }
  Value& at(int i) { return slots_[size_t(i)]; }
};

// Structures of one class start from the same initial values, each its
// own: a change in place through one leaves the others as declared, and an
// object slot holds an object of each structure's own.
TEST(WyzObjectsVariantsTest, EachStructureStartsFromInitialValuesOfItsOwn) {
  Initials a;
  a.at(0).mutableString() += " changed";
  a.at(1).mutableArray().push_back(Value(2));
  Initials b;
  EXPECT_EQ(a.valueForKey("wyz_text").str(), "start changed");
  EXPECT_EQ(a.valueForKey("wyz_list").count(), 2u);
  EXPECT_EQ(b.valueForKey("wyz_text").str(), "start");
  EXPECT_EQ(b.valueForKey("wyz_list").count(), 1u);
  Initials c;
  c.at(0).mutableString() = "other";
  EXPECT_EQ(b.valueForKey("wyz_text").str(), "start");
  ASSERT_NE(b.valueForKey("wyz_leaf").object(), nullptr);
  EXPECT_NE(b.valueForKey("wyz_leaf").object(), c.valueForKey("wyz_leaf").object());
  EXPECT_NE(a.valueForKey("wyz_leaf").object(), b.valueForKey("wyz_leaf").object());
}

// Fields of the type codes "l" and "L", as a 64-bit platform declares a
// long: 32 bits wide.
template <class Base>
class LongFields : public Base {
 public:
  LongFields() : Base(info()) {}
  static const typename Base::Info& info() {
    static const typename Base::Info* made =
        Base::Info::define(Base::Variant::kPush ? "PushLongFields" : "LongFields", "Test.LongFields",
                           [] { return std::make_shared<LongFields>(); },
                           {{"wyzv2_p_0_r_l", "l", [] { return Value(0); }, nullptr},
                            {"wyzv2_p_1_r_ul", "L", [] { return Value(0u); }, nullptr}});
    return *made;
  }
};

TYPED_TEST(WyzObjectsTest, LongFieldsKeepThirtyTwoBits) {
  using Fields = LongFields<typename std::conditional<std::is_same<TypeParam, Sdk>::value, hix::WyzObjectV2,
                                                      kp::KPWyzObjectV2>::type>;
  Fields f;
  // 2^32 + 5 at tag 0 (eight bytes), -1 at tag 1 (one byte).
  ASSERT_TRUE(f.fromData(B({0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x05, 0x10, 0xFF})));
  EXPECT_EQ(f.valueForKey("wyz_l").longLongValue(), 5);
  EXPECT_EQ(f.valueForKey("wyz_ul").longLongValue(), 4294967295LL);
  Bytes out;
  ASSERT_TRUE(f.toData(out));
  // 5 in one byte; 2^32 - 1 by value, above the signed 32-bit range.
  EXPECT_EQ(hex(out), hex(B({0x00, 0x05, 0x13, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF})));
  ASSERT_TRUE(f.fromData(B({0x02, 0x80, 0x00, 0x00, 0x00, 0x1C})));
  EXPECT_EQ(f.valueForKey("wyz_l").longLongValue(), -2147483648LL);
  EXPECT_EQ(f.valueForKey("wyz_ul").longLongValue(), 0);
}

// Optional number fields of several type codes, to read every width of
// number into.
template <class Base>
class NumberFields : public Base {
 public:
  NumberFields() : Base(info()) {}
  static const typename Base::Info& info() {
    static const typename Base::Info* made =
        Base::Info::define(Base::Variant::kPush ? "PushNumberFields" : "NumberFields", "Test.NumberFields",
                           [] { return std::make_shared<NumberFields>(); },
                           {{"wyzv2_p_0_o_c", "c", [] { return Value(0); }, nullptr},
                            {"wyzv2_p_1_o_S", "S", [] { return Value(0); }, nullptr},
                            {"wyzv2_p_2_o_i", "i", [] { return Value(0); }, nullptr},
                            {"wyzv2_p_3_o_q", "q", [] { return Value(0); }, nullptr},
                            {"wyzv2_p_4_o_f", "f", [] { return Value(0); }, nullptr},
                            {"wyzv2_p_5_o_d", "d", [] { return Value(0); }, nullptr},
                            {"wyzv2_p_6_o_B", "B", [] { return Value(0); }, nullptr}});
    return *made;
  }
};

// A number comes back as its field's type, whatever width the wire gives it.
TYPED_TEST(WyzObjectsTest, NumbersTakeTheTypeOfTheirField) {
  using Fields = NumberFields<typename std::conditional<std::is_same<TypeParam, Sdk>::value, hix::WyzObjectV2,
                                                        kp::KPWyzObjectV2>::type>;
  struct Case {
    Bytes wire;
    const char* key;
    double value;
    char code;
  } cases[] = {
      {B({0x01, 0x01, 0x2C}), "wyz_c", 44, 'c'},  // 300 cut to eight bits
      {B({0x10, 0xFF}), "wyz_S", 65535, 'S'},
      {B({0x23, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x05}), "wyz_i", 5, 'i'},
      {B({0x3C}), "wyz_q", 0, 'q'},
      {B({0x42, 0x00, 0x01, 0x11, 0x70}), "wyz_f", 70000, 'f'},
      {B({0x24, 0x40, 0x30, 0x00, 0x00}), "wyz_i", 2, 'i'},  // 2.75 to an integer field
      {B({0x55, 0x3F, 0xF8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}), "wyz_d", 1.5, 'd'},
      {B({0x60, 0x07}), "wyz_B", 1, 'c'},  // a boolean, which reports 'c'
  };
  for (const Case& c : cases) {
    Fields f;
    ASSERT_TRUE(f.fromData(c.wire)) << c.key;
    Value v = f.valueForKey(c.key);
    EXPECT_EQ(v.doubleValue(), c.value) << c.key << " " << hex(c.wire);
    EXPECT_EQ(v.typeCode(), c.code) << c.key << " " << hex(c.wire);
  }
}

class ColorHelper : public hix::WyzEnumHelper {
 public:
  std::string className() const override { return "ColorHelper"; }
  std::string etos(int v) const override { return v == 1 ? "Color_RED" : ""; }
  int stoe(const std::string& s) const override {
    asked = s;
    return s == "Color_RED" ? 1 : -1;
  }
  mutable std::string asked;
};

TEST(WyzObjectsVariantsTest, EnumerationNamesDropTheEnumerationsName) {
  ColorHelper h;
  EXPECT_EQ(h.eto_s(1), "RED");
  EXPECT_EQ(h.eto_s(2), "");
  EXPECT_EQ(h._stoe("RED"), 1);
  EXPECT_EQ(h.asked, "Color_RED");
  std::string ab = "ab", ax = "ax", ab2 = "ab";
  EXPECT_FALSE(hix::isWyzEnumStringEqual(&ab, &ax));
  EXPECT_TRUE(hix::isWyzEnumStringEqual(&ab, &ab2));
}

}  // namespace
}  // namespace wyztest
