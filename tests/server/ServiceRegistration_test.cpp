// How services take message ids on the game server: one service an id,
// the defaults giving way, and a running server taking new handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "server/GameTestServer.h"
#include "LocalWire.h"

namespace zeltest {
namespace {

namespace S = ShopSvrClientProto;

const int kGiftInbox = 18096;
const int kZoneList = 18101;
const int kLogin = 18001;

// A handler answering the gift inbox with `stamp`.
GameTestServer::Handler inboxStamped(GameTestServer& server, int stamp) {
  return [&server, stamp](const GamePacket&) {
    S::TGiftInboxListInfoRsp rsp;
    rsp.iParam2 = stamp;
    return std::vector<GamePacket>{server.reply(kGiftInbox, wyzPayload(rsp))};
  };
}

int askInbox(GameTestServer& server) {
  LocalWire wire(server, 7);
  S::TGiftInboxListInfoReq req;
  S::TGiftInboxListInfoRsp rsp;
  EXPECT_TRUE(wire.ask(kGiftInbox, req, rsp));
  return rsp.iParam2;
}

TEST(ServiceRegistration, AnIdServedTwiceBeforeTheRunFailsItsStart) {
  GameTestServer server;
  EXPECT_TRUE(server.on(kGiftInbox, inboxStamped(server, 1)));
  EXPECT_FALSE(server.on(kGiftInbox, inboxStamped(server, 2)));
  EXPECT_FALSE(server.start());
  const std::vector<std::string> errors = server.registrationErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "request 18096 (ShopSvrClientProto::TGiftInboxListInfoReq) is served twice");
}

TEST(ServiceRegistration, DefaultsGiveWayToOneServiceEach) {
  GameTestServer server;
  // The zone list and the login have built-in answers; the gift inbox the
  // catalogue's bare one.
  for (int id : {kZoneList, kLogin, kGiftInbox})
    EXPECT_TRUE(server.on(id, [](const GamePacket&) { return std::vector<GamePacket>(); })) << id;
  EXPECT_TRUE(server.registrationErrors().empty());
  EXPECT_TRUE(server.start());
}

TEST(ServiceRegistration, ARunningServerTakesTheNewHandler) {
  GameTestServer server;
  ASSERT_TRUE(server.on(kGiftInbox, inboxStamped(server, 1)));
  ASSERT_TRUE(server.start());
  EXPECT_EQ(askInbox(server), 1);
  EXPECT_TRUE(server.on(kGiftInbox, inboxStamped(server, 2)));
  EXPECT_EQ(askInbox(server), 2);
  EXPECT_TRUE(server.registrationErrors().empty());
}

}  // namespace
}  // namespace zeltest
