// The platform SDK's listener: one pending result of each kind, handed on
// from the pump in the order login, wake-up, share.
#include "client/Scene/AccessSdks/Belvo/Belvo/CBelvoListener.h"

#include <gtest/gtest.h>

#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "support/stores/StoreRoots.h"
#include "client/Tickets/TicketsProtocol.h"

namespace {

using zelframe::CBelvoListener;

struct Recorder : belvo::BVPlatformObserver {
  std::vector<std::string> calls;
  void OnLoginNotify(belvo::loginRet_& r) override { calls.push_back("login " + r.open_id); }
  void OnShareNotify(belvo::ShareRet& r) override { calls.push_back("share " + std::to_string(r.flag)); }
  void OnWakeupNotify(belvo::WakeupRet& r) override { calls.push_back("wakeup " + r.open_id); }
};

class BelvoListener : public zeltest::StoreRoots {
 protected:
  void SetUp() override {
    StoreRoots::SetUp();
    l = CBelvoListener::shareBelvoListener();
    l->setToastShower(
        [this](const std::string& gbk) { toasts.push_back(ZAduzev::G_CodeConverter::toUtf8(gbk)); });
    l->handle();  // nothing pending from an earlier test
  }
  void TearDown() override {
    l->removeListener(&a);
    l->removeListener(&b);
    l->setToastShower(nullptr);
    zelframe::TicketsProtocol::getInstance()->getLoginInfo().setLogined(false);
    belvo::BVPlatform::resetForTesting();
    StoreRoots::TearDown();
  }
  static belvo::loginRet_ login(const char* id) {
    belvo::loginRet_ r;
    r.open_id = id;
    return r;
  }
  CBelvoListener* l = nullptr;
  Recorder a, b;
  std::vector<std::string> toasts;
};

TEST(CycleBuffer, OneSlotRefusesASecondValueUntilRead) {
  fund::CycleBuffer<int> one(1);
  int v = -1;
  EXPECT_FALSE(one.Read(v));
  EXPECT_EQ(-1, v) << "an empty read leaves the argument alone";
  EXPECT_TRUE(one.Write(1));
  EXPECT_FALSE(one.Write(2));
  EXPECT_TRUE(one.Read(v));
  EXPECT_EQ(1, v);
  EXPECT_FALSE(one.Read(v));
  fund::CycleBuffer<int> three(3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(three.Write(i));
  EXPECT_FALSE(three.Write(3));
  EXPECT_TRUE(three.Read(v));
  EXPECT_TRUE(three.Write(4)) << "the ring wraps";
  for (int want : {1, 2, 4}) {
    EXPECT_TRUE(three.Read(v));
    EXPECT_EQ(want, v);
  }
}

TEST_F(BelvoListener, ASecondLoginBeforeThePumpIsDroppedOtherKindsAreNot) {
  EXPECT_TRUE(l->addListener(&a));
  EXPECT_FALSE(l->addListener(&a));
  EXPECT_FALSE(l->addListener(nullptr));
  EXPECT_TRUE(l->addListener(&b));
  belvo::loginRet_ first = login("one"), second = login("two");
  belvo::ShareRet share;
  l->OnLoginNotify(first);
  l->OnLoginNotify(second);
  l->OnShareNotify(share);
  EXPECT_TRUE(a.calls.empty()) << "nothing happens inside the SDK's call";
  l->handle();
  EXPECT_EQ((std::vector<std::string>{"login one", "share 0"}), a.calls);
  EXPECT_EQ(a.calls, b.calls) << "every observer, once each";
  l->handle();
  EXPECT_EQ(2u, a.calls.size()) << "the second login never comes";
  EXPECT_TRUE(toasts.empty()) << "a successful share shows nothing";
  EXPECT_TRUE(l->removeListener(&a));
  EXPECT_FALSE(l->removeListener(&a));
}

TEST_F(BelvoListener, WakeUpsReachTheObserversOnlyAfterTheGameLogin) {
  l->addListener(&a);
  belvo::WakeupRet w;
  w.open_id = "early";
  l->OnWakeupNotify(w);
  l->handle();
  EXPECT_TRUE(a.calls.empty());
  ASSERT_NE(nullptr, l->lastWakeup());
  EXPECT_EQ("early", l->lastWakeup()->open_id);
  zelframe::TicketsProtocol::getInstance()->getLoginInfo().setLogined(true);
  w.open_id = "late";
  l->OnWakeupNotify(w);
  l->handle();
  EXPECT_EQ(std::vector<std::string>{"wakeup late"}, a.calls);
  EXPECT_EQ("late", l->lastWakeup()->open_id);
}

TEST_F(BelvoListener, FailedSharesShowTheirTextsEvenWithoutObservers) {
  const struct {
    int flag;
    const char* text;
  } cases[] = {{1001, "已取消操作"},
               {1004, "请安装最新版本手机Lumo"},
               {1005, "手机Lumo版本太低，请升级Lumo！"},
               {2000, "请先安装Tavvi！"},
               {2001, "Tavvi版本太低，请升级Tavvi！"},
               {1002, nullptr}};
  for (const auto& c : cases) {
    toasts.clear();
    belvo::ShareRet r;
    r.flag = c.flag;
    l->OnShareNotify(r);
    l->handle();
    EXPECT_EQ(c.text ? std::vector<std::string>{c.text} : std::vector<std::string>{}, toasts) << c.flag;
  }
}

}  // namespace
