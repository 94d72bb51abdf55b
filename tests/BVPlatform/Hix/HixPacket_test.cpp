// The envelope against the bytes of a packet worked out by hand.
#include "BVPlatform/Hix/RMIModel/HixPacket.h"

#include <gtest/gtest.h>

#include "BVPlatform/BVGameProfile_wyz/BVGameProfile.h"
#include "support/wyz/WyzTestTypes.h"

namespace {

using fnd::Value;
using hix::HixPacket;
using wyz::Bytes;
using wyztest::B;
using wyztest::hex;

const Bytes kEmptyPacket =
    B({0x00, 0x00, 0x00, 0x1C, 0x10, 0x02, 0x2C, 0x3C, 0x42, 0x12, 0x34, 0x56, 0x78, 0x56,
       0x00, 0x66, 0x00, 0x7D, 0x00, 0x00, 0x02, 0x08, 0x0C, 0x8C, 0x98, 0x0C, 0xA8, 0x0C});

TEST(HixPacketTest, AFreshPacketIsTwentyEightBytes) {
  HixPacket p;
  p.setIRequestId(Value(0x12345678));
  Bytes out;
  ASSERT_TRUE(p.toData(out));
  EXPECT_EQ(hex(out), hex(kEmptyPacket));

  auto back = HixPacket::packetFromData(kEmptyPacket);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->iVersion().intValue(), 2);
  EXPECT_EQ(back->sServiceName().str(), "");
  EXPECT_EQ(back->sFuncName().str(), "");
  EXPECT_EQ(back->iRequestId().intValue(), 0x12345678);
  EXPECT_EQ(back->attributes().wyz_uniAttributes().count(), 0u);
}

TEST(HixPacketTest, ALengthPrefixOtherThanTheBodyFailsToDecode) {
  Bytes longer = kEmptyPacket;
  longer.push_back(0x00);
  EXPECT_FALSE(HixPacket::packetFromData(longer)) << "says 28, 29 arrived";
  Bytes shorter(kEmptyPacket.begin(), kEmptyPacket.end() - 2);
  shorter[3] = 26;
  EXPECT_FALSE(HixPacket::packetFromData(shorter)) << "a required field is missing";
  EXPECT_FALSE(HixPacket::packetFromData(Bytes()));
}

TEST(HixPacketTest, TypedAttributesStoreTheirValueAtTagZero) {
  HixPacket p;
  hix::HixAttribute& a = p.attributes();
  hix::setInt(300, a, "x");
  EXPECT_EQ(hex(a.attrValueWithName("x", "int32").bytes()), hex(B({0x01, 0x01, 0x2C})));
  EXPECT_EQ(hix::intValueWithName("x", a), 300);
  hix::setShort(1000, a, "s");
  EXPECT_EQ(hex(a.attrValueWithName("s", nullptr).bytes()), hex(B({0x01, 0x03, 0xE8})));
  EXPECT_EQ(hix::shortValueWithName("s", a), 1000);
  EXPECT_EQ(hix::intValueWithName("absent", a), 0);
  EXPECT_FALSE(hix::boolValueWithName("absent", a));

  p.putObjectAttr("t", Value("ab"));
  EXPECT_EQ(hex(a.attrValueWithName("t", "string").bytes()), hex(B({0x06, 0x02, 'a', 'b'})));
  EXPECT_THROW(a.attrValueWithName("t", "int32"), wyz::AssertionFailure) << "type mismatch!";
  hix::setInt(5, a, "t");
  EXPECT_EQ(a.wyz_uniAttributes()["t"].count(), 1u) << "the later put drops the string";
  EXPECT_EQ(hex(a.attrValueWithName("t", "int32").bytes()), hex(B({0x00, 0x05})));
  EXPECT_THROW(hix::stringWithName("absent", a), wyz::AssertionFailure);

  auto vip = hix::VIP::object();
  vip->setWyz_flag(1);
  vip->setWyz_level(3);
  p.putObjectAttr("v", Value(std::shared_ptr<fnd::ValueObject>(vip)));
  EXPECT_EQ(hex(a.attrValueWithName("v", "BVGameProfile.VIP").bytes()),
            hex(B({0x0A, 0x10, 0x01, 0x2C, 0x30, 0x03, 0x0B})));

  Bytes wire;
  ASSERT_TRUE(p.toData(wire));
  auto back = HixPacket::packetFromData(wire);
  ASSERT_TRUE(back);
  EXPECT_EQ(hix::intValueWithName("x", back->attributes()), 300);
  auto v = back->getObjectAttr<hix::VIP>("v");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->wyz_level(), 3);
  EXPECT_EQ(hix::objectWithName<hix::VIP>("v", back->attributes())->wyz_flag(), 1);
}

}  // namespace
