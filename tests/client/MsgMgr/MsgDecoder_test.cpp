#include "client/MsgMgr/MsgDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/wyz/WyzTestBytes.h"
#include "ReplyPackets.h"
#include "base/util/CCrypt.h"
#include "ZEL_Platform/platform/zelLogout.h"
#include "base/system/zelSettings.h"
#include "client/MsgMgr/Common.h"
#include "client/Protocol/CBytesStream.h"
#include "client/Protocol/DirSvrClientProto.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/MsgHead.h"
#include "client/Tickets/TicketsProtocol.h"

namespace zelframe {
namespace {

using namespace wyztest;

// The framing of the request side's worked example: the first directory
// request of a process, the configuration file of resource version 5.
const char* const kCfgFileRequest =
    "00 25 00 00 00 00 00 00 FC 18 00 01 38 80 00 00"
    " 46 B6 00 00 00 00 00 00 00 B5 FF FF FF FF"
    " 00 07"
    " 0C 10 02 20 05";

TEST(MsgFraming, AgreesWithTheRequestSidesWorkedExample) {
  Bytes example = hex(kCfgFileRequest);
  ASSERT_EQ(example.size(), 37u);
  EXPECT_EQ(toHex(packet(msg::ConfigFile::kId, hex("0C 10 02 20 05"), false, -1000, 0, 80000, 181)),
            toHex(example));

  CBytesReader reader(example.data() + 2, int(example.size()) - 2);
  CCSHead cs;
  cs.Decode(reader);
  EXPECT_EQ(cs.sequence, 0);
  EXPECT_EQ(cs.dialogId, -1000);
  EXPECT_EQ(cs.uin, 80000);
  EXPECT_EQ(cs.flags, 0);
  EXPECT_EQ(cs.optionLength, 0);
  CMsgHead head;
  head.Decode(reader);
  EXPECT_EQ(head.msgId, msg::ConfigFile::kId);
  EXPECT_EQ(head.service, 181);
  EXPECT_EQ(reader.readShort(), 7);
  oyb::WyzReader body(reader.data + reader.position, size_t(reader.available()));
  int uin = -1, kind = 0, version = 0;
  body.read(uin, 0, true);
  body.read(kind, 1, true);
  body.read(version, 2, true);
  EXPECT_EQ(uin, 0);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(version, 5);

  // The decoder steps over it whole; the id is not a reply it reads here.
  MsgDecoder decoder;
  std::vector<DecodedReply> out;
  EXPECT_EQ(decoder.decode(example.data(), int(example.size()), out), 37);
  EXPECT_TRUE(out.empty());
}

class Decoding : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = TicketsProtocol::tickets.sessionKey;
    TicketsProtocol::tickets.sessionKey = kKey;
    Common::sDialogID = kInitialDialogID;
  }
  void TearDown() override {
    for (auto& r : out_) delete r.second;
    TicketsProtocol::tickets.sessionKey = saved_;
    Common::sDialogID = kInitialDialogID;
  }

  static Bytes loginBody(int iReturn) {
    GameSvrClientProto::TUserLoginRsp rsp;
    rsp.stUserInfo.iUin = 4000000001u;
    rsp.stUserInfo.sName = "lord";
    GameSvrClientProto::TGameHeroInfo hero;
    hero.iID = 11;
    hero.mapBuff[1] = {1000001};
    rsp.stUserInfo.vecGameHerosInfo.push_back(hero);
    rsp.iReturn = iReturn;
    return writtenTop(rsp);
  }
  static Bytes zoneBody(const std::string& name) {
    DirSvrClientProto::TGetZoneListRsp rsp;
    DirSvrClientProto::TGameZoneInfo z;
    z.nZoneID = 3;
    z.sZoneName = name;
    rsp.vecGameZoneInfo.push_back(z);
    rsp.bUpdatePubKey = false;
    return writtenTop(rsp);
  }

  // A stream with every case between good packets.
  static Bytes mixedStream() {
    Bytes s;
    auto add = [&](const Bytes& p) { s.insert(s.end(), p.begin(), p.end()); };
    add(packet(msg::GameLogin::kId, loginBody(0), false, 41));
    add(packet(msg::ZoneList::kId, zoneBody("east"), true));
    Bytes truncated = zoneBody("cut");
    truncated.resize(truncated.size() - 3);
    add(packet(msg::ZoneList::kId, truncated));          // broken body
    add(packet(msg::GameLogout::kId, hex("0C")));        // not a reply the client reads
    add(packet(msg::BookRouter::kId, hex("01 02 03")));  // no structure, whatever the body
    Bytes bad = packet(msg::ZoneList::kId, zoneBody("x"), true);
    bad.pop_back();  // cipher text not a multiple of 8
    bad[1] = uint8_t(bad[1] - 1);
    add(bad);
    Bytes extra = zoneBody("west");
    extra.push_back(0x0C);  // bytes after the body are ignored
    extra.push_back(0x5C);
    add(packet(msg::ZoneList::kId, extra, true));
    return s;
  }

  void expectMixedResult() {
    ASSERT_EQ(out_.size(), 4u);
    EXPECT_EQ(out_[0].first, msg::GameLogin::kId);
    auto* login = static_cast<GameSvrClientProto::TUserLoginRsp*>(out_[0].second);
    EXPECT_EQ(login->stUserInfo.iUin, 4000000001u);
    EXPECT_EQ(login->stUserInfo.sName, "lord");
    ASSERT_EQ(login->stUserInfo.vecGameHerosInfo.size(), 1u);
    EXPECT_EQ(login->stUserInfo.vecGameHerosInfo[0].mapBuff.at(1), std::vector<int>{1000001});
    EXPECT_EQ(out_[1].first, msg::ZoneList::kId);
    auto* zones = static_cast<DirSvrClientProto::TGetZoneListRsp*>(out_[1].second);
    EXPECT_EQ(zones->vecGameZoneInfo.at(0).sZoneName, "east");
    EXPECT_FALSE(zones->bUpdatePubKey);
    EXPECT_EQ(out_[2].first, msg::BookRouter::kId);
    EXPECT_EQ(out_[2].second, nullptr);
    EXPECT_EQ(out_[3].first, msg::ZoneList::kId);
    EXPECT_EQ(
        static_cast<DirSvrClientProto::TGetZoneListRsp*>(out_[3].second)->vecGameZoneInfo.at(0).sZoneName,
        "west");
    EXPECT_EQ(Common::sDialogID, 41);
  }

  std::vector<DecodedReply> out_;
  std::string saved_;
};

TEST_F(Decoding, WholeByteByByteAndInRandomSplits) {
  const Bytes stream = mixedStream();
  {
    MsgDecoder d;
    ASSERT_TRUE(d.input(stream.data(), int(stream.size())));
    EXPECT_EQ(d.decode(out_), MsgDecoder::kOk);
    EXPECT_EQ(d.buffered(), 0u);
    expectMixedResult();
  }
  for (auto& r : out_) delete r.second;
  out_.clear();
  {
    MsgDecoder d;
    for (unsigned char b : stream) {
      d.input(&b, 1);
      d.decode(out_);
    }
    EXPECT_EQ(d.buffered(), 0u);
    expectMixedResult();
  }
  std::mt19937 rng(20261216);
  for (int round = 0; round < 20; ++round) {
    for (auto& r : out_) delete r.second;
    out_.clear();
    MsgDecoder d;
    size_t at = 0;
    while (at < stream.size()) {
      size_t n = std::min(stream.size() - at, size_t(rng() % 97 + 1));
      d.input(stream.data() + at, int(n));
      at += n;
      if (rng() % 3) d.decode(out_);
    }
    d.decode(out_);
    EXPECT_EQ(d.buffered(), 0u) << "round " << round;
    expectMixedResult();
  }
}

TEST_F(Decoding, PartialPacketWaitsForTheRest) {
  Bytes p = packet(msg::ZoneList::kId, zoneBody("a"));
  Bytes next = packet(msg::BookRouter::kId, Bytes());
  MsgDecoder d;
  d.input(p.data(), 10);
  d.decode(out_);
  EXPECT_TRUE(out_.empty());
  EXPECT_EQ(d.buffered(), 10u);
  Bytes rest(p.begin() + 10, p.end());
  rest.push_back(next[0]);
  d.input(rest.data(), int(rest.size()));
  d.decode(out_);
  EXPECT_EQ(out_.size(), 1u);
  EXPECT_EQ(d.buffered(), 1u);
}

// A length below a head's size cannot be stepped over: decoding stops and
// says so, the packets before still arrive, nothing more is taken until the
// connection starts again.
TEST_F(Decoding, TooShortLengthIsAFramingError) {
  for (int length : {0, 1, 2, 15}) {
    for (auto& r : out_) delete r.second;
    out_.clear();
    Bytes s = packet(msg::BookRouter::kId, Bytes());
    Bytes bad = packet(msg::BookRouter::kId, Bytes());
    bad[0] = uint8_t(length >> 8);
    bad[1] = uint8_t(length);
    s.insert(s.end(), bad.begin(), bad.end());
    Bytes good = packet(msg::BookRouter::kId, Bytes());
    s.insert(s.end(), good.begin(), good.end());
    MsgDecoder d;
    d.input(s.data(), int(s.size()));
    EXPECT_EQ(d.decode(out_), MsgDecoder::kFramingError) << length;
    EXPECT_EQ(out_.size(), 1u) << length;
    EXPECT_FALSE(d.input(good.data(), int(good.size())));
    EXPECT_EQ(d.decode(out_), MsgDecoder::kFramingError);
    EXPECT_EQ(out_.size(), 1u);
    d.clear();
    EXPECT_EQ(d.state(), MsgDecoder::kOk);
    d.input(good.data(), int(good.size()));
    EXPECT_EQ(d.decode(out_), MsgDecoder::kOk);
    EXPECT_EQ(out_.size(), 2u);
  }
}

TEST_F(Decoding, ReceiveBufferIsCapped) {
  MsgDecoder byDefault;
  EXPECT_EQ(byDefault.capacityCap(), size_t(kDefaultRecvBufferCap));
  Settings::set(kRecvBufferCapSetting, "100000");
  MsgDecoder d;
  Settings::unset(kRecvBufferCapSetting);
  EXPECT_EQ(d.capacityCap(), 100000u);
  Bytes chunk(60000, 0x01);  // an incomplete packet of length 257
  EXPECT_TRUE(d.input(chunk.data(), int(chunk.size())));
  EXPECT_FALSE(d.input(chunk.data(), int(chunk.size())));
  EXPECT_EQ(d.state(), MsgDecoder::kBufferOverflow);
  EXPECT_EQ(d.buffered(), 60000u);
  d.clear();
  EXPECT_EQ(d.buffered(), 0u);
  EXPECT_TRUE(d.input(chunk.data(), int(chunk.size())));
}

// Decoded as they arrive, bytes far beyond the cap never fill the buffer:
// whatever the chunking, only the start of one packet is held, and the
// replies come out whole and in order, the longest packet possible too.
TEST_F(Decoding, ReceivingDecodesAsTheBytesArrive) {
  std::string name(65400, 'n');
  Bytes longest = packet(msg::ZoneList::kId, zoneBody(name));
  name.resize(name.size() + 65535 - longest.size(), 'n');
  longest = packet(msg::ZoneList::kId, zoneBody(name));
  ASSERT_EQ(longest.size(), 65535u);
  const Bytes mixed = mixedStream();
  const std::string zones = std::to_string(msg::ZoneList::kId);
  const std::vector<std::string> mixedReplies = {std::to_string(msg::GameLogin::kId), zones + " east",
                                                 std::to_string(msg::BookRouter::kId), zones + " west"};
  Bytes stream;
  std::vector<std::string> expected;
  while (stream.size() < 3 * size_t(kDefaultRecvBufferCap)) {
    const bool isLong = expected.size() % 40 == 0;
    const Bytes& unit = isLong ? longest : mixed;
    stream.insert(stream.end(), unit.begin(), unit.end());
    if (isLong)
      expected.push_back(zones + " " + std::to_string(name.size()));
    else
      expected.insert(expected.end(), mixedReplies.begin(), mixedReplies.end());
  }
  for (size_t chunk : {size_t(1), size_t(7), size_t(2048), size_t(70000)}) {
    MsgDecoder d;
    size_t held = 0;
    for (size_t at = 0; at < stream.size(); at += chunk) {
      int n = int(std::min(chunk, stream.size() - at));
      ASSERT_EQ(d.receive(stream.data() + at, n, out_), MsgDecoder::kOk) << chunk;
      held = std::max(held, d.buffered());
    }
    EXPECT_EQ(d.buffered(), 0u) << chunk;
    EXPECT_LT(held, 65535u) << chunk;
    std::vector<std::string> got;
    for (const DecodedReply& r : out_) {
      std::string g = std::to_string(r.first);
      if (r.first == msg::ZoneList::kId) {
        const std::string& zone =
            static_cast<DirSvrClientProto::TGetZoneListRsp*>(r.second)->vecGameZoneInfo.at(0).sZoneName;
        g += " " + (zone.size() > 100 ? std::to_string(zone.size()) : zone);
      }
      got.push_back(g);
      delete r.second;
    }
    out_.clear();
    EXPECT_EQ(got, expected) << chunk;
  }
  // The same bytes put in whole are over the cap.
  MsgDecoder whole;
  EXPECT_FALSE(whole.input(stream.data(), int(stream.size())));
}

TEST_F(Decoding, LoginReplySetsTheDialogIdEvenWhenItsBodyFails) {
  Bytes body = loginBody(0);
  body.pop_back();  // drops tag 1, the result code
  Bytes p = packet(msg::GameLogin::kId, body, false, 99);
  MsgDecoder d;
  d.input(p.data(), int(p.size()));
  d.decode(out_);
  EXPECT_TRUE(out_.empty());
  EXPECT_EQ(Common::sDialogID, 99);
}

TEST_F(Decoding, EncipheredPacketsNeedTheSessionKey) {
  Bytes p = packet(msg::ZoneList::kId, zoneBody("a"), true);
  TicketsProtocol::tickets.sessionKey = "short";
  MsgDecoder d;
  d.input(p.data(), int(p.size()));
  d.decode(out_);
  EXPECT_TRUE(out_.empty());
  EXPECT_EQ(d.buffered(), 0u);
  TicketsProtocol::tickets.sessionKey = "fedcba9876543210";  // wrong key
  d.input(p.data(), int(p.size()));
  d.decode(out_);
  EXPECT_TRUE(out_.empty());
  TicketsProtocol::tickets.sessionKey = kKey;
  d.input(p.data(), int(p.size()));
  d.decode(out_);
  EXPECT_EQ(out_.size(), 1u);
}

// A dropped reply must be traceable in the log: its id when the packet
// shows it, else what the head tells (the sequence of the request it
// answers, 0 for a push).
TEST_F(Decoding, EveryDroppedPacketIsLoggedWithItsIdOrItsSequence) {
  const int kSequence = 77;
  Bytes truncated = zoneBody("cut");
  truncated.resize(truncated.size() - 3);
  struct Case {
    const char* name;
    Bytes packet;
    std::string key;
    std::string expected;
  } cases[] = {
      {"unknown id", packet(msg::GameLogout::kId, hex("0C"), true, 7, kSequence), kKey,
       "packet " + std::to_string(msg::GameLogout::kId)},
      {"broken body", packet(msg::ZoneList::kId, truncated, true, 7, kSequence), kKey,
       "packet " + std::to_string(msg::ZoneList::kId)},
      {"wrong key", packet(msg::ZoneList::kId, zoneBody("a"), true, 7, kSequence), "fedcba9876543210",
       "sequence 77"},
      {"no key yet", packet(msg::ZoneList::kId, zoneBody("a"), true, 7, kSequence), "", "sequence 77"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> logged;
    setLogHook([&logged](int, const char* tag, const char* text) {
      if (std::string(tag).find("MsgDecoder") != std::string::npos) logged.push_back(text);
    });
    TicketsProtocol::tickets.sessionKey = c.key;
    MsgDecoder d;
    d.input(c.packet.data(), int(c.packet.size()));
    d.decode(out_);
    setLogHook(nullptr);
    EXPECT_TRUE(out_.empty()) << c.name;
    ASSERT_EQ(logged.size(), 1u) << c.name;
    EXPECT_NE(logged[0].find(c.expected), std::string::npos) << c.name << ": " << logged[0];
    EXPECT_NE(logged[0].find("dropped"), std::string::npos) << c.name << ": " << logged[0];
  }
}

TEST_F(Decoding, PacketShorterThanItsHeadsYieldsNothing) {
  Bytes p = packet(msg::ZoneList::kId, Bytes());
  Bytes cut(p.begin(), p.begin() + 20);
  cut[0] = 0;
  cut[1] = 20;
  Bytes s = cut;
  Bytes good = packet(msg::BookRouter::kId, Bytes());
  s.insert(s.end(), good.begin(), good.end());
  MsgDecoder d;
  d.input(s.data(), int(s.size()));
  EXPECT_EQ(d.decode(out_), MsgDecoder::kOk);
  ASSERT_EQ(out_.size(), 1u);
  EXPECT_EQ(out_[0].first, msg::BookRouter::kId);
}

}  // namespace
}  // namespace zelframe
