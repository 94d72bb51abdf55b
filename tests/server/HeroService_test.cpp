// The local server's hero service: its own rules for evolution, skill
// evolution, recruiting, the chart and training, and what it refuses.
#include <gtest/gtest.h>

#include <vector>

#include "server/HeroService.h"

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

HeroService::Player player() {
  HeroService::Player p;
  p.heroes = {hero(1, 101, 0), hero(2, 101, 1), hero(3, 101, 0), hero(4, 102, 0)};
  G::TUserHeroSoul s;
  s.iSoulID = 102;
  s.iCount = 12;
  p.souls = {s};
  p.skills = {skill(10, 1), skill(11, 2), skill(12, 1)};
  return p;
}

TEST(HeroService, EvolutionAddsRanksAndConsumesTheMaterial) {
  HeroService service(player());
  // Hero 2 gives 2 points, hero 3 one: one rank and one point left.
  G::THeroEvolutionRsp rsp = service.evolveHero(1, {2, 3});
  EXPECT_EQ(rsp.iReturn, 0);
  EXPECT_EQ(rsp.stGameHeroInfo.iEvolutionLevel, 1);
  EXPECT_EQ(rsp.stGameHeroInfo.iEvolution, 1);
  EXPECT_EQ(rsp.vecCostHeroID, (std::vector<int>{2, 3}));
  EXPECT_EQ(service.player().heroes.size(), 2u);
}

TEST(HeroService, RefusedRequestsChangeNothing) {
  struct Case {
    const char* name;
    int heroId;
    std::vector<int> materials;
    int code;
  };
  for (const Case& c : {Case{"unknown hero", 9, {2}, HeroService::kNoSuchHero},
                        Case{"itself", 1, {1}, HeroService::kBadMaterial},
                        Case{"twice", 1, {2, 2}, HeroService::kBadMaterial},
                        Case{"unknown material", 1, {8}, HeroService::kBadMaterial},
                        Case{"another general", 1, {4}, HeroService::kBadMaterial},
                        Case{"nothing", 1, {}, HeroService::kBadMaterial}}) {
    SCOPED_TRACE(c.name);
    HeroService service(player());
    EXPECT_EQ(service.evolveHero(c.heroId, c.materials).iReturn, c.code);
    EXPECT_EQ(service.player().heroes.size(), 4u);
  }
  HeroService service(player());
  EXPECT_EQ(service.evolveSkill(10, {10}).iReturn, HeroService::kBadMaterial);
  EXPECT_EQ(service.recruit(999).iReturn, HeroService::kNoSuchSoul);
  EXPECT_EQ(service.player().skills.size(), 3u);
  HeroService::Options many;
  many.soulsPerRecruit = 20;
  HeroService greedy(player(), many);
  EXPECT_EQ(greedy.recruit(102).iReturn, HeroService::kNotEnoughSouls);
  EXPECT_EQ(greedy.player().souls[0].iCount, 12);
}

TEST(HeroService, SkillEvolutionAndRecruits) {
  HeroService::Options options;
  options.soulsPerRecruit = 6;
  HeroService service(player(), options);
  // Levels 2 and 1 give 30 points: one level up.
  G::TSkillEvolutionRsp s = service.evolveSkill(10, {11, 12});
  EXPECT_EQ(s.iReturn, 0);
  EXPECT_EQ(s.stGameSkill.iLevel, 2);
  EXPECT_EQ(s.stGameSkill.iEvolution, 0);
  EXPECT_EQ(service.player().skills.size(), 1u);
  G::THeroRecruitRsp r = service.recruit(102);
  EXPECT_EQ(r.iReturn, 0);
  EXPECT_EQ(r.stGameHeroInfo.iID, 5);
  EXPECT_EQ(r.stGameHeroInfo.iHeroID, 102);
  EXPECT_EQ(r.stUserHeroSoul.iCount, 6);
  EXPECT_EQ(service.recruit(102).stUserHeroSoul.iCount, 0);
  EXPECT_TRUE(service.player().souls.empty());
  EXPECT_EQ(service.recruit(102).iReturn, HeroService::kNoSuchSoul);
  G::TGetGeneralChartRsp chart = service.chart();
  ASSERT_EQ(chart.vecGeneralChartState.size(), 2u);
  EXPECT_EQ(chart.vecGeneralChartState[1].iGeneralID, 102);
  EXPECT_EQ(chart.vecGeneralChartState[1].iState, 2);
}

TEST(HeroService, TrainingSpendsPillsAndIngotsAndChangesTheValues) {
  HeroService service(player());
  HeroService::Purse purse;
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
  for (const Case& c : {Case{"unknown hero", 9, 1, 1, HeroService::kNoSuchHero},
                        Case{"unknown kind", 1, 4, 1, HeroService::kBadTrainKind},
                        Case{"no training", 1, 1, 0, HeroService::kBadTrainKind},
                        Case{"pills short", 1, 3, 1, HeroService::kNotEnoughPills},
                        Case{"two pills short", 1, 2, 1, HeroService::kNotEnoughPills},
                        Case{"one pill, no ingots needed", 1, 1, 2, HeroService::kNotEnoughPills}}) {
    EXPECT_EQ(service.train(c.heroId, c.kind, c.count).iReturn, c.code) << c.name;
  }
  EXPECT_EQ(service.purse().items[0].iCount, 1);
  EXPECT_EQ(service.purse().ingots, 10);
  purse.ingots = 5;
  purse.items[0].iCount = 9;
  service.setPurse(purse);
  EXPECT_EQ(service.train(1, 2, 1).iReturn, HeroService::kNotEnoughIngots);
  EXPECT_EQ(service.train(1, 1, 1).iReturn, 0);
}

}  // namespace
}  // namespace zeltest
