// The typed replies beneath execute(int, void*): a handler sees only its
// own message's reply, under its own id, and an id it does not handle goes
// on to the next listener. The HTTP envelope's replies likewise, by command.
#include "client/Protocol/ReplyRouter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Protocol/Messages.h"
#include "client/Protocol/WyzStream.h"

namespace {

struct Body {
  int value = 0;
};
struct OtherBody {
  int value = 0;
};
// Two messages that share one reply structure, a third with another and a
// fourth with none.
struct First {
  static constexpr int kId = 41;
  using Reply = Body;
};
struct Second {
  static constexpr int kId = 42;
  using Reply = Body;
};
struct Third {
  static constexpr int kId = 43;
  using Reply = OtherBody;
};
struct Bare {
  static constexpr int kId = 44;
  using Reply = void;
};

// A wrong pairing is refused at compile time (on<M> asserts this trait).
using ListHandler = void (*)(const ShopSvrClientProto::TShopGoodsListRsp&);
static_assert(msg::isReplyHandler<msg::ShopGoodsList, ListHandler>, "its own reply");
static_assert(!msg::isReplyHandler<msg::ShopGoodsBuy, ListHandler>, "another message's reply");
static_assert(!msg::isReplyHandler<Third, void (*)(const Body&)>, "another structure");
static_assert(!msg::isReplyHandler<First, void (*)()>, "a reply left unread");
static_assert(!msg::isReplyHandler<Bare, void (*)(const Body&)>, "a reply where there is none");
static_assert(msg::isReplyHandler<Bare, bool (*)()>, "none where there is none");
static_assert(!msg::isReplyHandler<First, int (*)(const Body&)>, "taken is void or bool");
static_assert(msg::isReplyHandler<First, bool (*)(const Body*)>, "by pointer");
static_assert(!msg::isReplyHandler<First, void (*)(Body&)>, "a reply is not the handler's to change");

TEST(ReplyRouter, AHandlerSeesOnlyItsOwnMessage) {
  msg::Replies replies;
  std::vector<std::string> seen;
  replies.on<First>([&](const Body& b) { seen.push_back("first " + std::to_string(b.value)); });
  replies.on<Third>([&](const OtherBody& b) { seen.push_back("third " + std::to_string(b.value)); });
  Body body;
  body.value = 7;
  OtherBody other;
  other.value = 9;
  struct Case {
    const char* what;
    int id;
    void* reply;
    bool taken;
    const char* seen;  // empty: no handler runs
  } cases[] = {
      {"its own id", First::kId, &body, true, "first 7"},
      {"an id whose reply is the same structure", Second::kId, &body, false, ""},
      {"the other handler's id", Third::kId, &other, true, "third 9"},
      {"an id nobody registered", 99, &body, false, ""},
      {"its own id without a structure", First::kId, nullptr, false, ""},
  };
  for (const Case& c : cases) {
    seen.clear();
    EXPECT_EQ(replies.dispatch(c.id, c.reply), c.taken) << c.what;
    if (*c.seen) {
      ASSERT_EQ(seen.size(), 1u) << c.what;
      EXPECT_EQ(seen[0], c.seen) << c.what;
    } else {
      EXPECT_TRUE(seen.empty()) << c.what;
    }
  }
}

TEST(ReplyRouter, HandlersSayWhetherTheyTookTheReply) {
  msg::Replies replies;
  int bare = 0;
  Body sentinel;
  const Body* pointed = &sentinel;
  replies.on<First>([](const Body& b) { return b.value > 0; });
  replies.on<Second>([&](const Body* b) {
    pointed = b;
    return true;
  });
  replies.on<Bare>([&] { ++bare; });
  Body positive;
  positive.value = 1;
  Body zero;
  EXPECT_TRUE(replies.dispatch(First::kId, &positive));
  EXPECT_FALSE(replies.dispatch(First::kId, &zero)) << "a handler may leave a reply to the next listener";
  EXPECT_TRUE(replies.dispatch(Second::kId, nullptr))
      << "a by-pointer handler is also asked without a structure";
  EXPECT_EQ(pointed, nullptr);
  EXPECT_TRUE(replies.dispatch(Bare::kId, nullptr));
  EXPECT_EQ(bare, 1);
  EXPECT_TRUE(replies.handles(Bare::kId));
  EXPECT_FALSE(replies.handles(Third::kId));
}

TEST(ReplyRouter, ASecondHandlerOfOneMessageIsRefused) {
  msg::Replies replies;
  std::string seen;
  EXPECT_TRUE(replies.on<First>([&](const Body&) { seen = "the first"; }));
  EXPECT_FALSE(replies.on<First>([&](const Body&) { seen = "the second"; }));
  EXPECT_TRUE(replies.on<Second>([&](const Body&) { seen = "another message"; }));
  Body body;
  EXPECT_TRUE(replies.dispatch(First::kId, &body));
  EXPECT_EQ(seen, "the first");
}

struct Listener {
  msg::Replies replies;
  int value = 0;
  bool sawNone = false;
  Listener() {
    replies.on<First>(this, &Listener::onFirst);
    replies.on<Bare>(this, &Listener::onBare);
  }
  void onFirst(const Body& b) { value = b.value; }
  bool onBare() {
    sawNone = true;
    return false;
  }
};

TEST(ReplyRouter, MemberFunctionsOfTheListener) {
  Listener l;
  Body body;
  body.value = 5;
  EXPECT_TRUE(l.replies.dispatch(First::kId, &body));
  EXPECT_EQ(l.value, 5);
  EXPECT_FALSE(l.replies.dispatch(Bare::kId, nullptr));
  EXPECT_TRUE(l.sawNone);
}

// ---- the HTTP envelope

namespace V = VKFriendBean;

using FriendListHandler = void (*)(const V::TGetFriendRsp&);
static_assert(msg::isHttpReplyHandler<msg::GetFriend, FriendListHandler>, "its own reply");
static_assert(!msg::isHttpReplyHandler<msg::AddFriend, FriendListHandler>, "another command's reply");
static_assert(!msg::isHttpReplyHandler<msg::GetFriend, void (*)(const V::TGetFriendRsp*)>,
              "a body that does not read has no reply to point at");
static_assert(!msg::isHttpReplyHandler<msg::ShopGoodsList, ListHandler>,
              "a game message travels no envelope");

template <typename T>
HttpProto::THttpComm envelopeOf(int command, const T& body) {
  oyb::WyzWriter os;
  body.writeTo(os);
  HttpProto::THttpComm env;
  env.stHead.iCmd = command;
  env.stBody.vecBytes.assign(os.getBuffer(), os.getBuffer() + os.getLength());
  return env;
}

TEST(HttpReplies, AHandlerSeesOnlyItsOwnCommand) {
  msg::HttpReplies replies;
  std::vector<std::string> seen;
  std::vector<int> unreadable;
  replies.on<msg::GetFriend>(
      [&](const V::TGetFriendRsp& r) { seen.push_back("list " + std::to_string(r.iReturn)); });
  replies.on<msg::DeleteFriend>(
      [&](const V::TDelFriendRsp& r) { seen.push_back("delete " + std::to_string(r.iFriendUin)); });
  replies.onUnreadable([&](int command) { unreadable.push_back(command); });
  V::TGetFriendRsp list;
  list.iReturn = 7;
  V::TDelFriendRsp deleted;
  deleted.iReturn = 0;
  deleted.iFriendUin = 42;
  HttpProto::THttpComm broken = envelopeOf(msg::GetFriend::kId, list);
  broken.stBody.vecBytes = {'\x7f', '\x01'};
  struct Case {
    const char* what;
    HttpProto::THttpComm envelope;
    bool taken;
    const char* seen;  // empty: no handler runs
    int unreadable;    // the command told unreadable, or 0
  } cases[] = {
      {"its own command", envelopeOf(msg::GetFriend::kId, list), true, "list 7", 0},
      {"the other handler's command", envelopeOf(msg::DeleteFriend::kId, deleted), true, "delete 42", 0},
      // The add reply reads as the list's (the same leading members): still
      // no handler of the list's sees it.
      {"a command whose body reads as a handled one", envelopeOf(msg::AddFriend::kId, list), false, "", 0},
      {"a command nobody described", envelopeOf(10999, list), false, "", 0},
      {"a game message's id", envelopeOf(msg::ShopGoodsList::kId, list), false, "", 0},
      {"its own command with a broken body", broken, false, "", msg::GetFriend::kId},
  };
  for (Case& c : cases) {
    seen.clear();
    unreadable.clear();
    EXPECT_EQ(replies.dispatch(static_cast<void*>(&c.envelope)), c.taken) << c.what;
    if (*c.seen) {
      ASSERT_EQ(seen.size(), 1u) << c.what;
      EXPECT_EQ(seen[0], c.seen) << c.what;
    } else {
      EXPECT_TRUE(seen.empty()) << c.what;
    }
    if (c.unreadable)
      EXPECT_EQ(unreadable, std::vector<int>{c.unreadable}) << c.what;
    else
      EXPECT_TRUE(unreadable.empty()) << c.what;
  }
  EXPECT_FALSE(replies.dispatch(nullptr));
  EXPECT_TRUE(seen.empty());
}

struct FriendCallback {
  msg::HttpReplies replies;
  int list = -1;
  bool took = true;
  FriendCallback() {
    replies.on<msg::GetFriend>(this, &FriendCallback::onList);
    replies.on<msg::DeleteFriend>(this, &FriendCallback::onDelete);
  }
  void onList(const V::TGetFriendRsp& r) { list = r.iReturn; }
  bool onDelete(const V::TDelFriendRsp& r) { return took = r.iReturn == 0; }
};

TEST(HttpReplies, MemberHandlersAndOneHandlerPerCommand) {
  FriendCallback cb;
  EXPECT_FALSE(
      cb.replies.on<msg::GetFriend>([](const V::TGetFriendRsp&) { FAIL() << "a second handler ran"; }));
  V::TGetFriendRsp list;
  list.iReturn = 3;
  EXPECT_TRUE(cb.replies.dispatch(envelopeOf(msg::GetFriend::kId, list)));
  EXPECT_EQ(cb.list, 3);
  V::TDelFriendRsp refused;
  refused.iReturn = 5;
  refused.iFriendUin = 1;
  EXPECT_FALSE(cb.replies.dispatch(envelopeOf(msg::DeleteFriend::kId, refused))) << "the handler left it";
  EXPECT_FALSE(cb.took);
  EXPECT_TRUE(cb.replies.handles(msg::DeleteFriend::kId));
  EXPECT_FALSE(cb.replies.handles(msg::AddFriend::kId));
}

}  // namespace
