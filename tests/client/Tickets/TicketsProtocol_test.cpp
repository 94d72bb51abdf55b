// The tickets file: saved protected and reloaded as a new process would,
// the plain layout of older installations read (golden bytes worked out by
// hand) and rewritten protected, damaged files refused whole; and the
// ticket notifications.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/wyz/WyzTestBytes.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/platform/zelLogout.h"
#include "ZEL_Platform/platform/zelTask.h"
#include "client/Tickets/TicketsProtocol.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"

namespace {

using namespace zelframe;
using namespace wyztest;
using zeltest::ProtocolState;

LoginInfo& info() { return TicketsProtocol::getInstance()->getLoginInfo(); }

// uin "42", texts "b", "", key "KKKKKKKKKKKKKKKK", option "op", "a", zone 7,
// ticket "t", login time 0x0102030405060708, all little-endian.
const char* const kPlainFile =
    "02 00 00 00 34 32  01 00 00 00 62  00 00 00 00"
    "  10 00 00 00 4B 4B 4B 4B 4B 4B 4B 4B 4B 4B 4B 4B 4B 4B 4B 4B"
    "  02 00 00 00 6F 70  01 00 00 00 61  07 00 00 00  01 00 00 00 74"
    "  08 07 06 05 04 03 02 01";

std::string ticketsFile(const ProtocolState& s) { return s.dataRoot() + "/ticketsInfo"; }

void forgetMemory() {
  info().reset();
  TicketsProtocol::tickets = tickets_t();
}

class TicketsTest : public ::testing::Test {
 protected:
  ProtocolState state_;
};

TEST_F(TicketsTest, FreshInstallationHasNoLogin) {
  EXPECT_FALSE(info().hasLoginInfo());
  EXPECT_EQ(info().getSelectZoneID(), -1);
  EXPECT_EQ(info().getLoginTime(), -1);
}

TEST_F(TicketsTest, SavedTicketsSurviveARestartAndAreNotStoredInTheClear) {
  state_.login("3000000000", 12);
  info().setLoginTime(1700000000);
  TicketsProtocol::tickets.ticket1 = "one";
  TicketsProtocol::tickets.ticket2 = "two";
  TicketsProtocol::tickets.ticket3 = "three";
  ASSERT_TRUE(info().saveTicketsInfo());

  std::vector<uint8_t> file;
  ASSERT_TRUE(zeltest::readFileBytes(ticketsFile(state_), file));
  std::string text(file.begin(), file.end());
  EXPECT_EQ(text.find(ProtocolState::kSessionKey), std::string::npos);
  EXPECT_EQ(text.find("3000000000"), std::string::npos);
  struct stat st;
  ASSERT_EQ(stat((state_.dataRoot() + "/ticketsKey").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(ticketsFile(state_).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0077, 0u);

  forgetMemory();
  ASSERT_TRUE(info().loadTicketsInfo());
  EXPECT_EQ(info().getUin(), "3000000000");
  EXPECT_EQ(info().getUinValue(), 3000000000u);
  EXPECT_EQ(info().getSelectZoneID(), 12);
  EXPECT_EQ(info().getLoginTime(), 1700000000);
  EXPECT_EQ(TicketsProtocol::tickets.sessionKey, ProtocolState::kSessionKey);
  EXPECT_EQ(TicketsProtocol::tickets.packetOption, ProtocolState::kOption);
  EXPECT_EQ(TicketsProtocol::tickets.httpTicket, ProtocolState::kHttpTicket);
  EXPECT_EQ(TicketsProtocol::tickets.ticket1, "one");
  EXPECT_EQ(TicketsProtocol::tickets.ticket2, "two");
  EXPECT_EQ(TicketsProtocol::tickets.ticket3, "three");
  EXPECT_TRUE(info().hasLoginInfo());
}

TEST_F(TicketsTest, PlainLayoutIsReadAndTheNextSaveProtectsIt) {
  Bytes plain = hex(kPlainFile);
  ASSERT_TRUE(zeltest::writeFileBytes(ticketsFile(state_), plain));
  ASSERT_TRUE(info().loadTicketsInfo());
  EXPECT_EQ(info().getUin(), "42");
  EXPECT_EQ(info().getSelectZoneID(), 7);
  EXPECT_EQ(info().getLoginTime(), 0x0102030405060708LL);
  EXPECT_EQ(TicketsProtocol::tickets.ticket2, "b");
  EXPECT_EQ(TicketsProtocol::tickets.ticket3, "");
  EXPECT_EQ(TicketsProtocol::tickets.sessionKey, "KKKKKKKKKKKKKKKK");
  EXPECT_EQ(TicketsProtocol::tickets.packetOption, "op");
  EXPECT_EQ(TicketsProtocol::tickets.ticket1, "a");
  EXPECT_EQ(TicketsProtocol::tickets.httpTicket, "t");

  // The writer's plain layout is the same bytes.
  TicketsFile::Record r;
  ASSERT_TRUE(TicketsFile::decodePlain(plain.data(), plain.size(), r));
  EXPECT_EQ(toHex(TicketsFile::encodePlain(r)), toHex(plain));

  ASSERT_TRUE(info().saveTicketsInfo());
  std::vector<uint8_t> file;
  ASSERT_TRUE(zeltest::readFileBytes(ticketsFile(state_), file));
  EXPECT_TRUE(TicketsFile::isSealed(file.data(), file.size()));
  EXPECT_EQ(std::string(file.begin(), file.end()).find("KKKKKKKK"), std::string::npos);
  forgetMemory();
  ASSERT_TRUE(info().loadTicketsInfo());
  EXPECT_EQ(TicketsProtocol::tickets.sessionKey, "KKKKKKKKKKKKKKKK");
}

TEST_F(TicketsTest, DamagedFilesCountAsNoTicketsAndChangeNothing) {
  Bytes plain = hex(kPlainFile);
  state_.login("99", 3);
  ASSERT_TRUE(info().saveTicketsInfo());
  std::vector<uint8_t> sealed;
  ASSERT_TRUE(zeltest::readFileBytes(ticketsFile(state_), sealed));

  struct Damage {
    const char* name;
    Bytes bytes;
  };
  Bytes longText = plain;
  longText[0] = 0xFF;  // the uin's length runs past the file
  Bytes hugeText = plain;
  hugeText[3] = 0x7F;
  Bytes shortTime(plain.begin(), plain.end() - 1);
  Bytes trailing = plain;
  trailing.push_back(0);
  Bytes tampered(sealed.begin(), sealed.end());
  tampered[tampered.size() / 2] ^= 0x01;
  Bytes cutSeal(sealed.begin(), sealed.end() - 1);
  Bytes magicOnly(sealed.begin(), sealed.begin() + 4);
  const Damage cases[] = {
      {"text past the end", longText},
      {"length near 2 GB", hugeText},
      {"short time", shortTime},
      {"bytes left over", trailing},
      {"empty", Bytes()},
      {"tampered", tampered},
      {"cut seal", cutSeal},
      {"magic only", magicOnly},
  };
  for (const Damage& c : cases) {
    forgetMemory();
    state_.login("99", 3);
    ASSERT_TRUE(zeltest::writeFileBytes(ticketsFile(state_), c.bytes)) << c.name;
    EXPECT_FALSE(info().loadTicketsInfo()) << c.name;
    EXPECT_EQ(info().getUin(), "99") << c.name;
    EXPECT_EQ(info().getSelectZoneID(), 3) << c.name;
    EXPECT_EQ(TicketsProtocol::tickets.sessionKey, ProtocolState::kSessionKey) << c.name;
    EXPECT_EQ(TicketsProtocol::tickets.packetOption, ProtocolState::kOption) << c.name;
  }
}

// What lies beside the files where an old save left its temporary file is
// neither reused nor followed: the saved files are the owner's alone, and
// a link planted there leaves its target as it was.
TEST_F(TicketsTest, LeftoversAndLinksBesideTheFilesAreNotUsed) {
  const std::string root = state_.dataRoot();
  const std::string victim = root + "/victim";
  ASSERT_TRUE(zeltest::writeFileBytes(victim, {'v'}));
  ASSERT_TRUE(zeltest::writeFileBytes(root + "/ticketsInfo.tmp", {'o', 'l', 'd'}));
  ASSERT_EQ(chmod((root + "/ticketsInfo.tmp").c_str(), 0644), 0);
  ASSERT_EQ(symlink(victim.c_str(), (root + "/ticketsKey.tmp").c_str()), 0);
  const mode_t oldMask = umask(0);
  state_.login("99", 3);
  const bool saved = info().saveTicketsInfo();
  umask(oldMask);
  ASSERT_TRUE(saved);
  for (const char* name : {"/ticketsInfo", "/ticketsKey"}) {
    struct stat st;
    ASSERT_EQ(lstat((root + name).c_str(), &st), 0) << name;
    EXPECT_TRUE(S_ISREG(st.st_mode)) << name;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
  std::vector<uint8_t> v;
  ASSERT_TRUE(zeltest::readFileBytes(victim, v));
  EXPECT_EQ(v, std::vector<uint8_t>{'v'});
  forgetMemory();
  ASSERT_TRUE(info().loadTicketsInfo());
  EXPECT_EQ(info().getUin(), "99");
}

// The file is reread on every login query; a damaged one is told once, and
// again only after a good file was in its place.
TEST_F(TicketsTest, ADamagedFileIsToldOnce) {
  flushLog();  // nothing held over to fold the first line into
  std::vector<std::string> lines;
  setLogHook([&](int, const char*, const char* text) {
    if (std::string(text).find("damaged") != std::string::npos) lines.push_back(text);
  });
  ASSERT_TRUE(zeltest::writeFileBytes(ticketsFile(state_), {1, 2, 3}));
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(info().hasLoginInfo());
    flushLog();
  }
  EXPECT_EQ(lines.size(), 1u);
  state_.login("99", 3);
  ASSERT_TRUE(info().saveTicketsInfo());
  EXPECT_TRUE(info().loadTicketsInfo());
  ASSERT_TRUE(zeltest::writeFileBytes(ticketsFile(state_), {1, 2, 3}));
  EXPECT_FALSE(info().loadTicketsInfo());
  EXPECT_FALSE(info().loadTicketsInfo());
  flushLog();
  setLogHook(nullptr);
  EXPECT_EQ(lines.size(), 2u);
}

TEST_F(TicketsTest, AFileSealedUnderAnotherKeyIsRefused) {
  state_.login("99", 3);
  ASSERT_TRUE(info().saveTicketsInfo());
  ASSERT_TRUE(zeltest::writeFileBytes(state_.dataRoot() + "/ticketsKey", std::vector<uint8_t>(32, 0x5A)));
  forgetMemory();
  EXPECT_FALSE(info().loadTicketsInfo());
  EXPECT_FALSE(info().hasLoginInfo());
}

TEST_F(TicketsTest, ClearingRemovesOnlyTheFile) {
  state_.login();
  ASSERT_TRUE(info().saveTicketsInfo());
  info().clearTicketsInfo();
  EXPECT_FALSE(zeltest::fileExists(ticketsFile(state_)));
  EXPECT_TRUE(info().hasLoginInfo());
  forgetMemory();
  EXPECT_FALSE(info().hasLoginInfo());
}

struct RecordingListener : TicketsListener {
  explicit RecordingListener(std::vector<std::string>& l, const char* n) : log(l), name(n) {}
  void notifyTicketsInfo(tickets_t& t) override { log.push_back(name + " tickets " + t.packetOption); }
  void notifyVerifyCodeInfo(const std::string& text, const std::vector<char>& image) override {
    log.push_back(name + " code " + text + " " + std::to_string(image.size()));
  }
  void notifyFailInfo(int code, const std::string& text) override {
    log.push_back(name + " fail " + std::to_string(code) + " " + text);
  }
  std::vector<std::string>& log;
  std::string name;
};

void drainMainThread(size_t expected, std::vector<std::string>& log) {
  zeltest::waitFor([&] {
    mainThreadTasks().execute();
    return log.size() >= expected;
  });
}

TEST_F(TicketsTest, NotificationsReachListenersInOrderOnTheMainThread) {
  std::vector<std::string> log;
  RecordingListener a(log, "a"), b(log, "b");
  TicketsProtocol* tp = TicketsProtocol::getInstance();
  tp->addListener(&a);
  tp->addListener(&b);
  tp->addListener(&a);
  TicketsProtocol::tickets.packetOption = "P";
  tp->doNotifyTicketsInfo();
  drainMainThread(2, log);
  tp->doNotifyFailInfo(5, "x");
  drainMainThread(4, log);
  tp->doNotifyVerifyCodeInfo("c", std::vector<char>(3));
  drainMainThread(6, log);
  tp->removeAllListeners();
  EXPECT_EQ(log, (std::vector<std::string>{"a tickets P", "b tickets P", "a fail 5 x", "b fail 5 x",
                                           "a code c 3", "b code c 3"}));
}

}  // namespace
