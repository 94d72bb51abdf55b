// The writer and reader of both variants against bytes worked out by hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/util/zelLog.h"
#include "ZEL_Platform/platform/zelLogout.h"

#include "support/wyz/WyzTestTypes.h"

namespace wyztest {
namespace {

void flushLogForTest() { zelframe::flushLog(); }

using fnd::Value;
using wyz::Bytes;

template <class V>
class WyzStreamsTest : public ::testing::Test {};
using Variants = ::testing::Types<Sdk, Push>;
TYPED_TEST_SUITE(WyzStreamsTest, Variants);

template <class V>
using Out = wyz::OutputStream<typename V::Policy>;
template <class V>
using In = wyz::InputStream<typename V::Policy>;

template <class V>
wyz::Bytes written(const std::function<void(Out<V>&)>& write) {
  Out<V> out;
  write(out);
  return out.data();
}

TYPED_TEST(WyzStreamsTest, IntegersTakeTheSmallestWidthAndHeadsTheirTag) {
  struct Case {
    int64_t value;
    int tag;
    Bytes bytes;
  };
  const Case cases[] = {
      {0, 1, B({0x1C})},
      {127, 0, B({0x00, 0x7F})},
      {128, 0, B({0x01, 0x00, 0x80})},
      {-129, 0, B({0x01, 0xFF, 0x7F})},
      {32768, 0, B({0x02, 0x00, 0x00, 0x80, 0x00})},
      {2147483648LL, 0, B({0x03, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00})},
      {-1, 14, B({0xE0, 0xFF})},
      {-1, 15, B({0xF0, 0x0F, 0xFF})},
      {0, 200, B({0xFC, 0xC8})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hex(written<TypeParam>([&](auto& o) { o.writeInt(c.value, c.tag); })), hex(c.bytes))
        << c.value << " at tag " << c.tag;
    In<TypeParam> in(c.bytes.data(), int(c.bytes.size()));
    EXPECT_EQ(in.readInt(c.tag), c.value);
  }
}

// Only tags 0 to 14 share the byte with the type: one above 255 or below 0
// takes the two-byte head, whatever its low byte.
TYPED_TEST(WyzStreamsTest, TagsOutsideTheByteTakeTheTwoByteHead) {
  struct Case {
    const char* what;
    std::function<void(Out<TypeParam>&)> write;
    Bytes bytes;
  };
  const Case cases[] = {
      {"zero at 256", [](auto& o) { o.writeInt(0, 256); }, B({0xFC, 0x00})},
      {"7 at -1", [](auto& o) { o.writeInt(7, -1); }, B({0xF0, 0xFF, 0x07})},
      {"300 at 270", [](auto& o) { o.writeInt(300, 270); }, B({0xF1, 0x0E, 0x01, 0x2C})},
      {"a string at 257", [](auto& o) { o.writeString(Value("a"), 257, true); }, B({0xF6, 0x01, 0x01, 'a'})},
      {"a float at -16", [](auto& o) { o.writeFloat(0.5f, -16); }, B({0xF4, 0xF0, 0x3F, 0x00, 0x00, 0x00})},
      {"an empty list at 512", [](auto& o) { o.writeArray(Value::array(), 512, true); },
       B({0xF9, 0x00, 0x0C})},
      {"bytes at 256", [](auto& o) { o.writeData(Value::data(nullptr, 0), 256, true); },
       B({0xFD, 0x00, 0x00, 0x0C})},
      {"a bare head at -256", [](auto& o) { o.writeTag(-256, 11); }, B({0xFB, 0x00})},
      {"a bare head at 14", [](auto& o) { o.writeTag(14, 11); }, B({0xEB})},
  };
  for (const Case& c : cases) EXPECT_EQ(hex(written<TypeParam>(c.write)), hex(c.bytes)) << c.what;
}

TYPED_TEST(WyzStreamsTest, StringsFloatsAndEmptyContainers) {
  std::string s255(255, 'a'), s256(256, 'b');
  struct Case {
    const char* what;
    std::function<void(Out<TypeParam>&)> write;
    Bytes bytes;
  };
  const Case cases[] = {
      {"255 bytes", [&](auto& o) { o.writeString(Value(s255), 0, true); },
       B({0x06, 0xFF}) + Bytes(s255.begin(), s255.end())},
      {"256 bytes", [&](auto& o) { o.writeString(Value(s256), 0, true); },
       B({0x07, 0x00, 0x00, 0x01, 0x00}) + Bytes(s256.begin(), s256.end())},
      {"empty string", [](auto& o) { o.writeString(Value(""), 0, true); }, B({0x06, 0x00})},
      {"two Chinese characters", [](auto& o) { o.writeString(Value("主公"), 0, true); },
       B({0x06, 0x06, 0xE4, 0xB8, 0xBB, 0xE5, 0x85, 0xAC})},
      {"float", [](auto& o) { o.writeFloat(0.5f, 0); }, B({0x04, 0x3F, 0x00, 0x00, 0x00})},
      {"double", [](auto& o) { o.writeDouble(1.0, 0); }, B({0x05, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0})},
      {"double number", [](auto& o) { o.writeNumber(Value(1.0), 0, true); },
       B({0x05, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0})},
      {"bool number", [](auto& o) { o.writeNumber(Value(true), 0, true); }, B({0x00, 0x01})},
      {"empty array", [](auto& o) { o.writeArray(Value::array(), 2, true); }, B({0x29, 0x0C})},
      {"empty dictionary", [](auto& o) { o.writeDictionary(Value::dictionary(), 3, true); }, B({0x38, 0x0C})},
      {"empty bytes", [](auto& o) { o.writeData(Value::data(Bytes()), 1, true); }, B({0x1D, 0x00, 0x0C})},
      {"empty structure",
       [](auto& o) {
         o.writeObject(
             Value(std::shared_ptr<fnd::ValueObject>(std::make_shared<typename TypeParam::Empty>())), 4,
             true);
       },
       B({0x4A, 0x0B})},
      {"optional nil", [](auto& o) { o.writeString(Value(), 0, false); }, B({})},
  };
  for (const Case& c : cases) EXPECT_EQ(hex(written<TypeParam>(c.write)), hex(c.bytes)) << c.what;
}

TYPED_TEST(WyzStreamsTest, CapacityStartsAtOneAndDoubles) {
  for (int capacity : {0, -5}) {
    Out<TypeParam> out(capacity);
    EXPECT_EQ(out.streamSize(), 1);
    EXPECT_TRUE(out.data().empty());
    out.writeInt(-129, 0);
    EXPECT_EQ(out.streamSize(), 4);
    EXPECT_EQ(hex(out.data()), hex(B({0x01, 0xFF, 0x7F})));
  }
  EXPECT_EQ(Out<TypeParam>::streamWithCapability(10)->streamSize(), 74);
}

TYPED_TEST(WyzStreamsTest, ReaderAnswersByTheHeadItFinds) {
  using D = wyz::Desc<typename TypeParam::Policy>;
  {
    Bytes b = B({0x3C});
    In<TypeParam> in(b.data(), int(b.size()));
    EXPECT_TRUE(in.readNumber(2, false).isNull()) << "tag 2 asked, tag 3 found";
    Value zero = in.readNumber(3, false);
    ASSERT_TRUE(zero.isNumber());
    EXPECT_EQ(zero.longLongValue(), 0);
    EXPECT_EQ(zero.typeCode(), 'c');
  }
  {
    Bytes b = B({0xF6, 0x14, 0x00});
    In<TypeParam> in(b.data(), int(b.size()));
    ASSERT_TRUE(in.peakHead());
    EXPECT_EQ(in.headTag(), 20);
    EXPECT_EQ(in.headType(), 6);
    EXPECT_EQ(in.cursor(), 0);
    EXPECT_EQ(in.readString(20, true).str(), "");
  }
  {
    std::string s256(256, 'q');
    Bytes b = B({0x07, 0x00, 0x00, 0x01, 0x00}) + Bytes(s256.begin(), s256.end());
    In<TypeParam> in(b.data(), int(b.size()));
    EXPECT_EQ(in.readString(0, true).str(), s256);
  }
  {
    Bytes b = B({0x09, 0x0C, 0x18, 0x00, 0x02, 0x06, 0x01, 'k', 0x10, 0x01, 0x06, 0x01, 'k', 0x10, 0x02});
    In<TypeParam> in(b.data(), int(b.size()));
    Value list = in.readArray(0, true, D::of(D::Number));
    EXPECT_TRUE(list.isArray());
    EXPECT_EQ(list.count(), 0u);
    D pair = D::pair(std::make_shared<D>(D::of(D::String)), std::make_shared<D>(D::of(D::Number)));
    Value map = in.readDictionary(1, true, pair);
    ASSERT_EQ(map.count(), 1u) << "the later equal key replaces the earlier";
    EXPECT_EQ(map["k"].intValue(), 2);
    EXPECT_EQ(in.cursor(), int(b.size()));
  }
  {
    In<TypeParam> in(nullptr, 0);
    EXPECT_FALSE(in.peakHead());
    EXPECT_TRUE(in.readNumber(0, false).isNull());
    EXPECT_TRUE(in.readString(0, false).isNull());
    EXPECT_TRUE(in.readObject(0, false, D::of(D::Struct, &TypeParam::K01::classInfo())).isNull());
  }
}

TYPED_TEST(WyzStreamsTest, StructureReadSkipsWhatTheClassDoesNotKnow) {
  using D = wyz::Desc<typename TypeParam::Policy>;
  // tags 0 and 1, then 5 holding a list of one structure with a string;
  // then a field after the structure.
  Bytes b = B({0x0A, 0x00, 0x07, 0x16, 0x02, 'h',  'i',  0x5A, 0x09, 0x00,
               0x01, 0x0A, 0x06, 0x01, 'z',  0x0B, 0x0B, 0x0B, 0x10, 0x2A});
  In<TypeParam> in(b.data(), int(b.size()));
  Value v = in.readObject(0, true, D::of(D::Struct, &TypeParam::K01::classInfo()));
  auto k = v.objectAs<typename TypeParam::K01>();
  ASSERT_TRUE(k);
  EXPECT_EQ(k->wyz_x(), 7);
  EXPECT_EQ(k->wyz_y().str(), "hi");
  EXPECT_EQ(in.cursor(), 18);
  EXPECT_EQ(in.readInt(1), 42);

  // A class that knows 0 and 2 finds 2 absent behind the unknown tag 1.
  Bytes c = B({0x0A, 0x00, 0x07, 0x10, 0x01, 0x20, 0x05, 0x0B});
  In<TypeParam> in2(c.data(), int(c.size()));
  auto k2 = in2.readObject(0, true, D::of(D::Struct, &TypeParam::K02::classInfo()))
                .template objectAs<typename TypeParam::K02>();
  ASSERT_TRUE(k2);
  EXPECT_EQ(k2->wyz_x(), 7);
  EXPECT_EQ(k2->wyz_z(), 0);
  EXPECT_EQ(in2.cursor(), int(c.size()));

  // An empty structure: a fresh instance whose fields were never read, even
  // the required ones.
  Bytes e = B({0x0A, 0x0B});
  In<TypeParam> in3(e.data(), int(e.size()));
  auto k3 = in3.readObject(0, true, D::of(D::Struct, &TypeParam::K01::classInfo()))
                .template objectAs<typename TypeParam::K01>();
  ASSERT_TRUE(k3);
  EXPECT_EQ(k3->wyz_y().str(), "");
}

// Where the variants part: the SDK raises with the condition, the push
// client logs and goes on.
TEST(WyzVariantsTest, FailedChecksRaiseInTheSdkAndPassInThePushClient) {
  using SdkD = hix::WyzDesc;
  struct Case {
    const char* what;
    Bytes bytes;
    std::function<Value(hix::WyzInputStream&)> sdkRead;
    std::function<Value(kp::KPWyzInputStream&)> pushRead;
    const char* condition;  // of the SDK's exception
    bool pushGivesEmptyString;
  };
  const Case cases[] = {
      {"required field absent", B({0x10, 0x01}), [](auto& in) { return in.readNumber(0, true); },
       [](auto& in) { return in.readNumber(0, true); }, "required == NO", false},
      {"invalid UTF-8", B({0x06, 0x02, 0xFF, 0xFE}), [](auto& in) { return in.readString(0, true); },
       [](auto& in) { return in.readString(0, true); }, nullptr, true},
      {"string cut short", B({0x06, 0x05, 'a', 'b'}), [](auto& in) { return in.readString(0, true); },
       [](auto& in) { return in.readString(0, true); }, "_cursor + length <= _streamSize", false},
      {"structure end missing", B({0x0A, 0x00, 0x07, 0x16, 0x02, 'h', 'i'}),
       [](auto& in) { return in.readObject(0, true, SdkD::of(SdkD::Struct, &sdk::K01::classInfo())); },
       [](auto& in) {
         return in.readObject(0, true, kp::KPWyzDesc::of(kp::KPWyzDesc::Struct, &push::K01::classInfo()));
       },
       "_headType == WYZ_TYPE_STRUCT_E", false},
      {"byte block cut short", B({0x0D, 0x00, 0x00, 0x09, 'a'}),
       [](auto& in) { return in.readData(0, true); }, [](auto& in) { return in.readData(0, true); },
       "_cursor + length <= _streamSize", false},
  };
  for (const Case& c : cases) {
    hix::WyzInputStream sdkIn(c.bytes.data(), int(c.bytes.size()));
    if (c.condition) {
      try {
        c.sdkRead(sdkIn);
        ADD_FAILURE() << c.what << ": no exception";
      } catch (const wyz::AssertionFailure& e) {
        EXPECT_STREQ(e.what(), c.condition) << c.what;
      }
    } else {
      EXPECT_TRUE(c.sdkRead(sdkIn).isNull()) << c.what;
      EXPECT_EQ(sdkIn.cursor(), int(c.bytes.size())) << c.what;
    }
    kp::KPWyzInputStream pushIn(c.bytes.data(), int(c.bytes.size()));
    Value pushed = c.pushRead(pushIn);
    if (c.pushGivesEmptyString) {
      EXPECT_TRUE(pushed.isString()) << c.what;
    }
    EXPECT_LE(pushIn.cursor(), int(c.bytes.size())) << c.what;
  }
}

TEST(WyzVariantsTest, WritingRequiredNilRaisesInTheSdkAndWritesNothingInThePushClient) {
  hix::WyzOutputStream sdkOut;
  EXPECT_THROW(sdkOut.writeString(Value(), 0, true), wyz::AssertionFailure);
  EXPECT_THROW(sdkOut.writeNumber(Value("x"), 0, true), wyz::AssertionFailure);
  EXPECT_THROW(sdkOut.writeAnything(Value::date(1), 0, true), wyz::AssertionFailure);
  kp::KPWyzOutputStream pushOut;
  pushOut.writeString(Value(), 0, true);
  pushOut.writeNumber(Value("x"), 0, true);
  pushOut.writeAnything(Value::date(1), 0, true);
  EXPECT_EQ(pushOut.cursor(), 0);
}

// A list count from the data is bounded by the bytes left, before anything
// is made for it.
TEST(WyzVariantsTest, ListCountBeyondTheBytesLeftReadsNothing) {
  Bytes b = B({0x09, 0x03, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x01});
  kp::KPWyzInputStream pushIn(b.data(), int(b.size()));
  EXPECT_TRUE(pushIn.readArray(0, true, kp::KPWyzDesc::of(kp::KPWyzDesc::Number)).isNull());
  hix::WyzInputStream sdkIn(b.data(), int(b.size()));
  EXPECT_THROW(sdkIn.readArray(0, true, hix::WyzDesc::of(hix::WyzDesc::Number)), wyz::AssertionFailure);
}

// A map count whose double does not fit 64 bits is refused as any count
// beyond the bytes left (no product is formed: UBSan finds none).
TEST(WyzVariantsTest, AMapCountTooLargeToDoubleReadsNothing) {
  Bytes b = B({0x08, 0x03, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x10, 0x02});
  auto pair = std::make_shared<kp::KPWyzDesc>(
      kp::KPWyzDesc::pair(std::make_shared<kp::KPWyzDesc>(kp::KPWyzDesc::of(kp::KPWyzDesc::Number)),
                          std::make_shared<kp::KPWyzDesc>(kp::KPWyzDesc::of(kp::KPWyzDesc::Number))));
  kp::KPWyzInputStream pushIn(b.data(), int(b.size()));
  EXPECT_TRUE(pushIn.readDictionary(0, true, *pair).isNull());
  auto sdkPair = std::make_shared<hix::WyzDesc>(
      hix::WyzDesc::pair(std::make_shared<hix::WyzDesc>(hix::WyzDesc::of(hix::WyzDesc::Number)),
                         std::make_shared<hix::WyzDesc>(hix::WyzDesc::of(hix::WyzDesc::Number))));
  hix::WyzInputStream sdkIn(b.data(), int(b.size()));
  EXPECT_THROW(sdkIn.readDictionary(0, true, *sdkPair), wyz::AssertionFailure);
}

// The push client's list ends where its bytes end, or where an element
// takes no byte (it would fail there again for the whole count); the
// elements it could not read are left out.
TEST(WyzVariantsTest, APushListEndsWhereItsBytesEndOrItsElementsStopMoving) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::vector<int> read;
  };
  const Case cases[] = {
      {"three counted, one and a half there", B({0x09, 0x00, 0x03, 0x00, 0x05, 0x00}), {5}},
      {"four counted, elements of another tag", B({0x09, 0x00, 0x04, 0x00, 0x05, 0x10, 0x01, 0x10}), {5}},
      {"two counted and there", B({0x09, 0x00, 0x02, 0x00, 0x05, 0x0C}), {5, 0}},
  };
  for (const Case& c : cases) {
    kp::KPWyzInputStream in(c.bytes.data(), int(c.bytes.size()));
    Value list = in.readArray(0, true, kp::KPWyzDesc::of(kp::KPWyzDesc::Number));
    ASSERT_TRUE(list.isArray()) << c.what;
    std::vector<int> got;
    for (const Value& v : list.arr()) got.push_back(v.intValue());
    EXPECT_EQ(got, c.read) << c.what;
  }
}

// Log lines of the push variant while it lives.
struct PushLog {
  PushLog() {
    zelframe::setLogHook([this](int, const char* tag, const char* text) {
      if (std::string(tag).find("KPWyz") != std::string::npos) lines.push_back(text);
    });
    zelframe::setLogToStderr(false);
  }
  ~PushLog() {
    zelframe::setLogHook(nullptr);
    zelframe::setLogToStderr(true);
  }
  PushLog(const PushLog&) = delete;
  PushLog& operator=(const PushLog&) = delete;
  std::vector<std::string> lines;
};

// A megabyte of hostile heads is one failed message: one report of two
// lines, however many elements its counts promise.
TEST(WyzVariantsTest, AHostileMessageIsReportedOnce) {
  const int n = 1 << 20;
  struct Case {
    const char* what;
    uint8_t element;  // repeated n times after the list's head and count
  };
  const Case cases[] = {
      {"heads of another tag", 0x10},       // each element read fails where it stands
      {"structures that never end", 0x0A},  // each opens one more, without the leaf's fields
      {"lists of lists", 0x09},
  };
  for (const Case& c : cases) {
    Bytes b = B({0x39, 0x02, n >> 24, (n >> 16) & 0xFF, (n >> 8) & 0xFF, n & 0xFF});
    b.insert(b.end(), size_t(n), c.element);
    PushLog log;
    push::Holder h;
    h.fromData(b);
    flushLogForTest();
    ASSERT_EQ(log.lines.size(), 2u) << c.what;
    EXPECT_EQ(log.lines[0], "exception.name= HixSerializableException") << c.what;
    // The next message is reported on its own.
    push::Holder again;
    again.fromData(B({0x39, 0x00, 0x01, 0x10}));
    flushLogForTest();
    EXPECT_EQ(log.lines.size(), 4u) << c.what;
  }
}

TEST(WyzVariantsTest, RawReadsOfTheSdkCheckTheHeadType) {
  Bytes b = B({0x00, 0x00, 0x00, 0x1C});
  hix::WyzInputStream sdkIn(b.data(), int(b.size()));
  EXPECT_THROW(sdkIn.readInt4(), wyz::AssertionFailure);
  sdkIn.setHeadType(2);
  EXPECT_EQ(sdkIn.readInt4(), 28);
  kp::KPWyzInputStream pushIn(b.data(), int(b.size()));
  EXPECT_EQ(pushIn.readInt4(), 28);
  kp::KPWyzInputStream shortIn(b.data(), 2);
  EXPECT_EQ(shortIn.readInt4(), 0);
  EXPECT_EQ(hex(shortIn.readBytes(3)), "");
  shortIn.skip(10);
  EXPECT_EQ(shortIn.cursor(), 2);
}

}  // namespace
}  // namespace wyztest
