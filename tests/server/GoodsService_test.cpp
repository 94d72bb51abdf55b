// The local server's store over the run's world: a locked chest opened
// with its two keys gives its orders and takes the chest and the keys; one
// without the keys, an item not held or another account's use changes
// nothing.
#include <gtest/gtest.h>

#include <string>

#include "client/Protocol/ServerResult.h"
#include "LocalWire.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "server/GameTestServer.h"
#include "server/RunServices.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;

const uint32_t kStoreAccount = 38;

G::TUserItemInfo item(int id, int count) {
  G::TUserItemInfo i;
  i.iItemID = id;
  i.iCount = count;
  return i;
}

int held(const G::TGameLoginUserInfo& u, int id) {
  int n = 0;
  for (const G::TUserItemInfo& i : u.vecItemInfo)
    if (i.iItemID == id) n += i.iCount;
  return n;
}

struct Store : ::testing::Test {
  // Two chests and three keys; 4 military orders.
  static G::TGameLoginUserInfo goodsPlayer() {
    G::TGameLoginUserInfo u;
    u.iUin = kStoreAccount;
    u.stAutoIncreaseGoods.iMilitaryOrders = 4;
    u.vecItemInfo = {item(GoodsService::kLockedChest, 2), item(GoodsService::kKey, 3)};
    return u;
  }
  Store() : services(goodsPlayer(), RunPart().add<GoodsService>()) {}
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(services.install(server, "", &why)) << why;
    ASSERT_TRUE(server.start());
  }
  S::TShopWhGoodsUseRsp use(int goods, uint32_t uin = kStoreAccount) {
    LocalWire wire(server, kStoreAccount);
    S::TShopWhGoodsUseReq req;
    req.iUin = uin;
    req.iGoodsID = goods;
    S::TShopWhGoodsUseRsp rsp;
    EXPECT_TRUE(wire.ask(msg::WarehouseGoodsUse::kId, req, rsp));
    return rsp;
  }
  G::TGameLoginUserInfo now() { return services.world().player(); }
  // The server goes first: its thread may still be in the service's handler.
  RunServices services;
  GameTestServer server;
};

TEST_F(Store, AChestOpenedWithItsKeysGivesItsOrdersAndTakesChestAndKeys) {
  const S::TShopWhGoodsUseRsp rsp = use(GoodsService::kLockedChest);
  ASSERT_EQ(rsp.iReturn, 0);
  EXPECT_EQ(rsp.stRewardBag.mapCurrency.at(4), 10);
  const G::TGameLoginUserInfo u = now();
  EXPECT_EQ(u.stAutoIncreaseGoods.iMilitaryOrders, 4 + 10);
  EXPECT_EQ(held(u, GoodsService::kLockedChest), 1);
  EXPECT_EQ(held(u, GoodsService::kKey), 3 - GoodsService::kKeysNeeded);
}

TEST_F(Store, WithoutTheKeysAnItemNotHeldOrAnotherAccountChangesNothing) {
  ASSERT_EQ(use(GoodsService::kLockedChest).iReturn, 0);
  // One chest and one key left: too few keys.
  const struct {
    const char* name;
    int goods;
    uint32_t uin;
    int code;
  } refused[] = {
      {"one key of two", GoodsService::kLockedChest, kStoreAccount,
       GameSvrClientProto::E_SVR_RET_NEED_OTHER_ITEM},
      {"a bag not held", GoodsService::kTreasureBag, kStoreAccount,
       GameSvrClientProto::E_SVR_RET_ITEM_NOT_EXIST},
      {"an item the store lacks", 12345, kStoreAccount, GameSvrClientProto::E_SVR_RET_ITEM_NOT_EXIST},
      {"another account", GoodsService::kLockedChest, kStoreAccount + 1,
       GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(use(r.goods, r.uin).iReturn, r.code);
    const G::TGameLoginUserInfo u = now();
    EXPECT_EQ(u.stAutoIncreaseGoods.iMilitaryOrders, 14);
    EXPECT_EQ(held(u, GoodsService::kLockedChest), 1);
    EXPECT_EQ(held(u, GoodsService::kKey), 1);
  }
}

}  // namespace
}  // namespace zeltest
