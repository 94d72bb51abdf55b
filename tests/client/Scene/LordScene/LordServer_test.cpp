// The lord's wash and fate locks against the local server's lord service
// over the hero world's player: a pill wash rerolls the lord and keeps the
// locked fate; a lock uses the item the server counts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/ServerResult.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/LordScene/LordControllerFateLock.h"
#include "client/Scene/LordScene/LordControllerInfo.h"
#include "client/Scene/LordScene/LordControllerSkillUpgrade.h"
#include "client/Scene/LordScene/LordSceneSkill.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "server/LordService.h"
#include "server/PlayerWorld.h"
#include "server/RunServices.h"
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
    if (noticeData<LordWashed>(p)) ++washes;
  }
};

class LordServer : public zeltest::RequestFixture<zeltest::HeroWorld> {
 protected:
  void SetUp() override {
    DataCenter* dc = DataCenter::sharedDataCenter();
    gs::TCustomHeroInfo& hero = dc->lordDataSource.getData().customHeroInfo;
    hero.sFateId = "1|2|3";
    hero.vecLockedFateId = {2};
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
    zeltest::RunPart part;
    part.add<LordService>();
    run.reset(new zeltest::RunServices(u, part));
    player = &run->world();
    lord = &run->get<LordService>();
    ASSERT_TRUE(run->install(server, ""));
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

  std::unique_ptr<zeltest::RunServices> run;
  zeltest::PlayerWorld* player = nullptr;
  LordService* lord = nullptr;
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
  ASSERT_TRUE(pumpUntil([&] {
    return toastText().find(std::to_string(GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_WASH_CAPS)) !=
           std::string::npos;
  }));
  EXPECT_EQ(clientLord().iTotalWashTimes, 1);
}

TEST_F(LordServer, ALockUsesTheServersItem) {
  ModelManager::sharedInstance()->getLordModel()->lordParam().iFateLockCount = 1;
  LordControllerFateLock control(nullptr);
  control.requestFateLockReq(GameEnum::E_OPERATE_FATE_LOCK, 3);
  ASSERT_TRUE(pumpUntil([&] { return clientLord().vecLockedFateId.size() == 2; }));
  EXPECT_EQ(clientLord().vecLockedFateId, (std::vector<int>{2, 3}));
  EXPECT_EQ(ModelManager::sharedInstance()->getLordModel()->lordParam().iFateLockCount, 0);
  EXPECT_EQ(player->player().vecItemInfo.size(), 0u);
  for (const gs::TUserItemInfo& i : DataCenter::sharedDataCenter()->itemsDataSource.getData().vecItems)
    EXPECT_NE(i.iItemID, LordService::kFateLockItem);
}

}  // namespace
}  // namespace zelframe

namespace zelframe {
namespace {

class LordSkillServer : public LordServer {
 protected:
  void SetUp() override {
    LordServer::SetUp();
    gs::TCustSkill used, other, locked;
    used.iCustSkillSlot = 2;
    used.iCustSkillLevel = 1;
    used.iCustSkillProgress = 40;
    used.iCustSkillFlag = 1;
    other = used;
    other.iCustSkillSlot = 4;
    other.iCustSkillProgress = 0;
    locked.iCustSkillSlot = 7;
    gs::TUserHeroSoul soul;
    soul.iSoulID = 101;
    soul.iCount = 12;
    player->change([&](gs::TGameLoginUserInfo& u) {
      u.stCustomHeroInfo.mapCustSkill = {{2, used}, {4, other}, {7, locked}};
      u.stCustomHeroInfo.iSkillSlot = 2;
      u.vecSoul = {soul};
      return 0;
    });
    clientLord().mapCustSkill = player->player().stCustomHeroInfo.mapCustSkill;
    clientLord().iSkillSlot = 2;
    DataCenter::sharedDataCenter()->updateSoulInfoList({soul});
  }
};

TEST_F(LordSkillServer, TheSkillInUseIsAnUnlockedOneOfTheLords) {
  LordControllerSkillInfo control(nullptr, nullptr);
  control.requestLoadSkill(7);
  ASSERT_TRUE(pumpUntil([&] {
    return toastText().find(std::to_string(GameSvrClientProto::E_SVR_RET_CUST_SKILL_NOT_OPEN)) !=
           std::string::npos;
  }));
  EXPECT_EQ(clientLord().iSkillSlot, 2);
  control.requestLoadSkill(4);
  ASSERT_TRUE(pumpUntil([&] { return clientLord().iSkillSlot == 4; }));
  EXPECT_EQ(player->player().stCustomHeroInfo.iSkillSlot, 4);
}

// Twelve souls of 10 on level 1 at 40: 160 passes level 1 (100) with 60
// left; the souls leave both sides.
TEST_F(LordSkillServer, AnUpgradeTakesTheSoulsAndRaisesTheSkillOnBothSides) {
  LordControllerSkillUpgrade control(nullptr, nullptr);
  gs::TUserHeroSoul offered;
  offered.iSoulID = 101;
  offered.iCount = 13;
  std::vector<gs::TUserHeroSoul> souls = {offered};
  control.requestUpdateSkill(2, souls);
  ASSERT_TRUE(pumpUntil([&] {
    return toastText().find(std::to_string(GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_SOUL)) !=
           std::string::npos;
  }));
  EXPECT_EQ(DataCenter::sharedDataCenter()->soulDataSource.getData().vecSoul.size(), 1u);
  souls[0].iCount = 12;
  control.requestUpdateSkill(2, souls);
  ASSERT_TRUE(pumpUntil([&] { return clientLord().mapCustSkill[2].iCustSkillLevel == 2; }));
  EXPECT_EQ(clientLord().mapCustSkill[2].iCustSkillProgress, 60);
  EXPECT_TRUE(DataCenter::sharedDataCenter()->soulDataSource.getData().vecSoul.empty());
  EXPECT_TRUE(player->player().vecSoul.empty());
  // player() hands out a copy: the skill is taken out of it by value.
  const gs::TCustSkill held = player->player().stCustomHeroInfo.mapCustSkill.at(2);
  EXPECT_EQ(held.iCustSkillLevel, 2);
  EXPECT_EQ(held.iCustSkillProgress, 60);
}

}  // namespace
}  // namespace zelframe
