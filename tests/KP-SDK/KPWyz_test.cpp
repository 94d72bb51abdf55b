// The push framing and messages against bytes worked out by hand.
#include "KP-SDK/KPWyz.h"

#include <gtest/gtest.h>

#include "KP-SDK/KPDornExchange.h"
#include "KP-SDK/dorn_client/DornClient.h"
#include "support/wyz/WyzTestTypes.h"

namespace {

using fnd::Value;
using wyz::Bytes;
using wyztest::B;
using wyztest::hex;

TEST(KPWyzTest, TheReconnectMessageIsFifteenBytesAndItsFrameThirtyTwo) {
  Bytes message;
  ASSERT_TRUE(kp::reconnectMessage("abcd")->toData(message));
  EXPECT_EQ(hex(message),
            hex(B({0x06, 0x04, 'a', 'b', 'c', 'd', 0x16, 0x00, 0x2C, 0x5A, 0x36, 0x00, 0x0B, 0x60, 0x01})));
  auto frame = kp::KPWyz::toFullWyzData(message, kp::kCmdReconnect);
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->size(), 32u);
  EXPECT_EQ((*frame)[0], 0x50);
  EXPECT_EQ((*frame)[1], 0x0A);
  EXPECT_LE((*frame)[2], 4);
  EXPECT_EQ(hex(Bytes(frame->begin() + 3, frame->begin() + 6)), hex(B({0, 0, 0})));
  EXPECT_EQ(hex(Bytes(frame->begin() + 6, frame->begin() + 17)),
            hex(B({0, 0, 0, 0x20, 0, 0, 0, 0, 1, 6, 0})));
  EXPECT_EQ(hex(Bytes(frame->begin() + 17, frame->end())), hex(message));
}

TEST(KPWyzTest, FramesCarryTheCommandsLowBitsAndTheirWholeLength) {
  struct Case {
    int cmd;
    size_t messageSize;
    uint8_t commandByte;
    uint32_t length;
  };
  const Case cases[] = {
      {4, 40, 0x04, 57}, {16, 0, 0x10, 17}, {0x84, 3, 0x04, 20}, {6, 65535 - 17, 0x06, 65535}};
  for (const Case& c : cases) {
    auto f = kp::KPWyz::toFullWyzData(Bytes(c.messageSize, 0xAB), c.cmd);
    ASSERT_TRUE(f) << c.cmd;
    EXPECT_EQ((*f)[15], c.commandByte);
    EXPECT_EQ(((*f)[6] << 24) | ((*f)[7] << 16) | ((*f)[8] << 8) | (*f)[9], int(c.length));
  }
  // One byte more would not fit the length: refused, never wrapped.
  EXPECT_FALSE(kp::KPWyz::toFullWyzData(Bytes(65535 - 16, 0), 6));
}

// Only the result code decides: the command byte and the length field of
// a reply are not read.
TEST(KPWyzTest, RepliesGiveTheirMessageOnlyWithResultZero) {
  auto reply = [](uint8_t code, const Bytes& message, int lengthDelta = 0, int cmd = 6) {
    uint32_t total = uint32_t(int(17 + message.size()) + lengthDelta);
    Bytes f = B({0x50, 0x0A, 0, 0, 0, 0, 0, 0, int(total >> 8), int(total & 0xFF), 0, 0, 0, 0, 1, cmd, code});
    f.insert(f.end(), message.begin(), message.end());
    return f;
  };
  struct Case {
    const char* what;
    Bytes frame;
    bool gives;
    Bytes message;
  };
  const Case cases[] = {
      {"result 3", reply(3, B({0x1C})), false, {}},
      {"17 bytes, result 0", reply(0, Bytes()), true, {}},
      {"a message", reply(0, B({0x0C, 0x10, 0x05})), true, B({0x0C, 0x10, 0x05})},
      {"shorter than the header", B({0x50, 0x0A, 0, 0}), false, {}},
      {"16 bytes", Bytes(16, 0), false, {}},
      {"17 bytes with a length field of 0", reply(0, Bytes(), -17), true, {}},
      {"a length field one more", reply(0, B({0x0C}), 1), true, B({0x0C})},
      {"a length field one less", reply(0, B({0x0C, 0x1C}), -1), true, B({0x0C, 0x1C})},
      {"another command", reply(0, B({0x2C}), 0, 0x7F), true, B({0x2C})},
  };
  for (const Case& c : cases) {
    auto got = kp::KPWyz::fromFullWyzData(c.frame);
    ASSERT_EQ(bool(got), c.gives) << c.what;
    if (got) {
      EXPECT_EQ(hex(*got), hex(c.message)) << c.what;
    }
  }
}

TEST(KPWyzTest, TheFrameReaderJoinsPiecesAndSplitsRuns) {
  Bytes one = *kp::KPWyz::toFullWyzData(B({0x0C}), 4);
  Bytes two = *kp::KPWyz::toFullWyzData(B({0x10, 0x07, 0x2C}), 5);
  kp::KPFrameReader r;
  r.append(Bytes(one.begin(), one.begin() + 5));
  EXPECT_FALSE(r.next());
  r.append(Bytes(one.begin() + 5, one.end()));
  Bytes both = two;
  both.insert(both.end(), one.begin(), one.end());
  r.append(both);
  EXPECT_EQ(hex(*r.next()), hex(one));
  EXPECT_EQ(hex(*r.next()), hex(two));
  EXPECT_EQ(hex(*r.next()), hex(one));
  EXPECT_FALSE(r.next());

  kp::KPFrameReader bad;
  bad.append(B({0x50, 0x0A, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0}));
  EXPECT_FALSE(bad.next());
  EXPECT_TRUE(bad.failed());
}

TEST(KPWyzTest, MessagesWriteUnsignedFieldsByValueAndLeaveNilOut) {
  auto report = kp::KPDornClickClientReport::object();
  report->setWyz_accessId(2147483648u);
  auto click = kp::KPDornPushClickReq::object();
  click->setWyz_msgClickList(Value(fnd::Array{Value(std::shared_ptr<fnd::ValueObject>(report))}));
  Bytes out;
  ASSERT_TRUE(click->toData(out));
  EXPECT_EQ(
      hex(out),
      hex(B({0x19, 0x00, 0x01, 0x0A, 0x0C, 0x13, 0, 0, 0, 0, 0x80, 0, 0, 0, 0x2C, 0x3C, 0x4C, 0x5C, 0x0B})));
  auto back = kp::KPDornPushClickReq::objectFromData(out);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->wyz_msgClickList().objectAtIndex(0).objectAs<kp::KPDornClickClientReport>()->wyz_accessId(),
            2147483648u);

  kp::KPMutableInfo info;
  info.setWyz_ssid(Value());
  info.setWyz_bssid(Value());
  info.setWyz_mac(Value());
  ASSERT_TRUE(info.toData(out));
  EXPECT_EQ(hex(out), hex(B({0x36, 0x00})));
}

}  // namespace
