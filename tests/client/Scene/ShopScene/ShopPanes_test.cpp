// The goods list and the VIP pane over the shop controller, without their
// package, read from the requests that reach a local game server: an
// expired list asks once per reply, a VIP row buys the gift by its mall id
// after the model rebuilt its records, and a pane or controller that goes
// closes the gift-pack dialogs it opened.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "client/Scene/MainScene/PurchaseRouter.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ShopScene/GiftSceneList.h"
#include "client/Scene/ShopScene/GoodList.h"
#include "client/Scene/ShopScene/ShopControler.h"
#include "client/Scene/ShopScene/ShopModel.h"
#include "client/Scene/ShopScene/VipScene.h"
#include "support/heros/RequestFixture.h"
#include "tests/client/Scene/ShopScene/ShopWorld.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
namespace sp = ShopSvrClientProto;
using zeltest::shopworld::brief;
using zeltest::shopworld::good;

class ShopPanesTest : public zeltest::RequestFixture<zeltest::ShopWorld> {
 protected:
  void SetUp() override {
    // VIP levels 1 to 3.
    GameDBConfigProto::TGlobalVariable highest;
    highest.iID = 2;
    highest.sParam = "3";
    ASSERT_TRUE(
        world.tables.writeFile<ClientDataTable::TDGlobalVariable>("globalvariable.d", {{2, highest}}));
    DBSearcher::destroyInstance();
    connect();
    model = ShopModel::sharedModel();
    ASSERT_NE(model, nullptr);
    ASSERT_NE(MainModel::sharedModel(), nullptr);
    MainModel::sharedModel()->getMainParam()->ingotLeftAmount = 500;
    DataCenter::sharedDataCenter()->mainCityDataSource.getData().iIngotLeftAmount = 500;
    controler.reset(new ShopControler());
    // The root screen the dialogs show over.
    root = new Component();
    root->setSize(640, 1024);
    game->append(root);
  }
  void TearDown() override {
    controler.reset();
    SystemManager::gc();
    game->remove(root);
    delete root;
    RequestFixture::TearDown();
  }
  void reply(const std::vector<gs::TShopGoodsInfo>& goods, const std::vector<gs::TShopGoodsInfo>& vip = {}) {
    sp::TShopGoodsListRsp rsp;
    rsp.vecShopGoods = goods;
    rsp.vecShopGoodsExtra = vip;
    rsp.iReturn = 0;
    controler->execute(msg::ShopGoodsList::kId, &rsp);
  }
  // The requests of one kind that reached the server before a marker sent
  // after them (a contents request of an unknown good).
  std::vector<zeltest::GamePacket> sent(int msgId) {
    const int marker = ++markers;
    MsgEncoder e;
    e.encodeShopGoodsDetail(marker);
    game->sendSocketMsg(e.getBuffer(), e.getLength(), true);
    auto markerIn = [&] {
      for (const zeltest::GamePacket& p : server.received()) {
        if (p.msgId != msg::ShopGoodsDetail::kId) continue;
        sp::TQueryGoodsDetailReq r;
        oyb::WyzReader is(p.payload.data(), p.payload.size());
        r.readFrom(is);
        if (r.iMallID == marker) return true;
      }
      return false;
    };
    EXPECT_TRUE(zeltest::waitFor(markerIn));
    std::vector<zeltest::GamePacket> out;
    for (const zeltest::GamePacket& p : server.received())
      if (p.msgId == msgId) out.push_back(p);
    return out;
  }
  static gs::TShopGoodsInfo gift(int mall, int level, int price) {
    gs::TShopGoodsInfo g = good(mall, kGoodsItem, 300, kCurrencyIngots, price);
    g.iLimiteVipLev = level;
    g.stMallItemCfgInfo.iType2 = 1;
    return g;
  }
  int markers = 9000;  // contents requests of unknown goods
  std::unique_ptr<ShopControler> controler;
  ShopModel* model = nullptr;
  Component* root = nullptr;
};

TEST_F(ShopPanesTest, ASaleEndedAsksOnceUntilTheReplyAndNoTimeLeftAsksNothing) {
  gs::TShopGoodsInfo brief = good(1, kGoodsItem, 300, 1, 1);
  brief.iLeftCanBuySecs = 5;
  gs::TShopGoodsInfo none = good(2, kGoodsItem, 300, 1, 1);
  none.iLeftCanBuySecs = 0;
  GoodList list(controler.get());
  // A good that comes with no time left is not shown and asks for nothing:
  // the next list would bring it again.
  reply({none, none});
  for (int i = 0; i < 3; ++i) list.initDisplay(false);
  EXPECT_TRUE(list.getRows().empty());
  EXPECT_EQ(sent(msg::ShopGoodsList::kId).size(), 0u);
  // The new list's seconds run from its own arrival, not the last list's.
  model->setTimeStamp(model->getTimeStamp() - 100);
  reply({brief, none});
  EXPECT_EQ(list.getRows().size(), 1u);
  EXPECT_EQ(sent(msg::ShopGoodsList::kId).size(), 0u);
  // A sale that ended since: every fill finds it, one request until a reply.
  model->setTimeStamp(model->getTimeStamp() - 100);
  for (int i = 0; i < 5; ++i) list.initDisplay(false);
  EXPECT_TRUE(controler->isListAwaited());
  EXPECT_EQ(sent(msg::ShopGoodsList::kId).size(), 1u);
  reply({brief});
  EXPECT_FALSE(controler->isListAwaited());
  model->setTimeStamp(model->getTimeStamp() - 100);
  for (int i = 0; i < 5; ++i) list.initDisplay(false);
  EXPECT_EQ(sent(msg::ShopGoodsList::kId).size(), 2u);
  // A list with live goods fills its rows and asks nothing.
  reply({good(3, kGoodsItem, 300, 1, 1), good(4, kGoodsItem, 300, 1, 1)});
  list.initDisplay(true);
  ASSERT_EQ(list.getRows().size(), 2u);
  EXPECT_EQ(list.getRows()[1]->getMallId(), 4);
  EXPECT_EQ(sent(msg::ShopGoodsList::kId).size(), 2u);
  // A shorter list hides the extra row.
  reply({good(5, kGoodsItem, 300, 1, 1)});
  EXPECT_TRUE(list.getRows()[0]->isVisible());
  EXPECT_FALSE(list.getRows()[1]->isVisible());
  EXPECT_EQ(list.getRows()[0]->getMallId(), 5);
}

// Whatever the fill, the visible rows show the live goods once each, in the
// server's order: a good off sale ahead of live ones shifts no live good
// into a second row.
TEST_F(ShopPanesTest, EveryFillShowsEachLiveGoodOnceInOrder) {
  auto visible = [](GoodList& list) {
    std::vector<int> ids;
    for (GoodListItem* row : list.getRows())
      if (row->isVisible()) ids.push_back(row->getMallId());
    return ids;
  };
  auto ending = [](int mall, int secs) {
    gs::TShopGoodsInfo g = good(mall, kGoodsItem, 300, 1, 1);
    g.iLeftCanBuySecs = secs;
    return g;
  };
  const gs::TShopGoodsInfo g3 = good(3, kGoodsItem, 300, 1, 1), g4 = good(4, kGoodsItem, 300, 1, 1),
                           g6 = good(6, kGoodsItem, 300, 1, 1);
  GoodList list(controler.get());
  const struct {
    const char* step;
    std::vector<gs::TShopGoodsInfo> goods;  // empty: refill what the model holds
    int age;                                // seconds the list has been held
    std::vector<int> shown;
  } steps[] = {
      {"first fill", {ending(2, 0), g3, g4}, 0, {3, 4}},
      {"refill", {}, 0, {3, 4}},
      {"new list", {ending(2, 0), g3, g4}, 0, {3, 4}},
      {"a sale ahead ends", {ending(5, 50), g6, g3}, 0, {5, 6, 3}},
      {"after it ended", {}, 60, {6, 3}},
      {"refill again", {}, 0, {6, 3}},
  };
  for (const auto& s : steps) {
    if (!s.goods.empty()) reply(s.goods);
    model->setTimeStamp(model->getTimeStamp() - s.age);
    list.initDisplay(false);
    EXPECT_EQ(visible(list), s.shown) << s.step;
  }
}

TEST_F(ShopPanesTest, AGoodsRowBuysAndOpensByItsMallId) {
  reply({good(7, kGoodsItem, 300, kCurrencySilver, 0), good(8, kGoodsItem, 300, kCurrencySilver, 0)});
  GoodList list(controler.get());
  list.initDisplay(true);
  ASSERT_EQ(list.getRows().size(), 2u);
  list.getRows()[1]->onBuyGoodCallback(nullptr, nullptr);
  std::vector<zeltest::GamePacket> buys = sent(msg::ShopGoodsBuy::kId);
  ASSERT_EQ(buys.size(), 1u);
  sp::TBuyShopGoodsReq r;
  oyb::WyzReader is(buys[0].payload.data(), buys[0].payload.size());
  r.readFrom(is);
  EXPECT_EQ(r.iMallID, 8);
  EXPECT_EQ(r.iNum, 1);
  EXPECT_EQ(r.iBuyType, ShopControler::kBuyGoods);
}

TEST_F(ShopPanesTest, AVipBuyAfterTheModelRebuiltSendsTheRowsMallId) {
  reply({}, {gift(31, 1, 10), gift(32, 2, 20)});
  VipScene pane(orect(0, 0, 600, 800));
  pane.setControler(controler.get());
  ASSERT_EQ(pane.getRows().size(), 3u);
  EXPECT_TRUE(pane.getRows()[1]->hasGift());
  EXPECT_FALSE(pane.getRows()[2]->hasGift());
  // A silver change rebuilds every record the rows were made from.
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->mainCityDataSource.getData().iSilverBalance = 77;
  dc->mainCityDataSource.notifyObservers(nullptr);
  EXPECT_EQ(pane.getRows()[1]->getVipItemData(), model->getVipParaByMallID(32));
  EXPECT_TRUE(pane.getRows()[1]->itemActionForBuyEvent(nullptr, nullptr));
  EXPECT_FALSE(pane.getRows()[2]->itemActionForBuyEvent(nullptr, nullptr));
  std::vector<zeltest::GamePacket> buys = sent(msg::ShopGoodsBuy::kId);
  ASSERT_EQ(buys.size(), 1u);
  sp::TBuyShopGoodsReq r;
  oyb::WyzReader is(buys[0].payload.data(), buys[0].payload.size());
  r.readFrom(is);
  EXPECT_EQ(r.iMallID, 32);
  EXPECT_EQ(r.iBuyType, ShopControler::kBuyVipGift);
  // The bought notice turns that row alone to its privileges.
  sp::TBuyShopGoodsRsp done;
  done.iMallID = 32;
  done.iNum = 1;
  done.iLeftCurrency = 480;
  done.iReturn = 0;
  done.iBuyType = ShopControler::kBuyVipGift;
  PurchaseRouter::shared().execute(msg::ShopGoodsBuy::kId, &done);
  EXPECT_EQ(pane.getRows()[1]->getBuyComponent(), nullptr);
  EXPECT_NE(pane.getRows()[0]->getBuyComponent(), nullptr);
}

// A gift's contents and its purchase are told with the same record: only
// the purchase turns the row to its privileges.
TEST_F(ShopPanesTest, AGiftsContentsLeaveItsRowForSale) {
  reply({}, {gift(31, 1, 10), gift(32, 2, 20)});
  VipScene pane(orect(0, 0, 600, 800));
  pane.setControler(controler.get());
  ASSERT_EQ(pane.getRows().size(), 3u);
  sp::TQueryGoodsDetailRsp contents;
  contents.iMallID = 32;
  contents.iReturn = 0;
  contents.vecGoodsBriefInfo = {brief(kGoodsItem, 900, 2)};
  controler->execute(msg::ShopGoodsDetail::kId, &contents);
  ASSERT_EQ(model->getVipParaByMallID(32)->shopItemsDetailInfo.size(), 1u);
  EXPECT_NE(pane.getRows()[1]->getBuyComponent(), nullptr);
}

TEST_F(ShopPanesTest, APaneGoneUnderItsOpenDialogLeavesTheDialogHarmless) {
  reply({}, {gift(41, 1, 10)});
  auto* pane = new VipScene(orect(0, 0, 600, 800));
  pane->setControler(controler.get());
  sp::TQueryGoodsDetailRsp contents;
  contents.iMallID = 41;
  contents.iReturn = 0;
  contents.vecGoodsBriefInfo = {brief(kGoodsItem, 900, 2), brief(kGoodsEquipmentDebris, 700, 3)};
  controler->execute(msg::ShopGoodsDetail::kId, &contents);
  pane->showVipItemDetail(model->getVipParaByMallID(41));
  ASSERT_EQ(pane->getDialogs().openCount(), 1u);
  // As a new list's notice deletes the pane under the dialog.
  std::vector<GiftSceneList*> open;
  ASSERT_EQ(SystemManager::getRoot(), root);
  for (int i = 0; i < root->getPopComponentsCount(); ++i)
    if (auto* d = dynamic_cast<GiftSceneList*>(root->getPopComponent(i))) open.push_back(d);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0]->getRows().size(), 2u);
  delete pane;
  EXPECT_TRUE(open[0]->isClosing());
  open[0]->onBuyGoodCallback(nullptr, nullptr);  // reached the freed pane before
  SystemManager::gc();
  EXPECT_EQ(sent(msg::ShopGoodsBuy::kId).size(), 0u);
}

TEST_F(ShopPanesTest, AControlerGoneClosesThePacksItOpened) {
  gs::TShopGoodsInfo pack = good(51, kGoodsItem, 300, kCurrencySilver, 0);
  pack.stMallItemCfgInfo.iType2 = 1;
  reply({pack});
  sp::TQueryGoodsDetailRsp contents;
  contents.iMallID = 51;
  contents.iReturn = 0;
  contents.vecGoodsBriefInfo = {brief(kGoodsItem, 900, 2)};
  controler->execute(msg::ShopGoodsDetail::kId, &contents);
  ASSERT_EQ(controler->dialogs().openCount(), 1u);
  // A dialog closed by its own button leaves the opener's list when it goes.
  controler->requestGoodsDetailInfo(51);
  ASSERT_EQ(controler->dialogs().openCount(), 2u);
  ASSERT_EQ(SystemManager::getRoot(), root);
  GiftSceneList* last = nullptr;
  for (int i = 0; i < root->getPopComponentsCount(); ++i)
    if (auto* d = dynamic_cast<GiftSceneList*>(root->getPopComponent(i))) last = d;
  ASSERT_NE(last, nullptr);
  last->onClosedCallback(nullptr, nullptr);
  SystemManager::gc();
  EXPECT_EQ(controler->dialogs().openCount(), 1u);
  last = nullptr;
  for (int i = 0; i < root->getPopComponentsCount(); ++i)
    if (auto* d = dynamic_cast<GiftSceneList*>(root->getPopComponent(i))) last = d;
  ASSERT_NE(last, nullptr);
  controler.reset();
  EXPECT_TRUE(last->isClosing());
  last->onBuyGoodCallback(nullptr, nullptr);
  SystemManager::gc();
}

}  // namespace
}  // namespace zelframe
