// The screen kit: the safe formatter of package texts, and the registrations
// a screen holds through the kit, undone whenever and however it goes.
#include "client/Scene/Util/ScreenKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "ZEL_Platform/platform/zelApp.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "support/table/TableWriter.h"
#include "support/gameserver/ProtocolState.h"
#include "client/Protocol/HttpProto.h"
#include "client/Protocol/WyzStream.h"
#include "ZEL_Framework/framework/http/CHttpTransfer.h"
#include "support/net/FaultHttpServer.h"
#include "support/net/NetTestUtil.h"
#include "client/Scene/DataCenter/Observable.h"
#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"

namespace kittest {
using namespace zelframe;

// ---- the formatter

struct FormatCase {
  const char* name;
  std::string format;
  std::vector<screenkit::FormatArg> args;
  size_t limit;
  std::string text;
};

std::string run(const FormatCase& c) {
  switch (c.args.size()) {
    case 0: return screenkit::formatText(c.format, {}, c.limit);
    case 1: return screenkit::formatText(c.format, {c.args[0]}, c.limit);
    case 2: return screenkit::formatText(c.format, {c.args[0], c.args[1]}, c.limit);
    default: return screenkit::formatText(c.format, {c.args[0], c.args[1], c.args[2]}, c.limit);
  }
}

// "\xC4\xE3\xBA\xC3" is two GBK characters; "\xB9\xFA" one more.
const std::string kTwoGbk = "\xC4\xE3\xBA\xC3";

TEST(ScreenKitFormat, FillsConversionsInOrderAndKeepsTheRestAsText) {
  const FormatCase cases[] = {
      {"int then text", "%d of %s", {3, "Zhao"}, 63, "3 of Zhao"},
      {"text then int", "%s is level %d", {"Zhao", 40}, 63, "Zhao is level 40"},
      {"two ints in order", "%d/%d", {5, 9}, 63, "5/9"},
      {"wrong kind stays, the next takes the argument", "%d of %s", {"x", 2}, 63, "%d of x"},
      {"kind mismatch takes no argument", "%s at %d", {13}, 63, "%s at 13"},
      {"more conversions than arguments", "%d and %d and %s", {1}, 63, "1 and %d and %s"},
      {"fewer conversions than arguments", "only %d", {1, 2, "z"}, 63, "only 1"},
      {"no arguments at all", "%s%d", {}, 63, "%s%d"},
      {"double percent", "100%% of %d", {7}, 63, "100% of 7"},
      {"stray percent", "50% off %d", {7}, 63, "50% off 7"},
      {"trailing percent", "up %", {7}, 63, "up %"},
      {"no writes through %n", "%n%d", {7}, 63, "%n7"},
      {"no reads through %x", "%x%d", {7}, 63, "%x7"},
      {"precision is text", "%.2d", {7}, 63, "%.2d"},
      {"flags and widths", "[%03d|%-3d|%+d|% d|%4s|%-4s]", {7, 7, 7}, 63, "[007|7  |+7|% d|%4s|%-4s]"},
      {"space flag", "% d", {7}, 63, " 7"},
      {"width and flags on texts", "[%4s|%-4s]", {"ab", "cd"}, 63, "[  ab|cd  ]"},
      {"length letters skipped", "%ld %hi", {9, 8}, 63, "9 8"},
      {"unsigned", "%u", {-1}, 63, "4294967295"},
      {"negative zero padded", "%05d", {-42}, 63, "-0042"},
      {"a text's percent signs are not read", "%s%d", {"%d%s", 4}, 63, "%d%s4"},
      {"cut at the limit", "abcdefgh", {}, 5, "abcde"},
      {"cut inside a filled text", "<%s>", {"abcdef"}, 4, "<abc"},
      {"a width cannot run past the limit", "%999999999999d", {5}, 6, "     5"},
      {"cut before a pair that would split", "a" + kTwoGbk, {}, 4, "a\xC4\xE3"},
      {"a pair that fits stays", "a" + kTwoGbk, {}, 5, "a" + kTwoGbk},
      {"cut before a filled pair", "%s", {"ab" + kTwoGbk}, 3, "ab"},
      {"lead byte without trail counts alone", "ab\xC4", {}, 3, "ab\xC4"},
      {"empty", "", {1}, 63, ""},
      {"limit zero", "%d", {1}, 0, ""},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c), c.text);
  }
}

TEST(ScreenKitFormat, CutNeverEndsOnALeadByte) {
  // Every limit over a run of GBK pairs behind one ASCII byte ends between
  // characters: after the ASCII byte, then after each whole pair.
  const std::string text = "a" + kTwoGbk + "\xB9\xFA";
  const size_t ends[] = {0, 1, 1, 3, 3, 5, 5, 7, 7};
  for (size_t limit = 0; limit < sizeof ends / sizeof ends[0]; ++limit) {
    SCOPED_TRACE(limit);
    EXPECT_EQ(screenkit::gbkCut(text, limit), ends[limit]);
  }
}

// ---- the registrations

// Named calls kept the way the battle's manager keeps them.
struct FakeCalls {
  static FakeCalls* sharedInstance() { return instance; }
  bool registerScudCallFunc(const char* name, ZelNode* owner, int* action) {
    for (const Entry& e : entries)
      if (e.name == name) return false;
    entries.push_back({name, owner, action});
    return true;
  }
  void removeScudCallFunc(const char* name, ZelNode* owner) {
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].name == name && (!owner || entries[i].owner == owner)) {
        entries.erase(entries.begin() + static_cast<long>(i));
        return;
      }
  }
  struct Entry {
    std::string name;
    ZelNode* owner;
    int* action;
  };
  std::vector<Entry> entries;
  static FakeCalls* instance;
};
FakeCalls* FakeCalls::instance = nullptr;

struct Model : Observable {};

const char* const kFirstPackage = "KitFirst.pakx";
const char* const kSecondPackage = "KitSecond.pakx";

// A screen that sets up through its kit: two packages, the model, the
// reconnection notices and a named call; it can stop halfway (a throw) and
// can delete itself, or another screen, from inside a notice.
class KitScreen : public Observer, public ReconnectionListener {
 public:
  enum Stop { kNever, kAfterPackages, kAfterObserving };
  KitScreen(Model* model, Stop stop, ZelNode* node = nullptr) {
    m_kit.loadPackage(kFirstPackage);
    m_kit.loadPackage(kSecondPackage);
    if (stop == kAfterPackages) throw std::runtime_error("stopped");
    m_kit.observe(this, [model] { return model; });
    if (stop == kAfterObserving) throw std::runtime_error("stopped");
    m_kit.listenReconnection(this);
    m_kit.namedCall<FakeCalls>("close", node, &m_action);
  }
  void updateSelf(void*) override {
    ++notices;
    if (victim) {
      KitScreen* v = victim;
      victim = nullptr;
      delete v;
    }
    if (deleteSelf) delete this;
  }
  void replayStart() override {}
  void replaySuccess() override {
    ++replays;
    if (deleteSelf) delete this;
  }
  const ScreenKit& kit() const { return m_kit; }

  int notices = 0, replays = 0;
  bool deleteSelf = false;
  KitScreen* victim = nullptr;

 private:
  ScreenKit m_kit;
  int m_action = 0;
};

class ScreenKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_.reset(static_cast<LumoGameSystem*>(ZEL()));
    FakeCalls::instance = &calls_;
  }
  void TearDown() override {
    FakeCalls::instance = nullptr;
    game_.reset();
  }
  static int packages(const char* key) { return ResManager::sharedInstance()->countOf(key); }
  void expectNothingHeld() {
    EXPECT_EQ(packages(kFirstPackage), 0);
    EXPECT_EQ(packages(kSecondPackage), 0);
    EXPECT_TRUE(model_.observers().empty());
    EXPECT_TRUE(calls_.entries.empty());
  }

  std::unique_ptr<LumoGameSystem> game_;
  FakeCalls calls_;
  Model model_;
};

TEST_F(ScreenKitTest, HoldsEveryRegistrationUntilTheScreenGoes) {
  auto* screen = new KitScreen(&model_, KitScreen::kNever);
  EXPECT_EQ(screen->kit().held(), 5u);
  EXPECT_EQ(packages(kFirstPackage), 1);
  EXPECT_EQ(packages(kSecondPackage), 1);
  ASSERT_EQ(model_.observers().size(), 1u);
  ASSERT_EQ(calls_.entries.size(), 1u);
  model_.notifyObservers(nullptr);
  game_->getCommunicationMgr()->notifyReplaySuccess();
  EXPECT_EQ(screen->notices, 1);
  EXPECT_EQ(screen->replays, 1);
  delete screen;
  expectNothingHeld();
  // No notice reaches the deleted screen (ASan would see it).
  model_.notifyObservers(nullptr);
  game_->getCommunicationMgr()->notifyReplaySuccess();
}

TEST_F(ScreenKitTest, AScreenStoppedMidLoadReleasesWhatItHad) {
  for (KitScreen::Stop stop : {KitScreen::kAfterPackages, KitScreen::kAfterObserving}) {
    SCOPED_TRACE(stop);
    EXPECT_THROW(KitScreen(&model_, stop), std::runtime_error);
    expectNothingHeld();
    model_.notifyObservers(nullptr);
  }
}

TEST_F(ScreenKitTest, AScreenDeletedMidNoticeLeavesNothingBehind) {
  auto* first = new KitScreen(&model_, KitScreen::kNever);
  // The second screen's call name is taken: it holds no call, and the
  // first's entry stays its own until the first goes.
  auto* second = new KitScreen(&model_, KitScreen::kNever);
  auto* third = new KitScreen(&model_, KitScreen::kNever);
  EXPECT_EQ(calls_.entries.size(), 1u);
  EXPECT_EQ(packages(kFirstPackage), 3);
  first->victim = second;  // the first deletes the second while told
  third->deleteSelf = true;
  model_.notifyObservers(nullptr);
  EXPECT_EQ(first->notices, 1);
  EXPECT_EQ(model_.observers().size(), 1u);
  EXPECT_EQ(packages(kFirstPackage), 1);
  first->deleteSelf = true;
  game_->getCommunicationMgr()->notifyReplaySuccess();
  expectNothingHeld();
}

TEST_F(ScreenKitTest, AModelThatWentIsNotTouchedAtRelease) {
  auto model = std::make_unique<Model>();
  Model* seen = model.get();
  {
    ScreenKit kit;
    struct Quiet : Observer {
      void updateSelf(void*) override {}
    } quiet;
    kit.observe(&quiet, [&model] { return model.get(); });
    EXPECT_EQ(seen->observers().size(), 1u);
    model.reset();  // the kit's release must not reach the freed model
  }
  SUCCEED();
}

TEST_F(ScreenKitTest, ReleasesNewestFirstAndCanBeUsedAgain) {
  ScreenKit kit;
  std::vector<int> order;
  for (int i = 0; i < 3; ++i) kit.onRelease([&order, i] { order.push_back(i); });
  kit.releaseAll();
  EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(kit.held(), 0u);
  kit.onRelease([&order] { order.push_back(9); });
  kit.releaseAll();
  EXPECT_EQ(order.back(), 9);
}

// A loading dialog hands its package reference to the screen it opens:
// the reference is released once, by the screen that adopted it.
TEST_F(ScreenKitTest, AHandedOverPackageIsReleasedByTheScreenThatAdoptedIt) {
  ScreenKit loading, opened;
  ASSERT_NE(loading.loadPackage(kFirstPackage), nullptr);
  ASSERT_NE(loading.loadPackage(kSecondPackage), nullptr);
  opened.adoptPackage(kFirstPackage);
  EXPECT_TRUE(loading.handOverPackage(kFirstPackage));
  EXPECT_FALSE(loading.handOverPackage(kFirstPackage));  // it held one
  EXPECT_EQ(loading.held(), 1u);
  loading.releaseAll();
  EXPECT_EQ(packages(kFirstPackage), 1);
  EXPECT_EQ(packages(kSecondPackage), 0);
  opened.releaseAll();
  expectNothingHeld();
}

// A screen's timers and reply listening go through its kit: a tick or a
// reply never reaches a screen that went.
struct Ticker : ZelObject {
  void tick(float) { ++ticks; }
  void other(float) { ++others; }
  int ticks = 0, others = 0;
};
// The reply entry of a screen whose kit is `kit`.
struct TickerReplies : KitListener {
  explicit TickerReplies(ScreenKit& kit) : KitListener(kit) {}
};

TEST_F(ScreenKitTest, TimersAndReplyListeningEndWithTheKit) {
  ZCScheduler* s = ZelNode::sharedScheduler();
  ASSERT_NE(s, nullptr);
  CommunicationMgr* comm = game_->getCommunicationMgr();
  ASSERT_NE(comm, nullptr);
  auto listens = [comm](CommunicationListener* t) {
    const auto& l = comm->netMsgListeners();
    return std::count(l.begin(), l.end(), t);
  };
  // Ticks of `t` over three frames (a timer's first frame only starts it).
  auto ticksOver = [s](Ticker& t) {
    const int before = t.ticks;
    for (int i = 0; i < 3; ++i) s->update(0.1f);
    return t.ticks - before;
  };
  Ticker t;
  std::unique_ptr<TickerReplies> replies;
  {
    ScreenKit kit;
    replies.reset(new TickerReplies(kit));
    kit.schedule(&t, &Ticker::tick, 0.0f);
    kit.schedule(&t, &Ticker::tick, 0.0f);      // again: one timer, one undo
    kit.schedule(&t, &Ticker::other, 0.0f, 0);  // once
    EXPECT_TRUE(kit.onReply<msg::DailyQuestList>(replies.get(), [](const auto*) {}));
    EXPECT_EQ(kit.held(), 4u);  // the table's undo and the listening's
    EXPECT_EQ(listens(replies.get()), 1);
    EXPECT_GE(ticksOver(t), 2);
    EXPECT_EQ(t.others, 1);
    kit.unschedule(&t, &Ticker::tick);
    EXPECT_EQ(ticksOver(t), 0);
    kit.schedule(&t, &Ticker::tick, 0.0f);
    EXPECT_GE(ticksOver(t), 2);
  }
  EXPECT_EQ(ticksOver(t), 0);
  EXPECT_EQ(listens(replies.get()), 0);
  // Released and used again, the kit schedules afresh.
  ScreenKit kit;
  kit.schedule(&t, &Ticker::tick, 0.0f);
  kit.releaseAll();
  EXPECT_EQ(ticksOver(t), 0);
  kit.schedule(&t, &Ticker::tick, 0.0f);
  EXPECT_GE(ticksOver(t), 2);
  kit.releaseAll();
  EXPECT_EQ(ticksOver(t), 0);
  EXPECT_EQ(t.others, 1);
}

// A callback's HTTP requests go through its kit: a reply still waiting
// when the kit releases never reaches it.
struct Envelopes : HttpCallback {
  void handleMessage(void* reply) override {
    if (reply) commands.push_back(static_cast<HttpProto::THttpComm*>(reply)->stHead.iCmd);
  }
  std::vector<int> commands;
};

TEST_F(ScreenKitTest, HttpRepliesEndWithTheKit) {
  CommunicationMgr* comm = game_->getCommunicationMgr();
  ASSERT_NE(comm, nullptr);
  HttpProto::THttpComm envelope;
  envelope.stHead.iCmd = 10000;
  oyb::WyzWriter os;
  envelope.writeTo(os);
  const std::string body(os.getBuffer(), os.getBuffer() + os.getLength());
  zeltest::FaultHttpServer server([&body](const zeltest::HttpRequest&, zeltest::HttpConnection& conn) {
    conn.send(zeltest::FaultHttpServer::reply(200, "OK", body));
  });
  const std::string url = server.url("/");
  auto pumpUntil = [comm](const std::function<bool()>& done) {
    return zeltest::waitFor([&] {
      comm->handle();
      return done();
    });
  };
  Envelopes held, apart;
  ScreenKit kit;
  EXPECT_TRUE(kit.listenHttp(&held));
  EXPECT_FALSE(kit.listenHttp(&held));  // again: one undo
  EXPECT_EQ(kit.held(), 1u);
  game_->sendHttpData(url.c_str(), "a", 1, &held);
  ASSERT_TRUE(pumpUntil([&] { return held.commands.size() == 1; }));
  EXPECT_EQ(held.commands[0], 10000);
  // One request of the kit's callback waits, and one of another.
  game_->sendHttpData(url.c_str(), "b", 1, &held);
  game_->sendHttpData(url.c_str(), "c", 1, &apart);
  EXPECT_EQ(comm->pendingHttpCount(), 2u);
  kit.releaseAll();
  EXPECT_EQ(kit.held(), 0u);
  EXPECT_EQ(comm->pendingHttpCount(), 1u) << "only the request of the callback outside the kit waits";
  ASSERT_TRUE(pumpUntil([&] { return apart.commands.size() == 1; }));
  EXPECT_EQ(held.commands.size(), 1u);
  // Released, the kit holds the callback afresh.
  EXPECT_TRUE(kit.listenHttp(&held));
  EXPECT_EQ(kit.held(), 1u);
}

// ---- requests and replies

// A game system that records what is sent instead of sending it.
class RecordingGame : public LumoGameSystem {
 public:
  struct Sent {
    int length;
    bool timed;
  };
  void sendSocketMsg(char* data, int len, bool startTimer) override {
    if (data) sent.push_back({len, startTimer});
  }
  std::vector<Sent> sent;
};

// A request goes with its description's reply timer, whatever the screen
// would have passed: the timed daily-task list and the untimed goods tick.
TEST(ScreenKitSend, ARequestCarriesItsDescriptionsTimer) {
  static_assert(msg::DailyQuestList::kTimed && !msg::GoodsAutoIncrease::kTimed, "one of each");
  zeltest::ProtocolState state;
  state.login();
  RecordingGame game;
  ASSERT_EQ(LumoGameSystem::getSystemInstance(), &game);
  MsgEncoder timed;
  timed.encodeDailyQuestGetMsgReq();
  EXPECT_TRUE(ScreenKit::send<msg::DailyQuestList>(timed));
  MsgEncoder untimed;
  untimed.encodeGoodsAutoIncreaseMsg();
  EXPECT_TRUE(ScreenKit::send<msg::GoodsAutoIncrease>(untimed));
  ASSERT_EQ(game.sent.size(), 2u);
  EXPECT_EQ(game.sent[0].length, timed.getLength());
  EXPECT_TRUE(game.sent[0].timed);
  EXPECT_EQ(game.sent[1].length, untimed.getLength());
  EXPECT_FALSE(game.sent[1].timed);
  // Framed for one message and sent as another: nothing goes, no wait shows.
  EXPECT_FALSE(ScreenKit::send<msg::DailyQuestReward>(timed, ScreenKit::Wait::Show));
  EXPECT_EQ(game.sent.size(), 2u);
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
  WaitingAnimation::destroyInstance();
}

// A screen whose replies its kit holds.
class ReplyScreen : public KitListener {
 public:
  ReplyScreen() : KitListener(m_kit) {}
  void list(const GameSvrClientProto::TDailyQuestGetMsgRsp& rsp) { lists.push_back(rsp.iReturn); }
  ScreenKit& kit() { return m_kit; }
  std::vector<int> lists;

 private:
  ScreenKit m_kit;
};

TEST_F(ScreenKitTest, AScreensRepliesStopWhenItsKitReleases) {
  CommunicationMgr* comm = game_->getCommunicationMgr();
  ASSERT_NE(comm, nullptr);
  auto listens = [comm](CommunicationListener* l) {
    const auto& all = comm->netMsgListeners();
    return std::count(all.begin(), all.end(), l);
  };
  ReplyScreen screen;
  CommunicationListener& entry = screen;
  EXPECT_TRUE(screen.kit().onReply<msg::DailyQuestList>(&screen, &ReplyScreen::list));
  EXPECT_FALSE(screen.kit().onReply<msg::DailyQuestList>(&screen, &ReplyScreen::list)) << "one handler";
  int rewards = 0;
  EXPECT_TRUE(screen.kit().onReply<msg::DailyQuestReward>(&screen, [&rewards](const auto&) { ++rewards; }));
  EXPECT_EQ(listens(&entry), 1) << "listening once, from the first handler";
  GameSvrClientProto::TDailyQuestGetMsgRsp list;
  list.iReturn = 3;
  GameSvrClientProto::TDailyQuestGetRewardRsp reward;
  EXPECT_TRUE(entry.execute(msg::DailyQuestList::kId, &list));
  EXPECT_TRUE(entry.execute(msg::DailyQuestReward::kId, &reward));
  EXPECT_FALSE(entry.execute(msg::DailyQuestFinished::kId, &list))
      << "no handler: the next listener is asked";
  EXPECT_EQ(screen.lists, std::vector<int>{3});
  EXPECT_EQ(rewards, 1);
  screen.kit().releaseAll();
  EXPECT_EQ(listens(&entry), 0);
  EXPECT_FALSE(entry.execute(msg::DailyQuestList::kId, &list));
  EXPECT_FALSE(entry.execute(msg::DailyQuestReward::kId, &reward));
  EXPECT_EQ(screen.lists.size(), 1u);
  EXPECT_EQ(rewards, 1);
  // Released, the kit takes handlers and listens afresh.
  EXPECT_TRUE(screen.kit().onReply<msg::DailyQuestList>(&screen, &ReplyScreen::list));
  EXPECT_EQ(listens(&entry), 1);
  EXPECT_TRUE(entry.execute(msg::DailyQuestList::kId, &list));
  EXPECT_EQ(screen.lists.size(), 2u);
}

// A component's own entry, which a window asks of its pop components, is
// the kit's table too.
class ReplyComponent : public KitComponent<Component> {
 public:
  ReplyComponent() : KitComponent(m_kit) {
    m_kit.onReply<msg::DailyQuestList>(this,
                                       [this](const GameSvrClientProto::TDailyQuestGetMsgRsp&) { ++lists; });
  }
  int lists = 0;

 private:
  ScreenKit m_kit;
};

TEST_F(ScreenKitTest, AComponentsEntryIsItsKitsTable) {
  ReplyComponent c;
  GameSvrClientProto::TDailyQuestGetMsgRsp list;
  Component& asComponent = c;
  EXPECT_TRUE(asComponent.execute(msg::DailyQuestList::kId, &list));
  EXPECT_FALSE(asComponent.execute(msg::DailyQuestReward::kId, &list));
  EXPECT_TRUE(c.execute(msg::DailyQuestList::kId, &list)) << "one entry, not two";
  EXPECT_EQ(c.lists, 2);
}

// A handler that releases its own kit (a screen closing on its reply) runs
// to its end on what it holds; a component offered replies only as one is
// not registered with the game system.
TEST_F(ScreenKitTest, AHandlerMayReleaseItsKitAndAComponentMayListenAsOneOnly) {
  CommunicationMgr* comm = game_->getCommunicationMgr();
  ASSERT_NE(comm, nullptr);
  ReplyScreen screen;
  const std::string held(100, 'x');
  std::string seen;
  ScreenKit& kit = screen.kit();
  EXPECT_TRUE(kit.onReply<msg::DailyQuestList>(&screen, [&kit, &seen, held](const auto&) {
    kit.releaseAll();
    seen = held;
  }));
  GameSvrClientProto::TDailyQuestGetMsgRsp list;
  CommunicationListener& entry = screen;
  EXPECT_TRUE(entry.execute(msg::DailyQuestList::kId, &list));
  EXPECT_EQ(seen, held);
  EXPECT_FALSE(entry.execute(msg::DailyQuestList::kId, &list)) << "released";

  ReplyScreen shown;
  shown.kit().repliesOnlyAsComponent();
  EXPECT_TRUE(shown.kit().onReply<msg::DailyQuestList>(&shown, &ReplyScreen::list));
  const auto& all = comm->netMsgListeners();
  EXPECT_EQ(std::count(all.begin(), all.end(), static_cast<CommunicationListener*>(&shown)), 0);
  CommunicationListener& shownEntry = shown;
  EXPECT_TRUE(shownEntry.execute(msg::DailyQuestList::kId, &list));
  EXPECT_EQ(shown.lists.size(), 1u);
}

// A refused request's text: the code's error-info row (as it stands, or
// with the code in its place), else the screen's own fallback with the code.
TEST(ScreenKitText, ErrorTextFromTheRowOrTheScreensFallback) {
  DBSearcher::destroyInstance();
  zeltest::TableRoot tables;
  auto row = [](int code, const char* utf8) {
    GameDBConfigProto::TErrorInfo e;
    e.iID = code;
    e.sErrorDesc = screenkit::gbk(utf8);
    return e;
  };
  ASSERT_TRUE((tables.writeRangeFile<ClientDataTable::TDErrorInfo>(
      "errorinfo/", 0, 99, {{15, row(15, "金条不足")}, {16, row(16, "还差%d级")}})));
  using screenkit::ErrorRow;
  const struct {
    int code;
    const char* fallback;
    ErrorRow row;
    const char* text;
  } cases[] = {
      {15, screenkit::kErrorCodeText, ErrorRow::AsItStands, "金条不足"},
      {16, screenkit::kErrorCodeText, ErrorRow::AsItStands, "还差%d级"},
      {16, screenkit::kErrorCodeText, ErrorRow::CodeFilled, "还差16级"},
      {9999, screenkit::kErrorCodeText, ErrorRow::AsItStands, "服务器返回错误码 = 9999"},
      {9999, screenkit::kErrorCodeTextTight, ErrorRow::CodeFilled, "服务器返回错误码=9999"},
      {-3, screenkit::kUnknownCodeText, ErrorRow::AsItStands, "服务器返回未知错误码 = -3"},
      {7, "%n%s%d", ErrorRow::AsItStands, "%n%s7"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(screenkit::errorText(c.code, c.fallback, c.row), screenkit::gbk(c.text))
        << c.code << " " << c.text;
  DBSearcher::destroyInstance();
}

TEST(ScreenKitText, GbkOfUtf8) {
  EXPECT_EQ(screenkit::gbk("你好"), kTwoGbk);
  EXPECT_EQ(screenkit::gbk("ab"), "ab");
}

}  // namespace kittest
