// The ladder's controller and models: replies handed to the controller as
// the communication manager hands them, and the requests through the local
// server's ladder over a small player.
#include "client/Scene/MainScene/PurchaseRouter.h"
#include "client/Scene/PVP/PVPControler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/TerritoryClient.h"
#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Feed/FeedControler.h"
#include "client/Scene/FightResult/PVPFightResultModel.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/MainScene/RootController.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/PVP/model/PVPGiftModel.h"
#include "client/Scene/PVP/model/PVPModel.h"
#include "client/Scene/Util/Toast.h"
#include "server/ForageService.h"
#include "server/PurchaseRouter.h"
#include "server/GroupService.h"
#include "server/PVPService.h"
#include "server/PlayerWorld.h"
#include "server/RunServices.h"
#include "support/heros/RequestFixture.h"
#include "support/screens/PromiseLines.h"
#include "support/table/TableWriter.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
using zeltest::PVPService;

// The client's side: tables, the data centre and the model registry.
struct LadderWorld {
  LadderWorld() {
    DBSearcher::destroyInstance();
    ModelManager::sharedInstance();
  }
  ~LadderWorld() {
    ModelManager::destroyInstance();
    DataCenter::destroy();
    DBSearcher::destroyInstance();
  }
  zeltest::TableRoot tables;
};

gs::TPVPRankInfoClient rankRow(unsigned int uin, int rank, int matchType) {
  gs::TPVPRankInfoClient r;
  r.iUin = uin;
  r.iRank = rank;
  r.sName = "p" + std::to_string(rank);
  r.iMatchType = matchType;
  r.iCombatIndex = 1000 + rank;
  r.iMasterRank = 2;
  return r;
}

struct Seen : Observer {
  std::vector<int> ids;
  std::vector<void*> data;
  std::vector<int> prestige;
  std::vector<std::pair<int, int>> rewards;
  void updateSelf(void* p) override {
    ids.push_back(static_cast<ObserverParam*>(p)->id);
    data.push_back(static_cast<ObserverParam*>(p)->updateData);
    if (const int* now = noticeData<PVPModel::PrestigeChanged>(p)) prestige.push_back(*now);
    if (const PvpReceivedReward* r = noticeData<PVPModel::RewardReceived>(p))
      rewards.emplace_back(r->goodsId, r->timeStamp);
  }
};

class LadderTest : public zeltest::RequestFixture<LadderWorld> {
 protected:
  void SetUp() override {
    model = PVPModel::sharedModel();
    gifts = PVPGiftModel::sharedModel();
    ASSERT_NE(model, nullptr);
    ASSERT_NE(gifts, nullptr);
    model->addObserver(&seen);
  }
  void TearDown() override {
    model->removeObserver(&seen);
    RequestFixture::TearDown();
  }
  // The server's player and its ladder; the client's records follow it.
  void start() {
    gs::TGameLoginUserInfo u;
    u.iUin = request::uin();
    u.sName = "lord";
    u.iLevel = 12;
    u.iIngotLeftAmount = 100;
    u.iPrestigeCount = 120;
    u.iSilverBalance = 1000;
    u.stAutoIncreaseGoods.iMilitaryOrders = 3;
    u.stExInfo.iNowLeftIngotBuyPvpTimes = 1;
    u.stExInfo.iNowIngotPvpTimesAmount = 20;
    u.stExInfo.iIngotPerBuyPvpGainTimes = 5;
    gs::TUserBattle lord;
    lord.iUserHeroID = 1;
    u.vecUserBattle.push_back(lord);
    run.reset(new zeltest::RunServices(u, zeltest::RunPart()
                                              .add<zeltest::ForageService>()
                                              .add<zeltest::GroupService>()
                                              .add<zeltest::PVPService>()));
    player = &run->world();
    formations = &run->get<zeltest::GroupService>();
    forage = &run->get<zeltest::ForageService>();
    ladder = &run->get<zeltest::PVPService>();
    ASSERT_TRUE(run->install(server, ""));
    connect();
    MainData& main = DataCenter::sharedDataCenter()->mainCityDataSource.getData();
    main.iPrestigeCount = u.iPrestigeCount;
    main.iIngotLeftAmount = u.iIngotLeftAmount;
    main.iNowLeftIngotBuyPvpTimes = 1;
    main.iNowIngotPvpTimesAmount = 20;
  }
  bool waitId(int id) {
    return pumpUntil([&] {
      for (int s : seen.ids)
        if (s == id) return true;
      return false;
    });
  }

  PVPModel* model = nullptr;
  PVPGiftModel* gifts = nullptr;
  Seen seen;
  std::unique_ptr<zeltest::RunServices> run;
  zeltest::PlayerWorld* player = nullptr;
  zeltest::GroupService* formations = nullptr;
  zeltest::ForageService* forage = nullptr;
  zeltest::PVPService* ladder = nullptr;
};

TEST_F(LadderTest, RankListsMoveTheRanksAndKeepTheOwnRowWithoutOne) {
  model->updatePvpRankList({rankRow(7, 10, 2), rankRow(8, 11, 0), rankRow(3000000005u, 12, 3)});
  EXPECT_EQ(model->getCurRank(), 11);
  EXPECT_EQ(model->getMePVPPara().iUin, 8u);
  EXPECT_EQ(model->getMePVPPara().iFightPower, 1011);
  ASSERT_NE(model->searchPVPParaByUin(3000000005u), nullptr);
  EXPECT_EQ(model->searchPVPParaByUin(3000000005u)->eWhichSide, E_F_OPP_SIDE);
  EXPECT_EQ(model->searchPVPParaByUin(3000000005u)->iLordRank, 2);
  EXPECT_TRUE(model->searchPVPParaByUin(3000000005u)->canChallenge());
  EXPECT_EQ(model->searchPVPParaByUin(99), nullptr);
  // Two lists in a row: the last rank is the first's current one.
  model->updatePvpRankList({rankRow(8, 9, 0)});
  EXPECT_EQ(model->getLastRank(), 11);
  EXPECT_EQ(model->getCurRank(), 9);
  // Without an own row: own record and current rank stay, last rank moves.
  model->updatePvpRankList({rankRow(7, 10, 2)});
  EXPECT_EQ(model->getLastRank(), 9);
  EXPECT_EQ(model->getCurRank(), 9);
  EXPECT_EQ(model->getMePVPPara().iRank, 9);
  EXPECT_EQ(model->getPVPParaList().size(), 1u);
}

TEST_F(LadderTest, ABattleReplyIsTakenOnlyAsALadderFight) {
  PVPControler controler;
  struct Case {
    const char* name;
    int result, win, reqType;
    bool taken;
    int notice;
    bool isWin;
  } cases[] = {
      {"won", 0, 0, 0, true, PVPModel::PVP_CHALENGE_RET, true},
      {"lost", 0, 1, 0, true, PVPModel::PVP_CHALENGE_RET, false},
      {"a friend fight", 0, 0, 1, false, -1, false},
      {"no attempts", 62, 0, 0, true, PVPModel::PVP_CHALENGE_TIME_NOT_ENOUGH, false},
      {"no orders", 74, 0, 0, true, PVPModel::PVP_MILITARY_NOT_ENOUGH, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen.ids.clear();
    DataCenter::sharedDataCenter()->pvpDataSource.getData().isWin = false;
    gs::TPVPBattleRsp rsp;
    rsp.iReturn = c.result;
    rsp.stFightSequence.iWin = c.win;
    rsp.iReqType = c.reqType;
    rsp.vecRankInfo = {rankRow(5, 4, 0)};
    rsp.stChallengeItem.iCount = 2;
    rsp.iRewardSilver = 30;
    rsp.iRewardPrestige = 4;
    rsp.iSilverBalance = 777;
    EXPECT_EQ(controler.execute(msg::PvpBattle::kId, &rsp), c.taken);
    if (c.notice < 0) {
      EXPECT_TRUE(seen.ids.empty());
    } else {
      EXPECT_EQ(seen.ids, std::vector<int>{c.notice});
    }
    EXPECT_EQ(DataCenter::sharedDataCenter()->pvpDataSource.getData().isWin, c.isWin);
  }
  // The one store holds the last ladder fight with its ranks.
  const PVPRankData& stored = DataCenter::sharedDataCenter()->pvpDataSource.getData();
  EXPECT_EQ(stored.currentRank, 4);
  EXPECT_EQ(stored.rewardSilver, 30);
  EXPECT_EQ(model->getPVPFightSequence(), PVPFightResultModel::lastFightSequence());
  EXPECT_EQ(model->getChallengeTime(), 2);
  EXPECT_EQ(DataCenter::sharedDataCenter()->mainCityDataSource.getData().iSilverBalance, 777);
}

TEST_F(LadderTest, SharedRepliesOfOtherKindsAreLeftToTheNextListener) {
  PVPControler controler;
  gs::TGetPlayerBattlesRsp friendsFormation;
  friendsFormation.iReqType = 1;
  EXPECT_FALSE(controler.execute(msg::PvpBattleInfo::kId, &friendsFormation));
  gs::TGetPlayerBattlesRsp ladderFormation;
  EXPECT_TRUE(controler.execute(msg::PvpBattleInfo::kId, &ladderFormation));
  ASSERT_EQ(seen.ids, std::vector<int>{PVPModel::PVP_SHOW_GROUP_SCENE});
  EXPECT_EQ(seen.data[0], &ladderFormation);
  // Purchases come through their router: another shop type is not the
  // ladder's; a failed exchange is, shown, not left waiting.
  EXPECT_EQ(PurchaseRouter::shared().ownerOf(4), "");
  EXPECT_EQ(PurchaseRouter::shared().ownerOf(PVPControler::E_BUY_GOODS_SCENES_TYPE_PRESTIGE_EX),
            "the ladder");
  ShopSvrClientProto::TBuyShopGoodsRsp failed;
  failed.iBuyType = PVPControler::E_BUY_GOODS_SCENES_TYPE_PRESTIGE_EX;
  failed.iReturn = 30;
  EXPECT_TRUE(PurchaseRouter::shared().execute(msg::ShopGoodsBuy::kId, &failed));
  EXPECT_EQ(toastText(), "服务器返回错误码 = 30");
}

// A ladder or territory feed reply saying the login is no longer valid goes
// to the login-expired handling, as every reply of these features does; it
// is not toasted, and other codes still are.
TEST_F(LadderTest, ALoginNoLongerValidGoesToTheLoginNotToAToast) {
  PVPControler ladderControl;
  FeedControler feed;
  gs::TGetPVPRankRsp rank;
  gs::TPVPBattleRsp battle;
  gs::TGetPlayerBattlesRsp formation;
  gs::TReceivePVPRewardRsp received;
  gs::TPVPPeriodRewardRsp period;
  TerritoryClient::TGetExpeditionFeedRsp expedition;
  struct Reply {
    const char* name;
    CommunicationListener* to;
    int id;
    void* msg;
    int* code;
  } replies[] = {
      {"rank", &ladderControl, msg::PvpRank::kId, &rank, &rank.iReturn},
      {"battle", &ladderControl, msg::PvpBattle::kId, &battle, &battle.iReturn},
      {"formation", &ladderControl, msg::PvpBattleInfo::kId, &formation, &formation.iReturn},
      {"received reward", &ladderControl, msg::ReceivePvpReward::kId, &received, &received.iReturn},
      {"period rewards", &ladderControl, msg::PvpPeriodReward::kId, &period, &period.iReturn},
      {"territory feed", &feed, msg::ExpeditionFeed::kId, &expedition, &expedition.iReturn},
  };
  const MainLoginHooks saved = MainModel::loginHooks();
  int expired = 0;
  MainLoginHooks hooks = saved;
  hooks.handleTokenInvalid = [&] { ++expired; };
  MainModel::setLoginHooks(hooks);
  for (const Reply& r : replies) {
    expired = 0;
    Toast::destroyInstance();
    *r.code = 78;
    EXPECT_TRUE(r.to->execute(r.id, r.msg)) << r.name;
    EXPECT_EQ(expired, 1) << r.name;
    EXPECT_EQ(toastText(), "") << r.name;
    *r.code = 30;
    EXPECT_TRUE(r.to->execute(r.id, r.msg)) << r.name;
    EXPECT_EQ(expired, 1) << r.name << ": another code is no login failure";
    EXPECT_NE(toastText(), "") << r.name;
  }
  MainModel::setLoginHooks(saved);
}

TEST_F(LadderTest, ExchangesApplyTheirGoodsByKind) {
  PVPControler controler;
  gs::TShopGoodsInfo pills, stones;
  pills.iMallID = 301;
  pills.iGoodsType = E_PVP_GIFT_ITEM;
  pills.iGoods = 61000;
  pills.iCurryType = E_CURRENCY_TYPE_PRESTIGE;
  pills.iPrice = 50;
  pills.iNum = 2;
  stones = pills;
  stones.iMallID = 302;
  stones.iGoods = 60001;
  std::vector<gs::TShopGoodsInfo> goods{pills, stones};
  gifts->updatePVPReward(&goods, nullptr);
  DataCenter* dc = DataCenter::sharedDataCenter();
  struct Case {
    int mallId;
    int washCaps, items, prestige;
  } cases[] = {
      {999, 0, 0, 0},   // unknown to the model: nothing changes
      {301, 2, 0, 70},  // wash pills go to the lord record
      {302, 2, 1, 20},  // other items join the item list
      {302, 2, 1, 20},  // and add to the held count
  };
  int stoneCount = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mallId);
    seen.ids.clear();
    ShopSvrClientProto::TBuyShopGoodsRsp rsp;
    rsp.iBuyType = PVPControler::E_BUY_GOODS_SCENES_TYPE_PRESTIGE_EX;
    rsp.iMallID = c.mallId;
    rsp.iLeftCurrency = c.prestige;
    EXPECT_TRUE(PurchaseRouter::shared().execute(msg::ShopGoodsBuy::kId, &rsp));
    EXPECT_EQ(dc->lordDataSource.getData().customHeroInfo.iWashCapsCount, c.washCaps);
    EXPECT_EQ(dc->itemsDataSource.getData().vecItems.size(), static_cast<size_t>(c.items));
    if (c.mallId == 999) {
      EXPECT_TRUE(seen.ids.empty());
      continue;
    }
    EXPECT_EQ(seen.ids, std::vector<int>{PVPModel::PVP_UPDATE_HU_FU_COUNT});
    ASSERT_FALSE(seen.prestige.empty());
    EXPECT_EQ(seen.prestige.back(), c.prestige);
    EXPECT_EQ(dc->mainCityDataSource.getData().iPrestigeCount, static_cast<unsigned int>(c.prestige));
    if (c.mallId == 302) stoneCount += 2;
  }
  EXPECT_EQ(dc->itemsDataSource.getData().vecItems[0].iCount, stoneCount);
}

TEST_F(LadderTest, AReceivedRewardClearsEveryMatchingStamp) {
  PVPControler controler;
  gs::TMiniPVPPeriodReward r;
  r.iGoodsType = E_PVP_GIFT_ITEM;
  r.iGoodsID = 60002;
  r.iNum = 3;
  r.iTimeStamp = 500;
  gs::TMiniPVPPeriodReward other = r;
  other.iTimeStamp = 600;
  std::vector<gs::TMiniPVPPeriodReward> rewards{r, other, r};
  gifts->updatePVPReward(nullptr, &rewards);
  gs::TReceivePVPRewardRsp rsp;
  rsp.iGoodsID = 60002;
  rsp.iTimeStamp = 500;
  gs::TUserItemInfo item;
  item.iItemID = 60002;
  item.iCount = 3;
  rsp.vecItem.push_back(item);
  EXPECT_TRUE(controler.execute(msg::ReceivePvpReward::kId, &rsp));
  const std::vector<PVPGiftPara>& list = gifts->getPVPPeriodRewardParaList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].iTimeStamp, 0);
  EXPECT_EQ(list[1].iTimeStamp, 600);
  EXPECT_EQ(list[2].iTimeStamp, 0);
  EXPECT_EQ(seen.ids, std::vector<int>{PVPModel::PVP_RECEIVE_PVP_REWARD});
  EXPECT_EQ(seen.rewards, (std::vector<std::pair<int, int>>{{60002, 500}}));
  EXPECT_EQ(DataCenter::sharedDataCenter()->itemsDataSource.getData().vecItems.size(), 1u);
  // An empty list keeps the rewards shown; a reward over date refreshes.
  std::vector<gs::TMiniPVPPeriodReward> none;
  gifts->updatePVPReward(nullptr, &none);
  EXPECT_EQ(gifts->getPVPPeriodRewardParaList().size(), 3u);
  seen.ids.clear();
  rsp.iReturn = 67;
  EXPECT_TRUE(controler.execute(msg::ReceivePvpReward::kId, &rsp));
  EXPECT_EQ(seen.ids, std::vector<int>{PVPModel::PVP_REFRESH_PERIOD_REWARD});
}

TEST_F(LadderTest, ARewardOfASoulShowsItsHero) {
  GameDBConfigProto::TSoul soul;
  soul.iID = 801;
  soul.sName = "soul";
  soul.iGeneral = 101;
  GameDBConfigProto::TGeneral hero;
  hero.iID = 101;
  hero.sName = "guan";
  hero.iIcon = 5;
  hero.iQuality = 3;
  world.tables.writeRangeFile<ClientDataTable::TDSoul>("soul/", 1, 999, {{801, soul}});
  world.tables.writeRangeFile<ClientDataTable::TDGeneral>("general/", 1, 999, {{101, hero}});
  DBSearcher::destroyInstance();
  gs::TMiniPVPPeriodReward r;
  r.iGoodsType = E_PVP_GIFT_SOUL;
  r.iGoodsID = 801;
  r.iNum = 2;
  r.iTimeStamp = 9;
  gs::TMiniPVPPeriodReward unknown = r;
  unknown.iGoodsID = 802;
  std::vector<gs::TMiniPVPPeriodReward> rewards{r, unknown};
  gifts->updatePVPReward(nullptr, &rewards);
  const std::vector<PVPGiftPara>& list = gifts->getPVPPeriodRewardParaList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].sName, "guan");
  EXPECT_EQ(list[0].iconID, 5);
  EXPECT_EQ(list[0].quality, 3);
  // A missing row leaves the defaults.
  EXPECT_EQ(list[1].sName, "");
  EXPECT_EQ(list[1].iconID, 0);
}

TEST_F(LadderTest, TheFirstGoodsOfAMallIdIsFound) {
  gs::TShopGoodsInfo a, b;
  a.iMallID = 5;
  a.iGoods = 1;
  b.iMallID = 5;
  b.iGoods = 2;
  std::vector<gs::TShopGoodsInfo> goods{a, b};
  gifts->updatePVPReward(&goods, nullptr);
  ASSERT_NE(gifts->getGoodParaByMallID(5), nullptr);
  EXPECT_EQ(gifts->getGoodParaByMallID(5)->iGoods, 1);
  EXPECT_EQ(gifts->getGoodParaByMallID(6), nullptr);
}

TEST_F(LadderTest, AChallengeAgainstTheServerSwapsTheRanks) {
  start();
  PVPControler controler;
  controler.requestPVPRank();
  ASSERT_TRUE(waitId(PVPModel::PVP_RANK_LIST));
  const int before = model->getCurRank();
  EXPECT_EQ(before, PVPService::kStartRank);
  EXPECT_EQ(model->getPVPParaList().size(), static_cast<size_t>(PVPService::kRows));
  EXPECT_EQ(model->getChallengeTime(), PVPService::kStartAttempts);
  // The best rank the player may challenge, an uin above 2^31.
  _TPVPPara target;
  for (const _TPVPPara* p : model->getPVPParaList())
    if (p->pvpState == E_PVP_RANK_MATCH_TYPE_ENEMY && (target.iUin == 0 || p->iRank < target.iRank))
      target = *p;
  ASSERT_GT(target.iUin, 2147483648u);
  seen.ids.clear();
  controler.requestPVPBattle(target.iUin, target.pvpState);
  ASSERT_TRUE(waitId(PVPModel::PVP_CHALENGE_RET));
  // The fixture fight is won: the two ranks are swapped.
  EXPECT_EQ(model->getCurRank(), target.iRank);
  EXPECT_EQ(model->getLastRank(), before);
  EXPECT_EQ(ladder->playerRank(), target.iRank);
  EXPECT_EQ(model->getChallengeTime(), PVPService::kStartAttempts - 1);
  ASSERT_NE(model->searchPVPParaByUin(target.iUin), nullptr);
  EXPECT_EQ(model->searchPVPParaByUin(target.iUin)->iRank, before);
  const PVPRankData& stored = DataCenter::sharedDataCenter()->pvpDataSource.getData();
  EXPECT_TRUE(stored.hasFight);
  EXPECT_EQ(stored.lastRank, before);
  EXPECT_EQ(stored.currentRank, target.iRank);
}

TEST_F(LadderTest, FightsStopWithoutOrdersAndAttemptsAreBoughtForIngots) {
  start();
  PVPControler controler;
  RootController root;
  controler.requestPVPRank();
  ASSERT_TRUE(waitId(PVPModel::PVP_RANK_LIST));
  const unsigned int someone = model->getPVPParaList().front()->iUin;
  // Three orders: three fights, the fourth refused with 74. Each fight's
  // reply promises, every time, what its result shows won; the refused one
  // promises nothing.
  zeltest::PromiseLines promises;
  std::vector<std::string> promised;
  const PVPRankData& fought = DataCenter::sharedDataCenter()->pvpDataSource.getData();
  for (int i = 0; i < 3; ++i) {
    seen.ids.clear();
    controler.requestPVPBattle(someone, E_PVP_RANK_MATCH_TYPE_COMMON);
    ASSERT_TRUE(waitId(PVPModel::PVP_CHALENGE_RET)) << i;
    promised.push_back("fight-result silver=+" + std::to_string(fought.rewardSilver) + " prestige=+" +
                       std::to_string(fought.rewardPrestige));
  }
  seen.ids.clear();
  controler.requestPVPBattle(someone, E_PVP_RANK_MATCH_TYPE_COMMON);
  ASSERT_TRUE(waitId(PVPModel::PVP_MILITARY_NOT_ENOUGH));
  EXPECT_EQ(promises.lines(), promised);
  EXPECT_GT(fought.rewardSilver, 0);
  EXPECT_EQ(model->getChallengeTime(), PVPService::kStartAttempts - 3);
  // One purchase: five attempts more for 20 ingots; the next is refused.
  const int held = model->getChallengeTime();
  RootController::requestBuyPvpCount(RootController::kPvpTimesGoodsId);
  ASSERT_TRUE(pumpUntil([&] { return model->getChallengeTime() == held + 5; }));
  EXPECT_EQ(DataCenter::sharedDataCenter()->mainCityDataSource.getData().iIngotLeftAmount, 80);
  EXPECT_EQ(DataCenter::sharedDataCenter()->mainCityDataSource.getData().iNowLeftIngotBuyPvpTimes, 0);
  EXPECT_EQ(ladder->attempts(), held + 5);
  EXPECT_EQ(player->player().iIngotLeftAmount, 80);
}

TEST_F(LadderTest, TooLittlePrestigeSendsNoExchange) {
  start();
  PVPControler controler;
  PVPGiftPara dear;
  dear.iMallID = 302;
  dear.iNum = 1;
  dear.iCurryType = E_CURRENCY_TYPE_PRESTIGE;
  dear.iPrice = 121;  // the player holds 120
  const size_t before = server.receivedCount();
  controler.requestExchangeGoods(dear);
  controler.requestPVPPeriodReward();
  ASSERT_TRUE(waitId(PVPModel::PVP_UPDATE_RECEIVE_REWARD));
  EXPECT_EQ(server.receivedCount(), before + 1);  // the reward list only
  // Pills for 50 prestige: the server spends it, the lord holds one more.
  ASSERT_NE(gifts->getGoodParaByMallID(301), nullptr);
  controler.requestExchangeGoods(*gifts->getGoodParaByMallID(301));
  ASSERT_TRUE(waitId(PVPModel::PVP_UPDATE_HU_FU_COUNT));
  EXPECT_EQ(player->player().iPrestigeCount, 70u);
  EXPECT_EQ(player->player().stCustomHeroInfo.iWashCapsCount, 1);
  EXPECT_EQ(DataCenter::sharedDataCenter()->mainCityDataSource.getData().iPrestigeCount, 70u);
  EXPECT_EQ(DataCenter::sharedDataCenter()->lordDataSource.getData().customHeroInfo.iWashCapsCount, 1);
  // Stones for 200 are more than is left now: nothing is sent.
  const size_t sent = server.receivedCount();
  controler.requestExchangeGoods(*gifts->getGoodParaByMallID(302));
  controler.requestPVPRank();
  ASSERT_TRUE(waitId(PVPModel::PVP_RANK_LIST));
  EXPECT_EQ(server.receivedCount(), sent + 1);
  EXPECT_EQ(player->player().iPrestigeCount, 70u);
}

}  // namespace
}  // namespace zelframe
