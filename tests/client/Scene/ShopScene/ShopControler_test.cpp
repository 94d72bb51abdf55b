// The shop controller: its checks before a purchase, read from the requests
// that reach a local game server, and each reply path, with replies handed
// to the controller as the communication manager hands them.
#include "client/Scene/MainScene/PurchaseRouter.h"
#include "client/Scene/ShopScene/ShopControler.h"

#include <gtest/gtest.h>

#include <vector>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ShopScene/ShopModel.h"
#include "client/Scene/ShopScene/model/ItemsModel.h"
#include "support/heros/RequestFixture.h"
#include "tests/client/Scene/ShopScene/ShopWorld.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
namespace sp = ShopSvrClientProto;
using zeltest::shopworld::brief;
using zeltest::shopworld::good;

struct SeenByControler : Observer {
  std::vector<int> ids;
  std::vector<std::pair<int, int>> pairs;
  std::vector<int> malls;
  void updateSelf(void* p) override {
    auto* param = static_cast<ObserverParam*>(p);
    ids.push_back(param->id);
    if (const IngotsShortage* shortage = noticeData<ShopControler::IngotsShort>(param))
      pairs.emplace_back(shortage->mallId, shortage->price);
    const TShopPara* gift = noticeData<ShopControler::VipContents>(param);
    if (!gift) gift = noticeData<ShopControler::VipBought>(param);
    if (gift) malls.push_back(gift->shopItemsInfo.iMallID);
  }
};

class ShopControlerTest : public zeltest::RequestFixture<zeltest::ShopWorld> {
 protected:
  void SetUp() override {
    opener = ShopControler::currentGiftPackOpener();
    connect();
    model = ShopModel::sharedModel();
    ASSERT_NE(model, nullptr);
    ASSERT_NE(MainModel::sharedModel(), nullptr);
    model->addObserver(&seen);
    param = MainModel::sharedModel()->getMainParam();
    param->silverBalance = 100;
    param->ingotLeftAmount = 50;
    param->experienceValue = 10;
    auto& main = DataCenter::sharedDataCenter()->mainCityDataSource.getData();
    main.tAutoIncreaseGoods.iForage = 5;
    main.tAutoIncreaseGoods.iMilitaryOrders = 5;
    param->tAutoIncreaseGoods = &main.tAutoIncreaseGoods;
  }
  void TearDown() override {
    model->removeObserver(&seen);
    ShopControler::setGiftPackOpener(opener);
    RequestFixture::TearDown();
  }
  void setGoods(const std::vector<gs::TShopGoodsInfo>& goods,
                const std::vector<gs::TShopGoodsInfo>& vip = {}) {
    sp::TShopGoodsListRsp rsp;
    rsp.vecShopGoods = goods;
    rsp.vecShopGoodsExtra = vip;
    rsp.iReturn = 0;
    controler.execute(msg::ShopGoodsList::kId, &rsp);
  }
  // The requests of one kind that reached the server, up to a list request
  // sent as a marker after them.
  std::vector<zeltest::GamePacket> sentBefore(int msgId) {
    controler.requestShopGoodsInfo();
    EXPECT_TRUE(server.waitForRequest(msg::ShopGoodsList::kId));
    std::vector<zeltest::GamePacket> out;
    for (const zeltest::GamePacket& p : server.received())
      if (p.msgId == msgId) out.push_back(p);
    return out;
  }
  static sp::TBuyShopGoodsReq buyOf(const zeltest::GamePacket& p) {
    sp::TBuyShopGoodsReq r;
    oyb::WyzReader is(p.payload.data(), p.payload.size());
    r.readFrom(is);
    return r;
  }
  static sp::TBuyShopGoodsRsp bought(int mall, int left, int num, int kind) {
    sp::TBuyShopGoodsRsp r;
    r.iMallID = mall;
    r.iLeftCurrency = left;
    r.iNum = num;
    r.iReturn = 0;
    r.iBuyType = kind;
    return r;
  }

  ShopControler::GiftPackOpener opener;
  ShopControler controler;
  ShopModel* model = nullptr;
  TMainParam* param = nullptr;
  SeenByControler seen;
};

// Balances: silver 100, ingots 50, forage 5, orders 5, experience 10; VIP 0.
TEST_F(ShopControlerTest, ChecksStopAPurchaseBeforeItIsSent) {
  gs::TShopGoodsInfo vipOnly = good(7, kGoodsItem, 300, 1, 1);
  vipOnly.iLimiteVipLev = 2;
  setGoods({good(1, kGoodsItem, 300, 1, 101), good(2, kGoodsItem, 300, 2, 51), good(3, kGoodsItem, 300, 3, 6),
            good(4, kGoodsItem, 300, 4, 6), good(5, kGoodsItem, 300, 5, 11), vipOnly,
            good(8, kGoodsItem, 300, 2, 900, 0), good(9, kGoodsItem, 300, 1, 50),
            good(10, kGoodsItem, 300, 9, 1)});
  for (int mall : {1, 2, 3, 4, 5, 7, 99}) controler.requestBuyShopGoods(mall, 1);
  ASSERT_EQ(seen.pairs.size(), 1u);
  EXPECT_EQ(seen.pairs[0], std::make_pair(2, 51));
  // A discount of 0 passes whatever the price; a balance equal to the price
  // of both units passes; an unknown currency passes.
  for (int mall : {8, 9, 10}) controler.requestBuyShopGoods(mall, 2);
  std::vector<zeltest::GamePacket> buys = sentBefore(msg::ShopGoodsBuy::kId);
  ASSERT_EQ(buys.size(), 3u);
  const int malls[] = {8, 9, 10};
  for (size_t i = 0; i < 3; ++i) {
    sp::TBuyShopGoodsReq r = buyOf(buys[i]);
    EXPECT_EQ(r.iMallID, malls[i]);
    EXPECT_EQ(r.iNum, 2);
    EXPECT_EQ(r.iBuyType, ShopControler::kBuyGoods);
  }
}

// The balance is checked against every unit asked for, in 64 bits: silver
// 100, ingots 50.
TEST_F(ShopControlerTest, ThePriceOfEveryUnitIsChecked) {
  gs::TShopGoodsInfo gift = good(21, kGoodsItem, 300, 2, 20);
  gift.iLimiteVipLev = 1;
  setGoods({good(1, kGoodsItem, 300, 1, 40), good(2, kGoodsItem, 300, 2, 1 << 30)}, {gift});
  struct Case {
    const char* name;
    int mall, count;
    bool sent;
  } cases[] = {
      {"two of 40 silver", 1, 2, true},
      {"three of 40 silver", 1, 3, false},
      {"four units past 32 bits", 2, 4, false},
      {"two VIP gifts of 20 ingots", 21, 2, true},
      {"three VIP gifts of 20 ingots", 21, 3, false},
      {"no unit", 1, 0, false},
      {"a negative count", 1, -2, false},
  };
  std::vector<int> expected;
  for (const Case& c : cases) {
    controler.requestBuyShopGoods(c.mall, c.count);
    if (c.sent) expected.push_back(c.count);
  }
  std::vector<int> counts;
  for (const zeltest::GamePacket& p : sentBefore(msg::ShopGoodsBuy::kId)) counts.push_back(buyOf(p).iNum);
  EXPECT_EQ(counts, expected);
}

TEST_F(ShopControlerTest, AVipGiftChecksOnlyTheIngots) {
  gs::TShopGoodsInfo dear = good(21, kGoodsItem, 300, 1, 60);
  dear.iLimiteVipLev = 5;
  gs::TShopGoodsInfo cheap = dear;
  cheap.iMallID = 22;
  cheap.iPrice = 50;
  setGoods({}, {dear, cheap});
  controler.requestBuyShopGoods(21, 1);
  controler.requestBuyShopGoods(22, 1);
  ASSERT_EQ(seen.pairs.size(), 1u);
  EXPECT_EQ(seen.pairs[0], std::make_pair(21, 60));
  std::vector<zeltest::GamePacket> buys = sentBefore(msg::ShopGoodsBuy::kId);
  ASSERT_EQ(buys.size(), 1u);
  EXPECT_EQ(buyOf(buys[0]).iMallID, 22);
  EXPECT_EQ(buyOf(buys[0]).iBuyType, ShopControler::kBuyVipGift);
}

TEST_F(ShopControlerTest, AListReplyStoresSetsTheStampAndAFailedOneKeepsBoth) {
  setGoods({good(1, kGoodsItem, 300, 1, 1)});
  ASSERT_EQ(model->getShopGoodsData().size(), 1u);
  EXPECT_NE(model->getTimeStamp(), 0u);
  EXPECT_EQ(seen.ids.back(), ShopControler::kNotifyListArrived);
  model->setTimeStamp(5);

  sp::TShopGoodsListRsp failed;
  failed.iReturn = 7;
  failed.vecShopGoods = {good(2, kGoodsItem, 300, 1, 1), good(3, kGoodsItem, 300, 1, 1)};
  EXPECT_TRUE(controler.execute(msg::ShopGoodsList::kId, &failed));
  EXPECT_EQ(toastText(), "服务器返回错误码 = 7");
  EXPECT_EQ(model->getShopGoodsData().size(), 1u);
  EXPECT_EQ(model->getTimeStamp(), 5u);

  GameDBConfigProto::TErrorInfo row;
  row.iID = 7;
  row.sErrorDesc = ZAduzev::G_CodeConverter::toGbk("商城已关闭（%d）%n");
  ASSERT_TRUE((world.tables.writeRangeFile<ClientDataTable::TDErrorInfo>("errorinfo/", 0, 99, {{7, row}})));
  DBSearcher::destroyInstance();
  EXPECT_TRUE(controler.execute(msg::ShopGoodsList::kId, &failed));
  EXPECT_EQ(toastText(), "商城已关闭（7）%n");
  EXPECT_TRUE(controler.execute(msg::ShopGoodsList::kId, nullptr));
}

TEST_F(ShopControlerTest, APackIsAskedForOnceThenShownFromTheStore) {
  gs::TShopGoodsInfo pack = good(30, kGoodsItem, 300, 1, 1);
  pack.stMallItemCfgInfo.iType2 = 1;
  gs::TShopGoodsInfo plain = good(31, kGoodsItem, 200, 1, 1);
  setGoods({pack, plain});
  std::vector<int> opened;
  ShopControler::setGiftPackOpener(
      [&](ShopControler&, TShopPara& r) { opened.push_back(r.shopItemsInfo.iMallID); });
  controler.requestGoodsDetailInfo(31);  // no contents to show: nothing
  controler.requestGoodsDetailInfo(30);
  ASSERT_TRUE(server.waitForRequest(msg::ShopGoodsDetail::kId));
  sp::TQueryGoodsDetailRsp rsp;
  rsp.iMallID = 30;
  rsp.iReturn = 0;
  rsp.vecGoodsBriefInfo = {brief(kGoodsEquipment, 500, 2)};
  EXPECT_TRUE(controler.execute(msg::ShopGoodsDetail::kId, &rsp));
  EXPECT_EQ(opened, (std::vector<int>{30}));
  EXPECT_EQ(model->getGoodParaByMallID(30)->shopItemsDetailInfo.size(), 1u);
  controler.requestGoodsDetailInfo(30);
  EXPECT_EQ(opened, (std::vector<int>{30, 30}));
  EXPECT_EQ(sentBefore(msg::ShopGoodsDetail::kId).size(), 1u);
  // A reply replaces the known contents of its good.
  rsp.vecGoodsBriefInfo = {brief(kGoodsHero, 101, 1), brief(kGoodsHero, 102, 1)};
  controler.execute(msg::ShopGoodsDetail::kId, &rsp);
  EXPECT_EQ(DataCenter::sharedDataCenter()->shopDataSource.getData().vecGoodsDetailInfo.size(), 1u);
  EXPECT_EQ(model->getGoodParaByMallID(30)->shopItemsDetailInfo.size(), 2u);
  rsp.iMallID = 31;
  controler.execute(msg::ShopGoodsDetail::kId, &rsp);
  EXPECT_EQ(toastText(), "该商品不能查看详情信息！");
}

TEST_F(ShopControlerTest, AVipPacksContentsAreNotified) {
  gs::TShopGoodsInfo gift = good(40, kGoodsItem, 300, 2, 1);
  gift.iLimiteVipLev = 1;
  gift.stMallItemCfgInfo.iType2 = 1;
  setGoods({}, {gift});
  sp::TQueryGoodsDetailRsp rsp;
  rsp.iMallID = 40;
  rsp.iReturn = 0;
  rsp.vecGoodsBriefInfo = {brief(kGoodsItem, 900, 1)};
  controler.execute(msg::ShopGoodsDetail::kId, &rsp);
  controler.requestGoodsDetailInfo(40);
  EXPECT_EQ(seen.malls, (std::vector<int>{40, 40}));
  EXPECT_EQ(sentBefore(msg::ShopGoodsDetail::kId).size(), 0u);
  rsp.iReturn = 9;
  controler.execute(msg::ShopGoodsDetail::kId, &rsp);
  EXPECT_EQ(toastText(), "服务器返回错误码=9");
}

TEST_F(ShopControlerTest, AnItemBoughtUpdatesTheBalanceItemsAndSoldOutList) {
  gs::TShopGoodsInfo key = good(50, kGoodsItem, 4242, 1, 30);
  key.iNum = 3;
  key.stMallItemCfgInfo.iIcon = 44;
  key.stMallItemCfgInfo.sName = "key";
  gs::TShopGoodsInfo wash = good(51, kGoodsItem, kWashCapsItem, 2, 5);
  wash.iNum = 2;
  setGoods({key, wash, good(52, kGoodsHero, 101, 1, 1)});
  sp::TBuyShopGoodsRsp r = bought(50, 70, 1, 0);
  EXPECT_TRUE(PurchaseRouter::shared().execute(msg::ShopGoodsBuy::kId, &r));
  DataCenter* dc = DataCenter::sharedDataCenter();
  EXPECT_EQ(dc->mainCityDataSource.getData().iSilverBalance, 70);
  ASSERT_NE(ItemsModel::sharedModel()->getItem(4242), nullptr);
  EXPECT_EQ(ItemsModel::sharedModel()->getItem(4242)->itemInfo.iCount, 3);
  EXPECT_EQ(ItemsModel::sharedModel()->getItem(4242)->iconID, 44);
  EXPECT_EQ(model->getGoodParaByMallID(50)->iNumOwn, 3);
  PurchaseRouter::shared().execute(msg::ShopGoodsBuy::kId, &r);
  EXPECT_EQ(ItemsModel::sharedModel()->getItem(4242)->itemInfo.iCount, 6);
  EXPECT_EQ(dc->itemsDataSource.getData().vecItemBriefCfgInfo.size(), 1u);

  sp::TBuyShopGoodsRsp w = bought(51, 45, 1, 0);
  PurchaseRouter::shared().execute(msg::ShopGoodsBuy::kId, &w);
  EXPECT_EQ(dc->lordDataSource.getData().customHeroInfo.iWashCapsCount, 2);
  EXPECT_EQ(dc->mainCityDataSource.getData().iIngotLeftAmount, 45);
  EXPECT_EQ(ItemsModel::sharedModel()->getItem(kWashCapsItem)->itemInfo.iCount, 2);

  sp::TBuyShopGoodsRsp hero = bought(52, -1, 1, 0);
  hero.iBuyExtra = 0;
  const std::vector<unsigned char> bytes = zeltest::wyzPayload(hero);
  sp::TBuyShopGoodsRsp heard;  // tag 5 received: sold out
  oyb::WyzReader is(bytes.data(), bytes.size());
  heard.readFrom(is);
  PurchaseRouter::shared().execute(msg::ShopGoodsBuy::kId, &heard);
  EXPECT_EQ(toastText(), "购买了非道具类型的商品（0），需要重新登录进行数据刷新！");
  EXPECT_EQ(model->getGoodParaByMallID(52), nullptr);
  EXPECT_EQ(dc->mainCityDataSource.getData().iSilverBalance, 70);  // -1 changes nothing
}

TEST_F(ShopControlerTest, AVipGiftBoughtAndTheRepliesLeftToOthers) {
  gs::TShopGoodsInfo gift = good(60, kGoodsItem, 900, 2, 10);
  gift.iLimiteVipLev = 1;
  gift.iNum = 2;
  setGoods({}, {gift});
  sp::TBuyShopGoodsRsp r = bought(60, 40, 1, 1);
  EXPECT_TRUE(PurchaseRouter::shared().execute(msg::ShopGoodsBuy::kId, &r));
  EXPECT_EQ(toastText(), "购买成功!");
  EXPECT_EQ(DataCenter::sharedDataCenter()->mainCityDataSource.getData().iIngotLeftAmount, 40);
  EXPECT_EQ(model->getIngotLeftAmount(), 40);
  EXPECT_EQ(ItemsModel::sharedModel()->getItem(900)->itemInfo.iCount, 1);
  EXPECT_EQ(seen.malls.back(), 60);
  EXPECT_EQ(seen.ids.back(), ShopControler::kNotifyVipBought);
  PurchaseRouter::shared().execute(msg::ShopGoodsBuy::kId, &r);
  EXPECT_EQ(ItemsModel::sharedModel()->getItem(900)->itemInfo.iCount, 3);  // adds the gift's units

  // Other shop types are not the shop's: the router has them.
  EXPECT_EQ(PurchaseRouter::shared().ownerOf(ShopControler::kBuyGoods), "the shop");
  EXPECT_EQ(PurchaseRouter::shared().ownerOf(ShopControler::kBuyVipGift), "the shop");
  EXPECT_NE(PurchaseRouter::shared().ownerOf(3), "the shop");
  EXPECT_FALSE(controler.execute(msg::ShopGoodsBuy::kId, &r));
  int expired = 0;
  MainLoginHooks hooks;
  hooks.handleTokenInvalid = [&] { ++expired; };
  MainModel::setLoginHooks(hooks);
  sp::TBuyShopGoodsRsp gone = bought(60, 1, 1, 0);
  gone.iReturn = GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL;
  EXPECT_TRUE(PurchaseRouter::shared().execute(msg::ShopGoodsBuy::kId, &gone));
  MainModel::setLoginHooks(MainLoginHooks());
  EXPECT_EQ(expired, 1);
  sp::TBuyShopGoodsRsp failed = bought(60, 1, 1, 1);
  failed.iReturn = 15;
  EXPECT_TRUE(PurchaseRouter::shared().execute(msg::ShopGoodsBuy::kId, &failed));
  EXPECT_EQ(toastText(), "服务器返回错误码=15");
  EXPECT_TRUE(PurchaseRouter::shared().execute(msg::ShopGoodsBuy::kId, nullptr));
  EXPECT_FALSE(controler.execute(msg::ShopGoodsDetail::kId + 100, nullptr));
}

}  // namespace
}  // namespace zelframe
