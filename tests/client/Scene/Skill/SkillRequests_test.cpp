// The skill upgrade's request and reply through the local server's skill
// service, over the small hero world: the evolved target reaches the
// screen, the consumed skills leave the model, refusals come as toasts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/Skill/SkillControler.h"
#include "client/Scene/Skill/SkillModel.h"
#include "client/Scene/Skill/SkillUpgradeScene.h"
#include "server/RunServices.h"
#include "support/heros/RequestFixture.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
using zeltest::SkillService;

class SkillRequests : public zeltest::RequestFixture<zeltest::HeroWorld> {
 protected:
  void start() {
    auto& skills = DataCenter::sharedDataCenter()->skillDataSource.getData().vecSkillSimpleInfo;
    gs::TGameSkill loose = skills[2];  // 73: 40002 level 1, at nobody's place
    for (int id : {74, 75}) {
      loose.iID = id;
      loose.stBattlePos = zeltest::heroworld::pos(-1, -1);
      skills.push_back(loose);
    }
    DataCenter::sharedDataCenter()->skillDataSource.notifyObservers(nullptr);
    gs::TGameLoginUserInfo player;
    player.vecGameSkill = skills;
    SkillService::Options options;
    options.levelExp = {{1, 60}, {2, 100}};
    run.reset(new zeltest::RunServices(player, zeltest::RunPart().add<SkillService>(options)));
    service = &run->get<SkillService>();
    ASSERT_TRUE(run->install(server, ""));
    connect();
  }
  static _TSkillPara* record(int id) { return SkillModel::sharedModel()->searchSkillParaById(id); }
  static _TSelectSkillInfo pickOf(std::vector<int> ids) {
    _TSelectSkillInfo pick;
    for (int id : ids) {
      pick.vecGID.push_back(id);
      pick.vecBaseInfo.push_back({40002, 1});
    }
    return pick;
  }

  std::unique_ptr<zeltest::RunServices> run;
  SkillService* service = nullptr;
};

TEST_F(SkillRequests, TheUpgradeRoundTripsAndRefreshesTheScreen) {
  start();
  SkillUpgradeScene page(record(73));
  _TSelectSkillInfo pick = pickOf({74, 75});
  page.okSelNotify(nullptr, &pick);
  // The evolve button's request, as the button sends it.
  SkillModel::sharedModel()->setDstSkillID(73);
  std::vector<int> ids = pick.vecGID;
  page.controler()->sendSkillEvolutionReq(73, ids);
  ASSERT_TRUE(pumpUntil([&] { return page.current().skillLevel != 1; }));
  gs::TSkillEvolutionReq req = lastRequest<gs::TSkillEvolutionReq>(msg::SkillEvolution::kId);
  EXPECT_EQ(req.iSkillID, 73);
  EXPECT_EQ(req.vecCostSkillID, (std::vector<int>{74, 75}));
  // 50 + 50 experience: level 1 takes 60, 40 remain.
  EXPECT_EQ(page.current().skillLevel, 2);
  EXPECT_EQ(page.current().iEvolution, 40);
  EXPECT_TRUE(page.pick().vecGID.empty());
  EXPECT_EQ(record(74), nullptr);
  EXPECT_EQ(record(75), nullptr);
  EXPECT_EQ(service->player().skills.size(), 3u);
}

TEST_F(SkillRequests, ARefusalIsAToastAndChangesNothing) {
  start();
  SkillUpgradeScene page(record(73));
  std::vector<int> carried{71};
  page.controler()->sendSkillEvolutionReq(73, carried);
  ASSERT_TRUE(pumpUntil([&] { return !toastText().empty(); }));
  EXPECT_EQ(toastText(),
            "服务器返回错误码=" + std::to_string(GameSvrClientProto::E_SVR_RET_AT_BATTLES_SKILL));
  EXPECT_EQ(page.current().skillLevel, 1);
  EXPECT_NE(record(71), nullptr);
}

}  // namespace
}  // namespace zelframe
