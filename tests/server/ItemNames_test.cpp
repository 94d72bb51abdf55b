// The wash pill has one name in the run's world: every goods record of it
// the services send (the shop's goods, the ladder's exchange, the honour
// exchange's pool, the inbox's gift, the pouch's contents) carries it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LocalWire.h"
#include "client/Protocol/GameSvrClientReqCampaigns.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "server/GameTestServer.h"
#include "server/HonorExchangeService.h"
#include "server/RewardBag.h"
#include "server/RunServices.h"
#include "server/ShopService.h"
#include "server/WireText.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;

const uint32_t kAccount = 61;

G::TUserLoginRsp pillHolder() {
  G::TUserLoginRsp r;
  r.stUserInfo.iUin = kAccount;
  r.stUserInfo.iLevel = 12;
  return r;
}

struct Named {
  std::string where;
  int kind, id;
  std::string name;  // as sent
};

TEST(ItemNames, EveryRecordOfTheWashPillCarriesItsOneName) {
  RunServices services(pillHolder(), LoginService::Options());
  GameTestServer server;
  std::string why;
  ASSERT_TRUE(services.install(server, "", &why)) << why;
  ASSERT_TRUE(server.start());
  LocalWire wire(server, kAccount);

  std::vector<Named> named;
  for (const G::TShopGoodsInfo& g : ShopService::goods())
    named.push_back({"the shop's goods", g.iGoodsType, g.iGoods, g.sName});
  for (const G::TShopGoodsInfo& g : HonorExchangeService::pool())
    named.push_back({"the honour exchange", g.iGoodsType, g.iGoods, g.sName});
  G::TPVPPeriodRewardRsp ladder;
  ASSERT_TRUE(wire.ask(msg::PvpPeriodReward::kId, G::TPVPPeriodRewardReq(), ladder));
  for (const G::TShopGoodsInfo& g : ladder.vecShopGoodsInfo)
    named.push_back({"the ladder's exchange", g.iGoodsType, g.iGoods, g.sName});
  S::TGiftInboxListInfoRsp inbox;
  ASSERT_TRUE(wire.ask(msg::GiftInboxList::kId, S::TGiftInboxListInfoReq(), inbox));
  for (const S::TGiftInboxInfo& gift : inbox.vecGiftInboxInfo) {
    const G::TShopGoodsInfo& g = gift.stShopGoodsInfo;
    named.push_back({"the inbox", g.iGoodsType, g.iGoods, g.sName});
    if (g.iGoods == rewardbag::kWashItem)
      named.push_back({"the inbox's item record", g.iGoodsType, g.iGoods, g.stMallItemCfgInfo.sName});
  }
  S::TShopWhGoodsDetailReq pouch;
  pouch.iUin = kAccount;
  pouch.iGoodsID = GoodsService::kPouch;
  S::TShopWhGoodsDetailRsp contents;
  ASSERT_TRUE(wire.ask(msg::WarehouseGoodsDetail::kId, pouch, contents));
  for (const S::TGoodsBriefInfo& g : contents.vecGoodsBriefInfo)
    named.push_back({"the pouch's contents", g.iGoodsType, g.iGoods, g.sName});

  const int kItemKind = 4;
  const std::string name = wireText(rewardbag::kWashItemName);
  int records = 0;
  for (const Named& n : named) {
    if (n.kind != kItemKind || n.id != rewardbag::kWashItem) continue;
    ++records;
    EXPECT_EQ(n.name, name) << n.where;
  }
  // One in each place at least, the inbox's two.
  EXPECT_GE(records, 6);
}

}  // namespace
}  // namespace zeltest
