// Heaven worship against the local server's worship over the hero world's
// player, without the packages: no animation, so the worship ends in the
// reply; and the worship formula read through the script loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Formular/EquipFormular.h"
#include "client/Scene/Formular/FormularBridge.h"
#include "client/Scene/LordScene/HeavenScene.h"
#include "server/HeavenService.h"
#include "server/PlayerWorld.h"
#include "server/RunServices.h"
#include "support/heros/HeroWorld.h"
#include "support/heros/RequestFixture.h"
#include "support/script/LuaEngineFixture.h"
#include "tests/client/Scene/LordScene/HeavenRewards.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
using zeltest::HeavenService;

class HeavenWorship : public zeltest::RequestFixture<zeltest::HeroWorld> {
 protected:
  void SetUp() override {
    installHeavenRewardPath();
    rewards.handle = currencyRecords;
    heavenRewards() = &rewards;
    DataCenter* dc = DataCenter::sharedDataCenter();
    gs::TGameLoginUserInfo u;
    u.iUin = request::uin();
    u.iSilverBalance = 100;
    u.vecGameHerosInfo = dc->heroDataSource.getData().vecGameHerosInfo;
    u.vecUserBattle = dc->groupDataSource.getData().vecGroupInfo;
    zeltest::RunPart part;
    part.add<HeavenService>();
    run.reset(new zeltest::RunServices(u, part));
    player = &run->world();
    heaven = &run->get<HeavenService>();
    ASSERT_TRUE(run->install(server, ""));
    connect();
    screen.reset(new HeavenScene());
  }
  void TearDown() override {
    screen.reset();
    heavenRewards() = nullptr;
    RequestFixture::TearDown();
  }
  static std::vector<int> ids(const std::vector<gs::TGameHeroInfo>& heroes) {
    std::vector<int> out;
    for (const auto& h : heroes) out.push_back(h.iID);
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<int> clientHeroes() {
    return ids(DataCenter::sharedDataCenter()->heroDataSource.getData().vecGameHerosInfo);
  }

  HeavenRewardDouble rewards;
  std::unique_ptr<zeltest::RunServices> run;
  zeltest::PlayerWorld* player = nullptr;
  HeavenService* heaven = nullptr;
  std::unique_ptr<HeavenScene> screen;
};

TEST_F(HeavenWorship, TwoHeroesOutsideTheFormationLeaveThePlayerForTheBag) {
  std::vector<int> two = {13, 15};
  screen->onHeroSelected(two);
  ASSERT_EQ(screen->chosen(), two);
  screen->confirmItemAction(nullptr, nullptr);
  auto req = lastRequest<gs::TOfferingReq>(msg::Offering::kId);
  EXPECT_EQ(req.vecOfferingID, two);
  ASSERT_TRUE(pumpUntil([&] { return !rewards.shown.empty(); }));
  EXPECT_EQ(clientHeroes(), (std::vector<int>{11, 12, 14}));
  EXPECT_EQ(ids(player->player().vecGameHerosInfo), (std::vector<int>{11, 12, 14}));
  ASSERT_EQ(rewards.shown[0].size(), 1u);
  EXPECT_EQ(rewards.shown[0][0].tGoodsBriefInfo.iCount, 2 * HeavenService::kSilverPerLevel);
  EXPECT_EQ(screen->controller().animationDialog(), nullptr);
  EXPECT_TRUE(screen->chosen().empty());
}

TEST_F(HeavenWorship, AHeroOfTheFormationIsRefusedAndNobodyLeaves) {
  std::vector<int> withFormation = {13, 11};
  screen->onHeroSelected(withFormation);
  screen->confirmItemAction(nullptr, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return toastText().find("38") != std::string::npos; }));
  EXPECT_EQ(clientHeroes(), (std::vector<int>{11, 12, 13, 14, 15}));
  EXPECT_EQ(ids(player->player().vecGameHerosInfo), (std::vector<int>{11, 12, 13, 14, 15}));
  EXPECT_TRUE(rewards.shown.empty());
  EXPECT_TRUE(screen->chosen().empty());
}

// The worship formula: shipped, or updated in the writable root, it runs
// through the engine's script loader, which refuses a link out of the roots.
TEST(HeavenFormulaTest, TheUpdatedScriptRunsAndALinkOutOfTheRootsDoesNot) {
  zeltest::LuaEngineFixture fx;
  auto put = [](const std::string& root, const std::string& source) {
    std::filesystem::create_directories(root + "/Script");
    EXPECT_TRUE(
        zeltest::writeScript(root + "/Script/HeavenFormular.lua", source, zeltest::ScriptForm::kPlain));
  };
  put(fx.dirs().bundle(), "HeavenFormular = {}\nheavenFrom = 'bundle'\n");
  EXPECT_TRUE(HeavenFormular().isLoaded());
  EXPECT_EQ(fx.string("heavenFrom"), "bundle");
  put(fx.dirs().flash(), "HeavenFormular = {}\nheavenFrom = 'update'\n");
  EXPECT_TRUE(HeavenFormular().isLoaded());
  EXPECT_EQ(fx.string("heavenFrom"), "update");
  // An update that is a link to a script outside the roots is not run.
  const std::string outside = fx.dirs().flash() + "/../outside/evil.lua";
  {
    std::filesystem::create_directories(fx.dirs().flash() + "/../outside");
    EXPECT_TRUE(zeltest::writeScript(outside, "heavenFrom = 'outside'\n", zeltest::ScriptForm::kPlain));
  }
  const std::string updated = fx.dirs().flash() + "/Script/HeavenFormular.lua";
  std::filesystem::remove(updated);
  std::filesystem::create_symlink(outside, updated);
  EXPECT_FALSE(HeavenFormular().isLoaded());
  EXPECT_EQ(fx.string("heavenFrom"), "update");
}

}  // namespace
}  // namespace zelframe
