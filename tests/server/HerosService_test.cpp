// The local server's hero service: its own rules for evolution,
// recruiting, the chart, training and transfer, and what it refuses.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/Protocol/ServerResult.h"
#include "support/gameserver/HeroRecords.h"
#include "client/Protocol/GameEnum.h"
#include "server/RunServices.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;

G::TGameHeroInfo hero(int id, int general, int rank) {
  G::TGameHeroInfo h;
  h.iID = id;
  h.iHeroID = general;
  h.iEvolutionLevel = rank;
  return h;
}

G::TGameSkill skill(int id, int level) {
  G::TGameSkill s;
  s.iID = id;
  s.iSkillID = 40001;
  s.iLevel = level;
  return s;
}

HerosService::Player player() {
  HerosService::Player p;
  p.heroes = {hero(1, 101, 0), hero(2, 101, 1), hero(3, 101, 0), hero(4, 102, 0)};
  G::TUserHeroSoul s;
  s.iSoulID = 102;
  s.iCount = 12;
  p.souls = {s};
  p.skills = {skill(10, 1), skill(11, 2), skill(12, 1)};
  return p;
}

// The run's heroes service alone, over a player holding `p`'s heroes,
// souls, skills and equipment.
std::unique_ptr<RunServices> heroRun(const HerosService::Player& p,
                                     const HerosService::Options& options = HerosService::Options()) {
  G::TGameLoginUserInfo u;
  u.vecGameHerosInfo = p.heroes;
  u.vecSoul = p.souls;
  u.vecGameSkill = p.skills;
  u.vecEquipmentInfo = p.equipment;
  return std::make_unique<RunServices>(u, RunPart().add<HerosService>(options));
}

TEST(HerosService, EvolutionAddsRanksAndConsumesTheMaterial) {
  auto serviceRun = heroRun(player());
  HerosService& service = serviceRun->get<HerosService>();
  // Hero 2 gives 2 points, hero 3 one: one rank and one point left.
  G::THeroEvolutionRsp rsp = service.evolveHero(1, {2, 3});
  EXPECT_EQ(rsp.iReturn, 0);
  EXPECT_EQ(rsp.stGameHeroInfo.iEvolutionLevel, 1);
  EXPECT_EQ(rsp.stGameHeroInfo.iEvolution, 1);
  EXPECT_EQ(rsp.vecCostHeroID, (std::vector<int>{2, 3}));
  EXPECT_EQ(service.player().heroes.size(), 2u);
}

TEST(HerosService, RefusedRequestsChangeNothing) {
  struct Case {
    const char* name;
    int heroId;
    std::vector<int> materials;
    int code;
  };
  for (const Case& c : {Case{"unknown hero", 9, {2}, GameSvrClientProto::E_SVR_RET_NOT_HAVE_THE_GENERAL},
                        Case{"itself", 1, {1}, GameSvrClientProto::E_SVR_RET_PARA_ERROR},
                        Case{"twice", 1, {2, 2}, GameSvrClientProto::E_SVR_RET_PARA_ERROR},
                        Case{"unknown material", 1, {8}, GameSvrClientProto::E_SVR_RET_PARA_ERROR},
                        Case{"another general", 1, {4}, GameSvrClientProto::E_SVR_RET_PARA_ERROR},
                        Case{"nothing", 1, {}, GameSvrClientProto::E_SVR_RET_PARA_ERROR}}) {
    SCOPED_TRACE(c.name);
    auto serviceRun = heroRun(player());
    HerosService& service = serviceRun->get<HerosService>();
    EXPECT_EQ(service.evolveHero(c.heroId, c.materials).iReturn, c.code);
    EXPECT_EQ(service.player().heroes.size(), 4u);
  }
  auto serviceRun = heroRun(player());
  HerosService& service = serviceRun->get<HerosService>();
  EXPECT_EQ(service.recruit(999).iReturn, GameSvrClientProto::E_SVR_RET_NOT_EXIST_SOUL);
  EXPECT_EQ(service.player().heroes.size(), 4u);
  HerosService::Options many;
  many.soulsPerRecruit = 20;
  auto greedyRun = heroRun(player(), many);
  HerosService& greedy = greedyRun->get<HerosService>();
  EXPECT_EQ(greedy.recruit(102).iReturn, GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_SOUL);
  EXPECT_EQ(greedy.player().souls[0].iCount, 12);
}

TEST(HerosService, RecruitsAndTheChart) {
  HerosService::Options options;
  options.soulsPerRecruit = 6;
  auto serviceRun = heroRun(player(), options);
  HerosService& service = serviceRun->get<HerosService>();
  G::THeroRecruitRsp r = service.recruit(102);
  EXPECT_EQ(r.iReturn, 0);
  EXPECT_EQ(r.stGameHeroInfo.iID, 5);
  EXPECT_EQ(r.stGameHeroInfo.iHeroID, 102);
  EXPECT_EQ(r.stUserHeroSoul.iCount, 6);
  EXPECT_EQ(service.recruit(102).stUserHeroSoul.iCount, 0);
  EXPECT_TRUE(service.player().souls.empty());
  EXPECT_EQ(service.recruit(102).iReturn, GameSvrClientProto::E_SVR_RET_NOT_EXIST_SOUL);
  G::TGetGeneralChartRsp chart = service.chart();
  ASSERT_EQ(chart.vecGeneralChartState.size(), 2u);
  EXPECT_EQ(chart.vecGeneralChartState[1].iGeneralID, 102);
  EXPECT_EQ(chart.vecGeneralChartState[1].iState, 2);
}

TEST(HerosService, TrainingSpendsPillsAndIngotsAndChangesTheValues) {
  auto serviceRun = heroRun(player());
  HerosService& service = serviceRun->get<HerosService>();
  HerosService::Purse purse;
  G::TUserItemInfo pills;
  pills.iItemID = 60004;
  pills.iCount = 3;
  purse.items = {pills};
  purse.ingots = 30;
  service.setPurse(purse);
  // The doubled kind: 2 pills and 20 ingots; attack +6, defence +4, troops
  // -10, never below 0.
  G::TGeneralTrainedRsp rsp = service.train(1, 2, 1);
  ASSERT_EQ(rsp.iReturn, 0);
  EXPECT_EQ(rsp.stGameHeroInfo.iAttackValue, 6);
  EXPECT_EQ(rsp.stGameHeroInfo.iDefenseValue, 4);
  EXPECT_EQ(rsp.stGameHeroInfo.iLeadTroopsValue, 0);
  EXPECT_EQ(rsp.stUserItemInfo.iCount, 1);
  EXPECT_EQ(rsp.iIngotLeftAmount, 10);
  EXPECT_EQ(service.player().heroes[0].iAttackValue, 6);
  struct Case {
    const char* name;
    int heroId, kind, count, code;
  };
  for (const Case& c :
       {Case{"unknown hero", 9, 1, 1, GameSvrClientProto::E_SVR_RET_NOT_HAVE_THE_GENERAL},
        Case{"unknown kind", 1, 4, 1, GameSvrClientProto::E_SVR_RET_PARA_ERROR},
        Case{"no training", 1, 1, 0, GameSvrClientProto::E_SVR_RET_PARA_ERROR},
        Case{"pills short", 1, 3, 1, GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_TRAIN_CARD},
        Case{"two pills short", 1, 2, 1, GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_TRAIN_CARD},
        Case{"one pill, no ingots needed", 1, 1, 2, GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_TRAIN_CARD}}) {
    EXPECT_EQ(service.train(c.heroId, c.kind, c.count).iReturn, c.code) << c.name;
  }
  EXPECT_EQ(service.purse().items[0].iCount, 1);
  EXPECT_EQ(service.purse().ingots, 10);
  purse.ingots = 5;
  purse.items[0].iCount = 9;
  service.setPurse(purse);
  EXPECT_EQ(service.train(1, 2, 1).iReturn, GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_INGOT);
  EXPECT_EQ(service.train(1, 1, 1).iReturn, 0);
}

// ---- transfer, and evolution by the same rules

using zeltest::heroInfo;
using zeltest::item;

// Teacher 1 (level 11, 80 exp) gives 10 x 100 + 80 = 1080; heir 2 (level 17,
// 60 exp) holds 1660: advanced 2740 (level 28, 40), common 540 more, 2200
// (level 23, 0). Hero 3 stands in the formation, hero 4 has nothing to give.
class TransferRules : public ::testing::Test {
 protected:
  std::unique_ptr<RunServices> make(int advancedPills) {
    HerosService::Player p;
    p.heroes = {heroInfo(1, 101, 11, 80, 0, false), heroInfo(2, 102, 17, 60, 0, false),
                heroInfo(3, 103, 9, 10, 0, true), heroInfo(4, 104, 1, 0, 0, false)};
    auto run = heroRun(p);
    HerosService::Purse purse;
    purse.items = {item(HerosService::kCommonPill, 3), item(HerosService::kAdvancedPill, advancedPills)};
    run->get<HerosService>().setPurse(purse);
    return run;
  }
  static int count(const HerosService& s, int itemId) {
    for (const G::TUserItemInfo& i : s.purse().items)
      if (i.iItemID == itemId) return i.iCount;
    return -1;
  }
};

TEST_F(TransferRules, BothKindsPassTheExperienceAndOnlyTheAdvancedOneCostsAPill) {
  const struct {
    int type, pills, level, exp, pillInReply, pillCount, advancedLeft;
  } cases[] = {{GameEnum::E_TEACH_TYPE_ADVANCED, 2, 28, 40, HerosService::kAdvancedPill, 1, 1},
               {GameEnum::E_TEACH_TYPE_COMMON, 0, 23, 0, HerosService::kCommonPill, 3, 0}};
  for (const auto& c : cases) {
    std::unique_ptr<RunServices> made = make(c.pills);
    HerosService& s = made->get<HerosService>();
    G::TGeneralTeachRsp rsp = s.teach(1, 2, c.type);
    ASSERT_EQ(rsp.iReturn, 0) << c.type;
    EXPECT_EQ(rsp.stGameHeroInfo.iID, 2);
    EXPECT_EQ(rsp.stGameHeroInfo.iLevel, c.level) << c.type;
    EXPECT_EQ(rsp.stGameHeroInfo.iExperienceValue, c.exp) << c.type;
    EXPECT_EQ(rsp.stUserItemInfo.iItemID, c.pillInReply);
    EXPECT_EQ(rsp.stUserItemInfo.iCount, c.pillCount);
    EXPECT_EQ(count(s, HerosService::kAdvancedPill), c.advancedLeft);
    ASSERT_EQ(s.player().heroes.size(), 3u);  // the teacher is gone
    for (const G::TGameHeroInfo& h : s.player().heroes) EXPECT_NE(h.iID, 1);
  }
}

TEST_F(TransferRules, RefusedTransfersChangeNothing) {
  const struct {
    int teacher, heir, type, pills, code;
  } cases[] = {{1, 2, GameEnum::E_TEACH_TYPE_ADVANCED, 0,
                GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_ADVANCE_TEACH_MARTIALARTS},
               {3, 2, GameEnum::E_TEACH_TYPE_COMMON, 1, GameSvrClientProto::E_SVR_RET_AT_BATTLES},
               {4, 2, GameEnum::E_TEACH_TYPE_COMMON, 1, GameSvrClientProto::E_SVR_RET_PARA_ERROR},
               {1, 1, GameEnum::E_TEACH_TYPE_COMMON, 1, GameSvrClientProto::E_SVR_RET_NOT_HAVE_THE_GENERAL},
               {1, 99, GameEnum::E_TEACH_TYPE_COMMON, 1, GameSvrClientProto::E_SVR_RET_NOT_HAVE_THE_GENERAL},
               {1, 2, 3, 1, GameSvrClientProto::E_SVR_RET_ERROR_TEACH_TYPE}};
  for (const auto& c : cases) {
    std::unique_ptr<RunServices> made = make(c.pills);
    HerosService& s = made->get<HerosService>();
    EXPECT_EQ(s.teach(c.teacher, c.heir, c.type).iReturn, c.code)
        << c.teacher << " " << c.heir << " " << c.type;
    EXPECT_EQ(s.player().heroes.size(), 4u);
    EXPECT_EQ(count(s, HerosService::kAdvancedPill), c.pills);
  }
}

TEST(EvolutionRules, TheMaterialIsConsumedAndTheTargetKept) {
  HerosService::Player p;
  p.heroes = {heroInfo(1, 101, 5, 0, 0, false), heroInfo(2, 102, 3, 0, 1, false),
              heroInfo(3, 101, 3, 0, 0, false), heroInfo(4, 101, 3, 0, 0, false)};
  auto sRun = heroRun(p);
  HerosService& s = sRun->get<HerosService>();
  // Two rank-0 heroes give 2 points: one rank.
  G::THeroEvolutionRsp rsp = s.evolveHero(1, {3, 4});
  ASSERT_EQ(rsp.iReturn, 0);
  EXPECT_EQ(rsp.stGameHeroInfo.iEvolutionLevel, 1);
  EXPECT_EQ(rsp.stGameHeroInfo.iEvolution, 0);
  EXPECT_EQ(rsp.vecCostHeroID, (std::vector<int>{3, 4}));
  ASSERT_EQ(s.player().heroes.size(), 2u);
  EXPECT_EQ(s.player().heroes[0].iID, 1);
  EXPECT_EQ(s.player().heroes[1].iID, 2);
}

}  // namespace
}  // namespace zeltest
