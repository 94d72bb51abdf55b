// The hero and skill controllers' requests and replies through the local
// server's hero and skill services over one player, as a run installs
// them, over the small hero world (HeroWorld.h).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Scene/Heros/HerosController.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/Skill/SkillControler.h"
#include "client/Scene/Skill/SkillModel.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "server/GameTestServer.h"
#include "server/HerosService.h"
#include "server/PlayerWorld.h"
#include "server/RunServices.h"
#include "server/SkillService.h"
#include "support/gameserver/GameConnection.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"
#include "support/heros/HeroWorld.h"
#include "support/heros/RequestFixture.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;

// Receives the chart the controller hands on.
struct ChartScreen {
  void onReply(const gs::TGetGeneralChartRsp& chart) {
    ++shown;
    states = chart.vecGeneralChartState;
  }
  size_t shown = 0;
  std::vector<gs::TGeneralChartState> states;
};

struct Counter : Observer {
  void updateSelf(void* p) override { ids.push_back(p ? static_cast<ObserverParam*>(p)->id : -1); }
  std::vector<int> ids;
};

class HeroRequests : public zeltest::RequestFixture<zeltest::HeroWorld> {
 protected:
  void SetUp() override {
    zeltest::HerosService::Options options;
    options.soulsPerRecruit = 4;
    options.soulGeneral[801] = 103;
    DataCenter* dc = DataCenter::sharedDataCenter();
    // Skill 73 stands at nobody's place, as the formation carries it
    // nowhere: the skill service takes no carried skill as material.
    for (gs::TGameSkill& s : dc->skillDataSource.getData().vecSkillSimpleInfo)
      if (s.iID == 73) s.stBattlePos = zeltest::heroworld::pos(-1, -1);
    dc->skillDataSource.notifyObservers(nullptr);
    gs::TGameLoginUserInfo login;
    login.vecGameHerosInfo = dc->heroDataSource.getData().vecGameHerosInfo;
    login.vecSoul = dc->soulDataSource.getData().vecSoul;
    login.vecGameSkill = dc->skillDataSource.getData().vecSkillSimpleInfo;
    run.reset(new zeltest::RunServices(
        login, zeltest::RunPart().add<zeltest::HerosService>(options).add<zeltest::SkillService>()));
    world = &run->world();
    service = &run->get<zeltest::HerosService>();
    skills = &run->get<zeltest::SkillService>();
    ASSERT_TRUE(run->install(server, ""));
    connect();
  }

  std::unique_ptr<zeltest::RunServices> run;
  zeltest::PlayerWorld* world = nullptr;
  zeltest::HerosService* service = nullptr;
  zeltest::SkillService* skills = nullptr;
  HerosController heros;
};

TEST_F(HeroRequests, EvolutionConsumesTheHeroesOfTheSameGeneral) {
  HerosController::sendHeroEvolutionReq(12, {13});
  ASSERT_TRUE(pumpUntil([] { return HeroModel::getHeroParam(13) == nullptr; }));
  gs::THeroEvolutionReq req = lastRequest<gs::THeroEvolutionReq>(msg::HeroEvolution::kId);
  EXPECT_EQ(req.iHeroID, 12);
  EXPECT_EQ(req.vecCostHeroID, std::vector<int>{13});
  EXPECT_EQ(HeroModel::getHeroParam(12)->getEvolution(), 1);
  EXPECT_EQ(DataCenter::sharedDataCenter()->heroDataSource.findHero(13), nullptr);
  EXPECT_EQ(service->player().heroes.size(), 4u);
  EXPECT_TRUE(server.errors().empty());
}

TEST_F(HeroRequests, RefusedEvolutionShowsTheControllersOwnTextAndChangesNothing) {
  HerosController::sendHeroEvolutionReq(12, {15});  // another general
  ASSERT_TRUE(pumpUntil([&] { return !toastText().empty(); }));
  EXPECT_EQ(toastText(), "英雄进化失败");
  EXPECT_NE(HeroModel::getHeroParam(15), nullptr);
  EXPECT_EQ(HeroModel::getHeroParam(12)->getEvolution(), 0);
}

TEST_F(HeroRequests, RecruitingTheLastSoulsAddsTheHeroAndDropsTheSoul) {
  Counter watch;
  HeroModel::sharedModel()->addObserver(&watch);
  HerosController::sendSoulRecruitReq(801);
  ASSERT_TRUE(pumpUntil([] { return SoulModel::getSoulParam(801) == nullptr; }));
  THeroParam* recruited = HeroModel::getHeroParam(16);
  ASSERT_NE(recruited, nullptr);
  EXPECT_EQ(recruited->heroID, 103);
  EXPECT_EQ(watch.ids.front(), HERODATASOURCE_NOTIFY_SOUL_RECRUIT);
  HeroModel::sharedModel()->removeObserver(&watch);
  // No souls left: refused with the error text the tables lack.
  HerosController::sendSoulRecruitReq(801);
  ASSERT_TRUE(pumpUntil([&] { return !toastText().empty(); }));
  EXPECT_EQ(toastText(), "魂魄招募失败");
}

TEST_F(HeroRequests, TheChartGoesToTheScreenThatAsked) {
  ChartScreen screen;
  heros.onChart([&screen](const gs::TGetGeneralChartRsp& chart) { screen.onReply(chart); });
  HerosController::sendHeroChartReq();
  ASSERT_TRUE(pumpUntil([&] { return screen.shown != 0; }));
  EXPECT_EQ(screen.shown, 1u);
  // Owned 101, 102, 103 (also a soul's) and 999 (hero 14); met 802 and 803 by their souls.
  ASSERT_EQ(screen.states.size(), 6u);
  EXPECT_EQ(screen.states[3].iGeneralID, 802);
  EXPECT_EQ(screen.states[3].iState, 1);
  EXPECT_EQ(screen.states[2].iGeneralID, 103);
  EXPECT_EQ(screen.states[2].iState, 2);
  // Without a target the reply only takes the wait down.
  heros.onChart(nullptr);
  const size_t before = server.receivedCount();
  HerosController::sendHeroChartReq();
  ASSERT_TRUE(server.waitForRequests(before + 1));
  for (int i = 0; i < 20; ++i) game->handle(0.016f);
  EXPECT_EQ(screen.shown, 1u);
}

TEST_F(HeroRequests, SkillEvolutionRemovesTheMaterialBeforeUpdatingTheTarget) {
  SkillControler controller;
  Counter sourceWatch, modelWatch, controllerWatch;
  DataCenter::sharedDataCenter()->skillDataSource.addObserver(&sourceWatch);
  SkillModel::sharedModel()->addObserver(&modelWatch);
  controller.addObserver(&controllerWatch);
  std::vector<int> materials{73};
  controller.sendSkillEvolutionReq(71, materials);
  ASSERT_TRUE(pumpUntil([&] { return !controllerWatch.ids.empty(); }));
  gs::TSkillEvolutionReq req = lastRequest<gs::TSkillEvolutionReq>(msg::SkillEvolution::kId);
  EXPECT_EQ(req.iSkillID, 71);
  EXPECT_EQ(req.vecCostSkillID, materials);
  EXPECT_EQ(sourceWatch.ids, std::vector<int>{SkillModel::kNotifyEvolved});
  EXPECT_EQ(modelWatch.ids, std::vector<int>{SkillModel::kNotifyEvolved});
  EXPECT_EQ(SkillModel::sharedModel()->searchSkillParaById(73), nullptr);
  // Level 1 gives 50, short of the 60 level 2 needs.
  EXPECT_EQ(SkillControler::getSkillData(71)->iEvolution, 50);
  EXPECT_EQ(SkillControler::getSkillData(71)->skillLevel, 2);
  EXPECT_EQ(skills->player().skills.size(), 2u);
  DataCenter::sharedDataCenter()->skillDataSource.removeObserver(&sourceWatch);
  SkillModel::sharedModel()->removeObserver(&modelWatch);
  controller.removeObserver(&controllerWatch);
}

}  // namespace
}  // namespace zelframe
