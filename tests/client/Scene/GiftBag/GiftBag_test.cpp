// The gift bags: the model's claim rules and details, the controller's
// replies as the communication manager hands them, the dialog on the
// screens harness's stage, and a claim against the local server's packs
// paid into the run's one player.
#include "client/Scene/GiftBag/GiftBagController.h"

#include <gtest/gtest.h>

#include <vector>

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/GiftBag/GiftBagScene.h"
#include "client/Scene/GiftBag/model/GiftBagModel.h"
#include "client/Scene/MainScene/MainCityScene.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "server/ActivityConsumeService.h"
#include "server/GiftBagService.h"
#include "server/PlayerWorld.h"
#include "server/RunServices.h"
#include "support/heros/RequestFixture.h"
#include "support/rewards/RecordingRewardPath.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
using zeltest::GiftBagService;

gs::TGiftPacksInfo pack(int status, int silver = 100) {
  gs::TGiftPacksInfo p;
  p.iParam0 = status;
  p.stRewardBag.mapCurrency[1] = silver;
  return p;
}

GiftBagListRewardData record(int key, int status = 0) {
  GiftBagListRewardData r;
  r.iKey = key;
  r.iStatus = status;
  return r;
}

void setVip(int level) {
  if (MainModel* main = MainModel::sharedModel()) main->getMainParam()->vipLevel = level;
}

class GiftBagTest : public zeltest::RequestFixture<zeltest::HeroWorld> {
 protected:
  void SetUp() override {
    model = GiftBagModel::sharedModel();
    ASSERT_NE(model, nullptr);
    ASSERT_NE(MainModel::sharedModel(), nullptr);
  }
  void show(int logins, int signs, std::map<int, gs::TGiftPacksInfo> login,
            std::map<int, gs::TGiftPacksInfo> sign, std::map<int, gs::TGiftPacksInfo> level) {
    gs::TGiftPacksShowMsgRsp rsp;
    rsp.iParam1 = signs;
    rsp.iParam2 = logins;
    rsp.mapGiftPacks1 = std::move(login);
    rsp.mapGiftPacks2 = std::move(sign);
    rsp.mapGiftPacks3 = std::move(level);
    DataCenter::sharedDataCenter()->giftBagDataSource.updateTGiftPacksShowMsgRsp(rsp);
  }

  zeltest::RecordingRewardPath path;
  GiftBagModel* model = nullptr;
};

TEST_F(GiftBagTest, ClaimRulesBySeriesCountAndVip) {
  struct Case {
    std::vector<GiftBagListRewardData> list;
    int count;
    int vip;
    bool claimable;
  } cases[] = {
      {{record(100)}, 0, 1, true},                    // a VIP pack: any count, a VIP player
      {{record(100)}, 500, 0, false},                 // never without VIP
      {{record(3)}, 3, 0, true},                      // the count reaches the key
      {{record(3)}, 2, 5, false},                     // VIP does not help an ordinary pack
      {{record(3, 1), record(100, 1)}, 9, 1, false},  // all claimed
      {{}, 9, 1, false},
  };
  for (const Case& c : cases) {
    setVip(c.vip);
    EXPECT_EQ(GiftBagModel::checkVecGiftBagIfCanReceive(c.list, c.count, true), c.claimable)
        << c.count << " vip " << c.vip;
  }
  setVip(0);
  EXPECT_TRUE(GiftBagModel::checkVecGiftBagAllReceived({}));
  show(2, 0, {{1, pack(1)}, {3, pack(0)}}, {}, {});
  EXPECT_FALSE(model->checkIfCanReceive());
  show(3, 0, {{1, pack(1)}, {3, pack(0)}}, {}, {});
  EXPECT_TRUE(model->checkIfCanReceive());
  EXPECT_TRUE(MainCityScene::featureHooks().giftBagCanReceive &&
              MainCityScene::featureHooks().giftBagCanReceive());
  show(0, 0, {}, {}, {});
  EXPECT_FALSE(model->checkIfCanReceive());
}

TEST_F(GiftBagTest, DetailsSkipAnEmptyCurrencyAndStopAtThree) {
  gs::TRewardBag bag;
  bag.mapCurrency[1] = 0;
  for (int id : {60210, 60211, 60212, 60213}) {
    gs::TUserItemInfo i;
    i.iItemID = id;
    i.iCount = 2;
    bag.vecItem.push_back(i);
  }
  GiftBagListRewardData r;
  GiftBagModel::rewardBagToVShopParaDetail(r, bag);
  ASSERT_EQ(r.vDetails.size(), 3u);
  EXPECT_EQ(r.vDetails[0].tGoodsBriefInfo.iGoods, 60210);
  EXPECT_EQ(r.vDetails[2].tGoodsBriefInfo.iGoods, 60212);
  // An empty bag keeps what the record showed.
  GiftBagModel::rewardBagToVShopParaDetail(r, gs::TRewardBag());
  EXPECT_EQ(r.vDetails.size(), 3u);
  EXPECT_TRUE(path.applied.empty());
}

TEST_F(GiftBagTest, InfoErrorsAreSilentUntilADialogAsksAndClaimsAlwaysSayWhy) {
  connect();
  GiftBagController controller;
  gs::TGiftPacksShowMsgRsp failed;
  failed.iReturn = 5;
  EXPECT_TRUE(controller.execute(msg::GiftPacksShow::kId, &failed));
  EXPECT_EQ(toastText(), "");
  EXPECT_FALSE(controller.hadReceivedGiftBagInfo());
  controller.setShowErrorInfo(true);
  controller.execute(msg::GiftPacksShow::kId, &failed);
  EXPECT_EQ(toastText(), "服务器返回未知错误码 = 5");
  gs::TGiftPacksGetRewardRsp claim;
  claim.iReturn = 90;
  controller.setShowErrorInfo(false);
  controller.execute(msg::GiftPacksGetReward::kId, &claim);
  EXPECT_EQ(toastText(), "服务器返回未知错误码 = 90");
  EXPECT_TRUE(path.applied.empty());
  EXPECT_FALSE(controller.execute(msg::GiftPacksShow::kId + 2, &claim));
}

TEST_F(GiftBagTest, AClaimPatchesItsPackAndAnUnknownOneStillNotifies) {
  show(5, 0, {{2, pack(0)}, {3, pack(0)}}, {}, {});
  struct Seen : Observer {
    std::vector<int> ids;
    void updateSelf(void* p) override { ids.push_back(static_cast<ObserverParam*>(p)->id); }
  } seen;
  model->addObserver(&seen);
  gs::TGiftPacksGetRewardRsp claim;
  claim.iGiftPacksType = 1;
  claim.iGiftPacksValue = 3;
  claim.stGiftPacksInfo = pack(1, 700);
  DataCenter::sharedDataCenter()->giftBagDataSource.updateTGiftPacksGetRewardRsp(claim);
  EXPECT_EQ(model->getLoginList()[0].iStatus, 0);
  EXPECT_EQ(model->getLoginList()[1].iStatus, 1);
  EXPECT_EQ(model->getLoginList()[1].vDetails.front().tGoodsBriefInfo.iCount, 700);
  claim.iGiftPacksType = 4;
  DataCenter::sharedDataCenter()->giftBagDataSource.updateTGiftPacksGetRewardRsp(claim);
  EXPECT_EQ(seen.ids, (std::vector<int>{GiftBagModel::kNotifyClaimed, GiftBagModel::kNotifyClaimed}));
  model->removeObserver(&seen);
}

TEST_F(GiftBagTest, AClaimAgainstTheLocalServerPaysOnce) {
  zeltest::RunServices run(gs::TGameLoginUserInfo(), zeltest::RunPart().add<GiftBagService>());
  zeltest::PlayerWorld& player = run.world();
  player.setLogins(6);
  ASSERT_TRUE(run.install(server, ""));
  connect();
  GiftBagController controller;  // asks for the packs at its start
  ASSERT_TRUE(pumpUntil([&] { return controller.hadReceivedGiftBagInfo(); }));
  ASSERT_EQ(model->getLoginList().size(), 5u);
  const int silver = player.player().iSilverBalance;
  GiftBagController::sendGiftBagGetReq(GameEnum::E_GIFT_PACKS_LOGIN, 2);
  ASSERT_TRUE(pumpUntil([&] { return model->getLoginList()[1].iStatus == 1; }));
  EXPECT_EQ(toastText(), "领取成功");
  EXPECT_EQ(player.player().iSilverBalance, silver + 1000);
  ASSERT_EQ(path.applied.size(), 1u);
  // Claimed, not reached (seven logins), not a VIP: refused, nothing paid.
  for (int key : {2, 7}) {
    GiftBagController::sendGiftBagGetReq(GameEnum::E_GIFT_PACKS_LOGIN, key);
    ASSERT_TRUE(pumpUntil([&] { return !toastText().empty() && toastText() != "领取成功"; }));
    Toast::destroyInstance();
  }
  EXPECT_EQ(player.player().iSilverBalance, silver + 1000);
  EXPECT_EQ(path.applied.size(), 1u);
  // A reconnection asks once, on the next frame.
  const size_t before = server.receivedCount();
  controller.replaySuccess();
  controller.checkIfReSendGiftBagReq();
  controller.checkIfReSendGiftBagReq();
  EXPECT_FALSE(controller.hadReceivedGiftBagInfo());
  ASSERT_TRUE(pumpUntil([&] { return controller.hadReceivedGiftBagInfo(); }));
  EXPECT_EQ(server.receivedCount(), before + 1);
}

// One login count in the world: the login packs reach a count exactly when
// the accumulate activity counts it, and both move with a login.
TEST_F(GiftBagTest, TheLoginPacksAndTheAccumulateActivityReadOneLoginCount) {
  // The activities take the store's inbox for their rewards.
  zeltest::RunServices run(gs::TGameLoginUserInfo(), zeltest::RunPart()
                                                         .add<GiftBagService>()
                                                         .add<zeltest::GoodsService>()
                                                         .add<zeltest::ActivityConsumeService>());
  zeltest::PlayerWorld& player = run.world();
  player.setLogins(1);
  zeltest::ActivityConsumeService& activities = run.activities();
  ASSERT_TRUE(run.install(server, ""));
  connect();
  GiftBagController controller;
  ASSERT_TRUE(pumpUntil([&] { return controller.hadReceivedGiftBagInfo(); }));
  EXPECT_EQ(model->getLoginCount(), 1);
  EXPECT_EQ(activities.info(zeltest::ActivityConsumeService::kLoginActivity).iAccumulateCount, 1);
  GiftBagController::sendGiftBagGetReq(GameEnum::E_GIFT_PACKS_LOGIN, 2);
  ASSERT_TRUE(pumpUntil([&] { return !toastText().empty(); }));
  EXPECT_NE(toastText(), "领取成功");
  Toast::destroyInstance();

  activities.loggedIn();
  EXPECT_EQ(player.logins(), 2);
  EXPECT_EQ(activities.info(zeltest::ActivityConsumeService::kLoginActivity).iAccumulateCount, 2);
  controller.replaySuccess();
  controller.checkIfReSendGiftBagReq();
  ASSERT_TRUE(pumpUntil([&] { return controller.hadReceivedGiftBagInfo() && model->getLoginCount() == 2; }));
  GiftBagController::sendGiftBagGetReq(GameEnum::E_GIFT_PACKS_LOGIN, 2);
  ASSERT_TRUE(pumpUntil([&] { return model->getLoginList()[1].iStatus == 1; }));
  EXPECT_EQ(toastText(), "领取成功");
}

class GiftBagDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    root = screens::showRootScene(stage);
  }
  GiftBagScene* open(const gs::TGiftPacksShowMsgRsp& rsp) {
    if (GiftBagController* c = GiftBagController::shared()) c->handleGiftBagInfo(&rsp);
    auto* d = new GiftBagScene();
    d->show(root);
    stage.frames(2);
    return d;
  }
  static std::vector<int> keysOf(List* list) {
    std::vector<int> keys;
    for (Component* c : list->getList()) {
      auto* row = dynamic_cast<GiftBagListItem*>(c);
      keys.push_back(row && row->getData().iRowKind == 1 ? row->getData().iKey : -1);
    }
    return keys;
  }

  zeltest::RecordingRewardPath path;
  screens::Stage stage;
  RootScene* root = nullptr;
};

TEST_F(GiftBagDialog, EveryLoginPackClaimedLeavesTwoTabsOnTheSignIn) {
  gs::TGiftPacksShowMsgRsp rsp;
  rsp.iParam1 = 0;
  rsp.mapGiftPacks1 = {{1, pack(1)}};
  rsp.mapGiftPacks3 = {{5, pack(0)}};
  GiftBagScene* d = open(rsp);
  EXPECT_EQ(d->getTab(GiftBagScene::TAB_LOGIN), nullptr);
  ASSERT_NE(d->getTab(GiftBagScene::TAB_SIGN), nullptr);
  ASSERT_NE(d->getTab(GiftBagScene::TAB_LEVEL), nullptr);
  EXPECT_EQ(d->getTab(GiftBagScene::TAB_SIGN)->getX(), screenkit::layoutRect(d, 14).iax);
  EXPECT_EQ(d->getTab(GiftBagScene::TAB_LEVEL)->getX(), screenkit::layoutRect(d, 15).iax);
  EXPECT_EQ(d->getCurrentTab(), GiftBagScene::TAB_SIGN);
  EXPECT_TRUE(d->getList(GiftBagScene::TAB_SIGN)->isVisible());
  EXPECT_FALSE(d->getList(GiftBagScene::TAB_LEVEL)->isVisible());
  // The sign-in list keeps its header with no pack left; the level list has none.
  EXPECT_EQ(keysOf(d->getList(GiftBagScene::TAB_SIGN)), std::vector<int>{-1});
  EXPECT_EQ(keysOf(d->getList(GiftBagScene::TAB_LEVEL)), std::vector<int>{5});
}

TEST_F(GiftBagDialog, RowsShowWhatCanBeClaimedAndAClaimTakesExactlyItsRow) {
  if (MainModel* main = MainModel::sharedModel()) main->getMainParam()->vipLevel = 0;
  gs::TGiftPacksShowMsgRsp rsp;
  rsp.iParam1 = 3;
  rsp.iParam2 = 6;
  rsp.mapGiftPacks1 = {{2, pack(0)}, {5, pack(0)}, {7, pack(0)}};
  rsp.mapGiftPacks2 = {{3, pack(0)}, {100, pack(0)}};
  GiftBagScene* d = open(rsp);
  EXPECT_EQ(d->getCurrentTab(), GiftBagScene::TAB_LOGIN);
  List* login = d->getList(GiftBagScene::TAB_LOGIN);
  ASSERT_EQ(keysOf(login), (std::vector<int>{-1, 2, 5, 7}));
  auto row = [](List* l, size_t i) { return dynamic_cast<GiftBagListItem*>(l->getList()[i]); };
  EXPECT_EQ(row(login, 2)->getButton()->GetSubIndex(), GiftBagListItem::kActiveLook);
  // Seven logins needed, six made: the claimed look, though not claimed.
  EXPECT_EQ(row(login, 3)->getButton()->GetSubIndex(), GiftBagListItem::kClaimedLook);
  // Grey, yet its tap says why and claims nothing.
  ASSERT_TRUE(row(login, 3)->getButton()->isFocusable());
  EXPECT_TRUE(row(login, 3)->fetchCallBack(nullptr, nullptr));
  Toast* toast = Toast::getInstance();
  ASSERT_NE(toast->getTextItem(), nullptr);
  EXPECT_EQ(ZAduzev::G_CodeConverter::toUtf8(toast->getTextItem()->getString()), "未达到领取条件");
  Toast::destroyInstance();
  EXPECT_STREQ(row(login, 3)->getKeyText()->getString(), "7");
  // The VIP pack: its own title, no number, active only for a VIP.
  List* sign = d->getList(GiftBagScene::TAB_SIGN);
  GiftBagListItem* vip = row(sign, 2);
  ASSERT_TRUE(vip->isVipSignItem());
  EXPECT_EQ(vip->getKeyText(), nullptr);
  EXPECT_EQ(vip->getButton()->GetSubIndex(), GiftBagListItem::kClaimedLook);
  EXPECT_EQ(row(sign, 1)->getButton()->GetSubIndex(), GiftBagListItem::kActiveLook);
  // The currency reward has its icon and the row keeps its one cell.
  EXPECT_EQ(row(login, 1)->getRewards().size(), 1u);

  gs::TGiftPacksGetRewardRsp claim;
  claim.iGiftPacksType = 1;
  claim.iGiftPacksValue = 5;
  claim.stGiftPacksInfo = pack(1);
  DataCenter::sharedDataCenter()->giftBagDataSource.updateTGiftPacksGetRewardRsp(claim);
  EXPECT_EQ(keysOf(login), (std::vector<int>{-1, 2, 7}));
  EXPECT_EQ(d->getCurrentTab(), GiftBagScene::TAB_LOGIN);
  EXPECT_TRUE(GiftBagScene::checkGiftBagSceneIsExist());
  d->callBackClose(nullptr, nullptr);
  stage.frames(2);
  EXPECT_FALSE(GiftBagScene::checkGiftBagSceneIsExist());
}

}  // namespace
}  // namespace zelframe
