// A call-back through a base-class member pointer, made from inside a member
// function of another class, as the actions and widgets make them: under the
// sanitizer build a direct `->*` call here stops the program.
#include "base/util/MemberCall.h"

#include <gtest/gtest.h>

namespace {

struct Root {
  virtual ~Root() {}
};
struct Node : Root {};
using Callback = int (Root::*)(Node*, int);

struct Listener : Root {
  Node* seen = nullptr;
  int onCall(Node* n, int v) {
    seen = n;
    return v + 1;
  }
};

struct Holder : Root {
  Root* target = nullptr;
  Callback callback = nullptr;
  Node node;
  virtual int fire(int v) { return zelframe::callMember(target, callback, &node, v); }
};

TEST(MemberCall, CallsTheDerivedMemberOnItsObject) {
  Listener l;
  Holder* h = new Holder;
  h->target = &l;
  h->callback = static_cast<Callback>(&Listener::onCall);
  Root* asRoot = h;
  EXPECT_EQ(dynamic_cast<Holder*>(asRoot)->fire(4), 5);
  EXPECT_EQ(l.seen, &h->node);
  delete h;
}

}  // namespace
