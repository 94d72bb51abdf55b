// The test server's own packet reader and writer against the worked byte
// examples, and against what the client's framers send; then the server on
// loopback answering, staying silent and dropping on cue.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/wyz/WyzTestBytes.h"
#include "ZEL_Framework/framework/net/CNetTransfer.h"
#include "client/MsgMgr/MsgDecoder.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/DirSvrClientProto.h"
#include "client/Protocol/GameSvrClientReq.h"
#include "client/Protocol/Messages.h"
#include "client/Tickets/TicketsProtocol.h"
#include "server/GameTestServer.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"

namespace {

using namespace zelframe;
using namespace wyztest;
using zeltest::GamePacket;
using zeltest::GameTestServer;
using zeltest::ProtocolState;

const char* const kWorkedCfgFile =
    "00 25 00 00 00 00 00 00 FC 18 00 01 38 80 00 00"
    " 46 B6 00 00 00 00 00 00 00 B5 FF FF FF FF 00 07"
    " 0C 10 02 20 05";

TEST(GameTestServerFraming, WritesTheWorkedConfigurationRequest) {
  GamePacket p;
  p.sequence = 0;
  p.dialogId = -1000;
  p.uin = 80000;
  p.msgId = msg::ConfigFile::kId;
  p.service = 181;
  p.msgReserved2 = 0xFFFF;
  p.flag = 0xFFFF;
  p.payload = hex("0C 10 02 20 05");
  EXPECT_EQ(toHex(zeltest::frameGamePacket(p, "")), toHex(hex(kWorkedCfgFile)));
}

TEST(GameTestServerFraming, ReadsTheWorkedConfigurationRequest) {
  GamePacket p;
  std::string why;
  ASSERT_TRUE(zeltest::parseGamePacket(hex(kWorkedCfgFile), "", p, &why)) << why;
  EXPECT_EQ(p.totalLength, 37);
  EXPECT_EQ(p.sequence, 0);
  EXPECT_EQ(p.dialogId, -1000);
  EXPECT_EQ(p.uin, 80000u);
  EXPECT_EQ(p.flags, 0);
  EXPECT_EQ(p.msgId, msg::ConfigFile::kId);
  EXPECT_EQ(p.service, 181);
  EXPECT_EQ(p.flag, 0xFFFF);
  EXPECT_EQ(p.size, 7);
  EXPECT_EQ(toHex(p.payload), "0C 10 02 20 05");
}

TEST(GameTestServerFraming, RefusesMalformedPackets) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  Bytes wrongLength = hex(kWorkedCfgFile);
  wrongLength[1] = 0x24;
  Bytes wrongSize = hex(kWorkedCfgFile);
  wrongSize[31] = 0x08;
  Bytes enciphered = hex(kWorkedCfgFile);
  enciphered[14] = 0x11;
  const Case cases[] = {{"short", hex("00 05 00 00 00")},
                        {"length differs", wrongLength},
                        {"size differs", wrongSize},
                        {"does not decipher", enciphered}};
  for (const Case& c : cases) {
    GamePacket p;
    EXPECT_FALSE(zeltest::parseGamePacket(c.bytes, ProtocolState::kSessionKey, p)) << c.name;
  }
}

class GameTestServerTest : public ::testing::Test {
 protected:
  ProtocolState state_;
};

TEST_F(GameTestServerTest, ReadsTheClientsEncipheredLogin) {
  state_.login("3000000000", 9);
  MsgEncoder e;
  e.encodeLoginMsg();
  GamePacket p;
  std::string why;
  ASSERT_TRUE(zeltest::parseGamePacket(e.bytes(), ProtocolState::kSessionKey, p, &why)) << why;
  EXPECT_EQ(p.flags, 0x11);
  EXPECT_EQ(p.option, ProtocolState::kOption);
  EXPECT_EQ(p.dialogId, -3);
  EXPECT_EQ(p.uin, 3000000000u);
  EXPECT_EQ(p.msgId, msg::GameLogin::kId);
  EXPECT_EQ(p.service, 180);
  EXPECT_EQ(p.flag, 1);
  EXPECT_EQ(p.msgSequence, p.sequence);
  GameSvrClientProto::TUserLoginReq req;
  oyb::WyzReader is(p.payload.data(), p.payload.size());
  req.readFrom(is);
  EXPECT_EQ(req.iUin, 3000000000u);
  EXPECT_EQ(req.iZoneID, 9);
  EXPECT_EQ(req.sHttpTicket, ProtocolState::kHttpTicket);
}

// A bare connection through the engine's transfer and the client's decoder.
struct RawClient {
  explicit RawClient(uint16_t port) : net(new CNetTransfer(eProtocolType(0))) {
    net->connect(zeltest::kLoopback, port);
  }
  void send(const MsgEncoder& e) { net->send(e.bytes().data(), int(e.bytes().size())); }
  std::vector<DecodedReply> waitReplies(size_t count, int timeoutMs = 5000) {
    std::vector<DecodedReply> out;
    zeltest::waitFor(
        [&] {
          unsigned char buf[2048];
          int n;
          while ((n = net->recv(buf, sizeof buf)) > 0) decoder.input(buf, n);
          decoder.decode(out);
          return out.size() >= count;
        },
        timeoutMs);
    return out;
  }
  static void free(std::vector<DecodedReply>& v) {
    for (auto& r : v) delete r.second;
    v.clear();
  }
  std::unique_ptr<CNetTransfer> net;
  MsgDecoder decoder;
};

TEST_F(GameTestServerTest, AnswersTheZoneListAndTheLogin) {
  state_.login("10001", 2);
  GameTestServer server;
  ASSERT_TRUE(server.start());
  RawClient c(server.port());
  MsgEncoder zones;
  zones.encodeZoneListMsg("10001");
  c.send(zones);
  std::vector<DecodedReply> r = c.waitReplies(1);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].first, msg::ZoneList::kId);
  auto* list = static_cast<DirSvrClientProto::TGetZoneListRsp*>(r[0].second);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->vecGameZoneInfo.size(), 2u);
  EXPECT_EQ(list->vecGameZoneInfo[1].sZoneName, "zone two");
  RawClient::free(r);

  MsgEncoder login;
  login.encodeLoginMsg();
  c.send(login);
  r = c.waitReplies(1);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].first, msg::GameLogin::kId);
  RawClient::free(r);
  GamePacket seen;
  ASSERT_TRUE(server.waitForRequest(msg::GameLogin::kId, &seen));
  EXPECT_EQ(seen.uin, 10001u);
  EXPECT_TRUE(server.errors().empty());
}

TEST_F(GameTestServerTest, StaysSilentAndDropsOnCue) {
  state_.login();
  GameTestServer server;
  ASSERT_TRUE(server.start());
  RawClient c(server.port());
  server.setSilent(true);
  MsgEncoder zones;
  zones.encodeZoneListMsg("1");
  c.send(zones);
  ASSERT_TRUE(server.waitForRequests(1));
  EXPECT_TRUE(c.waitReplies(1, 300).empty());

  server.setSilent(false);
  server.dropOnRequest(msg::ZoneList::kId);
  MsgEncoder again;
  again.encodeZoneListMsg("1");
  c.send(again);
  int code = 0;
  EXPECT_TRUE(zeltest::waitFor([&] { return c.net->error(code); }));
  EXPECT_EQ(server.receivedCount(), 2u);
}

TEST_F(GameTestServerTest, PushesNoticesSpeedTestsAndBroadcasts) {
  state_.login();
  GameTestServer server;
  ASSERT_TRUE(server.start());
  RawClient c(server.port());
  ASSERT_TRUE(server.waitForConnections(1));
  ASSERT_TRUE(server.pushNotice(2));
  ASSERT_TRUE(server.pushSpeedTest(5, 6));
  ASSERT_TRUE(server.pushBroadcast({"a", "b"}));
  std::vector<DecodedReply> r = c.waitReplies(3);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].first, msg::ServerNotice::kId);
  EXPECT_EQ(r[1].first, msg::SpeedTest::kId);
  EXPECT_EQ(r[2].first, msg::Broadcast::kId);
  RawClient::free(r);
}

}  // namespace
