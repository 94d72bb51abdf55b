// The local server's campaign over its wire, on a small world of stages of
// the test's own: stage 1 (cost 3 forage, twice a day, opening 2 and the
// reward stage 3), stage 2 (cost 1) and the special boss stage 4 of chapter
// 0; stage 10 opens chapter 1 only after 2 is won. The player holds 3
// forage. The fixture is "basic" (three stars) unless a case names another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Protocol/ServerResult.h"
#include "LocalWire.h"
#include "client/Protocol/GameSvrClientReq.h"
#include "client/Protocol/GameSvrClientReqCampaigns.h"
#include "client/Protocol/Messages.h"
#include "server/PVEService.h"
#include "server/GameTestServer.h"
#include "server/PlayerWorld.h"
#include "server/RunServices.h"

namespace zeltest {
namespace campaigntest {
namespace {

namespace G = GameSvrClientProto;

constexpr uint32_t kAccount = 20002;
constexpr long long kMonday = 1767571200;  // 2026-01-05 00:00 UTC
constexpr long long kDay = 24 * 60 * 60;

PVEService::Quest quest(int id, int chapter, int stage, int cost, int times, std::vector<int> next,
                        int type = 0, int difficulty = 0) {
  PVEService::Quest q;
  q.id = id;
  q.chapter = chapter;
  q.stage = stage;
  q.cost = cost;
  q.times = times;
  q.next = std::move(next);
  q.type = type;
  q.difficulty = difficulty;
  q.coins = 100;
  q.exp = 10;
  return q;
}

PVEService::Quests stages() {
  return {quest(1, 0, 0, 3, 2, {2, 3}), quest(2, 0, 1, 1, 5, {10}), quest(3, 0, 2, 0, 1, {}, 1),
          quest(4, 0, 3, 1, 1, {}, 0, 3), quest(10, 1, 0, 1, 5, {})};
}

G::TGameLoginUserInfo player(int forage) {
  G::TGameLoginUserInfo u;
  u.iUin = kAccount;
  u.iLevel = 5;
  u.iSilverBalance = 1000;
  u.iExperienceValue = 300;
  u.stAutoIncreaseGoods.iForage = forage;
  return u;
}

struct Wire : LocalWire {
  explicit Wire(GameTestServer& server) : LocalWire(server, kAccount) {}
  G::TPVERsp fight(int stage) {
    G::TPVEReq req;
    req.iUin = kAccount;
    req.iStageID = stage;
    G::TPVERsp rsp;
    EXPECT_TRUE(ask(msg::PveFight::kId, req, rsp));
    return rsp;
  }
  G::TPVEProgressRsp progress() {
    G::TPVEProgressReq req;
    req.iUin = static_cast<int>(kAccount);
    G::TPVEProgressRsp rsp;
    EXPECT_TRUE(ask(msg::PveProgress::kId, req, rsp));
    return rsp;
  }
};

struct Campaign : ::testing::Test {
  explicit Campaign(int forage = 3)
      : services(player(forage),
                 RunPart().add<PVEService>(stages(), PVEService::Clock([this] { return clock; }))),
        world(services.world()),
        service(services.get<PVEService>()) {}
  void start(const std::string& fixture = "basic") {
    std::string why;
    ASSERT_TRUE(services.install(server, fixture, &why)) << why;
    ASSERT_TRUE(server.start());
  }
  int forage() { return world.player().stAutoIncreaseGoods.iForage; }
  long long clock = kMonday + 3600;
  RunServices services;
  PlayerWorld& world;
  PVEService& service;
  GameTestServer server;
};

// Forage equal to the cost fights; one short is refused and changes nothing.
TEST_F(Campaign, ForageEqualToTheCostFightsAndOneShortIsRefused) {
  start();
  Wire wire(server);
  G::TPVERsp won = wire.fight(1);
  ASSERT_EQ(won.iReturn, 0);
  EXPECT_EQ(won.stAutoIncreaseGoods.iForage, 0);
  EXPECT_EQ(forage(), 0);
  // The stage record the client stores: the fought stage, the fixture's stars.
  EXPECT_EQ(won.stPVEMonsterInfo.iChapterID, 0);
  EXPECT_EQ(won.stPVEMonsterInfo.iStageID, 0);
  EXPECT_EQ(won.stPVEMonsterInfo.iWinResultValue, 3);
  EXPECT_EQ(won.stPVEMonsterInfo.iPassTimes, 1);
  EXPECT_EQ(won.iStageExtra, 1);
  // The stage's own rewards, not the fixture's: its 100 coins and 10
  // experience, the player's own after it.
  EXPECT_EQ(won.stRewardBag.mapCurrency.at(campaign::kCoins), 100);
  EXPECT_EQ(won.stRewardBag.mapCurrency.at(campaign::kExperience), 10);
  EXPECT_TRUE(won.stRewardBag.vecEquip.empty());
  EXPECT_TRUE(won.stRewardBag.vecSoul.empty());
  EXPECT_EQ(won.iSilverBalance, 1100);
  EXPECT_EQ(won.iExperienceValue, 310);
  EXPECT_FALSE(won.stFightSequence.vecRounds.empty());

  // Stage 2 costs 1; the player has none left.
  const G::TGameLoginUserInfo before = world.player();
  G::TPVERsp short1 = wire.fight(2);
  EXPECT_EQ(short1.iReturn, GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_FORAGE);
  EXPECT_EQ(world.player().iSilverBalance, before.iSilverBalance);
  EXPECT_EQ(world.player().vecEquipmentInfo.size(), before.vecEquipmentInfo.size());
  EXPECT_EQ(wire.progress().mapBigGapPVEInfo[0].mapPVEMonsterInfo.count(1), 0u);
}

struct RichCampaign : Campaign {
  RichCampaign() : Campaign(100) {}
};

// The daily limit refuses the third fight of the day, and the next day
// counts afresh.
TEST_F(RichCampaign, TheDailyLimitRefusesUntilTheNextDay) {
  start();
  Wire wire(server);
  ASSERT_EQ(wire.fight(1).iReturn, 0);
  ASSERT_EQ(wire.fight(1).iReturn, 0);
  EXPECT_EQ(wire.fight(1).iReturn, GameSvrClientProto::E_SVR_RET_PVE_OVER_DAY_LIMIT);
  EXPECT_EQ(forage(), 94);
  EXPECT_EQ(wire.progress().mapBigGapPVEInfo[0].mapPVEMonsterInfo[0].iPassTimes, 2);
  clock += kDay;
  EXPECT_EQ(wire.progress().mapBigGapPVEInfo[0].mapPVEMonsterInfo[0].iPassTimes, 0);
  const G::TPVERsp again = wire.fight(1);
  ASSERT_EQ(again.iReturn, 0);
  EXPECT_EQ(again.stPVEMonsterInfo.iPassTimes, 1);
  EXPECT_EQ(again.stPVEMonsterInfo.iAllCount, 3);
}

// What opens a stage: the first stage, a won stage's next list, three stars
// on every normal stage (the special boss); a lost fight opens nothing.
TEST_F(RichCampaign, LockedStagesAreRefusedUntilOpened) {
  start("melee-lost");
  Wire wire(server);
  EXPECT_EQ(wire.fight(99).iReturn, GameSvrClientProto::E_SVR_RET_PARA_ERROR);
  EXPECT_EQ(wire.fight(2).iReturn, GameSvrClientProto::E_SVR_RET_PVE_CHAPTER_LOCK);
  const G::TPVERsp lost = wire.fight(1);
  ASSERT_EQ(lost.iReturn, 0);
  EXPECT_EQ(lost.stPVEMonsterInfo.iWinResultValue, 0);
  EXPECT_EQ(wire.fight(2).iReturn, GameSvrClientProto::E_SVR_RET_PVE_CHAPTER_LOCK);
  EXPECT_EQ(forage(), 97);  // only the fought one spent
}

TEST_F(RichCampaign, WinsOpenTheNextStagesTheChapterAndTheSpecialBoss) {
  start();
  Wire wire(server);
  EXPECT_EQ(wire.fight(10).iReturn, GameSvrClientProto::E_SVR_RET_PVE_CHAPTER_LOCK);
  ASSERT_EQ(wire.fight(1).iReturn, 0);
  EXPECT_EQ(wire.fight(4).iReturn,
            GameSvrClientProto::E_SVR_RET_PVE_CHAPTER_LOCK);  // stage 2 has no stars yet
  ASSERT_EQ(wire.fight(2).iReturn, 0);
  const G::TPVERsp boss = wire.fight(4);
  ASSERT_EQ(boss.iReturn, 0);
  // Fought today: the special boss stages cool down.
  EXPECT_EQ(boss.iStageExtra, 0);
  EXPECT_EQ(wire.progress().iProgressExtra, 0);
  EXPECT_EQ(wire.fight(10).iReturn, 0);
  clock += kDay;
  EXPECT_EQ(wire.progress().iProgressExtra, 1);
}

// A reward stage is claimed once: its coins and experience, its flag set.
TEST_F(RichCampaign, ARewardStageIsClaimedOnce) {
  start();
  Wire wire(server);
  EXPECT_EQ(wire.fight(3).iReturn, GameSvrClientProto::E_SVR_RET_PVE_CHAPTER_LOCK);
  ASSERT_EQ(wire.fight(1).iReturn, 0);
  const int silver = world.player().iSilverBalance;
  const G::TPVERsp claimed = wire.fight(3);
  ASSERT_EQ(claimed.iReturn, 0);
  EXPECT_TRUE(claimed.stFightSequence.vecRounds.empty());
  EXPECT_EQ(claimed.stRewardBag.mapCurrency.at(campaign::kCoins), 100);
  EXPECT_EQ(claimed.iSilverBalance, silver + 100);
  EXPECT_EQ(claimed.stPVEMonsterInfo.nFlag, 1);
  EXPECT_EQ(claimed.stPVEMonsterInfo.iStageID, 2);
  EXPECT_EQ(wire.fight(3).iReturn, GameSvrClientProto::E_SVR_RET_ITEM_ALREADY_RECV);
  EXPECT_EQ(world.player().iSilverBalance, silver + 100);
}

// The progress is the run's: a new connection and login see it.
TEST_F(RichCampaign, ProgressLastsAcrossLogins) {
  start();
  {
    Wire first(server);
    ASSERT_EQ(first.fight(1).iReturn, 0);
    ASSERT_EQ(first.fight(2).iReturn, 0);
  }
  Wire second(server);
  const G::TPVEProgressRsp p = second.progress();
  ASSERT_EQ(p.iReturn, 0);
  ASSERT_EQ(p.mapBigGapPVEInfo.size(), 1u);
  const G::TBigGapPVEInfo& chapter = p.mapBigGapPVEInfo.at(0);
  EXPECT_EQ(chapter.iChapterID, 0);
  ASSERT_EQ(chapter.mapPVEMonsterInfo.size(), 2u);
  EXPECT_EQ(chapter.mapPVEMonsterInfo.at(0).iWinResultValue, 3);
  EXPECT_EQ(chapter.mapPVEMonsterInfo.at(1).iWinResultValue, 3);
  EXPECT_EQ(chapter.mapPVEMonsterInfo.at(1).iPassTimes, 1);
  EXPECT_EQ(p.iProgressValue, 6);
  EXPECT_EQ(p.iProgressExtra, 1);
  EXPECT_TRUE(server.defaultAnswers().empty());
}

// A fixture with a non-zero result is its own reply and changes nothing.
TEST_F(RichCampaign, AFailedFixtureChangesNothing) {
  start("error");
  Wire wire(server);
  const G::TPVERsp r = wire.fight(1);
  EXPECT_NE(r.iReturn, 0);
  EXPECT_EQ(forage(), 100);
  EXPECT_TRUE(wire.progress().mapBigGapPVEInfo.empty());
}

// The demo set's stages come from its quest rows.
TEST(CampaignDemo, TheDemoStagesAreTheDemoQuestRows) {
  const PVEService::Quests& q = PVEService::demoQuests();
  ASSERT_GE(q.size(), 10u);
  EXPECT_EQ(q[0].id, 1);
  EXPECT_EQ(q[0].chapter, 0);
  EXPECT_EQ(q[0].stage, 0);
  EXPECT_EQ(q[0].cost, 1);
  EXPECT_EQ(q[0].next, std::vector<int>{2});
}

}  // namespace
}  // namespace campaigntest
}  // namespace zeltest
