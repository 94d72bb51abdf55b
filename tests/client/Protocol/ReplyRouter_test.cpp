// The typed replies beneath execute(int, void*): a handler sees only its
// own message's reply, under its own id, and an id it does not handle goes
// on to the next listener.
#include "client/Protocol/ReplyRouter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Protocol/Messages.h"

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

}  // namespace
