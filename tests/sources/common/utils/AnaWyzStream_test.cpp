#include "sources/common/utils/AnaWyzStream.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using VnyReader = analyticsoyb::VnyReader;
using GameReader = oyb::WyzReader;

// A structure of one int at tag 0 that is required or optional.
template <bool Required>
struct IntAtZero : oyb::WyzStructBase {
  int value = 42;
  template <typename R>
  void readFrom(R& is) {
    is.read(value, 0, Required);
  }
  template <typename W>
  void writeTo(W& os) const {
    os.write(value, 0);
  }
};

// What a read ends in: "" when it passed, else the exception's class and text.
template <typename Reader, typename Read>
std::string outcome(const Bytes& bytes, Read read) {
  Reader in(bytes.data(), bytes.size());
  try {
    read(in);
    return "";
  } catch (const oyb::WyzDecodeMismatch& e) {
    return std::string("mismatch: ") + e.what();
  } catch (const oyb::WyzDecodeRequireNotExist& e) {
    return std::string("require: ") + e.what();
  } catch (const oyb::WyzDecodeInvalidValue& e) {
    return std::string("invalid: ") + e.what();
  } catch (const oyb::WyzDecodeException& e) {
    return std::string("decode: ") + e.what();
  }
}

// This variant raises the one decoder exception where the game's raises
// its three kinds.
TEST(AnaWyzStreamTest, EveryErrorIsTheOneDecodeException) {
  struct Case {
    Bytes bytes;
    const char* game;
    const char* vny;
  } cases[] = {
      {{0x36, 0x00},
       "mismatch: read 'Int32' type mismatch, tag: 3, get type: 6.",
       "decode: read 'Int32' type mismatch, tag: 3, get type: 6."},
      {{0x46, 0x00}, "require: require field not exist, tag: 3", "decode: require field not exist, tag: 3"},
      {{}, "require: require field not exist, tag: 3", "decode: require field not exist, tag: 3"},
  };
  for (const Case& c : cases) {
    auto readInt = [](auto& in) {
      int v = 0;
      in.read(v, 3, true);
    };
    EXPECT_EQ(c.game, outcome<GameReader>(c.bytes, readInt));
    EXPECT_EQ(c.vny, outcome<VnyReader>(c.bytes, readInt));
    auto readShort = [](auto& in) {
      short v = 0;
      in.read(v, 3, true);
    };
    std::string shortText = outcome<VnyReader>(c.bytes, readShort);
    EXPECT_EQ(0u, shortText.find("decode: ")) << shortText;
  }
  Bytes negative = {0x39, 0x02, 0xFF, 0xFF, 0xFF, 0xFF};  // a list at tag 3 of -1 elements
  auto readList = [](auto& in) {
    std::vector<std::string> v;
    in.read(v, 3, true);
  };
  EXPECT_EQ("decode: invalid size, tag: 3, type: 9, size: -1", outcome<VnyReader>(negative, readList));
}

// Int and short reads throw on a wrong type and a missing required field
// and leave an absent optional field as it was.
TEST(AnaWyzStreamTest, IntAndShortReadsThrowLikeEveryOtherRead) {
  Bytes bytes = {0x36, 0x00};
  VnyReader in(bytes.data(), bytes.size());
  int v = 5;
  EXPECT_THROW(in.read(v, 3, true), oyb::WyzDecodeException);
  in.reset();
  short s = 5;
  EXPECT_THROW(in.read(s, 3, false), oyb::WyzDecodeException);
  in.reset();
  in.read(v, 4, false);
  EXPECT_EQ(5, v);
}

// A structure end answers a search for tag 0 here: the field counts as
// present and its read fails on type 11, where the game's stream finds it
// missing.
TEST(AnaWyzStreamTest, AStructureEndCountsAsTagZero) {
  Bytes empty = {0x0A, 0x0B};  // a structure at tag 0 with no fields
  auto required = [](auto& in) {
    IntAtZero<true> s;
    in.read(s, 0, true);
  };
  auto optional = [](auto& in) {
    IntAtZero<false> s;
    in.read(s, 0, true);
    if (s.value != 42) throw oyb::WyzDecodeException("changed");
  };
  EXPECT_EQ("require: require field not exist, tag: 0", outcome<GameReader>(empty, required));
  EXPECT_EQ("decode: read 'Int32' type mismatch, tag: 0, get type: 11.", outcome<VnyReader>(empty, required));
  EXPECT_EQ("", outcome<GameReader>(empty, optional));
  EXPECT_EQ("decode: read 'Int32' type mismatch, tag: 0, get type: 11.", outcome<VnyReader>(empty, optional));

  // At the end of the buffer both find nothing.
  Bytes none;
  VnyReader in(none.data(), none.size());
  EXPECT_FALSE(in.skipToTag(0));
}

// Counts from outside are checked against the bytes left before anything
// is allocated, and a negative byte-block count skips nothing.
TEST(AnaWyzStreamTest, CountsAreCheckedBeforeUse) {
  struct Case {
    Bytes bytes;
    const char* text;
  } cases[] = {
      {{0x09, 0x02, 0x7F, 0xFF, 0xFF, 0xFF, 0x0C}, "decode: invalid size, tag: 0, type: 9, size: 2147483647"},
      {{0x0D, 0x00, 0x02, 0x00, 0x10, 0x00, 0x01},
       "decode: invalid size, tag: 0, type: 13, 0, size: 1048577"},
      {{0x0D, 0x00, 0x00, 0xFF}, "decode: invalid size, tag: 0, type: 13, 0, size: -1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.text, outcome<VnyReader>(c.bytes, [](auto& in) {
                std::vector<char> v;
                in.read(v, 0, true);
              }));
  }
  EXPECT_EQ("decode: invalid map, tag: 0, size: 1000000",
            outcome<VnyReader>({0x08, 0x02, 0x00, 0x0F, 0x42, 0x40, 0x0C}, [](auto& in) {
              std::map<std::string, std::string> m;
              in.read(m, 0, true);
            }));

  // A byte block at tag 1 claiming -1 bytes, then an int at tag 2.
  Bytes skipped = {0x1D, 0x00, 0x00, 0xFF, 0x20, 0x07};
  VnyReader in(skipped.data(), skipped.size());
  int v = 0;
  in.read(v, 2, true);
  EXPECT_EQ(7, v);
}

TEST(AnaWyzStreamTest, IntegersTakeTheirSmallestForm) {
  struct Case {
    long long value;
    Bytes bytes;
  } cases[] = {
      {0, {0x0C}},
      {-128, {0x00, 0x80}},
      {128, {0x01, 0x00, 0x80}},
      {32768, {0x02, 0x00, 0x00, 0x80, 0x00}},
      {2147483648LL, {0x03, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    analyticsoyb::VnyWriter out;
    out.write(c.value, 0);
    EXPECT_EQ(c.bytes, out.bytes()) << c.value;
    VnyReader in(out.getBuffer(), out.getLength());
    long long back = 1;
    in.read(back, 0, true);
    EXPECT_EQ(c.value, back);
  }
  analyticsoyb::VnyWriter out;
  out.write(std::string(255, 'a'), 15);
  out.write(std::string(256, 'b'), 16);
  Bytes b = out.bytes();
  EXPECT_EQ((Bytes{0xF6, 0x0F, 0xFF}), Bytes(b.begin(), b.begin() + 3));
  EXPECT_EQ((Bytes{0xF7, 0x10, 0x00, 0x00, 0x01, 0x00}), Bytes(b.begin() + 258, b.begin() + 264));
}

TEST(AnaWyzStreamTest, MapsKeepTheFirstOfARepeatedKeyAndByteListsReadAlike) {
  // {"k": "1", "k": "2"} at tag 0.
  Bytes repeated = {0x08, 0x00, 0x02, 0x06, 0x01, 'k', 0x16, 0x01, '1', 0x06, 0x01, 'k', 0x16, 0x01, '2'};
  VnyReader in(repeated.data(), repeated.size());
  std::map<std::string, std::string> m;
  in.read(m, 0, true);
  EXPECT_EQ((std::map<std::string, std::string>{{"k", "1"}}), m);

  Bytes asList = {0x09, 0x00, 0x02, 0x00, 0x41, 0x0C};
  Bytes asBlock = {0x0D, 0x00, 0x00, 0x02, 0x41, 0x00};
  std::vector<char> a, b;
  VnyReader la(asList.data(), asList.size());
  la.read(a, 0, true);
  VnyReader lb(asBlock.data(), asBlock.size());
  lb.read(b, 0, true);
  EXPECT_EQ((std::vector<char>{'A', 0}), a);
  EXPECT_EQ(a, b);

  // The structures' byte type reads both forms alike and writes the block.
  analyticsoyb::WyzBytes ua, ub;
  VnyReader ra(asList.data(), asList.size());
  ra.read(ua, 0, true);
  VnyReader rb(asBlock.data(), asBlock.size());
  rb.read(ub, 0, true);
  EXPECT_EQ((analyticsoyb::WyzBytes{'A', 0}), ua);
  EXPECT_EQ(ua, ub);
  analyticsoyb::VnyWriter out;
  out.write(ua, 0);
  EXPECT_EQ(asBlock, out.bytes());
}

}  // namespace
