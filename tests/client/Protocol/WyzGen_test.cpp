// The generator's output against bytes worked out by hand from the encoding
// rules, and every generated structure through its writer and reader.
#include <gtest/gtest.h>

#include <string>

#include "support/wyz/WyzTestBytes.h"
#include "client/Protocol/BloodyBattleComm_samples.h"
#include "client/Protocol/BloodyBattle_samples.h"
#include "client/Protocol/ClubComm_samples.h"
#include "client/Protocol/DirSvrClientProto_samples.h"
#include "client/Protocol/DirSvrClientReq_samples.h"
#include "client/Protocol/GameFriendSvrComm_samples.h"
#include "client/Protocol/GameSvrClientProto_samples.h"
#include "client/Protocol/GameSvrClientReq_samples.h"
#include "client/Protocol/HaremComm_samples.h"
#include "client/Protocol/Harem_samples.h"
#include "client/Protocol/HttpProto_samples.h"
#include "client/Protocol/ShopSvrClientProto_samples.h"
#include "client/Protocol/ShopSvrClientReq_samples.h"
#include "client/Protocol/TerritoryClient_samples.h"
#include "client/Protocol/TerritoryComm_samples.h"
#include "client/Protocol/VKFriendBean_samples.h"
#include "client/Protocol/WyzGenCheck_samples.h"
#include "support/wyz/WyzSamples.h"

namespace {

using namespace wyztest;

// Defaults, in tag order: int8 -5, bool true, int16 300, int32 -70000,
// int64 5000000000, uint32 4000000000 (64-bit form), float 1.5, "abc",
// empty bytes, empty list, empty map, the inner structure (7 and "n" at
// the two-byte tag 15), empty list at tag 14, 2 at the two-byte tag 16.
const char* const kDefaultBytes =
    "00 FB  10 01  21 01 2C  32 FF FE EE 90  43 00 00 00 01 2A 05 F2 00"
    "  53 00 00 00 00 EE 6B 28 00  64 3F C0 00 00  76 03 61 62 63"
    "  8D 00 0C  99 0C  A8 0C  BA 00 07 F6 0F 01 6E 0B  E9 0C  F0 10 02";

TEST(WyzGen, DefaultsEncodeAsWorkedOut) {
  WyzGenCheck::TEveryType s;
  EXPECT_EQ(toHex(writtenTop(s)), toHex(hex(kDefaultBytes)));
}

TEST(WyzGen, ValuesEncodeAsWorkedOut) {
  WyzGenCheck::TEveryType s;
  s.vecBytes = {1, 2};
  s.vecInt = {0, 128};
  WyzGenCheck::TInner inner;
  inner.iValue = -1;
  inner.sNote.clear();
  s.mapInner[3] = inner;
  s.vecStr = {"x"};
  const char* expected =
      "00 FB  10 01  21 01 2C  32 FF FE EE 90  43 00 00 00 01 2A 05 F2 00"
      "  53 00 00 00 00 EE 6B 28 00  64 3F C0 00 00  76 03 61 62 63"
      "  8D 00 00 02 01 02  99 00 02 0C 01 00 80  A8 00 01 00 03 1A 00 FF F6 0F 00 0B"
      "  BA 00 07 F6 0F 01 6E 0B  E9 00 01 06 01 78  F0 10 02";
  EXPECT_EQ(toHex(writtenTop(s)), toHex(hex(expected)));
}

TEST(WyzGen, ReadingRestoresDefaultsAndTracksOptionalFields) {
  // Only the required fields, all zero: the optional ones take their defaults.
  Bytes b = hex("0C 2C 3C 5C 76 00 99 0C BA 0C 0B");
  WyzGenCheck::TEveryType s;
  s.fRate = 9.0f;
  s.vecStr = {"held"};
  oyb::WyzReader is(b.data(), b.size());
  s.readFrom(is);
  EXPECT_EQ(s.cByte, 0);
  EXPECT_TRUE(s.bFlag);
  EXPECT_EQ(s.lLong, 5000000000LL);
  EXPECT_EQ(s.fRate, 1.5f);
  EXPECT_EQ(s.iFar, 2);
  EXPECT_EQ(s.stInner.iValue, 0);
  EXPECT_EQ(s.stInner.sNote, "n");
  // Containers are not reset: an absent one keeps what it held.
  EXPECT_EQ(s.vecStr, std::vector<std::string>{"held"});
  EXPECT_FALSE(s.received(6));
  EXPECT_FALSE(s.received(14));

  Bytes full = writtenTop(WyzGenCheck::TEveryType());
  oyb::WyzReader fs(full.data(), full.size());
  s.readFrom(fs);
  EXPECT_TRUE(s.received(1));
  EXPECT_TRUE(s.received(16));
  EXPECT_FALSE(s.received(0));  // required fields are not tracked
  EXPECT_EQ(s, WyzGenCheck::TEveryType());
}

TEST(WyzGen, MissingRequiredFieldFails) {
  Bytes b = hex("0C 2C 3C 5C 76 00 99 0C");  // no structure at tag 11
  WyzGenCheck::TEveryType s;
  oyb::WyzReader is(b.data(), b.size());
  EXPECT_THROW(s.readFrom(is), oyb::WyzDecodeRequireNotExist);
}

// What one structure's round trip found. The checks are made on it in one
// function rather than in the template: gtest's checks, stamped out for
// each of the hundreds of structures, took most of this file's compile time.
struct RoundTripFound {
  bool differsFromDefaults;
  bool topBack;
  size_t topLeft;
  bool nestedBack;
  size_t nestedLeft;
};

void expectRoundTrip(const char* name, const RoundTripFound& f) {
  EXPECT_TRUE(f.differsFromDefaults) << name << ": the sample must differ from the defaults";
  EXPECT_TRUE(f.topBack) << name;
  EXPECT_EQ(f.topLeft, 0u) << name;
  EXPECT_TRUE(f.nestedBack) << name;
  EXPECT_EQ(f.nestedLeft, 0u) << name;
}

struct RoundTrip {
  template <typename T>
  void run(const char* name) {
    RoundTripFound f;
    T value = sample<T>();
    // Compared with == rather than EXPECT_EQ: printing hundreds of
    // structure types would cost the compiler minutes.
    f.differsFromDefaults = !(value == T());
    Bytes bytes = writtenTop(value);
    T back;
    oyb::WyzReader is(bytes.data(), bytes.size());
    back.readFrom(is);
    f.topBack = back == value;
    f.topLeft = is.remaining();
    // The same again, nested at a two-byte tag.
    Bytes nested = written(value, 200);
    T inner;
    oyb::WyzReader ns(nested.data(), nested.size());
    ns.read(inner, 200, true);
    f.nestedBack = inner == value;
    f.nestedLeft = ns.remaining();
    expectRoundTrip(name, f);
    ++count;
  }
  int count = 0;
};

TEST(WyzGen, EveryStructureRoundTrips) {
  RoundTrip check;
  GameSvrClientProto::wyzForEachStruct(check);
  DirSvrClientProto::wyzForEachStruct(check);
  TerritoryComm::wyzForEachStruct(check);
  TerritoryClient::wyzForEachStruct(check);
  GameFriendSvrComm::wyzForEachStruct(check);
  ShopSvrClientProto::wyzForEachStruct(check);
  BloodyBattleComm::wyzForEachStruct(check);
  BloodyBattle::wyzForEachStruct(check);
  ClubComm::wyzForEachStruct(check);
  Harem::wyzForEachStruct(check);
  HaremComm::wyzForEachStruct(check);
  VKFriendBean::wyzForEachStruct(check);
  // Namespaces described in a second file list theirs apart.
  GameSvrClientProto::GameSvrClientReq::wyzForEachStruct(check);
  DirSvrClientProto::DirSvrClientReq::wyzForEachStruct(check);
  ShopSvrClientProto::ShopSvrClientReq::wyzForEachStruct(check);
  HttpProto::wyzForEachStruct(check);
  WyzGenCheck::wyzForEachStruct(check);
  EXPECT_GT(check.count, 0);
}

}  // namespace
