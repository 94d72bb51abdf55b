// The official positions against the local server's positions over the hero
// world's player: the table and the prestige, a hero set, then moved to
// another position (its old one emptied, the holder there released), a
// locked position refused, a position emptied.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/LordScene/LordControllerPosition.h"
#include "client/Scene/LordScene/LordPositionModel.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "server/LordPositionService.h"
#include "server/PlayerWorld.h"
#include "server/RunServices.h"
#include "support/heros/HeroWorld.h"
#include "support/heros/RequestFixture.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
using zeltest::LordPositionService;

struct PositionsTold : Observer {
  int table = 0, designated = 0;
  void updateSelf(void* p) override {
    auto* param = static_cast<ObserverParam*>(p);
    if (param && param->id == LordPositionModel::kNotifyDesignated)
      ++designated;
    else
      ++table;
  }
};

class PositionServer : public zeltest::RequestFixture<zeltest::HeroWorld> {
 protected:
  static constexpr int kPrestige = 120;  // positions 1 to 3 open

  void SetUp() override {
    DataCenter* dc = DataCenter::sharedDataCenter();
    gs::TGameLoginUserInfo u;
    u.iUin = request::uin();
    u.vecGameHerosInfo = dc->heroDataSource.getData().vecGameHerosInfo;
    u.iPrestigeCount = kPrestige;
    // The login's popularity is no second prestige.
    u.iParam30 = 30;
    zeltest::RunPart part;
    LordPositionService::Options o;
    o.holders = {{2, 12}};
    part.add<LordPositionService>(o);
    run.reset(new zeltest::RunServices(u, part));
    player = &run->world();
    positions = &run->get<LordPositionService>();
    ASSERT_TRUE(run->install(server, ""));
    connect();
    ASSERT_NE(LordPositionModel::sharedModel(), nullptr);
    LordPositionModel::sharedModel()->addObserver(&told);
    control.reset(new LordControllerPosition(nullptr));
  }
  void TearDown() override {
    control.reset();
    if (LordPositionModel* m = LordPositionModel::sharedModel()) m->removeObserver(&told);
    RequestFixture::TearDown();
  }
  LordPositionModel& model() { return *LordPositionModel::sharedModel(); }
  // Group 1 of the hero in the client's source, or {-1} without one.
  std::vector<int> clientGroup(int hero) {
    gs::TGameHeroInfo* h = DataCenter::sharedDataCenter()->heroDataSource.findHero(hero);
    auto it = h ? h->mapBuff.find(1) : std::map<int, std::vector<int>>::iterator();
    if (!h || it == h->mapBuff.end()) return {-1};
    return std::vector<int>(it->second.begin(), it->second.end());
  }
  std::vector<int> serverGroup(int hero) {
    for (const gs::TGameHeroInfo& h : player->player().vecGameHerosInfo) {
      if (h.iID != hero) continue;
      auto it = h.mapBuff.find(1);
      return it == h.mapBuff.end() ? std::vector<int>{-1}
                                   : std::vector<int>(it->second.begin(), it->second.end());
    }
    return {-2};
  }
  void assign(int position, int hero) {
    const int before = told.designated;
    control->requestPositionAssign(position, hero);
    ASSERT_TRUE(pumpUntil([&] { return told.designated > before; }));
  }

  std::unique_ptr<zeltest::RunServices> run;
  zeltest::PlayerWorld* player = nullptr;
  LordPositionService* positions = nullptr;
  std::unique_ptr<LordControllerPosition> control;
  PositionsTold told;
};

TEST_F(PositionServer, AHeroMovedFromAnotherPositionLeavesItAndReleasesTheHolder) {
  control->requestPositionInfo();
  ASSERT_TRUE(pumpUntil([&] { return told.table > 0 && model().allPositions().size() == 18u; }));
  EXPECT_EQ(ModelManager::sharedInstance()->getLordModel()->lordParam().iCurPrestige, kPrestige);
  EXPECT_EQ(model().getPositionHero(2), 12);
  EXPECT_EQ(model().getPrestigeCount(3), 100);
  EXPECT_EQ(model().getPositionBuff(2), 302);

  // Hero 11 into position 1: buff 301 only (an odd position).
  assign(1, 11);
  EXPECT_EQ(model().newPosition(), 1);
  EXPECT_EQ(model().releasedHero(), -1);
  EXPECT_EQ(clientGroup(11), (std::vector<int>{301}));
  EXPECT_EQ(serverGroup(11), (std::vector<int>{301}));

  // Then into position 2, held by 12: position 1 is emptied, 12 released.
  assign(2, 11);
  EXPECT_EQ(model().newPosition(), 2);
  EXPECT_EQ(model().releasedHero(), 12);
  EXPECT_EQ(model().getPositionHero(1), -1);
  EXPECT_EQ(model().getPositionHero(2), 11);
  EXPECT_EQ(model().getPositionIdByHeroId(11), 2);
  EXPECT_EQ(clientGroup(11), (std::vector<int>{302, 402}));
  EXPECT_EQ(clientGroup(12), (std::vector<int>{-1}));
  EXPECT_EQ(serverGroup(11), (std::vector<int>{302, 402}));
  EXPECT_EQ(serverGroup(12), (std::vector<int>{-1}));

  // Position 4 needs 150: refused, nothing changes.
  control->requestPositionAssign(4, 13);
  ASSERT_TRUE(pumpUntil([&] {
    return toastText().find(std::to_string(GameSvrClientProto::E_SVR_RET_POPULARITY_NOT_ENOUGH)) !=
           std::string::npos;
  }));
  EXPECT_EQ(model().getPositionHero(4), -1);
  EXPECT_EQ(serverGroup(13), (std::vector<int>{-1}));

  // Emptied: the holder loses its buffs on both sides; no new position.
  assign(2, -1);
  EXPECT_EQ(model().newPosition(), -1);
  EXPECT_EQ(model().releasedHero(), 11);
  EXPECT_TRUE(model().heldPositions().empty());
  EXPECT_EQ(clientGroup(11), (std::vector<int>{-1}));
  EXPECT_EQ(serverGroup(11), (std::vector<int>{-1}));

  // A fresh table agrees with what the client patched.
  const auto patched = model().allPositions();
  const int tables = told.table;
  control->requestPositionInfo();
  ASSERT_TRUE(pumpUntil([&] { return told.table > tables; }));
  EXPECT_EQ(model().allPositions(), patched);
}

}  // namespace
}  // namespace zelframe
