// Hiring and the shop screen without their package: the free-hire line and
// the preview gap as tables, the hire model's tick and updates, the hiring
// tab's one redraw a frame, and the shop screen's requests (on its first
// frame, after a reconnection) and its goods pane rebuilt inside the new
// list's notice.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "base/system/zelTime.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ShopScene/GoodList.h"
#include "client/Scene/ShopScene/HireModel.h"
#include "client/Scene/ShopScene/HiringScene.h"
#include "client/Scene/ShopScene/ShopModel.h"
#include "client/Scene/ShopScene/ShopScene.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/RefreshTimer.h"
#include "support/heros/RequestFixture.h"
#include "tests/client/Scene/ShopScene/ShopWorld.h"

namespace zelframe {
namespace {

namespace sp = ShopSvrClientProto;

HireParam hireRecord(int secs, int total, int used) {
  sp::TShopGainSageInfo info;
  info.iMallID = 1;
  info.iTotalFreeTimes = total;
  info.iNowUsedFreeTimes = used;
  info.iLeftFreeDoSageSecs = secs;
  HireParam p;
  p.updatBase(info);
  return p;
}

TEST(HiringTips, TheFreeHireLineByCountdownAndFreeHiresLeft) {
  const struct {
    int secs, total, used;
    const char* text;
  } cases[] = {{3725, 3, 0, "01:02:05后免费"},    {7265, 3, 0, "02:01:05后免费"},
               {59, 1, 1, "00:00:59后免费"},      {36000, 1, 0, "10:00:00后免费"},
               {360000, 1, 0, "100:00:00后免费"}, {0, 3, 1, "今日2/3次免费"},
               {0, 3, 3, "今日0/3次免费"},        {-5, 1, 0, "今日1/1次免费"}};
  for (const auto& c : cases) {
    HireParam p = hireRecord(c.secs, c.total, c.used);
    EXPECT_EQ(ZAduzev::G_CodeConverter::toUtf8(HiringScene::makeFreeTips(&p)), c.text) << c.secs;
  }
  EXPECT_EQ(HiringScene::makeFreeTips(nullptr), "");
}

TEST(HiringTips, PreviewGapsNeverWrapBelowZero) {
  const struct {
    int area, total, count, gap;
  } cases[] = {{360, 103, 2, 85}, {360, 60, 1, 150}, {100, 200, 2, 0}, {360, 360, 3, 0}, {360, 0, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(HiringScene::previewGap(c.area, c.total, c.count), c.gap) << c.total;
}

class HiringTest : public zeltest::RequestFixture<zeltest::ShopWorld> {
 protected:
  void SetUp() override {
    connect();
    model = HireModel::sharedModel();
    ASSERT_NE(model, nullptr);
  }
  static sp::TShopGainSageInfo kind(int mall, int secs, int total, int used, int price) {
    sp::TShopGainSageInfo k;
    k.iMallID = mall;
    k.iLeftFreeDoSageSecs = secs;
    k.iTotalFreeTimes = total;
    k.iNowUsedFreeTimes = used;
    k.iPrice = price;
    k.iCurryType = 2;
    return k;
  }
  void list(const std::vector<sp::TShopGainSageInfo>& kinds, int preview = 2) {
    sp::TShopGainSageListRsp rsp;
    rsp.vecShopGainSageInfo = kinds;
    rsp.iHireExtra = preview;
    rsp.iReturn = 0;
    rsp.stGainShowedHeroInfo.vecGoldGainedHeroIds = {101, 102};
    rsp.stGainShowedHeroInfo.vecCopperGainedHeroIds = {103};
    controller.execute(msg::ShopGainSageList::kId, &rsp);
  }
  // Requests of a kind that reached the server before a marker sent after
  // them.
  size_t sent(int msgId) {
    const int marker = ++markers;
    MsgEncoder e;
    e.encodeShopGoodsDetail(marker);
    game->sendSocketMsg(e.getBuffer(), e.getLength(), true);
    EXPECT_TRUE(zeltest::waitFor([&] {
      for (const zeltest::GamePacket& p : server.received()) {
        if (p.msgId != msg::ShopGoodsDetail::kId) continue;
        sp::TQueryGoodsDetailReq r;
        oyb::WyzReader is(p.payload.data(), p.payload.size());
        r.readFrom(is);
        if (r.iMallID == marker) return true;
      }
      return false;
    }));
    size_t n = 0;
    for (const zeltest::GamePacket& p : server.received()) n += p.msgId == msgId;
    return n;
  }
  struct Ticks : Observer {
    std::vector<int> ids;
    void updateSelf(void* p) override { ids.push_back(p ? static_cast<ObserverParam*>(p)->id : -1); }
  };
  HireController controller;
  HireModel* model = nullptr;
  int markers = 8000;
};

TEST_F(HiringTest, TheTickTellsEveryRunWithKindsAndNeverWithout) {
  Ticks seen;
  model->addObserver(&seen);
  model->hireCheckSchedule(1.0f);
  EXPECT_TRUE(seen.ids.empty());
  list({kind(1, 0, 3, 0, 10), kind(3, 100, 1, 1, 300)});
  ASSERT_EQ(model->getHireParamList()->size(), 2u);
  EXPECT_EQ(model->getHireParma(3)->vecGainedHeroIds, (std::vector<int>{101, 102}));
  EXPECT_EQ(model->getHireParma(1)->vecGainedHeroIds, (std::vector<int>{103}));
  seen.ids.clear();
  // The countdown runs on the engine clock from the record's fill.
  model->getHireParma(3)->startTime -= 40;
  for (int i = 0; i < 3; ++i) model->hireCheckSchedule(1.0f);
  EXPECT_EQ(seen.ids, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(model->getHireParma(3)->tShopGainSageInfo.iLeftFreeDoSageSecs, 60);
  model->getHireParma(3)->startTime -= 200;
  model->hireCheckSchedule(1.0f);
  EXPECT_FALSE(model->getHireParma(3)->hasTime());
  list({});
  seen.ids.clear();
  model->hireCheckSchedule(1.0f);
  EXPECT_TRUE(seen.ids.empty());
  model->removeObserver(&seen);
}

// The tutorial's idle recruit page asks whether a free hire waits: some
// kind with free hires left and no countdown running.
TEST_F(HiringTest, TheTutorialSeesAFreeHireOnlyWhereNoCountdownRuns) {
  ASSERT_TRUE(GuideCenter::featureHooks().hasFreeRecruitWaiting) << "nothing answers the tutorial";
  const struct {
    const char* name;
    std::vector<sp::TShopGainSageInfo> kinds;
    bool waiting;
  } cases[] = {
      {"none", {}, false},
      {"free and idle", {kind(1, 0, 3, 1, 10)}, true},
      {"all used", {kind(1, 0, 3, 3, 10)}, false},
      {"counting down", {kind(1, 100, 3, 0, 10)}, false},
      {"one of two", {kind(1, 100, 3, 0, 10), kind(3, 0, 1, 0, 300)}, true},
  };
  for (const auto& c : cases) {
    list(c.kinds);
    EXPECT_EQ(GuideCenter::featureHooks().hasFreeRecruitWaiting(), c.waiting) << c.name;
  }
}

// The countdown is the whole signed difference: a clock set back keeps a
// long wait long, and an ended wait reads 0.
TEST_F(HiringTest, TheCountdownNeitherWrapsNorGoesBelowZero) {
  struct FakeClock {
    FakeClock() { TestClock::setFake(1767607200000ull); }
    ~FakeClock() { TestClock::useReal(); }
  } clock;
  const int kLongest = std::numeric_limits<int32_t>::max();
  list({kind(1, kLongest, 1, 0, 10), kind(3, 100, 1, 0, 300)});
  model->getHireParma(1)->startTime += 10;  // the clock went back 10 s
  model->getHireParma(3)->startTime -= 250;
  model->hireCheckSchedule(1.0f);
  EXPECT_EQ(model->getHireParma(1)->tShopGainSageInfo.iLeftFreeDoSageSecs, kLongest);
  EXPECT_TRUE(model->getHireParma(1)->hasTime());
  EXPECT_EQ(model->getHireParma(3)->tShopGainSageInfo.iLeftFreeDoSageSecs, 0);
  model->getHireParma(1)->startTime -= 40;
  model->hireCheckSchedule(1.0f);
  EXPECT_EQ(model->getHireParma(1)->tShopGainSageInfo.iLeftFreeDoSageSecs, kLongest - 30);
}

TEST_F(HiringTest, AHireReplyUpdatesItsKindAndAMissingBalanceStays) {
  list({kind(1, 0, 3, 0, 10), kind(2, 0, 1, 0, 100)});
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->mainCityDataSource.getData().iIngotLeftAmount = 77;
  std::vector<size_t> told;
  controller.setNetMsgNotify(
      [&](std::vector<GameSvrClientProto::TGameHeroInfo>& h,
          std::vector<GameSvrClientProto::TUserHeroSoul>& s) { told.push_back(h.size() + s.size()); });
  sp::TShopGainSageDoRsp rsp;
  rsp.iReturn = 0;
  rsp.iIngotLeftAmount = -1;
  rsp.iHireValue = 2;
  rsp.iHireValue2 = 1;
  rsp.iHireValue3 = 600;
  rsp.iHireExtra = 0;
  controller.execute(msg::ShopGainSageDo::kId, &rsp);
  EXPECT_EQ(dc->mainCityDataSource.getData().iIngotLeftAmount, 77);
  EXPECT_EQ(model->getHireParma(2)->tShopGainSageInfo.iNowUsedFreeTimes, 1);
  EXPECT_EQ(model->getHireParma(2)->tShopGainSageInfo.iLeftFreeDoSageSecs, 600);
  EXPECT_EQ(model->getHireParma(1)->tShopGainSageInfo.iNowUsedFreeTimes, 0);
  EXPECT_EQ(model->getShowHeroNum(), 0);
  EXPECT_EQ(told, (std::vector<size_t>{0}));
  // An unknown kind changes no kind; a failure changes nothing and says so.
  rsp.iHireValue = 9;
  rsp.iIngotLeftAmount = 5;
  controller.execute(msg::ShopGainSageDo::kId, &rsp);
  EXPECT_EQ(dc->mainCityDataSource.getData().iIngotLeftAmount, 5);
  EXPECT_EQ(told.size(), 2u);
  rsp.iReturn = 40;
  controller.execute(msg::ShopGainSageDo::kId, &rsp);
  EXPECT_EQ(toastText(), "纳贤请求失败");
  EXPECT_EQ(told.size(), 2u);
  sp::TShopGainSageListRsp failed;
  failed.iReturn = 41;
  controller.execute(msg::ShopGainSageList::kId, &failed);
  EXPECT_EQ(toastText(), "获取纳贤列表失败");
  EXPECT_EQ(model->getHireParamList()->size(), 2u);
}

TEST_F(HiringTest, TwoNoticesInOneFrameRedrawOnceAndTicksKeepTheHeads) {
  HiringScene tab(orect(0, 0, 600, 670));
  list({kind(1, 0, 3, 0, 10), kind(3, 100, 1, 1, 300)});
  tab.handle(0.016f);
  const int before = tab.getRedraws();
  ObserverParam tick;
  tick.id = HireModel::kNotifyTick;
  tab.updateSelf(&tick);
  tab.updateSelf(&tick);
  EXPECT_EQ(tab.getRedraws(), before + 1);
  tab.handle(0.016f);
  model->hireCheckSchedule(1.0f);
  EXPECT_EQ(tab.getRedraws(), before + 2);
  ASSERT_NE(tab.getFreeTip(1), nullptr);
  EXPECT_EQ(ZAduzev::G_CodeConverter::toUtf8(tab.getFreeTip(1)->getString()), "00:01:40后免费");
  EXPECT_TRUE(tab.getPriceText(1)->isVisible());
  EXPECT_FALSE(tab.getPriceText(0)->isVisible());  // free hires left, no countdown
}

TEST_F(HiringTest, TheShopAsksBothListsOnItsFirstFrameAndAfterAReconnection) {
  ShopScene shop;
  EXPECT_EQ(sent(msg::ShopGainSageList::kId), 0u);
  shop.handle(0.016f);
  shop.handle(0.016f);
  EXPECT_EQ(sent(msg::ShopGainSageList::kId), 1u);
  EXPECT_EQ(sent(msg::ShopGoodsList::kId), 1u);
  // The goods list's reply frees the controller for the next one.
  sp::TShopGoodsListRsp goods;
  goods.iReturn = 0;
  goods.vecShopGoods = {zeltest::shopworld::good(1, kGoodsItem, 300, 1, 1)};
  shop.getControler().execute(msg::ShopGoodsList::kId, &goods);
  EXPECT_TRUE(shop.isGoodsLoaded());
  shop.replaySuccess();
  EXPECT_FALSE(shop.isGoodsLoaded());
  shop.handle(0.016f);
  EXPECT_EQ(sent(msg::ShopGainSageList::kId), 2u);
  EXPECT_EQ(sent(msg::ShopGoodsList::kId), 2u);
  // A tab of none hides every pane and asks for nothing.
  shop.setTab(SHOP_TAB_NONE);
  EXPECT_FALSE(shop.getHiringScene()->isVisible());
  EXPECT_EQ(sent(msg::ShopGoodsList::kId), 2u);
}

// The shop's midnight refresh asks for the hire list again; one that falls
// due during a reconnection is held until the connection is back, then
// asked once.
TEST_F(HiringTest, TheMidnightRefreshWaitsOutAReconnectionAndAsksOnce) {
  const time_t before = RefreshTimer::serverNow();
  ShopScene shop;
  shop.handle(0.016f);
  ASSERT_EQ(sent(msg::ShopGainSageList::kId), 1u);
  RefreshTimer& timer = shop.getRefreshTimer();
  ASSERT_EQ(timer.refreshPoints().size(), 1u);
  EXPECT_EQ(timer.refreshPoints()[0].hour, 0);
  RefreshTimer::resetStartTime(static_cast<long>(timer.refreshPoints()[0].next + 5));
  timer.doCheckTime();
  ASSERT_TRUE(timer.isDue());
  const std::function<bool()> ready = RefreshTimer::hooks().connectionReady;
  RefreshTimer::hooks().connectionReady = [] { return false; };
  shop.handle(0.016f);
  shop.handle(0.016f);
  EXPECT_TRUE(timer.isDue());
  RefreshTimer::hooks().connectionReady = ready;
  EXPECT_EQ(sent(msg::ShopGainSageList::kId), 1u);
  shop.handle(0.016f);
  shop.handle(0.016f);
  EXPECT_FALSE(timer.isDue());
  EXPECT_EQ(sent(msg::ShopGainSageList::kId), 2u);
  RefreshTimer::resetStartTime(static_cast<long>(before));
}

TEST_F(HiringTest, ANewListRebuildsTheShownGoodsPaneInsideItsNotice) {
  ShopScene shop;
  shop.setTab(SHOP_TAB_GOODS);
  ASSERT_NE(shop.getGoodList(), nullptr);
  // Another observer after the screen, told in the same pass.
  GoodList later(&shop.getControler());
  sp::TShopGoodsListRsp goods;
  goods.iReturn = 0;
  goods.vecShopGoods = {zeltest::shopworld::good(1, kGoodsItem, 300, 1, 1),
                        zeltest::shopworld::good(2, kGoodsItem, 300, 1, 1)};
  shop.getGoodList()->setIntValue(0, 77);  // marks the pane the list finds
  shop.getControler().execute(msg::ShopGoodsList::kId, &goods);
  ASSERT_NE(shop.getGoodList(), nullptr);
  EXPECT_NE(shop.getGoodList()->getIntValue(0), 77);
  EXPECT_EQ(shop.getGoodList()->getRows().size(), 2u);
  EXPECT_EQ(later.getRows().size(), 2u);
  shop.setTab(SHOP_TAB_VIP);
  shop.getControler().execute(msg::ShopGoodsList::kId, &goods);
  EXPECT_NE(shop.getVipScene(), nullptr);
}

}  // namespace
}  // namespace zelframe
