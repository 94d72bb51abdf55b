// The two accumulate pages and the reward dialog on the screens harness's
// stage over the demo packages, against the local server's activities: a
// login reward taken to the player's items, two pages at once, the phases
// of the countdown on the stage's clock, the bar and marks of both pages,
// and the dialog that outlives its page or holds goods of no reward.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Protocol/GameEnum.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/ActivityConsume/ActivityConsumeController.h"
#include "client/Scene/ActivityConsume/ActivityConsumeModel.h"
#include "client/Scene/ActivityConsume/ActivityConsumeScene.h"
#include "client/Scene/ActivityConsume/ActivityRewardDialog.h"
#include "client/Scene/ActivityLogin/ActivityLoginScene.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "server/PurchaseRouter.h"
#include "server/ActivityConsumeService.h"
#include "server/GameTestServer.h"
#include "server/PlayerWorld.h"
#include "server/GoodsService.h"
#include "server/RunServices.h"
#include "support/gameserver/GameConnection.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
using zeltest::ActivityConsumeService;

std::string pageText(StringItem* s) {
  return s && s->getString() ? ZAduzev::G_CodeConverter::toUtf8(s->getString()) : std::string();
}

gs::TGetAccumulateInfoRsp pageReply(int activityId, int count, const std::vector<int>& thresholds, int type) {
  gs::TGetAccumulateInfoRsp rsp;
  rsp.iReturn = 0;
  rsp.iActivityID = activityId;
  rsp.iAccumulateCount = count;
  for (size_t i = 0; i < thresholds.size(); ++i) {
    gs::TAccumulateInfo r;
    r.iAccumulativeCfgId = 30 + static_cast<int>(i);
    r.iAccumulateCount = thresholds[i];
    zeltest::GoodsService::itemCfg(zeltest::GoodsService::kKey, &r.stItemBriefCfgInfo);
    r.stItemBriefCfgInfo.iID = 70000 + static_cast<int>(i);
    rsp.vecAccumulateInfo.push_back(r);
  }
  rsp.iEndLeftSeconds = 3600;
  rsp.iAccumulateType = type;
  return rsp;
}

class AccumulatePages : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    Toast::clearToast();
    root = screens::showRootScene(stage);
    // A new account: no login before the test's own (a run's world has some).
    world.setLogins(0);
  }
  void TearDown() override {
    server.stop();
    Toast::destroyInstance();
  }
  void connect() {
    state.login();
    ASSERT_TRUE(run.install(server, ""));
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(zeltest::connectTo(*stage.system().getCommunicationMgr(), server));
  }
  template <class Page>
  Page* place(Page* page) {
    page->setPosition(0, 120);
    root->append(page);
    page->releaseToHolders();
    page->showNotify();
    return page;
  }
  bool pumpUntil(const std::function<bool()>& done) {
    return zeltest::waitFor([&] {
      stage.frames(1);
      return done();
    });
  }
  size_t sent(int msgId) {
    size_t n = 0;
    for (const zeltest::GamePacket& p : server.received()) n += p.msgId == msgId;
    return n;
  }
  std::string toastText() {
    Toast* t = Toast::getInstance();
    return t->getTextItem() ? pageText(t->getTextItem()) : std::string();
  }

  screens::Stage stage;
  RootScene* root = nullptr;
  zeltest::ProtocolState state;
  zeltest::GameTestServer server;
  zeltest::RunServices run{gs::TGameLoginUserInfo(),
                           zeltest::RunPart().add<zeltest::GoodsService>().add<ActivityConsumeService>()};
  zeltest::PlayerWorld& world = run.world();
  zeltest::GoodsService& store = run.store();
  ActivityConsumeService& activities = run.activities();
};

int heldCount(const std::vector<gs::TUserItemInfo>& items, int id) {
  for (const gs::TUserItemInfo& i : items)
    if (i.iItemID == id) return i.iCount;
  return 0;
}

TEST_F(AccumulatePages, ALoginRewardTakenFromItsDialogIsPaidOnceIntoThePlayersItems) {
  connect();
  activities.loggedIn();
  auto* page = place(new ActivityLoginScene(ActivityConsumeService::kLoginActivity, nullptr));
  ASSERT_TRUE(pumpUntil([&] { return page->getItems().size() == 5; }));
  ActivityLoginRewardItem* first = page->getItems()[0];
  EXPECT_EQ(first->getStatus(), kActivityLoginRewardCanTake);
  EXPECT_EQ(page->getItems()[1]->getStatus(), kActivityLoginRewardNotYet);
  const int goods = first->getItemId();
  const int before = heldCount(DataCenter::sharedDataCenter()->itemsDataSource.getData().vecItems, goods);

  first->onItemShowDetailCallback(first, first);
  ActivityConsumeController* controller = page->getController();
  ASSERT_TRUE(pumpUntil([&] { return controller->getRewardDialog() != nullptr; }));
  ActivityRewardDialog* dialog = controller->getRewardDialog();
  EXPECT_TRUE(dialog->isReceiveEnabled());
  EXPECT_EQ(dialog->getItemId(), 11);
  EXPECT_EQ(dialog->getReceiveButton()->GetSubIndex(), ActivityRewardDialog::kEnabledFrame);
  dialog->onReceiveCallBack(dialog->getReceiveButton(), dialog);
  ASSERT_TRUE(pumpUntil([&] { return page->getItems()[0]->getStatus() == kActivityLoginRewardTaken; }));
  EXPECT_FALSE(page->getItems()[0]->isClickable());
  EXPECT_EQ(heldCount(world.player().vecItemInfo, goods), 1);
  EXPECT_EQ(heldCount(DataCenter::sharedDataCenter()->itemsDataSource.getData().vecItems, goods), before + 1);
  // The store describes it, so its items tab lists it.
  bool described = false;
  for (const gs::TItemBriefCfgInfo& i : store.itemList().vecItemBriefCfgInfo) described |= i.iID == goods;
  EXPECT_TRUE(described);

  // Taken once: a second take is refused and pays nothing.
  controller->sendGetAccumulateInfoDoReq(11);
  ASSERT_TRUE(pumpUntil([&] { return !toastText().empty(); }));
  EXPECT_EQ(heldCount(world.player().vecItemInfo, goods), 1);
}

TEST_F(AccumulatePages, TwoPagesOpenAtOnceEachTakeOnlyTheirActivity) {
  world.change([](gs::TGameLoginUserInfo& u) { u.iIngotLeftAmount = 1000; });
  connect();
  activities.loggedIn();
  activities.loggedIn();
  // Spent elsewhere in the run.
  world.change([](gs::TGameLoginUserInfo& u) { u.iIngotLeftAmount = 850; });
  activities.ingotsNow(850);
  auto* login = place(new ActivityLoginScene(ActivityConsumeService::kLoginActivity, nullptr));
  auto* consume = place(new ActivityConsumeScene(ActivityConsumeService::kConsumeActivity, nullptr));
  ActivityConsumeModel* l = login->getModel();
  ActivityConsumeModel* c = consume->getModel();
  ASSERT_TRUE(pumpUntil([&] { return l->getAccumulateType() != -1 && c->getAccumulateType() != -1; }));
  EXPECT_EQ(l->getAccumulateType(), gs::E_ACCUMULATE_LOGIN);
  EXPECT_EQ(l->getCurAccumulateCount(), 2);
  EXPECT_EQ(c->getAccumulateType(), gs::E_ACCUMULATE_CONSUME_GOLDBAR);
  EXPECT_EQ(c->getCurAccumulateCount(), 150);
  EXPECT_EQ(consume->getItems().size(), 5u);
  EXPECT_EQ(login->getShownValue(), 2);

  // Shown again without spending: drawn from what it holds. After spending:
  // asked anew.
  ASSERT_EQ(sent(msg::AccumulateInfo::kId), 2u);
  consume->showNotify();
  MainData& main = DataCenter::sharedDataCenter()->mainCityDataSource.getData();
  main.iIngotLeftAmount -= 10;
  ObserverParam spent;
  DataCenter::sharedDataCenter()->mainCityDataSource.notifyObservers(&spent);
  EXPECT_TRUE(c->getGoldChanged());
  consume->showNotify();
  EXPECT_TRUE(zeltest::waitFor([&] { return sent(msg::AccumulateInfo::kId) == 3; }));
  // Not at x 0: its show notice asks nothing.
  login->setPosition(640, 120);
  login->showNotify();
  consume->getController()->sendDetailMsg(60610);
  ASSERT_TRUE(pumpUntil([&] { return consume->getController()->getRewardDialog() != nullptr; }));
  EXPECT_EQ(login->getController()->getRewardDialog(), nullptr);
  EXPECT_EQ(sent(msg::AccumulateInfo::kId), 3u);
}

TEST_F(AccumulatePages, TheLoginPageAsksAgainAfterAReconnectionAndAtMidnight) {
  connect();
  auto* page = place(new ActivityLoginScene(ActivityConsumeService::kLoginActivity, nullptr));
  ASSERT_TRUE(pumpUntil([&] { return page->getItems().size() == 5; }));
  stage.system().getCommunicationMgr()->notifyReplaySuccess();
  EXPECT_EQ(sent(msg::AccumulateInfo::kId), 1u);  // not from inside the notice
  EXPECT_TRUE(pumpUntil([&] { return sent(msg::AccumulateInfo::kId) == 2; }));
  page->getMidnightTimer().doRefresh();
  EXPECT_TRUE(pumpUntil([&] { return sent(msg::AccumulateInfo::kId) == 3; }));
  // Taken down, the page's notices go with it.
  root->remove(page);
  delete page;
  stage.system().getCommunicationMgr()->notifyReplaySuccess();
  stage.frames(3);
  EXPECT_EQ(sent(msg::AccumulateInfo::kId), 3u);
}

TEST_F(AccumulatePages, TheCountdownFollowsTheActivitysPhase) {
  struct Case {
    ActivityConsumeService::Phase phase;
    bool labelBefore, tipBefore;
    bool labelAfter, tipAfter;  // 31 s on
  } cases[] = {
      {ActivityConsumeService::kBeforeStart, false, false, true, false},
      {ActivityConsumeService::kRunning, true, false, true, false},
      {ActivityConsumeService::kEnded, false, true, false, true},
      {ActivityConsumeService::kEndless, false, false, false, false},
  };
  for (const Case& c : cases) {
    activities.setPhase(c.phase);
    auto* page = place(new ActivityConsumeScene(ActivityConsumeService::kConsumeActivity, nullptr));
    WaitingAnimation::notifyDispose();
    gs::TGetAccumulateInfoRsp rsp = activities.info(ActivityConsumeService::kConsumeActivity);
    ASSERT_TRUE(page->getController()->execute(msg::AccumulateInfo::kId, &rsp));
    stage.frames(2);
    auto shown = [](StringItem* s) { return s && s->isVisible(); };
    EXPECT_EQ(shown(page->getTimeLeftLabel()), c.labelBefore) << c.phase;
    EXPECT_EQ(shown(page->getFinishTip()), c.tipBefore) << c.phase;
    if (c.labelBefore) {
      EXPECT_EQ(pageText(page->getTimeLeftLabel()), "活动剩余时间：3天1小时0分");
    }
    const size_t rebuilt = page->getItems().empty() ? 0 : 1;
    RewardItemInfo* firstBefore = rebuilt ? page->getItems()[0] : nullptr;
    // The start is checked every second of the scheduler's time.
    stage.advance(31 * 1000);
    stage.frames(40);
    EXPECT_EQ(shown(page->getTimeLeftLabel()), c.labelAfter) << c.phase;
    EXPECT_EQ(shown(page->getFinishTip()), c.tipAfter) << c.phase;
    if (c.phase == ActivityConsumeService::kBeforeStart) {
      // Started: the rewards drawn anew, the countdown from the reply's end.
      EXPECT_NE(page->getItems()[0], firstBefore);
      EXPECT_EQ(pageText(page->getTimeLeftLabel()), "活动剩余时间：3天0小时59分");
    }
    if (c.phase == ActivityConsumeService::kEnded) {
      EXPECT_EQ(pageText(page->getFinishTip()), "活动已结束，感谢主公参与");
    }
    root->remove(page);
    delete page;
  }
}

TEST_F(AccumulatePages, TheConsumptionBarStandsARewardUnderEachMark) {
  auto* page = place(new ActivityConsumeScene(ActivityConsumeService::kConsumeActivity, nullptr));
  WaitingAnimation::notifyDispose();
  gs::TGetAccumulateInfoRsp rsp = pageReply(ActivityConsumeService::kConsumeActivity, 150,
                                            {100, 200, 300, 400}, gs::E_ACCUMULATE_CONSUME_GOLDBAR);
  rsp.vecAccumulateInfo[1].iRewardGetState = gs::E_AFFAIRS_ACTIVITY_REWARD_GET_STATUS_OK;
  ASSERT_TRUE(page->getController()->execute(msg::AccumulateInfo::kId, &rsp));
  const std::vector<RewardItemInfo*>& items = page->getItems();
  ASSERT_EQ(items.size(), 4u);
  CSprite* fill = page->getFill();
  ASSERT_NE(fill, nullptr);
  EXPECT_FLOAT_EQ(fill->getScaleX(), 1.0f / 6);
  const int step = fill->getWidth() / 3;
  const int baseX = items[0]->getMark()->getX();
  for (size_t i = 0; i < items.size(); ++i) {
    CSprite* mark = items[i]->getMark();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getX(), baseX + step * static_cast<int>(i)) << i;
    EXPECT_EQ(mark->isVisible(), i != 0 && i + 1 != items.size()) << i;
    EXPECT_EQ(mark->GetSubIndex(), i == 0 ? 0 : 1) << i;  // 150 reached 100 only
    EXPECT_EQ(items[i]->getX(), mark->getX() - items[i]->getWidth() / 2) << i;
    ASSERT_NE(items[i]->getNumber(), nullptr);
    EXPECT_STREQ(items[i]->getNumber()->getString(), std::to_string(100 * (i + 1)).c_str());
  }
  // Reached: its can-take mark and a touch that asks; taken: its mark and
  // an icon that does not react.
  EXPECT_NE(items[0]->getCanTakeMark(), nullptr);
  EXPECT_TRUE(items[0]->getIcon()->isFocusable());
  EXPECT_NE(items[1]->getTakenMark(), nullptr);
  EXPECT_FALSE(items[1]->getIcon()->isFocusable());
  EXPECT_EQ(items[2]->getCanTakeMark(), nullptr);

  // One reward: its mark at the base, hidden; no division by nothing.
  rsp = pageReply(ActivityConsumeService::kConsumeActivity, 0, {100}, gs::E_ACCUMULATE_CONSUME_GOLDBAR);
  ASSERT_TRUE(page->getController()->execute(msg::AccumulateInfo::kId, &rsp));
  ASSERT_EQ(page->getItems().size(), 1u);
  EXPECT_EQ(page->getItems()[0]->getMark()->getX(), baseX);
  EXPECT_FALSE(page->getItems()[0]->getMark()->isVisible());
}

TEST_F(AccumulatePages, TheLoginBarAndMarkersFollowTheCount) {
  struct Case {
    int value;
    std::vector<int> frames;
    float progress;
  } cases[] = {{5, {1, 1, 0}, 0.75f}, {3, {1, 2, 0}, 0.5f}, {0, {0, 0, 0}, 0.0f}, {9, {1, 1, 1}, 1.0f}};
  auto* page = place(new ActivityLoginScene(ActivityConsumeService::kLoginActivity, nullptr));
  WaitingAnimation::notifyDispose();
  ASSERT_NE(page->getBar(), nullptr);
  const int full = page->getBar()->getWidth();
  for (const Case& c : cases) {
    gs::TGetAccumulateInfoRsp rsp =
        pageReply(ActivityConsumeService::kLoginActivity, c.value, {1, 3, 7}, gs::E_ACCUMULATE_LOGIN);
    ASSERT_TRUE(page->getController()->execute(msg::AccumulateInfo::kId, &rsp));
    EXPECT_EQ(page->getShownValue(), c.value);
    EXPECT_STREQ(page->getCurrentValueNumber()->getString(), std::to_string(c.value).c_str());
    for (size_t i = 0; i < c.frames.size(); ++i)
      EXPECT_EQ(page->getMarkers()[i]->GetSubIndex(), c.frames[i]) << c.value << " marker " << i;
    EXPECT_EQ(page->getThresholdNumbers().size(), 3u);
    EXPECT_EQ(page->getBar()->getWidth(), static_cast<int>(c.progress * static_cast<float>(full))) << c.value;
  }
  // The same value again rebuilds nothing.
  ImageText* shown = page->getCurrentValueNumber();
  page->setCurrentValue(9);
  EXPECT_EQ(page->getCurrentValueNumber(), shown);
}

TEST_F(AccumulatePages, ADialogOfNoRewardOrOfAGonePageTakesNothing) {
  auto* page = place(new ActivityLoginScene(ActivityConsumeService::kLoginActivity, nullptr));
  WaitingAnimation::notifyDispose();
  gs::TGetAccumulateInfoRsp rsp =
      pageReply(ActivityConsumeService::kLoginActivity, 5, {1, 3}, gs::E_ACCUMULATE_LOGIN);
  ASSERT_TRUE(page->getController()->execute(msg::AccumulateInfo::kId, &rsp));
  ShopSvrClientProto::TShopWhGoodsDetailRsp detail;
  detail.iReturn = 0;
  detail.iDetailExtra = gs::E_SHOP_GOODSDETAIL_SOURCE_ACCUMULATE_LOGIN;
  // Goods no record holds: reward id -1, and its receive takes nothing.
  detail.iGoodsID = 99;
  ASSERT_TRUE(page->getController()->execute(msg::WarehouseGoodsDetail::kId, &detail));
  ActivityRewardDialog* dialog = page->getController()->getRewardDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getItemId(), ActivityRewardDialog::kNoReward);
  EXPECT_FALSE(dialog->isReceiveEnabled());
  EXPECT_EQ(dialog->getReceiveButton()->GetSubIndex(), ActivityRewardDialog::kDisabledFrame);
  dialog->setReceiveBtnEnable(true);  // even when told it may
  dialog->onReceiveCallBack(dialog->getReceiveButton(), dialog);
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
  EXPECT_FALSE(dialog->isClosing());
  EXPECT_EQ(toastText(), "未达到领取条件");

  // A second detail replaces the first dialog.
  detail.iGoodsID = rsp.vecAccumulateInfo[0].stItemBriefCfgInfo.iID;
  ASSERT_TRUE(page->getController()->execute(msg::WarehouseGoodsDetail::kId, &detail));
  ActivityRewardDialog* second = page->getController()->getRewardDialog();
  EXPECT_TRUE(dialog->isClosing());
  ASSERT_NE(second, dialog);
  EXPECT_TRUE(second->isReceiveEnabled());
  stage.frames(2);  // the first one is gone

  // The page (and its controller) deleted by its script while the dialog is
  // open: the dialog closes and its receive calls nobody.
  root->remove(page);
  delete page;
  EXPECT_TRUE(second->isClosing());
  second->onReceiveCallBack(second->getReceiveButton(), second);
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
  stage.frames(2);
}

}  // namespace
}  // namespace zelframe
