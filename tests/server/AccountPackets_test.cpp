// The local server on the wire: an account that the safe login gave keys
// still reaches the directory in plain packets, while its enciphered ones
// must carry its option; what the server pushes goes under its key.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "LocalWire.h"
#include "client/Protocol/DirSvrClientProto.h"
#include "client/Protocol/Messages.h"
#include "server/GameTestServer.h"
#include "server/SafeLoginService.h"
#include "support/net/NetTestUtil.h"

namespace {

using zeltest::GamePacket;

constexpr uint32_t kAccount = 4242;

// Sends one packet and waits (real time) until the server has it.
void sendOne(zeltest::GameTestServer& server, int fd, const GamePacket& p, const std::string& key) {
  const size_t before = server.receivedCount() + server.errors().size();
  std::vector<unsigned char> bytes = zeltest::frameGamePacket(p, key);
  ASSERT_EQ(ssize_t(bytes.size()), ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL));
  for (int i = 0; i < 300 && server.receivedCount() + server.errors().size() == before; ++i) usleep(10000);
}

GamePacket request(int id, bool enciphered, const std::string& option) {
  GamePacket p;
  p.uin = kAccount;
  p.msgId = uint16_t(id);
  p.flags = enciphered ? 1 : 0;
  p.option = option;
  p.service = enciphered ? 180 : 181;
  return p;
}

TEST(LocalLogin, AnAccountsPlainDirectoryPacketsNeedNoOptionItsEncipheredOnesDo) {
  zeltest::AccountKeys keys;
  keys.learn(kAccount, {"OPT-4242", "KEY-4242-KEY-424"});
  zeltest::GameTestServer server;
  server.setAccountKeys(&keys);
  ASSERT_TRUE(server.start());
  int fd = zeltest::connectToLoopback(server.port());
  ASSERT_GE(fd, 0);
  // The zone list goes plain, under no key.
  sendOne(server, fd, request(msg::ZoneList::kId, false, ""), "");
  EXPECT_TRUE(server.errors().empty()) << server.errors()[0];
  ASSERT_EQ(1u, server.receivedCount());
  // An enciphered one without the account's option is refused, with it taken.
  sendOne(server, fd, request(msg::BookRouter::kId, true, ""), "KEY-4242-KEY-424");
  ASSERT_EQ(1u, server.errors().size());
  EXPECT_EQ("option is not the account's key", server.errors()[0]);
  sendOne(server, fd, request(msg::BookRouter::kId, true, "OPT-4242"), "KEY-4242-KEY-424");
  EXPECT_EQ(2u, server.receivedCount());
  ::close(fd);
}

// Pushes name no account: they must still go out under the key of the
// account connected, or its client cannot decipher them.
struct PushCase {
  const char* name;
  int id;
  std::function<bool(zeltest::GameTestServer&)> push;
};

void PrintTo(const PushCase& c, std::ostream* os) { *os << c.name; }

class AccountPushes : public ::testing::TestWithParam<PushCase> {};

TEST_P(AccountPushes, GoOutUnderTheConnectedAccountsKey) {
  const std::string key = "KEY-4242-KEY-424", option = "OPT-4242";
  zeltest::AccountKeys keys;
  keys.learn(kAccount, {option, key});
  zeltest::GameTestServer server;
  server.setAccountKeys(&keys);
  ASSERT_TRUE(server.start());
  zeltest::LocalWire wire(server, kAccount, key, option);
  ASSERT_TRUE(wire.send(msg::BookRouter::kId, {}));
  GamePacket booked;
  ASSERT_TRUE(wire.next(booked));
  ASSERT_EQ(msg::BookRouter::kId, booked.msgId);
  ASSERT_TRUE(GetParam().push(server));
  GamePacket pushed;
  ASSERT_TRUE(wire.next(pushed));
  EXPECT_EQ(GetParam().id, pushed.msgId);
  EXPECT_EQ(kAccount, pushed.uin);
}

GamePacket dailyPush(zeltest::GameTestServer& s) { return s.reply(msg::DailyQuestFinished::kId, {}); }

INSTANTIATE_TEST_SUITE_P(
    Kinds, AccountPushes,
    ::testing::Values(PushCase{"reply", msg::DailyQuestFinished::kId,
                               [](zeltest::GameTestServer& s) { return s.push(dailyPush(s)); }},
                      PushCase{"burst", msg::DailyQuestFinished::kId,
                               [](zeltest::GameTestServer& s) { return s.pushBurst({dailyPush(s)}); }},
                      PushCase{"notice", msg::ServerNotice::kId,
                               [](zeltest::GameTestServer& s) { return s.pushNotice(1); }},
                      PushCase{"broadcast", msg::Broadcast::kId,
                               [](zeltest::GameTestServer& s) { return s.pushBroadcast({"line"}); }}),
    [](const ::testing::TestParamInfo<PushCase>& i) { return std::string(i.param.name); });

// A reply past the 16-bit length is not sent with a wrapped length, which
// would break the stream for every packet after it: it is named among the
// errors, and the next reply arrives whole.
TEST(LocalReplies, OneTooLongToFrameIsRecordedAndTheStreamGoesOn) {
  zeltest::GameTestServer server;
  const int kLongId = msg::DailyQuestFinished::kId;
  ASSERT_TRUE(server.on(kLongId, [&server, kLongId](const GamePacket&) {
    return std::vector<GamePacket>{server.reply(kLongId, std::vector<unsigned char>(70000, 0x5A))};
  }));
  ASSERT_TRUE(server.start());
  zeltest::LocalWire wire(server, kAccount);
  ASSERT_TRUE(wire.send(kLongId, {}));
  ASSERT_TRUE(wire.send(msg::BookRouter::kId, {}));
  GamePacket next;
  ASSERT_TRUE(wire.next(next));
  EXPECT_EQ(msg::BookRouter::kId, next.msgId);
  ASSERT_EQ(1u, server.errors().size());
  EXPECT_NE(
      server.errors()[0].find("packet " + std::to_string(kLongId) + " of 70000 payload bytes does not fit"),
      std::string::npos)
      << server.errors()[0];
}

}  // namespace
