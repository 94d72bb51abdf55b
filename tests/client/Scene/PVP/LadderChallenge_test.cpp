// One challenge as the player plays it, against the local server's ladder
// over the demo login: "天梯" opens the page, the row above the player's
// brings its stage in, its button asks for the fight, the versus splash
// leads to the fight and its result, and the ladder is rebuilt with the
// swapped ranks; taps on the old rows during the splash reach nothing.
#include <gtest/gtest.h>

#include <memory>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/FightResult/PVPFightResultScene.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/PVP/PVPItem.h"
#include "client/Scene/PVP/PVPMeStage.h"
#include "client/Scene/PVP/PVPSkyLadder.h"
#include "client/Scene/PVP/model/PVPModel.h"
#include "server/ForageService.h"
#include "server/PurchaseRouter.h"
#include "server/GroupService.h"
#include "server/GameTestServer.h"
#include "server/PVPService.h"
#include "server/PlayerWorld.h"
#include "server/RunServices.h"
#include "support/gameserver/GameConnection.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"
#include "support/screens/FramesUntil.h"

using namespace zelframe;
using zeltest::PVPService;

namespace {

// The fight's replay runs on the set clock: frames, not seconds.
const int kFightMs = 120000;

class LadderChallenge : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    state.login("10001");
    GameSvrClientProto::TGameLoginUserInfo* me = DataCenter::sharedDataCenter()->getGameLoginUserInfo();
    ASSERT_NE(me, nullptr);
    run.reset(new zeltest::RunServices(*me, zeltest::RunPart()
                                                .add<zeltest::ForageService>()
                                                .add<zeltest::GroupService>()
                                                .add<zeltest::PVPService>()));
    player = &run->world();
    formations = &run->get<zeltest::GroupService>();
    forage = &run->get<zeltest::ForageService>();
    ladder = &run->get<zeltest::PVPService>();
    ASSERT_TRUE(run->install(server, ""));
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(zeltest::connectTo(*stage.system().getCommunicationMgr(), server));
  }
  void TearDown() override { server.stop(); }
  // Frames until the condition holds (false when it never does).
  bool framesUntil(const std::function<bool()>& done, int stageMs = 10000) {
    return zeltest::framesUntil(stage, done, stageMs);
  }
  PVPItem* rowOfRank(PVPSkyLadder* page, int rank) {
    for (PVPItem* r : page->getRows())
      if (r->getPlayerPara() && r->getPlayerPara()->iRank == rank) return r;
    return nullptr;
  }
  PVPFightResultScene* resultShown() {
    for (Component* c = &stage.system(); c;) {
      Component* top = c->getPopComponent();
      if (auto* r = dynamic_cast<PVPFightResultScene*>(top)) return r;
      c = top;
    }
    if (Component* shown = SystemManager::getRoot())
      if (auto* r = dynamic_cast<PVPFightResultScene*>(shown->getPopComponent())) return r;
    return nullptr;
  }

  zeltest::ProtocolState state;
  screens::Stage stage;
  zeltest::GameTestServer server;
  std::unique_ptr<zeltest::RunServices> run;
  zeltest::PlayerWorld* player = nullptr;
  zeltest::GroupService* formations = nullptr;
  zeltest::ForageService* forage = nullptr;
  zeltest::PVPService* ladder = nullptr;
};

TEST_F(LadderChallenge, FromTheLadderEntryThroughTheFightToTheRebuiltLadder) {
  RootScene* root = screens::showRootScene(stage);
  ASSERT_TRUE(root->gotoAlliance());
  auto* page = dynamic_cast<PVPSkyLadder*>(root->getMainUI());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(framesUntil([&] { return !page->getRows().empty(); }));
  ASSERT_EQ(page->getRecordCount(), static_cast<size_t>(PVPService::kRows));
  ASSERT_NE(page->getOwnStage()->getPVPPara(), nullptr);
  const int mine = page->getOwnStage()->getPVPPara()->iRank;
  EXPECT_EQ(mine, PVPService::kStartRank);

  PVPItem* target = rowOfRank(page, mine - 1);
  ASSERT_NE(target, nullptr);
  page->itemFocusChangedListener(nullptr, target);
  stage.frames(30);  // the stages' slides
  PVPMeStage* opponent = page->getOpponentStage();
  ASSERT_NE(opponent, nullptr);
  ASSERT_NE(opponent->getButton(), nullptr);
  EXPECT_EQ(opponent->getButton()->GetID(), PVPMeStage::kChallengeSprite);
  opponent->onButton(opponent->getButton(), nullptr);

  // Granted: the splash runs over the old ladder, whose taps reach nothing.
  ASSERT_TRUE(framesUntil([&] { return page->isFightGranted(); }));
  EXPECT_TRUE(page->isKeyBlocked());
  page->itemFocusChangedListener(nullptr, rowOfRank(page, mine - 2));
  EXPECT_EQ(page->getCurrentOpponent()->iRank, mine - 1);
  // The splash ends: the page is rebuilt with the new ranks, the fight loads.
  ASSERT_TRUE(framesUntil([&] { return !page->isFightGranted(); }));
  const bool won = PVPModel::sharedModel()->getPVPFightSequence() &&
                   PVPModel::sharedModel()->getPVPFightSequence()->iWin == 0;
  ASSERT_NE(page->getOwnStage()->getPVPPara(), nullptr);
  EXPECT_EQ(page->getOwnStage()->getPVPPara()->iRank, won ? mine - 1 : mine);
  EXPECT_EQ(page->getCurrentOpponent(), nullptr);
  EXPECT_EQ(ladder->attempts(), PVPService::kStartAttempts - 1);

  // The fight plays to its result; leaving it shows the rebuilt ladder.
  ASSERT_TRUE(framesUntil([&] { return resultShown() != nullptr; }, kFightMs));
  PVPFightResultScene* result = resultShown();
  result->callBackHide(nullptr, nullptr);
  ASSERT_TRUE(framesUntil([&] { return !page->isKeyBlocked(); }));
  EXPECT_EQ(root->getMainUI(), page);
}

}  // namespace
