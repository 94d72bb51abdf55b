// The goods records, the items model and the shop model over the hero
// world's tables and data centre: every goods kind with its owned count,
// rows that are missing, the item list's order and the washing item.
#include "client/Scene/ShopScene/ShopModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Icon/IconBuilder.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/ShopScene/ShopGoodsIcon.h"
#include "client/Scene/ShopScene/model/ItemsModel.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"
#include "tests/client/Scene/ShopScene/ShopWorld.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
using zeltest::shopworld::brief;
using zeltest::shopworld::good;

struct Seen : Observer {
  std::vector<int> ids;
  std::vector<TShopPara> records;
  void updateSelf(void* p) override {
    auto* param = static_cast<ObserverParam*>(p);
    ids.push_back(param->id);
    if (const TShopPara* owned = noticeData<ShopModel::VipOwned>(param)) records.push_back(*owned);
  }
};

class ShopModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model = ShopModel::sharedModel();
    items = ItemsModel::sharedModel();
    ASSERT_NE(model, nullptr);
    ASSERT_NE(items, nullptr);
  }
  void setGoods(const std::vector<gs::TShopGoodsInfo>& goods,
                const std::vector<gs::TShopGoodsInfo>& vip = {}) {
    ShopData& d = DataCenter::sharedDataCenter()->shopDataSource.getData();
    d.vecShopGoodsInfo = goods;
    d.vecShopVipGiftsInfo = vip;
    DataCenter::sharedDataCenter()->shopDataSource.notifyObservers(nullptr);
  }
  void setItems(const std::vector<gs::TUserItemInfo>& held) {
    DataCenter::sharedDataCenter()->itemsDataSource.getData().vecItems = held;
    DataCenter::sharedDataCenter()->itemsDataSource.notifyObservers(nullptr);
  }
  static gs::TUserItemInfo held(int id, int count) {
    gs::TUserItemInfo i;
    i.iItemID = id;
    i.iCount = count;
    return i;
  }

  zeltest::ShopWorld world;
  ShopModel* model = nullptr;
  ItemsModel* items = nullptr;
};

// Each kind's icon, quality and owned count, worked out from the hero
// world: general 102 is held twice, soul 801 (general 103) once, equipment
// 500 as pieces 61 and 63, skill 40001 as skill 71, item 300 three times,
// the main model's silver 250 and experience 40.
TEST_F(ShopModelTest, EveryKindTakesItsLooksAndOwnedCount) {
  ASSERT_NE(MainModel::sharedModel(), nullptr);
  MainModel::sharedModel()->getMainParam()->silverBalance = 250;
  MainModel::sharedModel()->getMainParam()->experienceValue = 40;
  setItems({held(300, 3)});
  gs::TShopGoodsInfo itemGood = good(5, kGoodsItem, 300, 2, 10);
  itemGood.stMallItemCfgInfo.iIcon = 31;
  itemGood.stMallItemCfgInfo.iQuality = 2;
  itemGood.stMallItemCfgInfo.iType2 = 1;
  setGoods({good(1, kGoodsHero, 102, 1, 100), good(2, kGoodsHeroSoul, 801, 1, 10),
            good(3, kGoodsEquipment, 500, 2, 20), good(4, kGoodsSkill, 40005, 9, 30), itemGood,
            good(6, kGoodsCurrency, 1, 2, 5), good(7, kGoodsCurrency, 5, 2, 5),
            good(8, kGoodsCurrency, 6, 2, 5)});
  struct Row {
    int mall, icon, quality, itype2, own, currencyIcon;
  };
  const Row expected[] = {{1, 6, 1, -1, 2, 101},    {2, 7, 3, -1, 1, 101},  {3, 50, 2, -1, 2, 102},
                          {4, 45, 3, -1, 0, 0},     {5, 31, 2, 1, 3, 102},  {6, 101, 0, -1, 250, 102},
                          {7, 105, 0, -1, 40, 102}, {8, 106, 0, -1, 0, 102}};
  ASSERT_EQ(model->getShopGoodsData().size(), 8u);
  for (const Row& r : expected) {
    SCOPED_TRACE(r.mall);
    TShopPara* p = model->getGoodParaByMallID(r.mall);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->iconID, r.icon);
    EXPECT_EQ(p->quality, r.quality);
    EXPECT_EQ(p->itype2, r.itype2);
    EXPECT_EQ(p->iNumOwn, r.own);
    EXPECT_EQ(p->currencyIconID, r.currencyIcon);
  }
}

TEST_F(ShopModelTest, MissingRowsLeaveTheDefaults) {
  setGoods({good(1, kGoodsHero, 555, 1, 1), good(2, kGoodsHeroSoul, 999, 1, 1),
            good(3, kGoodsEquipment, 9, 1, 1), good(4, kGoodsItem, 400, 1, 1),
            good(5, kGoodsCurrency, 77, 1, 1), good(6, 6, 1, 1, 1)});
  for (const TShopPara& p : model->getShopGoodsData()) {
    SCOPED_TRACE(p.shopItemsInfo.iMallID);
    EXPECT_EQ(p.iconID, 0);
    EXPECT_EQ(p.quality, 0);
    EXPECT_EQ(p.iNumOwn, 0);
  }
  EXPECT_EQ(model->getGoodParaByMallID(4)->itype2, 0);  // the empty item description's
  EXPECT_EQ(model->getGoodParaByMallID(1)->itype2, -1);
}

TEST_F(ShopModelTest, ContentsOfEveryKindAttachToEveryRecordOfTheirMallId) {
  setGoods({good(8, kGoodsItem, 300, 1, 1)}, {good(8, kGoodsItem, 300, 2, 1)});
  GoodDetailInfo detail;
  detail.iMallID = 8;
  detail.vecGoodsBriefInfo = {brief(kGoodsHero, 101, 1),
                              brief(kGoodsHeroSoul, 801, 2),
                              brief(kGoodsEquipment, 500, 1),
                              brief(kGoodsSkill, 40005, 1),
                              brief(kGoodsItem, 900, 4),
                              brief(kGoodsCurrency, 2, 50),
                              brief(kGoodsEquipmentDebris, 700, 3),
                              brief(6, 1, 1)};
  DataCenter::sharedDataCenter()->shopDataSource.getData().vecGoodsDetailInfo = {detail};
  DataCenter::sharedDataCenter()->shopDataSource.notifyObservers(nullptr);
  const std::pair<int, int> looks[] = {{5, 2}, {7, 3}, {50, 2}, {45, 3}, {90, 3}, {102, 0}, {50, 2}, {0, 0}};
  for (TShopPara* p : {model->getGoodParaByMallID(8), model->getVipParaByMallID(8)}) {
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->shopItemsDetailInfo.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(p->shopItemsDetailInfo[i].iconID, looks[i].first);
      EXPECT_EQ(p->shopItemsDetailInfo[i].quality, looks[i].second);
    }
  }
  EXPECT_EQ(model->getGoodParaByMallID(8)->shopItemsDetailInfo[1].tGoodsBriefInfo.iCount, 2);
}

TEST_F(ShopModelTest, VipGiftLookUpsAndTheirBuyEnd) {
  gs::TShopGoodsInfo free = good(20, kGoodsItem, 300, 2, 0);
  gs::TShopGoodsInfo v1 = good(21, kGoodsItem, 300, 2, 50);
  v1.iLimiteVipLev = 1;
  gs::TShopGoodsInfo v1b = v1;
  v1b.iMallID = 22;
  setGoods({}, {free, v1, v1b});
  EXPECT_EQ(model->checkIsVipGoodsByMallId(20), 0);  // level 0: an ordinary good
  EXPECT_EQ(model->checkIsVipGoodsByMallId(21), 1);
  EXPECT_EQ(model->checkIsVipGoodsByMallId(99), 0);
  EXPECT_EQ(model->getVipGiftByLevel(1)->shopItemsInfo.iMallID, 21);
  EXPECT_EQ(model->getGoodParaByMallID(20), nullptr);

  Seen seen;
  model->addObserver(&seen);
  model->updateBuyVipItemEnd(22, 4);
  model->updateBuyVipItemEnd(77, 1);
  model->removeObserver(&seen);
  ASSERT_EQ(seen.records.size(), 2u);
  EXPECT_EQ(seen.records[0].shopItemsInfo.iMallID, 22);
  EXPECT_EQ(seen.records[0].iNumOwn, 4);
  EXPECT_EQ(model->getVipParaByMallID(22)->iNumOwn, 4);
  EXPECT_EQ(seen.records[1].shopItemsInfo.iMallID, 0);  // a default record
}

TEST_F(ShopModelTest, BalancesAreCopiedAndTheStampRulesTheCountdown) {
  MainData main = DataCenter::sharedDataCenter()->mainCityDataSource.getData();
  main.iIngotLeftAmount = 70;
  main.iVIPLevel = 3;
  main.tAutoIncreaseGoods.iForage = 12;
  main.tAutoIncreaseGoods.iMilitaryOrders = 8;
  DataCenter::sharedDataCenter()->mainCityDataSource.setData(main);
  EXPECT_EQ(model->getIngotLeftAmount(), 70);
  EXPECT_EQ(model->getSilverBalance(), 250);
  EXPECT_EQ(model->getVipLevel(), 3);
  EXPECT_EQ(model->getForage(), 12);
  EXPECT_EQ(model->getMilitaryOrders(), 8);

  gs::TShopGoodsInfo limited = good(1, kGoodsItem, 300, 1, 1);
  limited.iLeftCanBuySecs = 30;
  setGoods({limited, good(2, kGoodsItem, 300, 1, 1)});
  model->setTimeStamp(1000);
  EXPECT_EQ(model->secondsLeft(model->getShopGoodsData()[0], 1010), 20);
  EXPECT_TRUE(model->isOnSale(model->getShopGoodsData()[0], 1029));
  EXPECT_FALSE(model->isOnSale(model->getShopGoodsData()[0], 1030));
  EXPECT_TRUE(model->isOnSale(model->getShopGoodsData()[1], 99999));
  setGoods({limited});
  EXPECT_EQ(model->getTimeStamp(), 1000u);  // conversions leave it
}

TEST(ShopPrice, TheDiscountUnlessMinusOne) {
  EXPECT_EQ(shopGoodsPrice(good(1, 4, 1, 1, 100, -1)), 100);
  EXPECT_EQ(shopGoodsPrice(good(1, 4, 1, 1, 100, 0)), 0);
  EXPECT_EQ(shopGoodsPrice(good(1, 4, 1, 1, 100, 60)), 60);
}

TEST(ShopGoodsIcon, EveryGoodsKindHasItsIconKind) {
  const std::pair<int, int> table[] = {{kGoodsHero, IconBuilder::kHero},
                                       {kGoodsHeroSoul, IconBuilder::kHeroSoul},
                                       {kGoodsEquipment, IconBuilder::kEquipment},
                                       {kGoodsSkill, IconBuilder::kSkill},
                                       {kGoodsItem, IconBuilder::kItem},
                                       {kGoodsCurrency, IconBuilder::kCurrency},
                                       {kGoodsEquipmentDebris, IconBuilder::kEquipmentDebris},
                                       {6, -1},
                                       {-1, -1},
                                       {8, -1}};
  for (const auto& row : table) EXPECT_EQ(simpleIconTypeOfGoods(row.first), row.second) << row.first;
}

// Items: the sort by type then id, the washing item from the lord, records
// of no count left out, and the not-found flag of the last table look-up.
TEST_F(ShopModelTest, ItemsSortAndTheWashingItemComesFromTheLord) {
  setItems({held(300, 1), held(200, 2), held(900, 1), held(500, 0), held(501, -2)});
  std::vector<int> order;
  for (const ItemsParam& p : items->getAllItems()) order.push_back(p.itemInfo.iItemID);
  EXPECT_EQ(order, (std::vector<int>{900, 200, 300}));
  EXPECT_EQ(items->getItem(500), nullptr);
  EXPECT_EQ(items->getItem(61000), nullptr);
  EXPECT_FALSE(items->hasItemNotFound());

  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->lordDataSource.getData().customHeroInfo.iWashCapsCount = 5;
  dc->lordDataSource.notifyObservers(nullptr);
  ItemsParam* wash = items->getItem(61000);
  ASSERT_NE(wash, nullptr);
  EXPECT_EQ(wash->itemInfo.iCount, 5);
  EXPECT_EQ(wash->iconID, 610);
  order.clear();
  for (const ItemsParam& p : items->getAllItems()) order.push_back(p.itemInfo.iItemID);
  EXPECT_EQ(order, (std::vector<int>{900, 200, 300, 61000}));  // type 3 sorts last

  // A washing item on sale counts what the lord holds, as it changes.
  setGoods({good(70, kGoodsItem, kWashCapsItem, 1, 10)});
  EXPECT_EQ(model->getGoodParaByMallID(70)->iNumOwn, 5);
  dc->lordDataSource.getData().customHeroInfo.iWashCapsCount = 7;
  dc->lordDataSource.notifyObservers(nullptr);
  EXPECT_EQ(model->getGoodParaByMallID(70)->iNumOwn, 7);
}

TEST_F(ShopModelTest, TheNotFoundFlagHoldsTheLastTableLookUp) {
  gs::TItemBriefCfgInfo cfg;
  cfg.iID = 777;
  cfg.iType = 2;
  cfg.iShow = 0;
  cfg.iItemID = 5;
  cfg.iItemNum = 2;
  gs::TItemBriefCfgInfo cfg2 = cfg;
  cfg2.iID = 778;
  DataCenter::sharedDataCenter()->itemsDataSource.getData().vecItemBriefCfgInfo = {cfg, cfg2};
  setItems({held(12345, 1), held(777, 1), held(778, 1)});
  EXPECT_TRUE(items->hasItemNotFound());
  const ItemsParam* c = items->getItem(777);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->iShow, 0);
  EXPECT_EQ(c->iItemIdNeeded, 5);
  EXPECT_EQ(c->iItemNumNeeded, 2);
  const ItemsParam* lost = items->getItem(12345);
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(lost->iType, 0);
  EXPECT_EQ(lost->iShow, 1);
  setItems({held(12345, 1), held(777, 1), held(200, 1)});
  EXPECT_FALSE(items->hasItemNotFound());
}

TEST_F(ShopModelTest, ItemContentsBecomeDetailRecords) {
  ItemsDetailInfo full, empty;
  full.iItemId = 200;
  full.vecGoodsBriefInfo = {brief(kGoodsEquipment, 500, 1)};
  empty.iItemId = 300;
  DataCenter::sharedDataCenter()->itemsDataSource.getData().vecItemsDetail = {full, empty};
  setItems({held(200, 1), held(300, 1)});
  ASSERT_EQ(items->getItem(200)->vecItemsDetail.size(), 1u);
  EXPECT_EQ(items->getItem(200)->vecItemsDetail[0].iconID, 50);
  EXPECT_TRUE(items->getItem(300)->vecItemsDetail.empty());
}

// An item described twice takes its first configuration record, and its
// first contents entry that lists goods (an empty entry before it counts
// for nothing), whichever of the two lists repeats.
TEST_F(ShopModelTest, AnItemTakesItsFirstDescriptionAndFirstNonEmptyContents) {
  gs::TItemBriefCfgInfo first, second;
  first.iID = second.iID = 777;
  first.iIcon = 11;
  second.iIcon = 22;
  ItemsDetailInfo none, some, more;
  none.iItemId = some.iItemId = more.iItemId = 777;
  some.vecGoodsBriefInfo = {brief(kGoodsEquipment, 500, 3)};
  more.vecGoodsBriefInfo = {brief(kGoodsEquipment, 500, 4), brief(kGoodsEquipment, 500, 5)};
  struct Case {
    const char* name;
    std::vector<gs::TItemBriefCfgInfo> cfgs;
    std::vector<ItemsDetailInfo> details;
    int icon;
    std::vector<int> counts;
  } cases[] = {
      {"both repeat", {first, second}, {none, some, more}, 11, {3}},
      {"contents only", {second}, {more, some}, 22, {4, 5}},
      {"empty contents", {first}, {none}, 11, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ItemsData& data = DataCenter::sharedDataCenter()->itemsDataSource.getData();
    data.vecItemBriefCfgInfo = c.cfgs;
    data.vecItemsDetail = c.details;
    setItems({held(200, 1), held(777, 2)});
    const ItemsParam* p = items->getItem(777);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->itemInfo.iCount, 2);
    EXPECT_EQ(p->iconID, c.icon);
    std::vector<int> counts;
    for (const TShopParaDetail& d : p->vecItemsDetail) counts.push_back(d.tGoodsBriefInfo.iCount);
    EXPECT_EQ(counts, c.counts);
    EXPECT_EQ(items->getItem(200)->itemInfo.iCount, 1);
  }
}

// A reply that repeats one mall id (or one item id) with a long contents
// list would have every repeat copy the whole list: the first is kept, the
// repeats dropped, so what a rebuild makes stays within the reply's size.
TEST_F(ShopModelTest, RepeatedIdsAreListedOnceWithTheirContentsOnce) {
  const int kRepeats = 40;
  GoodDetailInfo detail;
  detail.iMallID = 8;
  ItemsDetailInfo contents;
  contents.iItemId = 300;
  for (int i = 0; i < kRepeats; ++i) {
    detail.vecGoodsBriefInfo.push_back(brief(kGoodsItem, 900, 1 + i));
    contents.vecGoodsBriefInfo.push_back(brief(kGoodsItem, 900, 1 + i));
  }
  DataCenter::sharedDataCenter()->shopDataSource.getData().vecGoodsDetailInfo = {detail};
  DataCenter::sharedDataCenter()->itemsDataSource.getData().vecItemsDetail = {contents};
  std::vector<gs::TShopGoodsInfo> goods;
  std::vector<gs::TUserItemInfo> heldItems;
  for (int i = 0; i < kRepeats; ++i) {
    goods.push_back(good(8, kGoodsItem, 300, 1, 10 + i));
    heldItems.push_back(held(300, 1 + i));
  }
  goods.push_back(good(9, kGoodsItem, 300, 1, 5));
  setItems(heldItems);
  setGoods(goods, goods);
  struct Case {
    const char* list;
    std::vector<TShopPara>& records;
  } cases[] = {{"goods", model->getShopGoodsData()}, {"vip gifts", model->getShopVipGiftsData()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    ASSERT_EQ(c.records.size(), 2u);
    EXPECT_EQ(c.records[0].shopItemsInfo.iMallID, 8);
    EXPECT_EQ(c.records[0].shopItemsInfo.iPrice, 10);
    EXPECT_EQ(c.records[0].shopItemsDetailInfo.size(), size_t(kRepeats));
    EXPECT_EQ(c.records[1].shopItemsInfo.iMallID, 9);
    EXPECT_TRUE(c.records[1].shopItemsDetailInfo.empty());
    // The owned count is the first record's of the item.
    EXPECT_EQ(c.records[1].iNumOwn, 1);
  }
  ASSERT_EQ(items->getAllItems().size(), 1u);
  EXPECT_EQ(items->getItem(300)->itemInfo.iCount, 1);
  EXPECT_EQ(items->getItem(300)->vecItemsDetail.size(), size_t(kRepeats));
}

// Items held out of order, described by the server's list or the table or
// by nothing: every record sits in its sorted place with its own count and
// contents, found by its id; a rebuild with other sources takes nothing of
// the last one's.
TEST_F(ShopModelTest, ManyItemsSortWithTheirOwnCountsAndContents) {
  struct Expect {
    int id, type, count, contents;
    bool described;
  };
  auto build = [&](int n, int described, const std::vector<int>& withContents) {
    ItemsData& data = DataCenter::sharedDataCenter()->itemsDataSource.getData();
    data.vecItemBriefCfgInfo.clear();
    data.vecItemsDetail.clear();
    std::vector<gs::TUserItemInfo> heldItems;
    std::vector<Expect> want;
    for (int i = 0; i < n; ++i) {
      const int id = 1000 + (i * 37) % n;  // a permutation of many cycles
      const int type = id % described == 0 ? 0 : id % 5;
      if (id % described != 0) {
        gs::TItemBriefCfgInfo cfg;
        cfg.iID = id;
        cfg.iType = type;
        cfg.sName = "n" + std::to_string(id);
        cfg.iItemID = id + 1;
        data.vecItemBriefCfgInfo.push_back(cfg);
      }
      int contents = 0;
      for (int every : withContents)
        if (id % every == 0) contents = 1 + id % 3;
      if (contents) {
        ItemsDetailInfo d;
        d.iItemId = id;
        for (int c = 0; c < contents; ++c) d.vecGoodsBriefInfo.push_back(brief(kGoodsCurrency, 1 + c, id));
        data.vecItemsDetail.push_back(d);
      }
      heldItems.push_back(held(id, id * 2));
      want.push_back({id, type, id * 2, contents, id % described != 0});
    }
    heldItems.push_back(held(200, 4));  // from the table: type 2
    want.push_back({200, 2, 4, 0, false});
    std::sort(want.begin(), want.end(), [](const Expect& a, const Expect& b) {
      return std::tie(a.type, a.id) < std::tie(b.type, b.id);
    });
    setItems(heldItems);
    return want;
  };
  struct Case {
    const char* name;
    int n, described;
    std::vector<int> withContents;
  } cases[] = {
      {"most described", 300, 7, {2}},
      {"fewer, other contents", 120, 3, {5, 11}},
      {"more again", 500, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Expect> want = build(c.n, c.described, c.withContents);
    const std::vector<ItemsParam>& all = items->getAllItems();
    ASSERT_EQ(all.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(want[i].id);
      EXPECT_EQ(all[i].itemInfo.iItemID, want[i].id);
      EXPECT_EQ(all[i].iType, want[i].type);
      const ItemsParam* p = items->getItem(want[i].id);
      ASSERT_EQ(p, &all[i]);
      EXPECT_EQ(p->itemInfo.iCount, want[i].count);
      // Nothing of what a record held at the last rebuild stays.
      if (want[i].id != 200) {
        EXPECT_EQ(p->sName, want[i].described ? "n" + std::to_string(want[i].id) : "");
        EXPECT_EQ(p->iItemIdNeeded, want[i].described ? want[i].id + 1 : -1);
      }
      ASSERT_EQ(p->vecItemsDetail.size(), size_t(want[i].contents));
      for (const TShopParaDetail& d : p->vecItemsDetail) {
        EXPECT_EQ(d.tGoodsBriefInfo.iCount, want[i].id);
        EXPECT_EQ(d.iconID, 100 + d.tGoodsBriefInfo.iGoods);
      }
    }
    EXPECT_EQ(items->getItem(999), nullptr);
  }
}

// The washing item held as well as counted by the lord: both are listed,
// the lord's first, and the id finds the lord's.
TEST_F(ShopModelTest, AHeldWashingItemFollowsTheLordsCount) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->lordDataSource.getData().customHeroInfo.iWashCapsCount = 5;
  setItems({held(kWashCapsItem, 2), held(900, 1)});
  std::vector<int> counts;
  for (const ItemsParam& p : items->getAllItems()) counts.push_back(p.itemInfo.iCount);
  EXPECT_EQ(counts, (std::vector<int>{1, 5, 2}));
  ASSERT_NE(items->getItem(kWashCapsItem), nullptr);
  EXPECT_EQ(items->getItem(kWashCapsItem)->itemInfo.iCount, 5);
}

}  // namespace
}  // namespace zelframe
