// The local server's dragon defence and heaven worship over one player:
// a run from the start page through its enemies and reward pages to the
// summary, the day's runs, and the refusals that change nothing.
#include <gtest/gtest.h>

#include <ctime>

#include "client/Protocol/ServerResult.h"
#include "LocalWire.h"
#include "client/Protocol/BloodyBattleReq.h"
#include "client/Protocol/GameSvrClientReqCampaigns.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/Messages.h"
#include "server/DefendDragonService.h"
#include "server/HeavenService.h"
#include "server/PlayerWorld.h"
#include "server/RunServices.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;
namespace B = BloodyBattle;
namespace C = BloodyBattleComm;

const std::time_t kMonday = 1767600000;  // a fixed noon
const std::time_t kDay = 24 * 3600;

class DragonRun : public ::testing::Test {
 protected:
  DragonRun()
      : services(player(), RunPart().add<DefendDragonService>([this] { return now; })),
        world(services.world()),
        dragon(services.get<DefendDragonService>()) {
    EXPECT_TRUE(services.install(server, ""));
    EXPECT_TRUE(server.start());
    wire.reset(new LocalWire(server, 10001));
  }
  static G::TGameLoginUserInfo player() {
    G::TGameLoginUserInfo u;
    u.iUin = 10001;
    u.iSilverBalance = 1000;
    return u;
  }
  B::TBloodyBattleInitRsp init() {
    B::TBloodyBattleInitRsp r;
    EXPECT_TRUE(wire->ask(msg::BloodyBattleInit::kId, B::TBloodyBattleInitReq(), r));
    return r;
  }
  B::TBloodyBattleGetYDSpecialRewardRsp start() {
    B::TBloodyBattleGetYDSpecialRewardRsp r;
    EXPECT_TRUE(wire->ask(msg::BloodyBattleYesterdayReward::kId, B::TBloodyBattleGetYDSpecialRewardReq(), r));
    return r;
  }
  B::TBloodyBattleYDSpecialRewardSelectedRsp chooseYesterday(const std::vector<C::TAttrAdd>& a) {
    B::TBloodyBattleYDSpecialRewardSelectedReq q;
    q.vecAttrAdd = a;
    B::TBloodyBattleYDSpecialRewardSelectedRsp r;
    EXPECT_TRUE(wire->ask(msg::BloodyBattleYesterdayRewardChosen::kId, q, r));
    return r;
  }
  B::TBloodyBattleTDSpecialRewardSelectedRsp chooseToday(const C::TBloodyBattleSpecialReward& s) {
    B::TBloodyBattleTDSpecialRewardSelectedReq q;
    q.stReward = s;
    B::TBloodyBattleTDSpecialRewardSelectedRsp r;
    EXPECT_TRUE(wire->ask(msg::BloodyBattleTodayRewardChosen::kId, q, r));
    return r;
  }
  G::TBloodyBattleFightRsp fight(int chapter, int child) {
    G::TBloodyBattleFightReq q;
    q.iStageIndex = chapter;
    q.iChallengeID = child;
    G::TBloodyBattleFightRsp r;
    EXPECT_TRUE(wire->ask(msg::BloodyBattleFight::kId, q, r));
    return r;
  }

  std::time_t now = kMonday;
  RunServices services;
  PlayerWorld& world;
  DefendDragonService& dragon;
  GameTestServer server;
  std::unique_ptr<LocalWire> wire;
};

TEST_F(DragonRun, ARunGoesThroughItsPagesToTheSummary) {
  B::TBloodyBattleInitRsp first = init();
  EXPECT_EQ(first.iClientPageStatus, DefendDragonService::PAGE_START);
  EXPECT_EQ(first.stIndexPageInfo.iLeftBattleCount, DefendDragonService::kRunsPerDay);
  ASSERT_EQ(first.stChapterPageInfo.stBloodyBattleChapterInfo.vecChildChapterInfo.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(first.stChapterPageInfo.stBloodyBattleChapterInfo.vecChildChapterInfo[i].iStarMultiple, i + 1);

  // The day's first run offers yesterday's bonuses.
  B::TBloodyBattleGetYDSpecialRewardRsp started = start();
  EXPECT_EQ(started.iReturn, 0);
  EXPECT_EQ(started.iHasYDReward, 1);
  ASSERT_EQ(started.stYDSpecialRewardPageInfo.vecYDAttrAdd.size(), 3u);
  EXPECT_EQ(chooseYesterday({started.stYDSpecialRewardPageInfo.vecYDAttrAdd[1]}).iReturn, 0);
  EXPECT_EQ(dragon.page(), DefendDragonService::PAGE_ENEMIES);

  // Two wins (multiples 1 and 2) and the second offers today's reward.
  G::TBloodyBattleFightRsp won = fight(1, 11);
  EXPECT_EQ(won.iReturn, 0);
  EXPECT_EQ(won.stFightSequence.iWin, 0);
  EXPECT_EQ(won.iStars, 3);
  EXPECT_EQ(won.iStarMutiple, 1);
  EXPECT_EQ(won.iParam8, 0);
  EXPECT_EQ(won.stChapterPageInfo.stBloodyBattleChapterInfo.iChapterID, 2);
  EXPECT_EQ(won.stChapterPageInfo.vecTotalAttrAdd.size(), 1u);
  EXPECT_EQ(won.iParam3, 1300);
  G::TBloodyBattleFightRsp second = fight(2, 22);
  EXPECT_EQ(second.iStars, 6);
  EXPECT_EQ(second.iParam8, 1);
  EXPECT_EQ(second.iTodayBestStars, 9);
  EXPECT_EQ(dragon.page(), DefendDragonService::PAGE_WIN_REWARD);
  const C::TBloodyBattleSpecialReward& offered = second.stTDSpecialRewardPageInfo.stReward;
  ASSERT_EQ(offered.vecGoodsInfo.size(), 3u);
  // Nine stars pay for slot 2 (3 stars), not for slot 1 (15).
  C::TBloodyBattleSpecialReward dear;
  dear.vecAttrAdd = {offered.vecAttrAdd[1]};
  EXPECT_EQ(chooseToday(dear).iReturn, G::E_SVR_RET_NOT_ENOUGH_STAR);
  C::TBloodyBattleSpecialReward chosen;
  chosen.vecAttrAdd = {offered.vecAttrAdd[2]};
  chosen.vecGoodsInfo = {offered.vecGoodsInfo[2]};
  B::TBloodyBattleTDSpecialRewardSelectedRsp picked = chooseToday(chosen);
  EXPECT_EQ(picked.iReturn, 0);
  ASSERT_EQ(picked.stGoodsReward.vecItem.size(), 1u);
  EXPECT_EQ(picked.stGoodsReward.vecItem[0].iItemID, 60212);
  EXPECT_EQ(picked.stChapterPageInfo.vecTotalAttrAdd.size(), 2u);
  EXPECT_EQ(picked.stChapterPageInfo.stBattleReportInfo.iLeftStars, 6);

  // A hard enemy ends the run with its summary.
  G::TBloodyBattleFightRsp lost = fight(3, 33);
  EXPECT_EQ(lost.iReturn, 0);
  EXPECT_NE(lost.stFightSequence.iWin, 0);
  EXPECT_EQ(lost.iParam14, 2);
  EXPECT_EQ(lost.iParam15, 9);
  EXPECT_EQ(lost.iParam16, 1);
  EXPECT_EQ(lost.iParam17, 1);
  EXPECT_EQ(lost.stIndexPageInfo.iLeftBattleCount, DefendDragonService::kRunsPerDay - 1);
  EXPECT_EQ(lost.stIndexPageInfo.stBattleReportInfo.iMaxChapter, 2);
  EXPECT_EQ(lost.stIndexPageInfo.stBattleReportInfo.iTotalStars, 9);
  // Silver of both wins, the fight items and the chosen goods.
  ASSERT_EQ(lost.vecGoodsInfo.size(), 3u);
  EXPECT_EQ(lost.vecGoodsInfo[0].iGoodsType, 5);
  EXPECT_EQ(lost.vecGoodsInfo[0].iCount, 900);
  EXPECT_EQ(lost.vecGoodsInfo[1].iGoodsID, DefendDragonService::kFightItem);
  EXPECT_EQ(lost.vecGoodsInfo[1].iCount, 2);
  EXPECT_EQ(lost.vecGoodsInfo[2].iGoodsID, 60212);
  EXPECT_EQ(lost.vecGoodsInfo[2].iCount, 3);
  EXPECT_EQ(dragon.page(), DefendDragonService::PAGE_START);

  const G::TGameLoginUserInfo u = world.player();
  EXPECT_EQ(u.iSilverBalance, 1900);
  int fightItems = 0, chosenItems = 0;
  for (const G::TUserItemInfo& i : u.vecItemInfo) {
    if (i.iItemID == DefendDragonService::kFightItem) fightItems = i.iCount;
    if (i.iItemID == 60212) chosenItems = i.iCount;
  }
  EXPECT_EQ(fightItems, 2);
  EXPECT_EQ(chosenItems, 3);

  // The next run of the day goes straight to the enemies.
  B::TBloodyBattleGetYDSpecialRewardRsp again = start();
  EXPECT_EQ(again.iHasYDReward, 0);
  EXPECT_EQ(again.stChapterPageInfo.stBloodyBattleChapterInfo.iChapterID, 1);
  EXPECT_EQ(init().iClientPageStatus, DefendDragonService::PAGE_ENEMIES);
}

TEST_F(DragonRun, RequestsOffTheirPageOrChoiceAreRefusedAndChangeNothing) {
  init();
  EXPECT_EQ(fight(1, 11).iReturn, G::E_SVR_RET_PARA_ERROR);
  EXPECT_EQ(chooseYesterday({}).iReturn, G::E_SVR_RET_PARA_ERROR);
  EXPECT_EQ(chooseToday(C::TBloodyBattleSpecialReward()).iReturn, G::E_SVR_RET_PARA_ERROR);
  EXPECT_EQ(dragon.runsLeft(), DefendDragonService::kRunsPerDay);
  B::TBloodyBattleGetYDSpecialRewardRsp started = start();
  EXPECT_EQ(start().iReturn, G::E_SVR_RET_PARA_ERROR);
  C::TAttrAdd forged = started.stYDSpecialRewardPageInfo.vecYDAttrAdd[0];
  forged.fAttrValue = 0.5f;
  EXPECT_EQ(chooseYesterday({forged}).iReturn, G::E_SVR_RET_PARA_ERROR);
  EXPECT_EQ(chooseYesterday({}).iReturn, G::E_SVR_RET_PARA_ERROR);
  EXPECT_EQ(dragon.page(), DefendDragonService::PAGE_START_REWARD);
  chooseYesterday({started.stYDSpecialRewardPageInfo.vecYDAttrAdd[0]});
  const struct { int chapter, child; } wrong[] = {{2, 21}, {1, 14}, {1, 10}, {1, 21}};
  for (const auto& w : wrong) EXPECT_EQ(fight(w.chapter, w.child).iReturn, G::E_SVR_RET_PARA_ERROR);
  EXPECT_EQ(world.player().iSilverBalance, 1000);
  EXPECT_EQ(dragon.page(), DefendDragonService::PAGE_ENEMIES);
}

TEST_F(DragonRun, TheRunsLastTheDay) {
  for (int run = 0; run < DefendDragonService::kRunsPerDay; ++run) {
    EXPECT_EQ(start().iReturn, 0);
    if (run == 0) chooseYesterday({init().stYDSpecialRewardPageInfo.vecYDAttrAdd[0]});
    EXPECT_NE(fight(1, 13).stFightSequence.iWin, 0);
  }
  EXPECT_EQ(start().iReturn, G::E_SVR_RET_NOT_ENOUGH_BLOODY_BATTLE_FIGHT_COUNT);
  EXPECT_EQ(init().stIndexPageInfo.iLeftBattleCount, 0);
  // A run left open on the page of enemies closes with the day.
  now += kDay;
  EXPECT_EQ(init().stIndexPageInfo.iLeftBattleCount, DefendDragonService::kRunsPerDay);
  EXPECT_EQ(start().iHasYDReward, 1);
  now += kDay;
  EXPECT_EQ(init().iClientPageStatus, DefendDragonService::PAGE_START);
  EXPECT_EQ(init().stIndexPageInfo.stBattleReportInfo.iTotalStars, 0);
}

G::TGameHeroInfo hero(int id, int level, bool placed) {
  G::TGameHeroInfo h;
  h.iID = id;
  h.iHeroID = 100 + id;
  h.iLevel = level;
  h.stBattlePos.nRow = placed ? 0 : -1;
  h.stBattlePos.nCol = placed ? 1 : -1;
  return h;
}

TEST(HeavenService, OfferingsTakeTheHeroesOutsideTheFormation) {
  G::TGameLoginUserInfo u;
  u.iSilverBalance = 10;
  u.vecGameHerosInfo = {hero(1, 10, true), hero(2, 3, false), hero(3, 4, false), hero(4, 1, false)};
  G::TUserBattle placed;
  placed.iUserHeroID = 4;
  u.vecUserBattle.push_back(placed);
  const struct {
    std::vector<int> ids;
    int code;
  } refused[] = {
      {{}, G::E_SVR_RET_PARA_ERROR},
      {{2, 2}, G::E_SVR_RET_GENERAL_REPEAT},
      {{2, 3, 5, 6, 7, 8, 9}, G::E_SVR_RET_PARA_ERROR},
      {{2, 9}, G::E_SVR_RET_NOT_HAVE_THE_GENERAL},
      {{2, 1}, G::E_SVR_RET_AT_BATTLES},
      {{4}, G::E_SVR_RET_AT_BATTLES},
  };
  for (const auto& r : refused) EXPECT_EQ(HeavenService::offer(u, r.ids).iReturn, r.code);
  EXPECT_EQ(u.vecGameHerosInfo.size(), 4u);
  EXPECT_EQ(u.iSilverBalance, 10);

  G::TOfferingRsp rsp = HeavenService::offer(u, {3, 2});
  EXPECT_EQ(rsp.iReturn, 0);
  EXPECT_EQ(rsp.vecHeroID, (std::vector<int>{3, 2}));
  EXPECT_EQ(rsp.stRewardBag.mapCurrency.at(1), 7 * HeavenService::kSilverPerLevel);
  ASSERT_EQ(rsp.stRewardBag.vecItem.size(), 1u);
  EXPECT_EQ(rsp.stRewardBag.vecItem[0].iCount, 2);
  ASSERT_EQ(u.vecGameHerosInfo.size(), 2u);
  EXPECT_EQ(u.vecGameHerosInfo[0].iID, 1);
  EXPECT_EQ(u.vecGameHerosInfo[1].iID, 4);
  EXPECT_EQ(u.iSilverBalance, 10 + 7 * HeavenService::kSilverPerLevel);
}

}  // namespace
}  // namespace zeltest
