// The honour exchange's controller against the local server's exchange, as
// a run installs it: what a purchase gives is the player's, on the client as
// in the world, by the time the purchase's milestone is reached.
#include <gtest/gtest.h>

#include <memory>

#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/TerritoryScene/HonorExchange/HonorExchangeController.h"
#include "client/Scene/TerritoryScene/HonorExchange/HonorModel.h"
#include "server/HeroTables.h"
#include "server/HonorExchangeService.h"
#include "server/PlayerWorld.h"
#include "server/RunServices.h"
#include "server/TerritoryService.h"
#include "support/heros/RequestFixture.h"
#include "support/territory/TerritoryTables.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
using zeltest::HonorExchangeService;

struct HonourServerWorld {
  HonourServerWorld() {
    DBSearcher::destroyInstance();
    zeltest::writeTerritoryTables(tables);
    ModelManager::sharedInstance();
  }
  ~HonourServerWorld() {
    ModelManager::destroyInstance();
    DataCenter::destroy();
    DBSearcher::destroyInstance();
  }
  zeltest::TableRoot tables;
};

int soulsHeld(const std::vector<gs::TUserHeroSoul>& souls, int id) {
  int n = 0;
  for (const gs::TUserHeroSoul& s : souls) n += s.iSoulID == id ? s.iCount : 0;
  return n;
}

class HonourServerTest : public zeltest::RequestFixture<HonourServerWorld> {
 protected:
  static constexpr int kSoulLot = 402;  // five 关羽魂魄 for 60 honour, in the first list
  void SetUp() override {
    soul.iSoulID = zeltest::herotables::soulOf(101);
    soul.iCount = 12;
    gs::TGameLoginUserInfo u;
    u.iUin = request::uin();
    u.vecSoul = {soul};
    run.reset(new zeltest::RunServices(
        u, zeltest::RunPart().add<zeltest::TerritoryService>().add<HonorExchangeService>()));
    ASSERT_TRUE(run->install(server, ""));
    connect();
    DataCenter* dc = DataCenter::sharedDataCenter();
    dc->updateSoulInfoList({soul});
    dc->territoryDataSource.getData().iHonor = run->get<zeltest::TerritoryService>().honour();
    zelResetMilestones();
  }
  void TearDown() override {
    zelResetMilestones();
    RequestFixture::TearDown();
  }
  int clientSouls() {
    return soulsHeld(DataCenter::sharedDataCenter()->soulDataSource.getData().vecSoul, soul.iSoulID);
  }
  int worldSouls() { return soulsHeld(run->world().player().vecSoul, soul.iSoulID); }

  gs::TUserHeroSoul soul;
  std::unique_ptr<zeltest::RunServices> run;
  HonorExchangeController controller;
};

// The soul lot bought: when honour-bought is reached, the client already
// holds the five souls the world gave, under the soul table's id.
TEST_F(HonourServerTest, TheSoulsBoughtAreHeldWhenThePurchaseIsReached) {
  ASSERT_GT(soul.iSoulID, 0);
  HonorExchangeController::sendHonorList(true);
  ASSERT_TRUE(pumpUntil(
      [] { return !DataCenter::sharedDataCenter()->honorDataSource.getData().vecShopGoodsInfo.empty(); }));
  int heldWhenReached = -1;
  zelOnMilestone("honour-bought", [&] { heldWhenReached = clientSouls(); });
  HonorExchangeController::sendHonorExchange(kSoulLot, 5);
  ASSERT_TRUE(pumpUntil([] { return zelMilestoneReached("honour-bought"); }));
  EXPECT_EQ(worldSouls(), 17);
  EXPECT_EQ(heldWhenReached, 17);
  EXPECT_EQ(clientSouls(), worldSouls());
  EXPECT_EQ(DataCenter::sharedDataCenter()->territoryDataSource.getData().iHonor,
            run->get<zeltest::TerritoryService>().honour());
}

}  // namespace
}  // namespace zelframe
