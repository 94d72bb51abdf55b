// The figures a reply carries (silver, military orders, forage, honour) are
// the world's as it stands once the request is done, and one it does not
// carry stays as it was (the client could not learn it), service by service,
// over
// the run's own services and the demo player, one request after another
// as a player makes them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "LocalWire.h"
#include "client/Protocol/GameSvrClientReq.h"
#include "client/Protocol/GameSvrClientReqCampaigns.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/GameSvrClientReqTerritory.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "client/Protocol/TerritoryClient.h"
#include "client/Protocol/TerritoryClientReq.h"
#include "server/ForageService.h"
#include "server/PVPService.h"
#include "server/PlayerFile.h"
#include "server/RunServices.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;
namespace T = TerritoryClient;

const int kNone = -1;

// What one reply says of the wallet; kNone where it carries no such figure.
struct Figures {
  int result = 0;
  int silver = kNone, orders = kNone, forage = kNone, honour = kNone;
};

Figures goodsOf(int result, int silver, const G::TAutoIncreaseGoods& g) {
  Figures f;
  f.result = result;
  f.silver = silver;
  f.orders = g.iMilitaryOrders;
  f.forage = g.iForage;
  return f;
}

struct ReplyFigures : ::testing::Test {
  static G::TUserLoginRsp demoPlayer() {
    G::TUserLoginRsp login;
    const char* build = std::getenv("ZEL_BUILD_DIR");
    const std::string path = std::string(build ? build : ".") + "/demores/replies/login.wyz";
    EXPECT_TRUE(readLoginFile(path, login)) << path;
    return login;
  }
  ReplyFigures() : services(demoPlayer(), LoginService::Options()) {}
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(services.install(server, "", &why)) << why;
    ASSERT_TRUE(server.start());
  }
  uint32_t uin() { return services.world().player().iUin; }
  // The server goes first: its thread may still be in a service's handler.
  RunServices services;
  GameTestServer server;
};

TEST_F(ReplyFigures, EveryReplyCarriesTheWorldsCurrentWallet) {
  LocalWire wire(server, uin());
  const uint32_t me = uin();
  using Ask = std::function<Figures()>;
  // A fight of the ladder (source 0) or with a friend (1).
  auto fight = [&](uint32_t target, int source) {
    G::TPVPBattleReq req;
    req.iTargetUin = target;
    req.iMatchType = 2;
    req.iFightSource = source;
    G::TPVPBattleRsp rsp;
    EXPECT_TRUE(wire.ask(msg::PvpBattle::kId, req, rsp));
    return goodsOf(rsp.iReturn, rsp.iSilverBalance, rsp.stAutoIncreaseGoods);
  };
  // A purchase with ingots: the reply's count is the good's new figure.
  auto purchase = [&](int buyType, int goodsId) {
    S::TCommonBuyReq req;
    req.iUin = me;
    req.iBuyType = buyType;
    req.iGoodsID = goodsId;
    S::TCommonBuyRsp rsp;
    EXPECT_TRUE(wire.ask(msg::CommonBuy::kId, req, rsp));
    Figures f;
    f.result = rsp.iReturn;
    (buyType == ForageService::kBuyForage ? f.forage : f.orders) = rsp.stItem.iCount;
    return f;
  };
  struct Case {
    const char* name;
    Ask ask;
  } cases[] = {
      {"ladder fight", [&] { return fight(PVPService::kFirstUin + PVPService::kStartRank - 1, 0); }},
      {"friend fight", [&] { return fight(services.friends().friends().at(0).iUin, 1); }},
      {"growth refresh",
       [&] {
         G::TGoodsAutoIncreaseReq req;
         req.iUin = me;
         G::TGoodsAutoIncreaseRsp rsp;
         EXPECT_TRUE(wire.ask(msg::GoodsAutoIncrease::kId, req, rsp));
         return goodsOf(rsp.iReturn, kNone, rsp.stAutoIncreaseGoods);
       }},
      {"forage purchase", [&] { return purchase(ForageService::kBuyForage, ForageService::kForageGoodsId); }},
      {"orders purchase", [&] { return purchase(ForageService::kBuyOrders, ForageService::kOrdersGoodsId); }},
      {"enemy territory match",
       [&] {
         T::TGetMatcherReq req;
         req.iUin = me;
         T::TGetMatcherRsp rsp;
         EXPECT_TRUE(wire.ask(msg::GetMatcher::kId, req, rsp));
         return goodsOf(rsp.iReturn, kNone, rsp.stAutoIncreaseGoods);
       }},
      {"tax",
       [&] {
         T::TPayTaxesReq req;
         req.iUin = me;
         T::TPayTaxesRsp rsp;
         EXPECT_TRUE(wire.ask(msg::PayTaxes::kId, req, rsp));
         Figures f;
         f.result = rsp.iReturn;
         f.silver = rsp.iSilverBalance;
         return f;
       }},
      {"equipment upgrade",
       [&] {
         G::TEquipUpLevelReq req;
         req.iUin = me;
         req.mapEquipUpLevel[services.world().player().vecEquipmentInfo.at(0).iID] = 1;
         G::TEquipUpLevelRsp rsp;
         EXPECT_TRUE(wire.ask(msg::EquipUpgrade::kId, req, rsp));
         Figures f;
         f.result = rsp.iReturn;
         f.silver = rsp.iSilverBalance;
         return f;
       }},
      {"territory fight",
       [&] {
         G::TTerritoryFightReq req;
         req.iUin = static_cast<int>(me);
         req.iCityID = 1003;  // beside the held 1002
         G::TTerritoryFightRsp rsp;
         EXPECT_TRUE(wire.ask(msg::TerritoryFight::kId, req, rsp));
         EXPECT_EQ(rsp.stFightSequence.iWin, 0);
         return goodsOf(rsp.iReturn, rsp.iParam4, rsp.stAutoIncreaseGoods);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int honourBefore = services.territory().honour();
    const Figures f = c.ask();
    ASSERT_EQ(f.result, 0);
    EXPECT_EQ(services.territory().honour(), f.honour == kNone ? honourBefore : f.honour);
    const G::TGameLoginUserInfo u = services.world().player();
    if (f.silver != kNone) {
      EXPECT_EQ(f.silver, u.iSilverBalance);
    }
    if (f.orders != kNone) {
      EXPECT_EQ(f.orders, u.stAutoIncreaseGoods.iMilitaryOrders);
    }
    if (f.forage != kNone) {
      EXPECT_EQ(f.forage, u.stAutoIncreaseGoods.iForage);
    }
  }
  EXPECT_TRUE(server.defaultAnswers().empty());
}

}  // namespace
}  // namespace zeltest
