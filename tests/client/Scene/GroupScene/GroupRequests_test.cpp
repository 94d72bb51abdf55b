// The formation controller's save and strengthening through the local
// server's formation and equipment services over one player, as a run
// installs them, over the small hero world (HeroWorld.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/Protocol/ServerResult.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/GroupScene/GroupController.h"
#include "client/Scene/GroupScene/GroupModel.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "server/EquipmentService.h"
#include "server/GroupService.h"
#include "server/GameTestServer.h"
#include "server/PlayerWorld.h"
#include "server/RunServices.h"
#include "support/gameserver/GameConnection.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"
#include "support/heros/HeroWorld.h"
#include "support/heros/RequestFixture.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;

// What the controller tells the formation screen.
struct FakeScreen : GroupControllerScreen {
  void removeAllObservers() override { calls.push_back("unobserve"); }
  void dispose() override { calls.push_back("dispose"); }
  void showUpgradeAnimation() override { calls.push_back("animation"); }
  std::vector<std::string> calls;
};

class GroupRequests : public zeltest::RequestFixture<zeltest::HeroWorld> {
 protected:
  static constexpr int kServerSilver = 500;
  // A step starts from no higher than the lord's level: at 1, a piece of
  // level 1 rises one level whatever count it is asked for.
  static constexpr int kLordLevel = 1;
  void SetUp() override {
    gs::TGameLoginUserInfo login;
    DataCenter* dc = DataCenter::sharedDataCenter();
    MainData main = dc->mainCityDataSource.getData();
    main.iLevel = kLordLevel;
    dc->mainCityDataSource.setData(main);
    login.iLevel = kLordLevel;
    login.vecUserBattle = dc->groupDataSource.getData().vecGroupInfo;
    login.vecGameHerosInfo = dc->heroDataSource.getData().vecGameHerosInfo;
    login.vecGameSkill = dc->skillDataSource.getData().vecSkillSimpleInfo;
    login.vecEquipmentInfo = dc->equipDataSource.getData().vecEquipSimpleInfo;
    login.iSilverBalance = kServerSilver;
    zeltest::RunPart part;
    part.add<zeltest::GroupService>();
    part.add<zeltest::EquipmentService>();
    run.reset(new zeltest::RunServices(login, part));
    world = &run->world();
    service = &run->get<zeltest::GroupService>();
    equipment = &run->get<zeltest::EquipmentService>();
    ASSERT_TRUE(run->install(server, ""));
    connect();
    model = GroupModel::sharedModel();
    ASSERT_NE(model, nullptr);
    model->convertWyz2UiData(nullptr);
  }
  std::vector<gs::TUserBattle> stored() {
    return DataCenter::sharedDataCenter()->groupDataSource.getData().vecGroupInfo;
  }

  std::unique_ptr<zeltest::RunServices> run;
  zeltest::PlayerWorld* world = nullptr;
  zeltest::GroupService* service = nullptr;
  zeltest::EquipmentService* equipment = nullptr;
  FakeScreen screen;
  GroupController controller{&screen};
  GroupModel* model = nullptr;
};

TEST_F(GroupRequests, ASavedSwapIsStoredAndClosesTheScreen) {
  model->switchGroupPos(opoint(0, 1), opoint(0, 3));
  ASSERT_TRUE(model->isChanged());
  std::vector<gs::TUserBattle> entries = model->convertToWyzData();
  controller.sendUpdateBattle(entries);
  gs::TUpdateBattleReq req = lastRequest<gs::TUpdateBattleReq>(msg::UpdateBattle::kId);
  ASSERT_EQ(req.vecUserBattle.size(), 3u);
  auto hero11 = std::find_if(req.vecUserBattle.begin(), req.vecUserBattle.end(), UserBattleFinder{11});
  ASSERT_NE(hero11, req.vecUserBattle.end());
  EXPECT_EQ(hero11->stPos.nCol, 3);
  EXPECT_EQ(hero11->iUserDefenceID, 0);
  ASSERT_TRUE(pumpUntil([&] { return !screen.calls.empty(); }));
  EXPECT_EQ(screen.calls, std::vector<std::string>({"unobserve", "dispose"}));
  EXPECT_EQ(stored().size(), 3u);
  EXPECT_FALSE(model->isChanged());
  EXPECT_EQ(service->formation().size(), 3u);
  // The hero's record follows its new place.
  const gs::TGameHeroInfo* h = DataCenter::sharedDataCenter()->heroDataSource.findHero(11);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->stBattlePos.nCol, 3);
}

TEST_F(GroupRequests, ARefusedSaveShowsItsCodeAndKeepsTheLocalFormation) {
  // Without the lord the server refuses the save (its code 8).
  std::vector<gs::TUserBattle> entries = model->convertToWyzData();
  entries.erase(std::remove_if(entries.begin(), entries.end(), UserBattleFinder{1}), entries.end());
  const std::vector<gs::TUserBattle> before = stored();
  controller.sendUpdateBattle(entries);
  ASSERT_TRUE(pumpUntil([&] { return !toastText().empty(); }));
  EXPECT_EQ(toastText(), "errorCode:" + std::to_string(GameSvrClientProto::E_SVR_RET_MASTER_NOT_AT_BATTLE));
  EXPECT_TRUE(screen.calls.empty());
  EXPECT_EQ(stored().size(), before.size());
}

TEST_F(GroupRequests, StrengtheningAsksEveryWornPieceAndStoresSilverAndLevels) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  // The lord's place wears weapon 62 and, for this case, special piece 63.
  std::vector<gs::TUserBattle> list = stored();
  for (gs::TUserBattle& b : list)
    if (b.iUserHeroID == 1) b.iUserSpecialID = 63;
  dc->updateGroupInfo(list);
  model->setCurGroupItemPos(opoint(1, 0));
  controller.sendEquipUpLevelReq();
  gs::TEquipUpLevelReq req = lastRequest<gs::TEquipUpLevelReq>(msg::EquipUpgrade::kId);
  EXPECT_EQ(req.mapEquipUpLevel, (std::map<int32_t, int32_t>{{62, 9999}, {63, 9999}}));
  EXPECT_EQ(req.nBatch, 1);
  ASSERT_TRUE(pumpUntil([&] { return !screen.calls.empty(); }));
  EXPECT_EQ(screen.calls, std::vector<std::string>({"animation"}));
  // Both at level 1: each rises to 2 for 200 silver (the demo tables' base
  // money 100 x (1 + 1)).
  EXPECT_EQ(dc->mainCityDataSource.getData().iSilverBalance, kServerSilver - 2 * 200);
  EXPECT_EQ(equipment->player().silver, kServerSilver - 2 * 200);
  const std::vector<gs::TEquipmentInfo>& pieces = dc->equipDataSource.getData().vecEquipSimpleInfo;
  for (const gs::TEquipmentInfo& e : pieces) {
    if (e.iID == 62 || e.iID == 63) {
      EXPECT_EQ(e.iEquipLevel, 2) << e.iID;
    }
  }
}

TEST_F(GroupRequests, ARefusedStrengtheningShowsTheCodeWithoutATableText) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  MainData main = dc->mainCityDataSource.getData();
  main.iSilverBalance = 250;
  dc->mainCityDataSource.setData(main);
  // Three pieces at level 1 on one place cost 600 silver: more than the
  // server's 500, so none rises.
  model->setCurGroupItemPos(opoint(0, 1));
  std::vector<gs::TUserBattle> list = stored();
  for (gs::TUserBattle& b : list) {
    if (b.iUserHeroID != 11) continue;
    b.iUserDefenceID = 63;
    b.iUserSpecialID = 62;
  }
  dc->updateGroupInfo(list);
  controller.sendEquipUpLevelReq();
  ASSERT_TRUE(pumpUntil([&] { return !toastText().empty(); }));
  EXPECT_EQ(toastText(), "错误码：" + std::to_string(GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_COIN));
  EXPECT_TRUE(screen.calls.empty());
  EXPECT_EQ(dc->mainCityDataSource.getData().iSilverBalance, 250);
  EXPECT_EQ(equipment->player().silver, kServerSilver);
  for (const gs::TEquipmentInfo& e : equipment->player().equipment) EXPECT_EQ(e.iEquipLevel, 1) << e.iID;
}

}  // namespace
}  // namespace zelframe
