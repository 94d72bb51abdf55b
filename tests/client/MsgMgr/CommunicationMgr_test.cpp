// The communication manager against the test server on loopback: dispatch
// order with one taker, the reply time-out on a set clock, reconnection
// after drops and silence, broken streams and undecodable packets, and the
// session-key expiry rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/MsgMgr/Common.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgHandle.h"
#include "client/Protocol/GameSvrClientReq.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ShopSvrClientReq.h"
#include "client/Tickets/TicketsProtocol.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "base/system/zelSettings.h"
#include "support/clock/FakeClock.h"
#include "server/GameTestServer.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"

namespace {

using namespace zelframe;
using zeltest::GamePacket;
using zeltest::GameTestServer;
using zeltest::ProtocolState;

// What a listener's log says when it is offered message `id`.
std::string heard(const std::string& who, int id) { return who + ":" + std::to_string(id); }

struct Listener : CommunicationListener {
  Listener(std::vector<std::string>& l, std::string n, bool t) : log(l), name(std::move(n)), takes(t) {}
  bool execute(int id, void*) override {
    log.push_back(heard(name, id));
    return takes;
  }
  std::vector<std::string>& log;
  std::string name;
  bool takes;
};

struct Reconn : ReconnectionListener {
  int starts = 0, successes = 0;
  void replayStart() override { ++starts; }
  void replaySuccess() override { ++successes; }
};

class CommunicationMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock_.realSleep(true);
    state_.login("10001", 2);
    ASSERT_TRUE(server_.start());
    makeManager();
  }
  // A manager for the server's port, with hooks that record what it asks.
  void makeManager() {
    mgr_.reset(new CommunicationMgr());
    mgr_->setServerAddress(zeltest::kLoopback);
    mgr_->setServerPort(server_.port());
    CommunicationHooks& h = mgr_->hooks();
    h.isWaitingShown = [this] { return waitingShown_; };
    h.showWaiting = [this] {
      waitingShown_ = true;
      ++waitingShows_;
    };
    h.disposeWaiting = [this] { waitingShown_ = false; };
    h.showReconnectDialog = [this](const std::string& text, std::function<void()> ok) {
      dialogs_.push_back(text);
      confirm_ = ok;
    };
    h.showConfirmDialog = [this](const std::string& text, std::function<void()> ok) {
      notices_.push_back(text);
      confirm_ = ok;
    };
    h.replayLogin = [this] {
      ++replays_;
      MsgEncoder book;
      book.encodeBookRouterMsg();
      mgr_->sendSocketMsgNow(book.getBuffer(), book.getLength(), true);
    };
    h.exitApplication = [this] { ++exits_; };
  }

  void connect() {
    int before = server_.connectionsAccepted();
    mgr_->startSocketCommunicatorCenter();
    ASSERT_TRUE(server_.waitForConnections(before + 1));
  }
  // Pumps until the listeners' log has `count` entries.
  bool pumpUntil(size_t count) {
    return zeltest::waitFor([&] {
      mgr_->handle();
      return log_.size() >= count;
    });
  }
  bool pumpUntil(const std::function<bool()>& cond) {
    return zeltest::waitFor([&] {
      mgr_->handle();
      return cond();
    });
  }
  void sendTimed(bool timer = true) {
    MsgEncoder e;
    e.encodeGoodsAutoIncreaseMsg();
    mgr_->sendSocketMsg(e.getBuffer(), e.getLength(), timer);
  }

  zeltest::FakeClock clock_;
  ProtocolState state_;
  GameTestServer server_;
  std::unique_ptr<CommunicationMgr> mgr_;
  std::vector<std::string> log_;
  std::vector<std::string> dialogs_, notices_;
  std::function<void()> confirm_;
  bool waitingShown_ = false;
  int waitingShows_ = 0, replays_ = 0, exits_ = 0;
};

TEST_F(CommunicationMgrTest, RepliesGoToTheFirstListenerThatTakesThem) {
  Listener a(log_, "a", false), b(log_, "b", true), c(log_, "c", true);
  mgr_->addNetMsgListener(&a);
  mgr_->addNetMsgListener(&b);
  mgr_->addNetMsgListener(&c);
  mgr_->addNetMsgListener(&a);
  connect();
  ASSERT_TRUE(server_.pushNotice(7));
  ASSERT_TRUE(server_.pushBroadcast({"x"}));
  ASSERT_TRUE(pumpUntil(4));
  EXPECT_EQ(log_,
            (std::vector<std::string>{heard("a", msg::ServerNotice::kId), heard("b", msg::ServerNotice::kId),
                                      heard("a", msg::Broadcast::kId), heard("b", msg::Broadcast::kId)}));
  mgr_->removeNetMsgListener(&b);
  ASSERT_TRUE(server_.pushNotice(7));
  ASSERT_TRUE(pumpUntil(6));
  EXPECT_EQ(log_[4], heard("a", msg::ServerNotice::kId));
  EXPECT_EQ(log_[5], heard("c", msg::ServerNotice::kId));
}

// Removes another listener when asked, then passes the reply on.
struct Remover : CommunicationListener {
  Remover(CommunicationMgr& m, CommunicationListener* v, std::vector<std::string>& l)
      : mgr(m), victim(v), log(l) {}
  bool execute(int id, void*) override {
    log.push_back("remover:" + std::to_string(id));
    mgr.removeNetMsgListener(victim);
    return false;
  }
  CommunicationMgr& mgr;
  CommunicationListener* victim;
  std::vector<std::string>& log;
};

TEST_F(CommunicationMgrTest, AListenerRemovedDuringADispatchIsNotAskedAgain) {
  Listener victim(log_, "victim", true), last(log_, "last", true);
  Remover remover(*mgr_, &victim, log_);
  mgr_->addNetMsgListener(&remover);
  mgr_->addNetMsgListener(&victim);
  mgr_->addNetMsgListener(&last);
  connect();
  // Both in one burst, so one dispatch carries them.
  std::vector<unsigned char> two = zeltest::frameGamePacket(
      server_.reply(msg::ServerNotice::kId, {0x0C, 0x1C, 0x26, 0x00}), ProtocolState::kSessionKey);
  std::vector<unsigned char> second =
      zeltest::frameGamePacket(server_.reply(msg::Broadcast::kId, {0x09, 0x0C}), ProtocolState::kSessionKey);
  two.insert(two.end(), second.begin(), second.end());
  ASSERT_TRUE(server_.pushRaw(two));
  ASSERT_TRUE(pumpUntil(4));
  EXPECT_EQ(log_, (std::vector<std::string>{
                      heard("remover", msg::ServerNotice::kId), heard("last", msg::ServerNotice::kId),
                      heard("remover", msg::Broadcast::kId), heard("last", msg::Broadcast::kId)}));
}

TEST_F(CommunicationMgrTest, ScriptHandlersAreKeptOnceAndReplayNoticesReachEveryone) {
  EXPECT_EQ(mgr_->addReconnScriptHandler(5), 5);
  EXPECT_EQ(mgr_->addReconnScriptHandler(5), 0);
  EXPECT_EQ(mgr_->addReconnScriptHandler(6), 6);
  std::vector<std::pair<int, int>> events;
  mgr_->hooks().scriptReconnectionEvent = [&](int h, int e) { events.emplace_back(h, e); };
  Reconn r;
  mgr_->addReconnListener(&r);
  mgr_->addReconnListener(&r);
  mgr_->notifyReplayStart();
  mgr_->notifyReplaySuccess();
  EXPECT_EQ(r.starts, 1);
  EXPECT_EQ(r.successes, 1);
  EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{5, RECONNECTION_EVENT_START},
                                                      {6, RECONNECTION_EVENT_START},
                                                      {5, RECONNECTION_EVENT_SUCCESS},
                                                      {6, RECONNECTION_EVENT_SUCCESS}}));
}

// A screen told of the replay closes another screen: the closed one, removed
// and deleted meanwhile, is not told (ASan saw the deleted one called).
TEST_F(CommunicationMgrTest, AListenerOrHandlerRemovedWhileTheReplayIsToldIsNotToldAfterwards) {
  std::vector<std::string> told;
  struct Closing : ReconnectionListener {
    std::vector<std::string>* told = nullptr;
    std::string name;
    std::function<void()> onSuccess;
    void replayStart() override { told->push_back(name + ":start"); }
    void replaySuccess() override {
      told->push_back(name + ":success");
      if (onSuccess) onSuccess();
    }
  };
  auto* second = new Closing;
  second->told = &told;
  second->name = "second";
  Closing first;
  first.told = &told;
  first.name = "first";
  first.onSuccess = [&] {
    mgr_->removeReconnListener(second);
    delete second;
    mgr_->removeReconnScriptHandler(8);
  };
  mgr_->addReconnListener(&first);
  mgr_->addReconnListener(second);
  mgr_->addReconnScriptHandler(7);
  mgr_->addReconnScriptHandler(8);
  mgr_->hooks().scriptReconnectionEvent = [&](int h, int e) {
    told.push_back(std::to_string(h) + (e == RECONNECTION_EVENT_SUCCESS ? ":success" : ":start"));
  };
  mgr_->notifyReplayStart();
  mgr_->notifyReplaySuccess();
  EXPECT_EQ(told, (std::vector<std::string>{"first:start", "second:start", "7:start", "8:start",
                                            "first:success", "7:success"}));
  mgr_->removeReconnListener(&first);
}

TEST_F(CommunicationMgrTest, TheReplyTimerRunsOnlyForTimedRequestsOnceReconnectionIsEnabled) {
  connect();
  sendTimed(true);
  EXPECT_FALSE(mgr_->isReplyTimerRunning());
  mgr_->setReconnectionEnabled(true);
  sendTimed(false);
  EXPECT_FALSE(mgr_->isReplyTimerRunning());
  sendTimed(true);
  EXPECT_TRUE(mgr_->isReplyTimerRunning());
}

// The encoder says whether the request it framed starts the timer, as the
// description marks it; the senders hand that on.
TEST_F(CommunicationMgrTest, OnlyTheRequestsTheDescriptionLeavesTimedStartTheReplyTimer) {
  struct Case {
    const char* name;
    std::function<void(MsgEncoder&)> build;
    bool timer;
  } cases[] = {
      {"goods refresh", [](MsgEncoder& e) { e.encodeGoodsAutoIncreaseMsg(); }, false},
      {"daily refresh", [](MsgEncoder& e) { e.encodeTTwentyFourRefreshInfoReq(); }, false},
      {"logout", [](MsgEncoder& e) { e.encodeLogout(); }, false},
      {"speed answer", [](MsgEncoder& e) { e.encodeSpeedTest(1, 2); }, false},
      {"ladder ranks", [](MsgEncoder& e) { e.encodePVPRankReq(); }, true},
      {"coin balance", [](MsgEncoder& e) { e.encodeQueryUserCoin(); }, true},
      {"zone list", [](MsgEncoder& e) { e.encodeZoneListMsg(std::string()); }, false},
  };
  mgr_->setReconnectionEnabled(true);
  connect();
  for (const Case& c : cases) {
    mgr_->clearCountTime();
    MsgEncoder e;
    c.build(e);
    ASSERT_GT(e.getLength(), 0) << c.name;
    EXPECT_EQ(e.startsReplyTimer(), c.timer) << c.name;
    mgr_->sendSocketMsg(e.getBuffer(), e.getLength(), e.startsReplyTimer());
    EXPECT_EQ(mgr_->isReplyTimerRunning(), c.timer) << c.name;
  }
}

TEST_F(CommunicationMgrTest, SilenceForTwelveSecondsReconnectsAndAnyReplyStopsTheTimer) {
  Listener a(log_, "a", true);
  mgr_->addNetMsgListener(&a);
  mgr_->setReconnectionEnabled(true);
  connect();
  server_.setSilent(true);
  sendTimed();
  ASSERT_TRUE(server_.waitForRequests(1));
  clock_.advance(11999);
  mgr_->handle();
  EXPECT_TRUE(mgr_->isReplyTimerRunning());
  EXPECT_EQ(replays_, 0);
  clock_.advance(1);
  mgr_->handle();
  EXPECT_EQ(replays_, 1);
  EXPECT_EQ(mgr_->getReconnectionAttempts(), 1);
  EXPECT_TRUE(mgr_->isReconnecting());
  EXPECT_TRUE(dialogs_.empty());
  EXPECT_EQ(waitingShows_, 1);
  ASSERT_TRUE(server_.waitForConnections(2));
  ASSERT_TRUE(server_.waitForRequest(msg::BookRouter::kId));

  // The booking was timed; a pushed notice within the time stops the timer.
  EXPECT_TRUE(mgr_->isReplyTimerRunning());
  clock_.advance(5000);
  ASSERT_TRUE(server_.pushNotice(9));
  ASSERT_TRUE(pumpUntil(1));
  EXPECT_FALSE(mgr_->isReplyTimerRunning());
  clock_.advance(20000);
  mgr_->handle();
  EXPECT_EQ(replays_, 1);
}

TEST_F(CommunicationMgrTest, ADroppedConnectionIsOnlyClosedWhileReconnectionIsDisabled) {
  connect();
  server_.dropConnection();
  ASSERT_TRUE(pumpUntil([&] { return !mgr_->hasConnection(); }));
  EXPECT_NE(mgr_->getLastSocketError(), kSocketNoError);
  EXPECT_EQ(replays_, 0);
  EXPECT_TRUE(dialogs_.empty());
  EXPECT_EQ(waitingShows_, 0);
}

TEST_F(CommunicationMgrTest, FirstFailureReconnectsSilentlyAndTheNextAsks) {
  mgr_->setReconnectionEnabled(true);
  connect();
  server_.dropConnection();
  ASSERT_TRUE(pumpUntil([&] { return replays_ == 1; }));
  EXPECT_TRUE(dialogs_.empty());
  ASSERT_TRUE(server_.waitForConnections(2));

  server_.dropConnection();
  ASSERT_TRUE(pumpUntil([&] { return !dialogs_.empty(); }));
  EXPECT_EQ(dialogs_[0], ZAduzev::G_CodeConverter::toGbk(kReconnectDefaultText));
  EXPECT_EQ(replays_, 1);
  EXPECT_FALSE(waitingShown_);
  ASSERT_TRUE(confirm_);
  confirm_();
  EXPECT_EQ(mgr_->getReconnectionAttempts(), 2);
  EXPECT_EQ(replays_, 2);
  ASSERT_TRUE(server_.waitForConnections(3));
}

TEST_F(CommunicationMgrTest, TheWaitingFlagIsSetWhenASilentReconnectionStartsUnderIt) {
  mgr_->setReconnectionEnabled(true);
  connect();
  waitingShown_ = true;
  mgr_->handleReconnection(nullptr, false);
  EXPECT_TRUE(mgr_->wasWaitingShown());
  EXPECT_EQ(replays_, 1);
}

// The dialog gets engine text: the built-in default converted to GBK, a
// caller's text (GBK already, the wait dialog's for one) passed on as it is.
TEST_F(CommunicationMgrTest, TheReconnectionDialogGetsGbkText) {
  const std::string gbk = ZAduzev::G_CodeConverter::toGbk("主公，网络超时，请重试!");
  mgr_->setReconnectionEnabled(true);
  connect();
  mgr_->handleReconnection(nullptr, false);  // the first attempt is silent
  ASSERT_TRUE(dialogs_.empty());
  mgr_->handleReconnection(gbk.c_str(), false);
  mgr_->handleReconnection(nullptr, false);
  mgr_->reconnectionTips(gbk.c_str());
  mgr_->reconnectionTips(nullptr);
  const std::string byDefault = ZAduzev::G_CodeConverter::toGbk(kReconnectDefaultText);
  EXPECT_EQ(dialogs_, (std::vector<std::string>{gbk, byDefault, gbk, byDefault}));
}

TEST_F(CommunicationMgrTest, ABrokenStreamClosesAndReconnects) {
  Listener a(log_, "a", true);
  mgr_->addNetMsgListener(&a);
  mgr_->setReconnectionEnabled(true);
  connect();
  // A length of 5 can never be stepped over.
  ASSERT_TRUE(server_.pushRaw({0x00, 0x05, 0x00, 0x00, 0x00}));
  ASSERT_TRUE(pumpUntil([&] { return replays_ == 1; }));
  EXPECT_TRUE(log_.empty());
  ASSERT_TRUE(server_.waitForConnections(2));
  // The new connection decodes from a clean buffer.
  EXPECT_EQ(mgr_->decoder().state(), MsgDecoder::kOk);
  ASSERT_TRUE(pumpUntil([&] { return server_.connectionsAccepted() >= 2 && server_.pushNotice(3); }));
  // The booking's answer may come first.
  ASSERT_TRUE(pumpUntil(
      [&] { return std::find(log_.begin(), log_.end(), heard("a", msg::ServerNotice::kId)) != log_.end(); }));
}

// Megabytes of small notices, all on the client's side of the connection
// before its frame begins: decoded as they arrive, every one is delivered in
// order, only the start of one packet is ever held and the connection stays.
TEST_F(CommunicationMgrTest, ABurstOfManyMegabytesIsDeliveredInOrder) {
  struct Ids : CommunicationListener {
    std::vector<int> ids;
    bool execute(int id, void* s) override {
      if (id == msg::ServerNotice::kId && s)
        ids.push_back(static_cast<GameSvrClientProto::TNotifySvrMsg*>(s)->iNotifyID);
      return true;
    }
  } listener;
  mgr_->addNetMsgListener(&listener);
  mgr_->setReconnectionEnabled(true);
  // The connection may take the whole burst in before the client reads.
  Settings::set("net.recv_queue_limit", "33554432");
  connect();
  Settings::unset("net.recv_queue_limit");
  const int kCount = 110000;  // 48 bytes each: over 5 MB
  std::vector<GamePacket> burst;
  GameSvrClientProto::TNotifySvrMsg msg;
  for (int i = 1; i <= kCount; ++i) {
    msg.iNotifyID = i;
    burst.push_back(server_.reply(msg::ServerNotice::kId, zeltest::wyzPayload(msg)));
  }
  ASSERT_GT(burst.size() * zeltest::frameGamePacket(burst.back(), ProtocolState::kSessionKey).size(),
            size_t(4 * kDefaultRecvBufferCap));
  ASSERT_TRUE(server_.pushBurst(burst));
  ASSERT_TRUE(server_.waitForBurstSent(30000));
  size_t held = 0;
  ASSERT_TRUE(zeltest::waitFor(
      [&] {
        mgr_->handle();
        held = std::max(held, mgr_->decoder().buffered());
        return listener.ids.size() >= size_t(kCount) || !mgr_->hasConnection() || replays_ > 0;
      },
      30000));
  EXPECT_TRUE(mgr_->hasConnection());
  EXPECT_EQ(replays_, 0);
  ASSERT_EQ(listener.ids.size(), size_t(kCount));
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(listener.ids[size_t(i)], i + 1) << i;
  EXPECT_LT(held, 65535u);
}

TEST_F(CommunicationMgrTest, AnUndecodablePacketIsDroppedAndTheRestDispatched) {
  Listener a(log_, "a", true);
  mgr_->addNetMsgListener(&a);
  mgr_->setReconnectionEnabled(true);
  connect();
  // A notice whose body is a string where a structure's int stands.
  GamePacket bad = server_.reply(msg::ServerNotice::kId, {0x06, 0x02, 'x', 'y'});
  ASSERT_TRUE(server_.push(bad));
  ASSERT_TRUE(server_.pushBroadcast({"ok"}));
  ASSERT_TRUE(pumpUntil(1));
  EXPECT_EQ(log_, std::vector<std::string>{heard("a", msg::Broadcast::kId)});
  EXPECT_TRUE(mgr_->hasConnection());
  EXPECT_EQ(replays_, 0);
}

TEST_F(CommunicationMgrTest, ClosingClearsTheDecoderAndStopsTheTimer) {
  mgr_->setReconnectionEnabled(true);
  connect();
  sendTimed();
  mgr_->closeSocketCommunicatorCenter(false);
  EXPECT_FALSE(mgr_->hasConnection());
  EXPECT_FALSE(mgr_->isReplyTimerRunning());
  EXPECT_EQ(mgr_->getLastSocketError(), kSocketClosedByClient);
  EXPECT_EQ(mgr_->sendSocketMsg(nullptr, 0, true), 0);
}

TEST_F(CommunicationMgrTest, ASessionKeyIsGivenUpThreeHoursBeforeItsLifetimeEnds) {
  LoginInfo& info = TicketsProtocol::getInstance()->getLoginInfo();
  const int64_t now = int64_t(clock_.now() / 1000);
  struct Case {
    int64_t loginTime;
    int32_t lifetime;
    bool invalid;
  };
  const Case cases[] = {
      {now - 75600, 86400, false}, {now - 75601, 86400, true}, {now - 999999, 10800, false},
      {now - 999999, 0, false},    {0, 86400, false},          {now - 999999, 10801, true},
  };
  for (const Case& c : cases) {
    info.setLoginTime(c.loginTime);
    info.setKeyLifetime(c.lifetime);
    EXPECT_EQ(mgr_->checkLumoGameKeyInvalid(), c.invalid) << c.loginTime << " " << c.lifetime;
  }
}

TEST_F(CommunicationMgrTest, AnExpiringKeyEndsTheGameInsteadOfReconnecting) {
  LoginInfo& info = TicketsProtocol::getInstance()->getLoginInfo();
  info.setLoginTime(int64_t(clock_.now() / 1000) - 80000);
  info.setKeyLifetime(86400);
  mgr_->setReconnectionEnabled(true);
  connect();
  server_.dropConnection();
  ASSERT_TRUE(pumpUntil([&] { return !notices_.empty(); }));
  EXPECT_EQ(notices_[0], ZAduzev::G_CodeConverter::toGbk(kKeyInvalidText));
  EXPECT_EQ(replays_, 0);
  confirm_();
  EXPECT_EQ(exits_, 1);
}

// The fallback handler as the system object's routing reaches it: first
// listener, before the later ones.
struct Fallback : CommunicationListener {
  bool execute(int id, void* msg) override { return MsgHandle::execute(id, msg) != 0; }
};

class MsgHandleTest : public CommunicationMgrTest {
 protected:
  void SetUp() override {
    CommunicationMgrTest::SetUp();
    MsgHandle::setCommunicationMgr(mgr_.get());
    mgr_->addNetMsgListener(&fallback_);
    mgr_->addNetMsgListener(&later_);
  }
  void TearDown() override {
    MsgHandle::setCommunicationMgr(nullptr);
    MsgHandle::setBroadcastSink(nullptr);
  }
  Fallback fallback_;
  Listener later_{log_, "later", true};
};

TEST_F(MsgHandleTest, OfflineNoticeReconnectsOnlyWhenEnabled) {
  connect();
  ASSERT_TRUE(server_.pushNotice(E_SVR_NOTIFY_OFFLINE));
  ASSERT_TRUE(server_.pushNotice(99));  // the fallback's id: taken, nothing done
  // A reply no one before the later listener takes marks that both were seen.
  ASSERT_TRUE(server_.push(server_.reply(msg::BookRouter::kId, {})));
  ASSERT_TRUE(pumpUntil(1));
  EXPECT_EQ(log_, std::vector<std::string>{heard("later", msg::BookRouter::kId)});
  EXPECT_TRUE(mgr_->hasConnection());
  EXPECT_EQ(replays_, 0);
  EXPECT_TRUE(dialogs_.empty());

  mgr_->setReconnectionEnabled(true);
  ASSERT_TRUE(server_.pushNotice(E_SVR_NOTIFY_OFFLINE));
  ASSERT_TRUE(pumpUntil([&] { return replays_ == 1; }));
  EXPECT_TRUE(dialogs_.empty());
}

TEST_F(MsgHandleTest, LoggedInElsewhereClosesAndAsksEvenWhileDisabled) {
  connect();
  waitingShown_ = true;
  ASSERT_TRUE(server_.pushNotice(E_SVR_NOTIFY_MULTILOGIN));
  ASSERT_TRUE(pumpUntil([&] { return !dialogs_.empty(); }));
  EXPECT_EQ(dialogs_[0], ZAduzev::G_CodeConverter::toGbk(kMultiLoginText));
  EXPECT_FALSE(mgr_->hasConnection());
  EXPECT_FALSE(waitingShown_);
  EXPECT_TRUE(mgr_->isReconnecting());
  confirm_();
  EXPECT_EQ(replays_, 1);
  ASSERT_TRUE(server_.waitForConnections(2));
}

TEST_F(MsgHandleTest, SpeedTestIsEchoedUntimedWithTypeTwo) {
  mgr_->setReconnectionEnabled(true);
  connect();
  ASSERT_TRUE(server_.pushSpeedTest(1700000000, 123456));
  GamePacket echo;
  ASSERT_TRUE(zeltest::waitFor([&] {
    mgr_->handle();
    return server_.waitForRequest(msg::SpeedTest::kId, &echo, 1);
  }));
  EXPECT_EQ(echo.svrMsgType, 2);
  EXPECT_EQ(echo.flags, 0x11);
  GameSvrClientProto::TMsgPushSpeedTest back;
  oyb::WyzReader is(echo.payload.data(), echo.payload.size());
  back.readFrom(is);
  EXPECT_EQ(back.iSec, 1700000000);
  EXPECT_EQ(back.iUSec, 123456);
  EXPECT_FALSE(mgr_->isReplyTimerRunning());
  EXPECT_TRUE(log_.empty());
}

TEST_F(MsgHandleTest, BroadcastLinesReachTheMainScreenOrAreDropped) {
  connect();
  // Before the main screen exists: taken and dropped.
  ASSERT_TRUE(server_.pushBroadcast({"early"}));
  ASSERT_TRUE(server_.push(server_.reply(msg::BookRouter::kId, {})));
  ASSERT_TRUE(pumpUntil(1));
  EXPECT_EQ(log_, std::vector<std::string>{heard("later", msg::BookRouter::kId)});
  std::vector<std::string> shown;
  MsgHandle::setBroadcastSink([&](const std::vector<std::string>& lines) {
    shown.insert(shown.end(), lines.begin(), lines.end());
    return true;
  });
  ASSERT_TRUE(server_.pushBroadcast({"a", "b"}));
  ASSERT_TRUE(pumpUntil([&] { return shown.size() == 2; }));
  EXPECT_EQ(shown, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(log_.size(), 1u);
}

TEST_F(MsgHandleTest, OtherIdsPassToLaterListenersAndNullStructuresAreHandled) {
  connect();
  ASSERT_TRUE(server_.push(server_.reply(msg::BookRouter::kId, {})));
  ASSERT_TRUE(pumpUntil(1));
  EXPECT_EQ(log_[0], heard("later", msg::BookRouter::kId));
  EXPECT_EQ(MsgHandle::execute(msg::ServerNotice::kId, nullptr), 1);
  EXPECT_EQ(MsgHandle::execute(msg::SpeedTest::kId, nullptr), 1);
  EXPECT_EQ(MsgHandle::execute(msg::Broadcast::kId, nullptr), 1);
  EXPECT_EQ(MsgHandle::execute(msg::GameLogin::kId, nullptr), 0);
  EXPECT_EQ(server_.receivedCount(), 0u);
}

}  // namespace

namespace {

std::vector<int> requestIds(const GameTestServer& server) {
  std::vector<int> ids;
  for (const GamePacket& p : server.received()) ids.push_back(p.msgId);
  return ids;
}

// Told of the timed requests a lost connection left unanswered.
struct FailureListener : CommunicationListener {
  bool execute(int, void*) override { return false; }
  bool requestFailed(int id, const std::string& reason) override {
    failed.push_back(id);
    reasons.push_back(reason);
    return true;
  }
  std::vector<int> failed;
  std::vector<std::string> reasons;
};

size_t count(const std::vector<int>& ids, int id) { return size_t(std::count(ids.begin(), ids.end(), id)); }

// Across a lost connection: a request sent while it is down (or while the
// login is replayed) never left, so it goes once after the replayed login;
// one that went out just before the loss may have been carried out, so it
// is reported to its sender as failed, once the replayed login succeeded,
// and never sent again; whether the server came back before the silent
// reconnection or only after the player was asked.
TEST_F(CommunicationMgrTest, AcrossALostConnectionTheUnsentGoOnceAfterTheReplayTheUnansweredFail) {
  const int kBooking = msg::BookRouter::kId, kLost = msg::GoodsAutoIncrease::kId,
            kUnsent = msg::GameLogout::kId;
  struct Case {
    const char* name;
    bool backBeforeTheSilentAttempt;
  } cases[] = {
      {"back at once, sent while the login is replayed", true},
      {"back after the question, sent while asked", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.stop();
    ASSERT_TRUE(server_.start());
    makeManager();
    FailureListener sender;
    mgr_->addNetMsgListener(&sender);
    dialogs_.clear();
    replays_ = 0;
    mgr_->setReconnectionEnabled(true);
    connect();
    // The server goes; the request is sent before the client knows.
    server_.stop();
    sendTimed();
    MsgEncoder unsent;
    unsent.encodeLogout();
    GameTestServer::Options again;
    again.port = server_.port();
    std::unique_ptr<GameTestServer> next;
    if (c.backBeforeTheSilentAttempt) {
      next.reset(new GameTestServer(again));
      ASSERT_TRUE(next->start());
      ASSERT_TRUE(pumpUntil([&] { return replays_ == 1; }));
      mgr_->sendSocketMsg(unsent.getBuffer(), unsent.getLength(), true);
    } else {
      ASSERT_TRUE(pumpUntil([&] { return !dialogs_.empty(); }));
      mgr_->sendSocketMsg(unsent.getBuffer(), unsent.getLength(), true);
      next.reset(new GameTestServer(again));
      ASSERT_TRUE(next->start());
      ASSERT_TRUE(confirm_);
      confirm_();
    }
    ASSERT_TRUE(next->waitForRequest(kBooking));
    // Nothing but the replay goes out before the replay succeeded, and the
    // lost one waits for it.
    EXPECT_EQ(std::vector<int>{kBooking}, requestIds(*next));
    EXPECT_TRUE(sender.failed.empty());
    EXPECT_EQ(1u, mgr_->lostRequestCount());
    mgr_->setReconnecting(false);
    mgr_->setReconnectionAttempts(0);
    mgr_->notifyReplaySuccess();
    EXPECT_EQ(std::vector<int>{kLost}, sender.failed);
    EXPECT_EQ(std::vector<std::string>{kNoReplyText}, sender.reasons);
    EXPECT_EQ(0u, mgr_->lostRequestCount());
    EXPECT_TRUE(pumpUntil([&] { return next->receivedCount() >= 2; }));
    // One more request after it, so a late copy would show.
    MsgEncoder after;
    after.encodeTTwentyFourRefreshInfoReq();
    mgr_->sendSocketMsg(after.getBuffer(), after.getLength(), false);
    EXPECT_TRUE(pumpUntil([&] { return next->receivedCount() >= 3; }));
    const std::vector<int> ids = requestIds(*next);
    EXPECT_EQ((std::vector<int>{kBooking, kUnsent, msg::TwentyFourRefresh::kId}), ids);
    EXPECT_EQ(1u, count(ids, kUnsent));
    EXPECT_EQ(0u, mgr_->keptRequestCount());
    EXPECT_EQ(std::vector<int>{kLost}, sender.failed);
    mgr_.reset();
    next->stop();
  }
}

// A failure no listener takes goes to the hook, which tells the player;
// one a listener takes does not. Neither is told before the replayed
// login succeeded.
TEST_F(CommunicationMgrTest, AFailedRequestNoListenerTakesReachesTheHook) {
  struct Passing : CommunicationListener {
    bool execute(int, void*) override { return false; }
  } passing;
  for (bool taken : {false, true}) {
    SCOPED_TRACE(taken ? "a listener takes it" : "no listener takes it");
    server_.stop();
    ASSERT_TRUE(server_.start());
    makeManager();
    FailureListener sender;
    mgr_->addNetMsgListener(taken ? static_cast<CommunicationListener*>(&sender) : &passing);
    std::vector<int> told;
    mgr_->hooks().requestFailed = [&](int id, const std::string& reason) {
      told.push_back(id);
      EXPECT_EQ(kNoReplyText, reason);
    };
    dialogs_.clear();
    replays_ = 0;
    mgr_->setReconnectionEnabled(true);
    connect();
    server_.stop();
    sendTimed();
    ASSERT_TRUE(pumpUntil([&] { return replays_ >= 1 || !dialogs_.empty(); }));
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(sender.failed.empty());
    mgr_->setReconnecting(false);
    mgr_->setReconnectionAttempts(0);
    mgr_->notifyReplaySuccess();
    EXPECT_EQ(taken ? std::vector<int>{} : std::vector<int>{msg::GoodsAutoIncrease::kId}, told);
    EXPECT_EQ(taken ? std::vector<int>{msg::GoodsAutoIncrease::kId} : std::vector<int>{}, sender.failed);
    mgr_.reset();
  }
}

// A replayed login may bring a new dialog id: the request kept meanwhile
// is framed when it goes, with that id and a sequence after the login's.
TEST_F(CommunicationMgrTest, ARequestKeptForTheReplayCarriesTheReplayedLoginsDialogId) {
  mgr_->hooks().replayLogin = [this] {
    ++replays_;
    MsgEncoder book, login;
    book.encodeBookRouterMsg();
    login.encodeLoginMsg();
    mgr_->sendSocketMsgNow(book.getBuffer(), book.getLength(), true);
    mgr_->sendSocketMsgNow(login.getBuffer(), login.getLength(), true);
  };
  mgr_->setReconnectionEnabled(true);
  connect();
  MsgEncoder first;
  first.encodeLoginMsg();
  mgr_->sendSocketMsgNow(first.getBuffer(), first.getLength(), true);
  const int16_t kFirstDialog = server_.options().loginDialogId, kNextDialog = 0x0203;
  ASSERT_TRUE(pumpUntil([&] { return Common::sDialogID == kFirstDialog; }));
  server_.stop();
  ASSERT_TRUE(pumpUntil([&] { return !dialogs_.empty(); }));
  MsgEncoder kept;
  kept.encodeBuyShopGoods(301, 1, 1);
  mgr_->sendSocketMsg(kept.getBuffer(), kept.getLength(), true);
  EXPECT_EQ(1u, mgr_->keptRequestCount());
  GameTestServer::Options again;
  again.port = server_.port();
  again.loginDialogId = kNextDialog;
  GameTestServer next(again);
  ASSERT_TRUE(next.start());
  ASSERT_TRUE(confirm_);
  confirm_();
  ASSERT_TRUE(pumpUntil([&] { return Common::sDialogID == kNextDialog; }));
  mgr_->setReconnecting(false);
  mgr_->setReconnectionAttempts(0);
  mgr_->notifyReplaySuccess();
  GamePacket buy, login;
  ASSERT_TRUE(pumpUntil([&] { return next.waitForRequest(msg::ShopGoodsBuy::kId, &buy, 0); }));
  ASSERT_TRUE(next.waitForRequest(msg::GameLogin::kId, &login));
  EXPECT_EQ(kNextDialog, buy.dialogId);
  EXPECT_EQ(login.sequence + 1, buy.sequence);
  EXPECT_EQ(buy.sequence, buy.msgSequence);
  EXPECT_TRUE(next.errors().empty()) << next.errors()[0];
  ShopSvrClientProto::TBuyShopGoodsReq req;
  ASSERT_TRUE(zeltest::readWyzPayload(buy, req));
  EXPECT_EQ(301, req.iMallID);
  EXPECT_EQ((std::vector<int>{msg::BookRouter::kId, msg::GameLogin::kId, msg::ShopGoodsBuy::kId}),
            requestIds(next));
}

// A purchase the server carried out and whose reply was lost, with the
// connection or to silence: carried out once, its sender told after the
// replayed login.
TEST_F(CommunicationMgrTest, APurchaseWhoseReplyWasLostIsCarriedOutOnceAndItsSenderTold) {
  struct Case {
    const char* name;
    bool drops;  // else the server stays silent past the reply time-out
  } cases[] = {{"the connection drops", true}, {"no reply within the time", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.stop();
    GameTestServer server;
    std::atomic<int> bought{0};
    server.on(msg::ShopGoodsBuy::kId, [&](const GamePacket&) {
      ++bought;
      // Carried out; the reply goes with the connection, or never comes.
      if (c.drops) server.dropConnection();
      return std::vector<GamePacket>();
    });
    ASSERT_TRUE(server.start());
    makeManager();
    mgr_->setServerPort(server.port());
    FailureListener sender;
    Listener later(log_, "later", false);
    mgr_->addNetMsgListener(&sender);
    mgr_->addNetMsgListener(&later);
    replays_ = 0;
    mgr_->setReconnectionEnabled(true);
    mgr_->startSocketCommunicatorCenter();
    ASSERT_TRUE(server.waitForConnections(1));
    MsgEncoder buy;
    buy.encodeBuyShopGoods(301, 1, 1);
    mgr_->sendSocketMsg(buy.getBuffer(), buy.getLength(), true);
    ASSERT_TRUE(server.waitForRequest(msg::ShopGoodsBuy::kId));
    if (!c.drops) {
      clock_.advance(12000);
      mgr_->handle();
    }
    ASSERT_TRUE(pumpUntil([&] { return replays_ == 1; }));
    ASSERT_TRUE(server.waitForRequest(msg::BookRouter::kId));
    EXPECT_TRUE(sender.failed.empty());
    mgr_->setReconnecting(false);
    mgr_->setReconnectionAttempts(0);
    mgr_->notifyReplaySuccess();
    EXPECT_EQ(std::vector<int>{msg::ShopGoodsBuy::kId}, sender.failed);
    EXPECT_EQ(std::vector<std::string>{kNoReplyText}, sender.reasons);
    sendTimed(false);
    ASSERT_TRUE(server.waitForRequest(msg::GoodsAutoIncrease::kId));
    EXPECT_EQ(1, bought.load());
    EXPECT_EQ(1u, count(requestIds(server), msg::ShopGoodsBuy::kId));
    EXPECT_EQ(0u, mgr_->keptRequestCount());
    mgr_.reset();
    server.stop();
  }
  ASSERT_TRUE(server_.start());
}

// A logout ends the reconnection: what waited is dropped, not sent later,
// and what was lost is not told.
TEST_F(CommunicationMgrTest, RequestsKeptForAReconnectionAreDroppedWhenItIsTurnedOff) {
  FailureListener sender;
  mgr_->addNetMsgListener(&sender);
  mgr_->setReconnectionEnabled(true);
  connect();
  MsgEncoder lost;
  lost.encodeBuyShopGoods(301, 1, 1);
  server_.setSilent(true);
  mgr_->sendSocketMsg(lost.getBuffer(), lost.getLength(), true);
  ASSERT_TRUE(server_.waitForRequest(msg::ShopGoodsBuy::kId));
  server_.dropConnection();
  ASSERT_TRUE(pumpUntil([&] { return replays_ == 1; }));
  server_.setSilent(false);
  sendTimed();
  EXPECT_EQ(1u, mgr_->keptRequestCount());
  EXPECT_EQ(1u, mgr_->lostRequestCount());
  mgr_->setReconnectionEnabled(false);
  EXPECT_EQ(0u, mgr_->keptRequestCount());
  EXPECT_EQ(0u, mgr_->lostRequestCount());
  mgr_->notifyReplaySuccess();
  EXPECT_TRUE(sender.failed.empty());
  // A request after the replay comes right behind the booking.
  MsgEncoder after;
  after.encodeLogout();
  mgr_->sendSocketMsg(after.getBuffer(), after.getLength(), false);
  ASSERT_TRUE(server_.waitForRequests(3));
  const std::vector<int> ids = requestIds(server_);
  EXPECT_EQ(ids.end(), std::find(ids.begin(), ids.end(), msg::GoodsAutoIncrease::kId));
  EXPECT_EQ(1u, count(ids, msg::ShopGoodsBuy::kId));
  mgr_->removeNetMsgListener(&sender);
}

}  // namespace
