// The store's controllers against the local server's store, installed as a
// run installs it: after uses, openings and receipts the client's items,
// inbox and wallet agree with the server's player.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "client/AppEntry/ResManager.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/PlayFigures.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ShopScene/model/ItemsModel.h"
#include "client/Scene/goods/Inbox/InboxController.h"
#include "client/Scene/goods/Inbox/InboxModel.h"
#include "client/Scene/goods/PropsListController.h"
#include "server/ForageService.h"
#include "server/PurchaseRouter.h"
#include "server/GroupService.h"
#include "server/PVPService.h"
#include "server/PlayerWorld.h"
#include "server/GoodsService.h"
#include "server/RewardBag.h"
#include "server/RunServices.h"
#include "support/heros/RequestFixture.h"
#include "tests/client/Scene/goods/StoreWorld.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
using zeltest::GoodsService;

gs::TUserItemInfo heldOf(int id, int count) {
  gs::TUserItemInfo i;
  i.iItemID = id;
  i.iCount = count;
  return i;
}

int debrisHeld(const std::vector<gs::TUserEquipDebris>& held, int id) {
  int n = 0;
  for (const gs::TUserEquipDebris& d : held) n += d.iDebrisID == id ? d.iCount : 0;
  return n;
}

std::map<int, int> countsOf(const std::vector<gs::TUserItemInfo>& items) {
  std::map<int, int> out;
  for (const gs::TUserItemInfo& i : items) out[i.iItemID] += i.iCount;
  return out;
}

class StoreServerTest : public zeltest::RequestFixture<zeltest::StoreWorld> {
 protected:
  void SetUp() override {
    gs::TGameLoginUserInfo u;
    u.iUin = request::uin();
    u.iSilverBalance = 200;
    u.iIngotLeftAmount = 10;
    u.vecItemInfo = {heldOf(GoodsService::kTreasureBag, 2), heldOf(GoodsService::kPouch, 1),
                     heldOf(GoodsService::kLockedChest, 1), heldOf(GoodsService::kKey, 1)};
    run.reset(new zeltest::RunServices(u, zeltest::RunPart()
                                              .add<zeltest::ForageService>()
                                              .add<zeltest::GroupService>()
                                              .add<zeltest::PVPService>()
                                              .add<zeltest::GoodsService>()));
    player = &run->world();
    formations = &run->get<zeltest::GroupService>();
    forage = &run->get<zeltest::ForageService>();
    ladder = &run->get<zeltest::PVPService>();
    store = &run->get<zeltest::GoodsService>();
    ASSERT_TRUE(run->install(server, ""));
    connect();
    DataCenter* dc = DataCenter::sharedDataCenter();
    dc->mainCityDataSource.getData().iSilverBalance = u.iSilverBalance;
    dc->mainCityDataSource.getData().iIngotLeftAmount = u.iIngotLeftAmount;
    dc->itemsDataSource.getData().vecItems = u.vecItemInfo;
    dc->itemsDataSource.notifyObservers(nullptr);
    controller.reset(new PropsListController(nullptr));
    controller->requestItemList();
    ASSERT_TRUE(pumpUntil([&] { return !dc->itemsDataSource.getData().vecItemBriefCfgInfo.empty(); }));
  }
  void TearDown() override {
    controller.reset();
    // No dialog without a root to show it on holds the package.
    EXPECT_EQ(ResManager::sharedInstance()->countOf("Store.pakx"), 0);
    RequestFixture::TearDown();
  }
  DataCenter* dc() { return DataCenter::sharedDataCenter(); }
  // The server's inbox in the client's: its model.
  InboxModel* listInbox() {
    const ShopSvrClientProto::TGiftInboxListInfoRsp list = store->inbox(player->player());
    dc()->inboxDataSource.updateData(list.vecGiftInboxInfo, static_cast<unsigned int>(list.iParam2));
    return InboxModel::sharedModel();
  }
  std::map<int, int> clientItems() { return countsOf(dc()->itemsDataSource.getData().vecItems); }
  std::map<int, int> serverItems() { return countsOf(player->player().vecItemInfo); }
  int clientCount(int id) { return clientItems()[id]; }
  void expectAgreement() {
    EXPECT_EQ(clientItems(), serverItems());
    const gs::TGameLoginUserInfo u = player->player();
    const MainData& main = dc()->mainCityDataSource.getData();
    EXPECT_EQ(main.iSilverBalance, u.iSilverBalance);
    EXPECT_EQ(main.iIngotLeftAmount, u.iIngotLeftAmount);
    EXPECT_EQ(main.tAutoIncreaseGoods.iMilitaryOrders, u.stAutoIncreaseGoods.iMilitaryOrders);
    EXPECT_EQ(dc()->lordDataSource.getData().customHeroInfo.iWashCapsCount,
              u.stCustomHeroInfo.iWashCapsCount);
  }

  long long worldClock = 1767571200;  // the world's clock, when a case sets it
  std::unique_ptr<zeltest::RunServices> run;
  zeltest::PlayerWorld* player = nullptr;
  zeltest::GroupService* formations = nullptr;
  zeltest::ForageService* forage = nullptr;
  zeltest::PVPService* ladder = nullptr;
  zeltest::GoodsService* store = nullptr;
  std::unique_ptr<PropsListController> controller;
};

TEST_F(StoreServerTest, OpeningContainersLeavesItemsAndWalletAgreeing) {
  const size_t heroes = dc()->heroDataSource.getData().vecGameHerosInfo.size();
  controller->requestItemUsed(GoodsService::kTreasureBag);
  ASSERT_TRUE(pumpUntil([&] { return clientCount(GoodsService::kTreasureBag) == 1; }));
  EXPECT_EQ(dc()->heroDataSource.getData().vecGameHerosInfo.size(), heroes + 1);
  expectAgreement();
  // Silver -500 of 3200, a washing item and two fragments: the toast names
  // all three, the fine as a loss, and the fragments are the client's as
  // the world's.
  controller->requestItemUsed(GoodsService::kPouch);
  ASSERT_TRUE(pumpUntil([&] { return clientCount(GoodsService::kPouch) == 0; }));
  EXPECT_EQ(toastText(), "获得washx1,pouch shardx2，失去silverx500");
  expectAgreement();
  EXPECT_EQ(dc()->mainCityDataSource.getData().iSilverBalance, 2700);
  EXPECT_EQ(debrisHeld(dc()->equipDebrisDataSource.getData(), GoodsService::kPouchFragment), 2);
  EXPECT_EQ(debrisHeld(player->player().vecEquipDebris, GoodsService::kPouchFragment), 2);
}

TEST_F(StoreServerTest, AKeyShortOfTheUseNamesTheKeyAndSendsNothing) {
  controller->requestItemUsed(GoodsService::kLockedChest);
  // The key has no row of the item table here.
  EXPECT_EQ(toastText(), "need 缺少未知道具");
  // A second key: the chest opens and both keys go, as on the server.
  for (gs::TUserItemInfo& i : dc()->itemsDataSource.getData().vecItems)
    if (i.iItemID == GoodsService::kKey) i.iCount = 2;
  player->change([](gs::TGameLoginUserInfo& u) {
    for (gs::TUserItemInfo& i : u.vecItemInfo)
      if (i.iItemID == GoodsService::kKey) i.iCount = 2;
  });
  dc()->itemsDataSource.notifyObservers(nullptr);
  controller->requestItemUsed(GoodsService::kLockedChest);
  ASSERT_TRUE(pumpUntil([&] { return clientCount(GoodsService::kLockedChest) == 0; }));
  EXPECT_EQ(clientCount(GoodsService::kKey), 0);
  expectAgreement();
  EXPECT_EQ(dc()->mainCityDataSource.getData().tAutoIncreaseGoods.iMilitaryOrders, 10);
}

TEST_F(StoreServerTest, ReceivingOneOfTwoGiftsOfOneMallId) {
  InboxController inbox;
  InboxModel* model = listInbox();
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->getInboxParamList()->size(), 4u);
  inbox.sendInboxReceivedMsg(GoodsService::kTwinMall);
  ASSERT_TRUE(pumpUntil([&] { return model->getInboxParamList()->size() == 3u; }));
  EXPECT_EQ(toastText(), "领取成功，请到仓库中查看礼包");
  int twins = 0;
  for (const InboxParam& p : *model->getInboxParamList())
    twins += p.inboxInfo.iMallID == GoodsService::kTwinMall;
  EXPECT_EQ(twins, 1);
  EXPECT_EQ(clientCount(GoodsService::kTreasureBag), 3);
  inbox.sendInboxReceivedMsg(GoodsService::kWashMall);
  ASSERT_TRUE(pumpUntil([&] { return model->getInboxParamList()->size() == 2u; }));
  expectAgreement();
  EXPECT_EQ(store->inbox(player->player()).vecGiftInboxInfo.size(), 2u);
}

// A gift of silver is in the wallet as soon as its row goes, as the world
// holds it: not only after the next reply that carries the balance.
TEST_F(StoreServerTest, AReceivedSilverGiftIsInTheWalletAtOnce) {
  InboxController inbox;
  InboxModel* model = listInbox();
  ASSERT_NE(model, nullptr);
  const size_t rows = model->getInboxParamList()->size();
  inbox.sendInboxReceivedMsg(GoodsService::kSilverMall);
  ASSERT_TRUE(pumpUntil([&] { return model->getInboxParamList()->size() == rows - 1; }));
  EXPECT_EQ(dc()->mainCityDataSource.getData().iSilverBalance, 200 + 1000);  // held + the gift
  expectAgreement();
}

// A player record's wallet figures by name, the client's and the server's alike.
std::map<std::string, long long> walletOf(const gs::PlayFigures& f) {
  return {{"silver", f.silver}, {"ingots", f.ingots}, {"grain", f.grain},
          {"orders", f.orders}, {"exp", f.exp},       {"prestige", f.prestige}};
}
std::map<std::string, long long> walletOf(const MainData& m) {
  gs::PlayFigures f;
  f.addWallet(m, m.tAutoIncreaseGoods);
  return walletOf(f);
}
std::map<std::string, long long> walletOf(const gs::TGameLoginUserInfo& u) {
  gs::PlayFigures f;
  f.addWallet(u, u.stAutoIncreaseGoods);
  return walletOf(f);
}
// What moved from `before` to `after`.
std::map<std::string, long long> moved(const std::map<std::string, long long>& before,
                                       const std::map<std::string, long long>& after) {
  std::map<std::string, long long> out;
  for (const auto& f : after)
    if (f.second != before.at(f.first)) out[f.first] = f.second - before.at(f.first);
  return out;
}

// Every currency kind, on every path that moves the wallet: a gift received
// from the inbox (the client's raise and the server's receipt) and a reward
// bag (the client's reward path and the server's bag). Each moves the one
// figure the wallet's rule names, alike on both sides; experience, inner
// power and kinds without a figure move nothing.
TEST_F(StoreServerTest, EveryCurrencyKindMovesTheFigureOfTheOneRuleOnEveryPath) {
  const int kAmount = 30;
  const struct {
    int kind;
    const char* figure;  // null: none moves
  } rows[] = {{0, nullptr}, {1, "silver"},   {2, "ingots"}, {3, "grain"}, {4, "orders"},
              {5, nullptr}, {6, "prestige"}, {7, nullptr},  {11, nullptr}};
  InboxController inbox;
  int mall = 9100;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.kind);
    std::map<std::string, long long> expected;
    if (row.figure) expected[row.figure] = kAmount;
    // The inbox: received, the gift's row gone on both sides.
    store->addCurrencyGift(++mall, row.kind, kAmount);
    InboxModel* model = listInbox();
    ASSERT_NE(model, nullptr);
    const size_t listed = model->getInboxParamList()->size();
    auto clientBefore = walletOf(dc()->mainCityDataSource.getData());
    auto serverBefore = walletOf(player->player());
    inbox.sendInboxReceivedMsg(mall);
    ASSERT_TRUE(pumpUntil([&] { return model->getInboxParamList()->size() == listed - 1; }));
    EXPECT_EQ(expected, moved(clientBefore, walletOf(dc()->mainCityDataSource.getData()))) << "inbox, client";
    EXPECT_EQ(expected, moved(serverBefore, walletOf(player->player()))) << "inbox, server";
    // A reward bag of the kind.
    gs::TRewardBag bag;
    bag.mapCurrency[row.kind] = kAmount;
    clientBefore = walletOf(dc()->mainCityDataSource.getData());
    std::vector<TShopParaDetail> shown;
    PropsListController::handleCurrency(shown, bag.mapCurrency, true);
    EXPECT_EQ(expected, moved(clientBefore, walletOf(dc()->mainCityDataSource.getData())))
        << "reward, client";
    EXPECT_EQ(1u, shown.size());
    gs::TGameLoginUserInfo u = player->player();
    serverBefore = walletOf(u);
    zeltest::giveRewardBag(bag, u);
    EXPECT_EQ(expected, moved(serverBefore, walletOf(u))) << "reward, server";
  }
}

// An age is the server's time less the gift's stamp: the list asked again
// 22 minutes later reads every gift 22 minutes older, not as young as at
// the first answer.
TEST_F(StoreServerTest, AListAskedAgainLaterReadsEveryGiftOlderByTheTimeGone) {
  player->setClock([this] { return worldClock; });
  InboxModel* model = listInbox();
  ASSERT_NE(model, nullptr);
  std::vector<int> before;
  for (const InboxParam& p : *model->getInboxParamList())
    before.push_back(model->getGiftAge(p.sendGiftSrvTimeStamp));
  ASSERT_EQ(before.size(), 4u);
  EXPECT_EQ(InboxModel::ageText(before[1]), "5分钟前");
  worldClock += 22 * 60;
  model = listInbox();
  std::vector<int> after;
  for (const InboxParam& p : *model->getInboxParamList())
    after.push_back(model->getGiftAge(p.sendGiftSrvTimeStamp));
  ASSERT_EQ(after.size(), before.size());
  // The client's own seconds since the answer may add one.
  for (size_t i = 0; i < after.size(); ++i) EXPECT_NEAR(after[i], before[i] + 22 * 60, 1) << i;
  EXPECT_EQ(InboxModel::ageText(after[1]), "27分钟前");
}

}  // namespace
}  // namespace zelframe
