// How services take message ids on the game server: one service an id,
// the defaults giving way, and a running server taking new handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "client/Protocol/GameSvrClientReq.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/WyzStream.h"
#include "server/ForageService.h"
#include "server/GameTestServer.h"
#include "server/PurchaseRouter.h"
#include "server/RequestCatalogue.h"
#include "server/RunServices.h"
#include "LocalWire.h"

namespace zeltest {
namespace {

namespace S = ShopSvrClientProto;

const int kGiftInbox = msg::GiftInboxList::kId;
const int kZoneList = msg::ZoneList::kId;
const int kLogin = msg::GameLogin::kId;

// A handler answering the gift inbox with `stamp`.
GameTestServer::Handler inboxStamped(GameTestServer& server, int stamp) {
  return [&server, stamp](const GamePacket&) {
    S::TGiftInboxListInfoRsp rsp;
    rsp.iParam2 = stamp;
    return std::vector<GamePacket>{server.reply(kGiftInbox, wyzPayload(rsp))};
  };
}

int askInbox(GameTestServer& server) {
  LocalWire wire(server, 7);
  S::TGiftInboxListInfoReq req;
  S::TGiftInboxListInfoRsp rsp;
  EXPECT_TRUE(wire.ask(kGiftInbox, req, rsp));
  return rsp.iParam2;
}

TEST(ServiceRegistration, AnIdServedTwiceBeforeTheRunFailsItsStart) {
  GameTestServer server;
  EXPECT_TRUE(server.on(kGiftInbox, inboxStamped(server, 1)));
  EXPECT_FALSE(server.on(kGiftInbox, inboxStamped(server, 2)));
  EXPECT_FALSE(server.start());
  const std::vector<std::string> errors = server.registrationErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "request " + std::to_string(msg::GiftInboxList::kId) +
                           " (ShopSvrClientProto::TGiftInboxListInfoReq) is served twice");
}

TEST(ServiceRegistration, DefaultsGiveWayToOneServiceEach) {
  GameTestServer server;
  // The zone list and the login have built-in answers; the gift inbox the
  // catalogue's bare one.
  for (int id : {kZoneList, kLogin, kGiftInbox})
    EXPECT_TRUE(server.on(id, [](const GamePacket&) { return std::vector<GamePacket>(); })) << id;
  EXPECT_TRUE(server.registrationErrors().empty());
  EXPECT_TRUE(server.start());
}

TEST(ServiceRegistration, ARunningServerTakesTheNewHandler) {
  GameTestServer server;
  ASSERT_TRUE(server.on(kGiftInbox, inboxStamped(server, 1)));
  ASSERT_TRUE(server.start());
  EXPECT_EQ(askInbox(server), 1);
  EXPECT_TRUE(server.on(kGiftInbox, inboxStamped(server, 2)));
  EXPECT_EQ(askInbox(server), 2);
  EXPECT_TRUE(server.registrationErrors().empty());
}

}  // namespace
}  // namespace zeltest

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;

constexpr uint32_t kRegistrationAccount = 10001;

// 100 ingots, 150 silver, 5 forage with two purchases left at 30 ingots;
// piece 7 (level 4, rank 3) and piece 8 (level 1, of base money 100: 200
// silver a step from there), both loose.
G::TUserLoginRsp wallet() {
  G::TUserLoginRsp r;
  G::TGameLoginUserInfo& u = r.stUserInfo;
  u.iUin = kRegistrationAccount;
  u.iLevel = 10;
  u.iSilverBalance = 150;
  u.iIngotLeftAmount = 100;
  u.stAutoIncreaseGoods.iForage = 5;
  u.stExInfo.iNowLeftIngotBuyForageTimes = 2;
  u.stExInfo.iNowIngotForageAmount = 30;
  for (int id : {7, 8}) {
    G::TEquipmentInfo e;
    e.iID = id;
    e.iEquipId = id == 7 ? 507 : 501;
    e.iEquipLevel = id == 7 ? 4 : 1;
    e.iEvolutionLevel = id == 7 ? 3 : 0;
    e.stBattlePos.nRow = e.stBattlePos.nCol = -1;
    u.vecEquipmentInfo.push_back(e);
  }
  return r;
}

struct OneWallet : ::testing::Test {
  OneWallet() : services(wallet(), LoginService::Options()) {}
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(services.install(server, "", &why)) << why;
    ASSERT_TRUE(server.start());
  }
  S::TCommonBuyReq forageRequest() const {
    S::TCommonBuyReq req;
    req.iUin = kRegistrationAccount;
    req.iBuyType = ForageService::kBuyForage;
    req.iGoodsID = ForageService::kForageGoodsId;
    return req;
  }
  G::TGameLoginUserInfo login(LocalWire& wire) {
    G::TUserLoginReq req;
    req.iUin = kRegistrationAccount;
    G::TUserLoginRsp rsp;
    EXPECT_TRUE(wire.ask(msg::GameLogin::kId, req, rsp));
    return rsp.stUserInfo;
  }
  // The server goes first: its thread may still be in a service's handler.
  RunServices services;
  GameTestServer server;
};

// Worked by hand: the forage costs 30 of the 100 ingots; the sale of piece
// 7 pays (4 + 1) x 10 silver and its rank in ingots (70 + 3); piece 8's
// strengthening costs 100 x 2 silver, which only the sale's 50 make enough.
TEST_F(OneWallet, ThreeServicesSpendAndFillTheSameWallet) {
  LocalWire wire(server, kRegistrationAccount);
  S::TCommonBuyRsp bought;
  ASSERT_TRUE(wire.ask(msg::CommonBuy::kId, forageRequest(), bought));
  ASSERT_EQ(bought.iReturn, 0);
  EXPECT_EQ(bought.stItem.iCount, 25);

  S::TShopEquipSellReq sell;
  sell.vecEquipID = {7};
  S::TShopEquipSellRsp sold;
  ASSERT_TRUE(wire.ask(msg::EquipSell::kId, sell, sold));
  ASSERT_EQ(sold.iReturn, 0);
  ASSERT_EQ(sold.vecUserCurrencyInfo.size(), 2u);
  EXPECT_EQ(sold.vecUserCurrencyInfo[0].iLeftCurryCount, 200);  // silver
  EXPECT_EQ(sold.vecUserCurrencyInfo[1].iLeftCurryCount, 73);   // ingots: the forage's spend seen

  G::TEquipUpLevelReq up;
  up.mapEquipUpLevel[8] = 1;
  G::TEquipUpLevelRsp raised;
  ASSERT_TRUE(wire.ask(msg::EquipUpgrade::kId, up, raised));
  ASSERT_EQ(raised.iReturn, 0);
  EXPECT_EQ(raised.iSilverBalance, 0);

  const G::TGameLoginUserInfo after = login(wire);
  EXPECT_EQ(after.iIngotLeftAmount, 73);
  EXPECT_EQ(after.iSilverBalance, 0);
  EXPECT_EQ(after.stAutoIncreaseGoods.iForage, 25);
  EXPECT_EQ(after.stExInfo.iNowLeftIngotBuyForageTimes, 1);
  ASSERT_EQ(after.vecEquipmentInfo.size(), 1u);
  EXPECT_EQ(after.vecEquipmentInfo[0].iID, 8);
  EXPECT_EQ(after.vecEquipmentInfo[0].iEquipLevel, 2);
}

// The client's growth refresh is stored whole: the run answers it with the
// world's goods, not the bare default's zeros.
TEST_F(OneWallet, TheGrowthRefreshCarriesTheWorldsGoods) {
  LocalWire wire(server, kRegistrationAccount);
  G::TGoodsAutoIncreaseReq req;
  req.iUin = kRegistrationAccount;
  G::TGoodsAutoIncreaseRsp rsp;
  ASSERT_TRUE(wire.ask(msg::GoodsAutoIncrease::kId, req, rsp));
  EXPECT_EQ(rsp.iReturn, 0);
  EXPECT_EQ(rsp.stAutoIncreaseGoods.iForage, 5);
  EXPECT_EQ(rsp.stAutoIncreaseGoods.iForage, login(wire).stAutoIncreaseGoods.iForage);
  EXPECT_TRUE(server.defaultAnswers().empty());
}

// A request that the catalogue refuses is refused by the real service in
// the same words, changes nothing and is not answered: the next good
// request's reply is the first on the wire and the first purchase.
TEST_F(OneWallet, ABadRequestToAServedIdIsRefusedAsTheCatalogueRefusesIt) {
  std::vector<unsigned char> trailing = wyzPayload(forageRequest());
  trailing.push_back(0);
  // The first two fields as the structure writes them, the third left out.
  const S::TCommonBuyReq whole = forageRequest();
  oyb::WyzWriter partial;
  partial.write(whole.iUin, 0);
  partial.write(whole.iGoodsID, 1);
  const std::vector<unsigned char> missing(partial.getBuffer(), partial.getBuffer() + partial.getLength());
  struct Case {
    const char* what;
    std::vector<unsigned char> payload;
  } cases[] = {{"a trailing byte", trailing}, {"the buy type missing", missing}};
  const CatalogueEntry* entry = findCatalogueEntry(msg::CommonBuy::kId, false);
  ASSERT_NE(entry, nullptr);
  LocalWire wire(server, kRegistrationAccount);
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    std::string why;
    ASSERT_FALSE(entry->read(c.payload, &why)) << c.what;
    expected.push_back(std::string(entry->request) + ": " + why);
    ASSERT_TRUE(wire.send(msg::CommonBuy::kId, c.payload)) << c.what;
  }
  S::TCommonBuyRsp bought;
  ASSERT_TRUE(wire.ask(msg::CommonBuy::kId, forageRequest(), bought));
  EXPECT_EQ(bought.stItem.iCount, 25);
  EXPECT_EQ(bought.iLeftBuyTimes, 1);
  EXPECT_EQ(server.errors(), expected);
  EXPECT_TRUE(server.defaultAnswers().empty());
}

}  // namespace
}  // namespace zeltest

namespace zeltest {
namespace {

namespace S = ShopSvrClientProto;

// A purchase answered with the owner's mark in its result.
PurchaseRouter::Rule marked(int mark) {
  return [mark](const S::TBuyShopGoodsReq& req, G::TGameLoginUserInfo&) {
    S::TBuyShopGoodsRsp rsp;
    rsp.iReturn = mark;
    rsp.iMallID = req.iMallID;
    return rsp;
  };
}

TEST(PurchaseRouter, EachKindGoesToItsOwnerAndAnUnownedOneChangesNothing) {
  GameTestServer server;
  PlayerWorld world;
  PurchaseRouter purchases;
  ASSERT_TRUE(purchases.own(0, "the shop", marked(100)));
  ASSERT_TRUE(purchases.own(2, "the store", marked(102)));
  ASSERT_TRUE(purchases.own(4, "the honour exchange", marked(104)));
  ASSERT_TRUE(purchases.install(server, &world));
  ASSERT_TRUE(server.start());
  struct Case {
    int kind;
    int result;  // the owner's mark, 0 for none
  } cases[] = {{0, 100}, {2, 102}, {4, 104}, {1, 0}, {3, 0}, {-1, 0}};
  LocalWire wire(server, 7);
  for (const Case& c : cases) {
    S::TBuyShopGoodsReq req;
    req.iBuyType = c.kind;
    req.iMallID = 900 + c.kind;
    req.iNum = 3;
    S::TBuyShopGoodsRsp rsp;
    ASSERT_TRUE(wire.ask(msg::ShopGoodsBuy::kId, req, rsp)) << c.kind;
    EXPECT_EQ(rsp.iReturn, c.result) << c.kind;
    EXPECT_EQ(rsp.iMallID, req.iMallID) << c.kind;
    // An unowned kind: the request's own figures, nothing bought.
    if (c.result == 0) {
      EXPECT_EQ(rsp.iNum, 3) << c.kind;
      EXPECT_EQ(rsp.iBuyType, c.kind) << c.kind;
    }
  }
}

TEST(PurchaseRouter, ASecondOwnerOfAKindIsRefusedAndFailsTheStart) {
  struct Case {
    const char* what;
    bool installFirst;  // the router serves before the second owner comes
  } cases[] = {{"owned twice before the install", false}, {"owned twice after it", true}};
  for (const Case& c : cases) {
    GameTestServer server;
    PlayerWorld world;
    PurchaseRouter purchases;
    ASSERT_TRUE(purchases.own(2, "the store", marked(102))) << c.what;
    if (c.installFirst) {
      ASSERT_TRUE(purchases.install(server, &world)) << c.what;
    }
    EXPECT_FALSE(purchases.own(2, "the shop", marked(100))) << c.what;
    if (!c.installFirst) {
      ASSERT_TRUE(purchases.install(server, &world)) << c.what;
    }
    EXPECT_EQ(purchases.ownerOf(2), "the store") << c.what;
    EXPECT_FALSE(server.start()) << c.what;
    EXPECT_EQ(
        server.registrationErrors(),
        std::vector<std::string>{"C2S_MSG_ID_GAME_SHOP_GOODSBUY kind 2 is owned by the store and the shop"})
        << c.what;
  }
}

// The run names each owner once: a service of its own ids, another on the
// same server, is an error of the run's make-up.
TEST(ServiceRegistration, AnotherServiceOfARunsIdFailsTheStart) {
  RunServices services(wallet(), LoginService::Options());
  GameTestServer server;
  std::string why;
  ASSERT_TRUE(services.install(server, "", &why)) << why;
  ASSERT_TRUE(server.registrationErrors().empty());
  SkillService second(services.world());
  second.install(server);
  EXPECT_FALSE(server.start());
  EXPECT_EQ(server.registrationErrors(),
            std::vector<std::string>{"request " + std::to_string(msg::SkillEvolution::kId) +
                                     " (TSkillEvolutionReq) is served twice"});
}

}  // namespace
}  // namespace zeltest
