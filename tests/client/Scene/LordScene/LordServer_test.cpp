// The lord's wash and fate locks against the local server's lord service
// over the hero world's player: a pill wash rerolls the lord and keeps the
// locked fate; a lock uses the item the server counts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/LordScene/LordControllerFateLock.h"
#include "client/Scene/LordScene/LordControllerInfo.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "server/LordService.h"
#include "server/PlayerWorld.h"
#include "support/heros/HeroWorld.h"
#include "support/heros/RequestFixture.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
using zeltest::LordService;

struct Told : Observer {
  int washes = 0, any = 0;
  void updateSelf(void* p) override {
    ++any;
    if (p && static_cast<ObserverParam*>(p)->addData) ++washes;
  }
};

class LordServer : public zeltest::RequestFixture<zeltest::HeroWorld> {
 protected:
  void SetUp() override {
    DataCenter* dc = DataCenter::sharedDataCenter();
    gs::TCustomHeroInfo& hero = dc->lordDataSource.getData().customHeroInfo;
    hero.sFateId = "1|2|3";
    hero.vecLockedFate = {2};
    hero.iWashCapsCount = 1;
    hero.iAttackValue = hero.iDefenseValue = hero.iLeadTroopsValue = 100;
    gs::TGameLoginUserInfo u;
    u.iUin = request::uin();
    u.stCustomHeroInfo = hero;
    gs::TUserItemInfo lockItem;
    lockItem.iItemID = LordService::kFateLockItem;
    lockItem.iCount = 1;
    u.vecItemInfo = {lockItem};
    dc->itemsDataSource.getData().vecItems.push_back(lockItem);
    player.reset(new zeltest::PlayerWorld(u));
    lord.reset(new LordService(*player));
    lord->install(server);
    connect();
    dc->lordDataSource.addObserver(&told);
  }
  void TearDown() override {
    DataCenter::sharedDataCenter()->lordDataSource.removeObserver(&told);
    RequestFixture::TearDown();
  }
  gs::TCustomHeroInfo& clientLord() {
    return DataCenter::sharedDataCenter()->lordDataSource.getData().customHeroInfo;
  }

  std::unique_ptr<zeltest::PlayerWorld> player;
  std::unique_ptr<LordService> lord;
  Told told;
};

TEST_F(LordServer, APillWashRerollsTheLordAndKeepsTheLockedFate) {
  ModelManager::sharedInstance()->getLordModel()->lordParam().iWashCapsCount = 1;
  LordControllerInfo control(nullptr, nullptr);
  control.requestWashing();
  ASSERT_TRUE(pumpUntil([&] { return told.washes > 0; }));
  EXPECT_EQ(clientLord().iWashCapsCount, 0);
  EXPECT_EQ(clientLord().iTotalWashTimes, 1);
  EXPECT_EQ(clientLord().sFateId.substr(0, 2), "2|");
  EXPECT_EQ(clientLord().sFateId, player->player().stCustomHeroInfo.sFateId);
  // No pill left on the server: a second pill wash is refused there.
  ModelManager::sharedInstance()->getLordModel()->lordParam().iWashCapsCount = 1;
  control.requestWashing();
  ASSERT_TRUE(pumpUntil([&] { return toastText().find("47") != std::string::npos; }));
  EXPECT_EQ(clientLord().iTotalWashTimes, 1);
}

TEST_F(LordServer, ALockUsesTheServersItem) {
  ModelManager::sharedInstance()->getLordModel()->lordParam().iFateLockCount = 1;
  LordControllerFateLock control(nullptr);
  control.requestFateLockReq(GameEnum::E_OPERATE_FATE_LOCK, 3);
  ASSERT_TRUE(pumpUntil([&] { return clientLord().vecLockedFate.size() == 2; }));
  EXPECT_EQ(clientLord().vecLockedFate, (std::vector<int>{2, 3}));
  EXPECT_EQ(ModelManager::sharedInstance()->getLordModel()->lordParam().iFateLockCount, 0);
  EXPECT_EQ(player->player().vecItemInfo.size(), 0u);
  for (const gs::TUserItemInfo& i : DataCenter::sharedDataCenter()->itemsDataSource.getData().vecItems)
    EXPECT_NE(i.iItemID, LordService::kFateLockItem);
}

}  // namespace
}  // namespace zelframe
