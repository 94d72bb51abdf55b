// The equipment controllers' requests and replies through the local
// server's equipment service, over the small equipment world (EquipWorld.h).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/ServerResult.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "client/Scene/Equipment/EquipControler.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "server/RunServices.h"
#include "server/GameTestServer.h"
#include "support/gameserver/GameConnection.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"
#include "tests/client/Scene/Equipment/EquipWorld.h"
#include "support/heros/RequestFixture.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
using zeltest::EquipmentService;

struct Notices : Observer {
  void updateSelf(void* p) override {
    auto* param = static_cast<ObserverParam*>(p);
    ids.push_back(param ? param->id : -1);
    if (param && param->id == EquipModel::kNotifyUpgraded && param->updateData)
      crit = static_cast<EquipUpgradeNotice*>(param->updateData)->critFlag;
  }
  std::vector<int> ids;
  int crit = -1;
};

class EquipRequests : public zeltest::RequestFixture<zeltest::EquipWorld> {
 protected:
  void start(EquipmentService::Options options = EquipmentService::Options()) {
    // This world's formula script prices a step from level L at L x 100.
    options.upgradeCost = [](int, int level) { return 100LL * level; };
    DataCenter* dc = DataCenter::sharedDataCenter();
    dc->equipDataSource.notifyObservers(nullptr);  // the model takes what the test changed
    GameSvrClientProto::TGameLoginUserInfo player;
    player.vecEquipmentInfo = dc->equipDataSource.getData().vecEquipSimpleInfo;
    player.vecEquipDebris = dc->equipDebrisDataSource.getData();
    player.iSilverBalance = dc->mainCityDataSource.getData().iSilverBalance;
    player.iIngotLeftAmount = 30;
    player.iLevel = dc->mainCityDataSource.getData().iLevel;
    run.reset(new zeltest::RunServices(player, zeltest::RunPart().add<EquipmentService>(options)));
    service = &run->get<EquipmentService>();
    ASSERT_TRUE(run->install(server, ""));
    connect();
  }
  // The reply is taken only while pumping: a fresh toast shows its text.
  bool waitForToast() {
    Toast::destroyInstance();
    return pumpUntil([&] { return !toastText().empty(); });
  }
  EquipModel* equips() { return EquipModel::sharedModel(); }
  int silver() { return DataCenter::sharedDataCenter()->mainCityDataSource.getData().iSilverBalance; }
  int level(int id) {
    _TEquipmentPara* p = equips()->searchEquipParaById(id);
    return p ? p->equipLevel : -1;
  }

  std::unique_ptr<zeltest::RunServices> run;
  EquipmentService* service = nullptr;
  EquipControler equip;
  EquipSellControler sell;
};

// Level 1 to 2 costs 100, 2 to 3 costs 200; the player (level 4) has 250.
TEST_F(EquipRequests, UpgradeRaisesThePieceAndStoresTheSilverLeft) {
  start();
  Notices watch;
  equips()->addObserver(&watch);
  equips()->setDstEquipID(63);
  equip.sendEquipUpLevelReq(9999);
  ASSERT_TRUE(pumpUntil([&] { return level(63) != 1; }));
  gs::TEquipUpLevelReq req;
  zeltest::GamePacket p;
  ASSERT_TRUE(server.waitForRequest(msg::EquipUpgrade::kId, &p));
  oyb::WyzReader is(p.payload.data(), p.payload.size());
  req.readFrom(is);
  EXPECT_EQ(req.mapEquipUpLevel, (std::map<int, int>{{63, 9999}}));
  EXPECT_EQ(level(63), 2);  // the second step is 200 more than the 150 left
  EXPECT_EQ(silver(), 150);
  EXPECT_EQ(service->player().silver, 150);
  EXPECT_EQ(watch.ids, std::vector<int>{EquipModel::kNotifyUpgraded});
  EXPECT_EQ(watch.crit, 0);
  EXPECT_EQ(equips()->searchEquipParaById(63)->iIsCrit, 0);
  equips()->removeObserver(&watch);
}

TEST_F(EquipRequests, ACriticalUpgradeGainsALevelMoreAndCarriesItsFlag) {
  EquipmentService::Options every;
  every.critEvery = 1;
  start(every);
  equips()->setDstEquipID(63);
  equip.sendEquipUpLevelReq(1);
  ASSERT_TRUE(pumpUntil([&] { return level(63) != 1; }));
  EXPECT_EQ(level(63), 3);
  EXPECT_EQ(silver(), 150);  // the extra level is free
  EXPECT_EQ(equips()->searchEquipParaById(63)->iIsCrit, 1);
}

// 62 stands above the player's level 4 (a step may start at the player's
// level, as the screen's price walk counts); 50 silver pays no step.
TEST_F(EquipRequests, RefusedUpgradesShowTheirTextOrCodeAndChangeNothing) {
  DataCenter::sharedDataCenter()->equipDataSource.getData().vecEquipSimpleInfo[1].iEquipLevel = 5;
  world.setSilver(50);
  start();
  struct Case {
    const char* name;
    int piece;
    std::string toast;
  };
  const std::string code = "错误码：";
  for (const Case& c :
       {Case{"no such piece", 99, code + std::to_string(GameSvrClientProto::E_SVR_RET_ITEM_NOT_EXIST)},
        Case{"above the player's level", 62,
             code + std::to_string(GameSvrClientProto::E_SVR_RET_EQUIP_TOP_LEVEL)},
        Case{"short of silver", 63, "银两不足，无法升级"}}) {
    SCOPED_TRACE(c.name);
    equips()->setDstEquipID(c.piece);
    equip.sendEquipUpLevelReq(1);
    ASSERT_TRUE(waitForToast());
    EXPECT_EQ(toastText(), c.toast);
  }
  EXPECT_EQ(level(62), 5);
  EXPECT_EQ(level(63), 1);
  EXPECT_EQ(silver(), 50);
  EXPECT_EQ(service->player().silver, 50);
}

TEST_F(EquipRequests, EvolutionConsumesPiecesOfTheSameKind) {
  start();
  Notices watch;
  equips()->addObserver(&watch);
  std::vector<int> materials{63, 64};
  equip.sendEquipEvolutionReq(61, materials);
  ASSERT_TRUE(pumpUntil([&] { return !equips()->searchEquipParaById(63); }));
  EXPECT_EQ(equips()->searchEquipParaById(64), nullptr);
  // The demo formula's 3 points a rank-0 piece: 6, rank 0 takes 3, 3 of rank 1's 6 are left.
  EXPECT_EQ(equips()->searchEquipParaById(61)->iEvolutionLevel, 1);
  EXPECT_EQ(equips()->searchEquipParaById(61)->iEvolution, 3);
  EXPECT_EQ(watch.ids, std::vector<int>{EquipModel::kNotifyEvolved});
  equips()->removeObserver(&watch);
  // The robe is of another kind than the sword, either way round.
  for (std::vector<int> bad : {std::vector<int>{62}, std::vector<int>{61}}) {
    equip.sendEquipEvolutionReq(bad[0] == 62 ? 61 : 62, bad);
    ASSERT_TRUE(waitForToast());
    EXPECT_EQ(toastText(), "错误码：" + std::to_string(GameSvrClientProto::E_SVR_RET_PARA_ERROR));
  }
  EXPECT_NE(equips()->searchEquipParaById(62), nullptr);
}

// Fragment 700 needs 3; the service composes with its debrisPerPiece.
TEST_F(EquipRequests, ComposingAtTheNeededCountAddsThePieceAndDropsTheKind) {
  EquipmentService::Options three;
  three.debrisPerPiece = 3;
  three.debrisEquip[700] = 500;
  start(three);
  std::vector<int> kinds;
  struct Debris : Observer {
    void updateSelf(void* p) override { ids.push_back(p ? static_cast<ObserverParam*>(p)->id : -1); }
    std::vector<int> ids;
  } watch;
  DataCenter::sharedDataCenter()->equipDebrisDataSource.addObserver(&watch);
  equip.sendEquipDebirsComposeReq(700);
  ASSERT_TRUE(pumpUntil([&] { return equips()->searchEquipParaById(65) != nullptr; }));
  EXPECT_EQ(equips()->searchEquipParaById(65)->equipId, 500);
  EXPECT_EQ(equips()->searchEquipParaById(65)->equipLevel, 1);
  for (const gs::TUserEquipDebris& d : DataCenter::sharedDataCenter()->equipDebrisDataSource.getData())
    kinds.push_back(d.iDebrisID);
  EXPECT_EQ(kinds, (std::vector<int>{701, 702, 703}));
  EXPECT_EQ(watch.ids, std::vector<int>{DEBRIS_NOTIFY_UPDATE});
  DataCenter::sharedDataCenter()->equipDebrisDataSource.removeObserver(&watch);
  // None left: below the needed count.
  equip.sendEquipDebirsComposeReq(700);
  ASSERT_TRUE(waitForToast());
  EXPECT_EQ(toastText(),
            "错误码：" + std::to_string(GameSvrClientProto::E_SVR_RET_EQUIP_DEBRIS_ID_NOT_EXIST));
  equip.sendEquipDebirsComposeReq(701);
  ASSERT_TRUE(waitForToast());
  EXPECT_EQ(toastText(),
            "错误码：" + std::to_string(GameSvrClientProto::E_SVR_RET_EQUIP_DEBRIS_COUNT_NOT_ENOUGH));
}

// 63 (level 1) pays 20 silver; 64 ranked 1 pays 40 silver and 1 ingot.
TEST_F(EquipRequests, ASaleShowsWhatItPaidInTheCurrencyItPaidIn) {
  DataCenter::sharedDataCenter()->equipDataSource.getData().vecEquipSimpleInfo[3].iEvolutionLevel = 1;
  start();
  struct Sold : Observer {
    void updateSelf(void* p) override { ids.push_back(p ? static_cast<ObserverParam*>(p)->id : -1); }
    std::vector<int> ids;
  } watch;
  EquipSellModel* sales = ModelManager::sharedInstance()->getEquipSellModel();
  ASSERT_NE(sales, nullptr);
  sales->addObserver(&watch);
  std::vector<int> ids{63};
  sell.sendShopEquipSellReq(ids);
  ASSERT_TRUE(waitForToast());
  EXPECT_EQ(toastText(), "出售成功，获得20银两");
  EXPECT_EQ(silver(), 270);
  EXPECT_EQ(equips()->searchEquipParaById(63), nullptr);
  EXPECT_EQ(watch.ids, std::vector<int>{EquipSellModel::kNotifySold});
  ids = {64};
  sell.sendShopEquipSellReq(ids);
  ASSERT_TRUE(waitForToast());
  EXPECT_EQ(toastText(), "出售成功，获得1金条");  // the second of two toasts
  EXPECT_EQ(silver(), 310);
  EXPECT_EQ(DataCenter::sharedDataCenter()->mainCityDataSource.getData().iIngotLeftAmount, 31);
  sales->removeObserver(&watch);
}

TEST_F(EquipRequests, ARefusedSaleIsShownWithItsCodeAndReason) {
  start();
  std::vector<int> worn{61};
  sell.sendShopEquipSellReq(worn);
  ASSERT_TRUE(waitForToast());
  const std::string refused = "请求待出售装备列表信息出错,errorcode:";
  EXPECT_EQ(toastText(), refused + std::to_string(GameSvrClientProto::E_SVR_RET_AT_BATTLES_EQUIP) +
                             "错误原因:已佩戴的装备不能出售");
  std::vector<int> none;
  sell.sendShopEquipSellReq(none);
  ASSERT_TRUE(waitForToast());
  EXPECT_EQ(toastText(), refused + std::to_string(GameSvrClientProto::E_SVR_RET_PARA_ERROR));
  EXPECT_NE(equips()->searchEquipParaById(61), nullptr);
}

}  // namespace
}  // namespace zelframe
