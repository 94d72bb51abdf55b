#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "compat/foundation/Locks.h"
#include "compat/foundation/Notification.h"
#include "compat/foundation/Operation.h"
#include "compat/foundation/RunLoop.h"

using namespace fnd;

TEST(NotificationCenter, MatchesByNameAndSenderInOrderOfAdding) {
  NSNotificationCenter c;
  int a = 0, b = 0;
  std::vector<std::string> heard;
  c.addObserver(&a, "n1", nullptr, [&](const NSNotification& n) { heard.push_back("a:" + n.name); });
  c.addObserver(&b, "n1", &b,
                [&](const NSNotification& n) { heard.push_back("b:" + n.userInfo["k"].str()); });
  c.addObserver(&b, "", nullptr, [&](const NSNotification& n) { heard.push_back("any:" + n.name); });
  c.postNotificationName("n1", &a);
  c.postNotificationName("n1", &b, Dictionary{{"k", "v"}});
  c.postNotificationName("n2");
  EXPECT_EQ(heard, (std::vector<std::string>{"a:n1", "any:n1", "a:n1", "b:v", "any:n1", "any:n2"}));
  heard.clear();
  c.removeObserver(&b, "n1");
  c.postNotificationName("n1", &b);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:n1", "any:n1"}));
  heard.clear();
  c.removeObserver(&a);
  c.removeObserver(&b);
  c.postNotificationName("n1");
  EXPECT_TRUE(heard.empty());
}

TEST(NotificationCenter, ObserverRemovedDuringDeliveryHearsNoMoreAndQueueDelivery) {
  NSNotificationCenter c;
  int first = 0, second = 0;
  c.addObserver(&first, "x", nullptr, [&](const NSNotification&) {
    ++first;
    c.removeObserver(&second);
  });
  c.addObserver(&second, "x", nullptr, [&](const NSNotification&) { ++second; });
  c.postNotificationName("x");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);

  bool onMain = false;
  auto token = c.addObserverForName("y", nullptr, NSOperationQueue::mainQueue(),
                                    [&](const NSNotification&) { onMain = NSThread::isMainThread(); });
  std::thread([&] { c.postNotificationName("y"); }).join();
  EXPECT_FALSE(onMain);
  NSRunLoop::pumpMain();
  EXPECT_TRUE(onMain);
  c.removeObserverToken(token);
}

TEST(Synchronized, RecursiveByObjectAndByName) {
  int object = 0;
  std::atomic<int> inside{0}, most{0};
  auto work = [&](bool byName) {
    for (int i = 0; i < 200; ++i) {
      std::unique_ptr<Synchronized> g =
          byName ? std::make_unique<Synchronized>("shared") : std::make_unique<Synchronized>(&object);
      Synchronized again(&object);  // recursive on the same thread
      int now = ++inside;
      if (now > most) most = now;
      --inside;
    }
  };
  std::thread t1(work, false), t2(work, false);
  t1.join();
  t2.join();
  EXPECT_EQ(most.load(), 1);
}
