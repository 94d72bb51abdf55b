// The framers against packets worked out by hand from the wire layout: the
// heads, the size field, the TEA body, the sequence counter, the builders of
// the login path and the account, and the HTTP envelope.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/wyz/WyzTestBytes.h"
#include "base/util/CCrypt.h"
#include "client/MsgMgr/Common.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/CBytesStream.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/HttpProto.h"
#include "client/Protocol/Messages.h"
#include "client/Tickets/TicketsProtocol.h"
#include "support/gameserver/ProtocolState.h"

namespace {

using namespace zelframe;
using namespace wyztest;
using zeltest::ProtocolState;

Bytes packetOf(const MsgEncoder& e) { return e.bytes(); }

// The deciphered body of an enciphered packet: message head, size, payload.
Bytes decipheredBody(const Bytes& packet) {
  int optionLength = packet.at(15);
  size_t start = size_t(16 + optionLength);
  CCrypt crypt;
  crypt.SetArith(0, 0);
  crypt.SetKey(reinterpret_cast<const unsigned char*>(ProtocolState::kSessionKey), 16);
  Bytes out(packet.size());
  int outLength = int(out.size());
  if (!crypt.Decrypt(packet.data() + start, int(packet.size() - start), out.data(), outLength))
    return Bytes();
  out.resize(size_t(outLength));
  return out;
}

class MsgEncoderTest : public ::testing::Test {
 protected:
  ProtocolState state_;
};

TEST_F(MsgEncoderTest, ConfigurationRequestIsTheWorkedThirtySevenBytes) {
  MsgEncoder e;
  e.encodeGetCfgFileReq(5);
  EXPECT_EQ(toHex(packetOf(e)), toHex(hex("00 25 00 00 00 00 00 00 FC 18 00 01 38 80 00 00"
                                          " 46 B6 00 00 00 00 00 00 00 B5 FF FF FF FF 00 07"
                                          " 0C 10 02 20 05")));
}

TEST_F(MsgEncoderTest, ZoneListWithAGivenUinCarriesItInHeadAndBody) {
  MsgEncoder e;
  e.encodeZoneListMsg("70000");
  // uin 70000 = 0x00011170; body tags 0-5: int32, empty device id, 2,
  // "917", "10002", empty.
  EXPECT_EQ(toHex(packetOf(e)),
            toHex(hex("00 37 00 00 00 00 00 00 FC 18 00 01 11 70 00 00"
                      " 46 B5 00 00 00 00 00 00 00 B5 FF FF FF FF 00 19"
                      " 02 00 01 11 70  16 00  20 02  36 03 39 31 37  46 05 31 30 30 30 32  56 00")));
}

TEST_F(MsgEncoderTest, DirectoryUinComesFromTheStoredLoginWhenNoTextIsGiven) {
  state_.login("4242", 3);
  ASSERT_TRUE(TicketsProtocol::getInstance()->getLoginInfo().saveTicketsInfo());
  TicketsProtocol::getInstance()->getLoginInfo().setUin("");
  MsgEncoder e;
  e.encodeGetCfgFileReq(1);
  Bytes p = packetOf(e);
  ASSERT_GE(p.size(), 14u);
  EXPECT_EQ(toHex(Bytes(p.begin() + 10, p.begin() + 14)), "00 00 10 92");  // 4242 reloaded from the file
}

TEST_F(MsgEncoderTest, UnencipheredGameRequestLayout) {
  oyb::WyzWriter payload;
  payload.write(int(300), 0);  // 01 01 2C
  MsgEncoder e;
  e.encodeMsg(msg::Rename::kId, payload, false, SVR_MSG_TYPE_NORMAL);
  // dialog id -3 before the login reply, flags 0, no option, flag 1,
  // size 3 + 2, total 16 + 16 + 3.
  EXPECT_EQ(toHex(packetOf(e)), toHex(hex("00 23 00 00 00 00 00 00 FF FD 00 00 00 00 00 00"
                                          " 46 53 00 00 00 00 00 00 00 B4 FF FF 00 01 00 05"
                                          " 01 01 2C")));
}

TEST_F(MsgEncoderTest, DialogIdOfTheLoginReplyIsUsedFromTheNextPacket) {
  Common::sDialogID = 0x1234;
  oyb::WyzWriter payload;
  MsgEncoder e;
  e.encodeMsg(msg::Rename::kId, payload, false, SVR_MSG_TYPE_NORMAL);
  EXPECT_EQ(packetOf(e).at(8), 0x12);
  EXPECT_EQ(packetOf(e).at(9), 0x34);
}

TEST_F(MsgEncoderTest, EncipheredBodyDecipheresToTheHeadAndPayload) {
  state_.login("10001", 7);
  MsgEncoder e;
  e.encodeSpeedTest(5, 300);
  Bytes p = packetOf(e);
  // flags 0x11 and the option "opt"; the body follows the option.
  ASSERT_GE(p.size(), 19u);
  EXPECT_EQ(toHex(Bytes(p.begin(), p.begin() + 19)),
            toHex(hex("00 33 00 00 00 00 00 00 FF FD 00 00 27 11 11 03 6F 70 74")));
  size_t cipher = p.size() - 19;
  // Plain body 16 + 5 bytes: 31 rounded up to 32.
  EXPECT_EQ(cipher, 32u);
  // The only request with server message type 2.
  EXPECT_EQ(toHex(decipheredBody(p)),
            toHex(hex("46 64 00 02 00 00 00 00 00 B4 FF FF 00 01 00 07  00 05 11 01 2C")));
}

TEST_F(MsgEncoderTest, EncipheredLengthsFollowThePlainBody) {
  state_.login();
  struct Case {
    int payloadBytes;
    size_t cipherBytes;
  };
  // 16 + m plain bytes give 26 + m rounded up to 8.
  const Case cases[] = {{0, 32}, {6, 32}, {7, 40}, {14, 40}, {15, 48}, {100, 128}};
  for (const Case& c : cases) {
    oyb::WyzWriter payload;
    for (int i = 0; i < c.payloadBytes; ++i) payload.appendByte(0x0C);
    MsgEncoder e;
    e.encodeMsg(msg::Rename::kId, payload, true, SVR_MSG_TYPE_NORMAL);
    Bytes p = packetOf(e);
    ASSERT_FALSE(p.empty()) << c.payloadBytes;
    EXPECT_EQ(p.size() - 19, c.cipherBytes) << c.payloadBytes;
    EXPECT_EQ(size_t((p[0] << 8) | p[1]), p.size()) << c.payloadBytes;
    Bytes body = decipheredBody(p);
    ASSERT_EQ(body.size(), size_t(16 + c.payloadBytes)) << c.payloadBytes;
    EXPECT_EQ((body[14] << 8) | body[15], c.payloadBytes + 2) << c.payloadBytes;
  }
}

// The 16-bit length bounds a packet. Enciphered with the option "opt": 19
// head bytes and 16 + m plain bytes, enciphered to 26 + m rounded up to 8,
// so 65486 payload bytes are the most (65531 in all); plain: 32 + m, so
// 65503. A longer
// request is refused before anything is enciphered and takes no number.
TEST_F(MsgEncoderTest, RequestsLongerThanAPacketAreRefusedBeforeEnciphering) {
  state_.login();
  struct Case {
    int payloadBytes;
    bool encipher, sent;
  } cases[] = {
      {65486, true, true},   {65487, true, false}, {65511, true, false},  {65600, true, false},
      {200000, true, false}, {65503, false, true}, {65504, false, false},
  };
  for (const Case& c : cases) {
    oyb::WyzWriter payload;
    for (int i = 0; i < c.payloadBytes; ++i) payload.appendByte(0x0C);
    const uint16_t before = MsgEncoder::iSeqNo;
    MsgEncoder e;
    e.encodeMsg(msg::Rename::kId, payload, c.encipher, SVR_MSG_TYPE_NORMAL);
    Bytes p = packetOf(e);
    if (!c.sent) {
      EXPECT_TRUE(p.empty()) << c.payloadBytes;
      EXPECT_EQ(MsgEncoder::iSeqNo, before) << c.payloadBytes;
      continue;
    }
    const size_t total = c.encipher ? 65531 : 65535;
    ASSERT_EQ(p.size(), total) << c.payloadBytes;
    EXPECT_EQ(size_t((p[0] << 8) | p[1]), total) << c.payloadBytes;
    EXPECT_EQ(MsgEncoder::iSeqNo, uint16_t(before + 1)) << c.payloadBytes;
    if (c.encipher) {
      EXPECT_EQ(decipheredBody(p).size(), size_t(16 + c.payloadBytes)) << c.payloadBytes;
    }
  }
  // A script's long text takes the same way.
  MsgEncoder e;
  e.encodeLuaCommMsg(1, std::string(70000, 'x'));
  EXPECT_EQ(e.getLength(), 0);

  // The TEA step itself: behind a 19-byte head, 65502 plain bytes are the
  // most; 65527 and more would have run past its 64 KiB output area.
  for (int bodyBytes : {65502, 65503, 65527, 65600}) {
    CBytesWriter body, packet;
    Bytes plain(size_t(bodyBytes), 0x5A);
    body.write(plain.data(), bodyBytes);
    packet.write(plain.data(), 19);
    const bool fits = bodyBytes <= 65502;
    EXPECT_EQ(MsgEncoder::encrypt(body, packet), fits) << bodyBytes;
    EXPECT_EQ(packet.getCount(), fits ? 65531 : 19) << bodyBytes;
  }
}

TEST_F(MsgEncoderTest, EncipheringWithoutAFullSessionKeyIsRefused) {
  state_.login();
  const char* keys[] = {"", "short", "0123456789ABCDE"};
  for (const char* key : keys) {
    TicketsProtocol::tickets.sessionKey = key;
    MsgEncoder e;
    e.encodeLogout();
    EXPECT_EQ(e.getLength(), 0) << key;
    EXPECT_EQ(e.getBuffer(), nullptr) << key;
  }
  // The refused requests took no sequence number.
  oyb::WyzWriter payload;
  MsgEncoder e;
  e.encodeMsg(msg::Rename::kId, payload, false, SVR_MSG_TYPE_NORMAL);
  Bytes p = packetOf(e);
  EXPECT_EQ(toHex(Bytes(p.begin() + 4, p.begin() + 8)), "00 00 00 00");
}

TEST_F(MsgEncoderTest, SequenceCountsFromZeroAndSignExtendsPastTheSignBoundary) {
  auto sequenceOfNext = [] {
    oyb::WyzWriter payload;
    MsgEncoder e;
    e.encodeMsg(msg::Rename::kId, payload, false, SVR_MSG_TYPE_NORMAL);
    Bytes p = e.bytes();
    Bytes body(p.begin() + 20, p.begin() + 24);
    EXPECT_EQ(toHex(Bytes(p.begin() + 4, p.begin() + 8)), toHex(body));
    return toHex(Bytes(p.begin() + 4, p.begin() + 8));
  };
  EXPECT_EQ(sequenceOfNext(), "00 00 00 00");
  for (int i = 1; i < 32767; ++i) sequenceOfNext();
  // Packet 32768 carries 32767, packet 32769 the sign-extended -32768.
  EXPECT_EQ(sequenceOfNext(), "00 00 7F FF");
  EXPECT_EQ(sequenceOfNext(), "FF FF 80 00");
  EXPECT_EQ(sequenceOfNext(), "FF FF 80 01");
  MsgEncoder::iSeqNo = 0xFFFE;
  EXPECT_EQ(sequenceOfNext(), "FF FF FF FF");
  EXPECT_EQ(sequenceOfNext(), "00 00 00 00");
}

TEST_F(MsgEncoderTest, RouterBookingIsAlwaysEncipheredWithItsFixedPayload) {
  state_.login("10001", 0x1F07);
  MsgEncoder e;
  e.encodeBookRouterMsg();
  Bytes p = packetOf(e);
  ASSERT_GE(p.size(), 19u);
  EXPECT_EQ(toHex(Bytes(p.begin(), p.begin() + 19)),
            toHex(hex("00 43 00 00 00 00 00 00 FF FD 00 00 27 11 11 03 6F 70 74")));
  Bytes body = decipheredBody(p);
  ASSERT_EQ(body.size(), 34u);
  EXPECT_EQ(toHex(Bytes(body.begin(), body.begin() + 16)),
            toHex(hex("1D B1 00 02 00 00 00 00 00 2F FF FF FF FF 00 14")));
  // uin, time (not compared), 1, 4, 180, the zone's low 16 bits, 16.
  EXPECT_EQ(toHex(Bytes(body.begin() + 16, body.begin() + 20)), "00 00 27 11");
  EXPECT_EQ(toHex(Bytes(body.begin() + 24, body.end())), toHex(hex("00 01 00 04 00 B4 1F 07 00 10")));
}

TEST_F(MsgEncoderTest, GameLoginCarriesEveryFieldInTagOrder) {
  state_.login("3000000000", 7);
  TicketsProtocol::tickets.httpTicket = "h";
  MsgEncoder e;
  e.encodeLoginMsg();
  Bytes p = packetOf(e);
  // The head's uin is the 32-bit pattern of 3000000000.
  EXPECT_EQ(toHex(Bytes(p.begin() + 10, p.begin() + 14)), "B2 D0 5E 00");
  Bytes body = decipheredBody(p);
  ASSERT_GT(body.size(), 16u);
  EXPECT_EQ(
      toHex(Bytes(body.begin() + 16, body.end())),
      toHex(hex("03 00 00 00 00 B2 D0 5E 00  10 01  20 07  3C  46 01 68  56 03 39 31 37  66 01 30  76 00"
                "  86 05 31 30 30 30 32  96 00  A0 02  B6 00  C6 00  D0 01  E6 00"
                "  F6 0F 00  F6 10 00  F6 11 00  F6 12 00  F6 13 00")));
}

TEST_F(MsgEncoderTest, AccountRequestsZeroExtendTheUin) {
  state_.login("3000000000", 7);
  struct Case {
    const char* name;
    void (*build)(MsgEncoder&);
    int id;
    const char* payload;
  };
  const Case cases[] = {
      {"logout", [](MsgEncoder& e) { e.encodeLogout(); }, msg::GameLogout::kId, "03 00 00 00 00 B2 D0 5E 00"},
      {"auto increase", [](MsgEncoder& e) { e.encodeGoodsAutoIncreaseMsg(); }, msg::GoodsAutoIncrease::kId,
       "03 00 00 00 00 B2 D0 5E 00"},
      {"cross day", [](MsgEncoder& e) { e.encodeTTwentyFourRefreshInfoReq(); }, msg::TwentyFourRefresh::kId,
       "03 00 00 00 00 B2 D0 5E 00"},
      {"script", [](MsgEncoder& e) { e.encodeLuaCommMsg(9, "ab"); }, msg::LuaUniversal::kId,
       "03 00 00 00 00 B2 D0 5E 00  10 09  26 02 61 62"},
      {"statistics", [](MsgEncoder& e) { e.encodeActionStatReq(10, "n"); }, msg::ActionStat::kId,
       "06 00  10 0A  26 01 6E"},
      {"new key", [](MsgEncoder& e) { e.encodeUserNewSkeyInfoReq("k"); }, msg::UserNewSkey::kId,
       "03 00 00 00 00 B2 D0 5E 00  16 01 6B"},
      {"settings save", [](MsgEncoder& e) { e.encodeClientDataSaveReq(GameSvrClientProto::TGameConfig()); },
       msg::ClientDataSave::kId,
       // The empty configuration still holds its two records.
       "03 00 00 00 00 B2 D0 5E 00  16 00  2A  0A 0C 1C 29 0C 0B  1A 0C 1C 0B  0B"},
  };
  for (const Case& c : cases) {
    MsgEncoder e;
    c.build(e);
    Bytes body = decipheredBody(e.bytes());
    ASSERT_GT(body.size(), 16u) << c.name;
    EXPECT_EQ((body[0] << 8) | body[1], c.id) << c.name;
    EXPECT_EQ(body[3], 0) << c.name;  // server message type
    EXPECT_EQ(toHex(Bytes(body.begin() + 16, body.end())), toHex(hex(c.payload))) << c.name;
  }
}

TEST_F(MsgEncoderTest, EmptyUinTextGivesZero) {
  state_.login("", 7);
  MsgEncoder e;
  e.encodeLogout();
  Bytes body = decipheredBody(e.bytes());
  ASSERT_GT(body.size(), 16u);
  EXPECT_EQ(toHex(Bytes(body.begin() + 16, body.end())), "0C");
}

TEST_F(MsgEncoderTest, HttpEnvelopeWrapsThePayloadWithHeadAndTicket) {
  state_.login("5", 7);
  TicketsProtocol::tickets.httpTicket = "tk";
  oyb::WyzWriter payload;
  payload.write(int(2), 1);  // 10 02
  MsgEncoder e;
  e.encodeHttpMsg(msg::GetFriend::kId, payload);
  EXPECT_EQ(toHex(packetOf(e)), toHex(hex("0A 01 27 10 10 05 26 02 74 6B 0B  1A 0D 00 00 02 10 02 0B")));

  HttpProto::THttpComm back;
  readHttpEnvelope(e.bytes().data(), e.bytes().size(), back);
  EXPECT_EQ(back.stHead.iCmd, msg::GetFriend::kId);
  EXPECT_EQ(back.stHead.iUin, 5u);
  EXPECT_EQ(back.stHead.sTicket, "tk");
  EXPECT_EQ(back.stBody.vecBytes, std::vector<char>({0x10, 0x02}));
}

TEST_F(MsgEncoderTest, HttpEnvelopeReaderRefusesAMissingOrMistypedPart) {
  struct Case {
    const char* name;
    const char* bytes;
    const char* error;
  };
  const Case cases[] = {
      {"no body", "0A 01 27 10 10 05 26 02 74 6B 0B", "require field not exist, tag: 1"},
      {"head not a structure", "00 05 1A 0D 00 00 00 0B",
       "read 'struct' type mismatch, tag: 0, get type: 0."},
      {"head without ticket", "0A 01 27 10 10 05 0B 1A 0D 00 00 00 0B", "require field not exist, tag: 2"},
  };
  for (const Case& c : cases) {
    Bytes b = hex(c.bytes);
    HttpProto::THttpComm out;
    try {
      readHttpEnvelope(b.data(), b.size(), out);
      ADD_FAILURE() << c.name << ": read";
    } catch (const oyb::WyzException& ex) {
      EXPECT_EQ(std::string(ex.what()), c.error) << c.name;
    }
  }
}

TEST_F(MsgEncoderTest, HttpEnvelopeUinKeepsTheLowThirtyTwoBits) {
  // uin written as the 64-bit 0x1_0000_0007.
  Bytes b = hex("0A 00 01 13 00 00 00 01 00 00 00 07 26 00 0B 1A 0D 00 00 00 0B");
  HttpProto::THttpComm out;
  readHttpEnvelope(b.data(), b.size(), out);
  EXPECT_EQ(out.stHead.iUin, 7u);
}

TEST(CBytesWriter, GrowsAndPatchesItsSizeFields) {
  CBytesWriter w;
  EXPECT_EQ(w.capacity(), 1024u);
  Bytes block(1500, 0xAB);
  w.writeShort(0);
  w.writeSizeFlag();
  w.write(block.data(), int(block.size()));
  EXPECT_EQ(w.capacity(), 2048u);
  w.fillSizeFlag(true);
  Bytes out = w.toSocketMsgByteArray();
  ASSERT_EQ(out.size(), 1504u);
  EXPECT_EQ(toHex(Bytes(out.begin(), out.begin() + 4)), "05 E0 05 DE");
}

TEST(CBytesWriter, BadRangesRaiseAndEmptyOnesAppendNothing) {
  CBytesWriter w;
  unsigned char src[4] = {1, 2, 3, 4};
  struct Case {
    int off, len, srcLen;
  };
  const Case bad[] = {{-1, 1, 4}, {0, -1, 4}, {5, 0, 4}, {2, 3, 4}, {1, 0x7FFFFFFF, 4}};
  for (const Case& c : bad) {
    try {
      w.write(src, c.off, c.len, c.srcLen);
      ADD_FAILURE() << c.off << " " << c.len;
    } catch (const CBytesException& e) {
      EXPECT_STREQ(e.what(), "new IndexOutOfBoundsException()");
    }
  }
  w.write(src, 4, 0, 4);
  EXPECT_EQ(w.getCount(), 0);
}

TEST(CBytesReader, ReadIntOnThreeBytesRaisesEOF) {
  unsigned char b[3] = {1, 2, 3};
  CBytesReader r(b, 3);
  try {
    r.readInt();
    ADD_FAILURE();
  } catch (const CBytesException& e) {
    EXPECT_STREQ(e.what(), "new EOFException()");
  }
}

}  // namespace

namespace {

// A request read back from its packet and framed again later is the same
// packet but for what the later moment decides: the next sequence, and the
// game server's dialog id of then (the directory's and the booking's stay).
TEST_F(MsgEncoderTest, ARequestReadBackFromItsPacketIsFramedAgainWithTheSequenceAndDialogIdOfThen) {
  state_.login();
  struct Case {
    const char* name;
    std::function<void(MsgEncoder&)> build;
    int16_t dialogThen;  // the dialog id the packet framed again carries
  } cases[] = {
      {"game, enciphered", [](MsgEncoder& e) { e.encodeBuyShopGoods(301, 2, 1); }, 0x0203},
      {"directory, plain", [](MsgEncoder& e) { e.encodeGetCfgFileReq(5); }, kDirDialogID},
      {"booking", [](MsgEncoder& e) { e.encodeBookRouterMsg(); }, kBookRouterDialogID},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Common::sDialogID = 0x0102;
    MsgEncoder first;
    c.build(first);
    FramedRequest r;
    ASSERT_TRUE(MsgEncoder::unframe(first.bytes().data(), first.getLength(), r));
    Common::sDialogID = 0x0203;
    MsgEncoder between;
    between.encodeLogout();
    MsgEncoder again;
    again.reframe(r);
    const Bytes a = packetOf(first), b = packetOf(again);
    ASSERT_EQ(a.size(), b.size());
    CBytesReader head(b.data(), int(b.size()));
    head.readShort();
    head.readShort();
    EXPECT_EQ(int(MsgEncoder::iSeqNo), int(uint16_t(head.readInt())));
    EXPECT_EQ(c.dialogThen, int16_t(head.readShort()));
    // Everything after the dialog id but the body's own sequence is as it was.
    EXPECT_EQ(Bytes(a.begin() + 10, a.begin() + 16), Bytes(b.begin() + 10, b.begin() + 16));
    const bool enciphered = (a[14] & 1) != 0;
    Bytes bodyA = enciphered ? decipheredBody(a) : Bytes(a.begin() + 16, a.end());
    Bytes bodyB = enciphered ? decipheredBody(b) : Bytes(b.begin() + 16 + b[15], b.end());
    ASSERT_EQ(bodyA.size(), bodyB.size());
    EXPECT_EQ(Bytes(bodyA.begin(), bodyA.begin() + 4), Bytes(bodyB.begin(), bodyB.begin() + 4));
    EXPECT_EQ(Bytes(bodyB.begin() + 4, bodyB.begin() + 8), Bytes(b.begin() + 4, b.begin() + 8));
    EXPECT_EQ(Bytes(bodyA.begin() + 8, bodyA.end()), Bytes(bodyB.begin() + 8, bodyB.end()));
  }
}

TEST_F(MsgEncoderTest, BytesThatAreNoPacketOfOursDoNotReadBack) {
  state_.login();
  MsgEncoder e;
  e.encodeBuyShopGoods(301, 2, 1);
  const Bytes good = packetOf(e);
  Bytes longer = good;
  longer.push_back(0);
  Bytes spoiled = good;
  spoiled.back() ^= 0x5A;
  Bytes cut(good.begin(), good.begin() + 20);
  cut[0] = 0;
  cut[1] = 20;
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {{"shorter than a head", Bytes(good.begin(), good.begin() + 12)},
               {"length field disagrees", longer},
               {"body does not decipher", spoiled},
               {"cut inside the body", cut}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FramedRequest r;
    EXPECT_FALSE(MsgEncoder::unframe(c.bytes.data(), int(c.bytes.size()), r));
  }
  FramedRequest r;
  TicketsProtocol::tickets.sessionKey.clear();
  EXPECT_FALSE(MsgEncoder::unframe(good.data(), int(good.size()), r));
}

}  // namespace
