// The shop controller against the local server's shop, reached through the
// ladder's one 18088 handler as a run installs them: what the client shows
// after purchases agrees with the server's wallet and list.
#include <gtest/gtest.h>

#include <memory>

#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ShopScene/HireModel.h"
#include "client/Scene/ShopScene/ShopControler.h"
#include "client/Scene/ShopScene/ShopModel.h"
#include "client/Scene/ShopScene/model/ItemsModel.h"
#include "client/Scene/Skill/SkillModel.h"
#include "server/ForageService.h"
#include "server/PurchaseRouter.h"
#include "server/GroupService.h"
#include "server/PVPService.h"
#include "server/PlayerWorld.h"
#include "server/ShopService.h"
#include "server/RunServices.h"
#include "support/heros/RequestFixture.h"
#include "tests/client/Scene/ShopScene/ShopWorld.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;

class ShopServerTest : public zeltest::RequestFixture<zeltest::ShopWorld> {
 protected:
  void SetUp() override {
    gs::TGameLoginUserInfo u;
    u.iUin = request::uin();
    u.iSilverBalance = 10000;
    u.iIngotLeftAmount = 500;
    run.reset(new zeltest::RunServices(u, zeltest::RunPart()
                                              .add<zeltest::ForageService>()
                                              .add<zeltest::GroupService>()
                                              .add<zeltest::PVPService>()
                                              .add<zeltest::ShopService>()));
    player = &run->world();
    formations = &run->get<zeltest::GroupService>();
    forage = &run->get<zeltest::ForageService>();
    ladder = &run->get<zeltest::PVPService>();
    shop = &run->get<zeltest::ShopService>();
    ASSERT_TRUE(run->install(server, ""));
    connect();
    ASSERT_NE(MainModel::sharedModel(), nullptr);
    MainModel::sharedModel()->getMainParam()->silverBalance = u.iSilverBalance;
    MainModel::sharedModel()->getMainParam()->ingotLeftAmount = u.iIngotLeftAmount;
    DataCenter::sharedDataCenter()->mainCityDataSource.getData().iSilverBalance = u.iSilverBalance;
    DataCenter::sharedDataCenter()->mainCityDataSource.getData().iIngotLeftAmount = u.iIngotLeftAmount;
    model = ShopModel::sharedModel();
    ASSERT_NE(model, nullptr);
    controler.reset(new ShopControler());
  }
  void TearDown() override {
    controler.reset();
    RequestFixture::TearDown();
  }
  int clientSilver() const {
    return DataCenter::sharedDataCenter()->mainCityDataSource.getData().iSilverBalance;
  }

  std::unique_ptr<zeltest::RunServices> run;
  zeltest::PlayerWorld* player = nullptr;
  zeltest::GroupService* formations = nullptr;
  zeltest::ForageService* forage = nullptr;
  zeltest::PVPService* ladder = nullptr;
  zeltest::ShopService* shop = nullptr;
  std::unique_ptr<ShopControler> controler;
  ShopModel* model = nullptr;
};

// Goods 102: five souls for 4000 silver; goods 104: two units of a skill
// for 60 ingots each.
TEST_F(ShopServerTest, BuyingTwiceLeavesWalletAndListAgreeing) {
  controler->requestShopGoodsInfo();
  ASSERT_TRUE(pumpUntil([&] { return !model->getShopGoodsData().empty(); }));
  EXPECT_EQ(model->getShopVipGiftsData().size(), size_t(zeltest::ShopService::kMaxVip + 1));
  controler->requestBuyShopGoods(102, 1);
  ASSERT_TRUE(pumpUntil([&] { return clientSilver() == 6000; }));
  controler->requestBuyShopGoods(102, 1);
  ASSERT_TRUE(pumpUntil([&] { return clientSilver() == 2000; }));
  EXPECT_EQ(player->player().iSilverBalance, clientSilver());
  ASSERT_EQ(player->player().vecSoul.size(), 1u);
  EXPECT_EQ(player->player().vecSoul[0].iCount, 10);

  ASSERT_NE(model->getGoodParaByMallID(104), nullptr);
  controler->requestBuyShopGoods(104, 1);
  controler->requestBuyShopGoods(104, 1);
  ASSERT_TRUE(pumpUntil([&] { return model->getGoodParaByMallID(104) == nullptr; }));
  EXPECT_EQ(player->player().vecGameSkill.size(), 2u);

  // A VIP gift spends the same wallet's ingots.
  controler->requestBuyShopGoods(201, 1);
  ASSERT_TRUE(pumpUntil([&] { return model->getIngotLeftAmount() == 300; }));
  EXPECT_EQ(player->player().iIngotLeftAmount, 300);
  ASSERT_NE(ItemsModel::sharedModel()->getItem(321), nullptr);

  shop->setError(12);
  const size_t before = model->getShopGoodsData().size();
  controler->requestShopGoodsInfo();
  ASSERT_TRUE(pumpUntil([&] { return toastText() == "服务器返回错误码 = 12"; }));
  EXPECT_EQ(model->getShopGoodsData().size(), before);
}

// Goods the item list does not hold (a skill, a hero) reach the lists that
// show them at once, by the bag the reply carries with the new instances'
// ids, and the goods' owned counts follow.
TEST_F(ShopServerTest, BoughtSkillsAndHeroesReachTheirListsAndOwnedCounts) {
  controler->requestShopGoodsInfo();
  ASSERT_TRUE(pumpUntil([&] { return model->getGoodParaByMallID(104) != nullptr; }));
  SkillModel* skills = SkillModel::sharedModel();
  ASSERT_NE(skills, nullptr);
  auto held = [&](int skillId) {
    int n = 0;
    for (_TSkillPara* s : skills->getSkillParaInfoList()) n += s && s->skillId == skillId;
    return n;
  };
  const int skillsBefore = held(40001);
  const int skillOwned = model->getGoodParaByMallID(104)->iNumOwn;
  EXPECT_EQ(skillOwned, skillsBefore);
  controler->requestBuyShopGoods(104, 1);
  ASSERT_TRUE(pumpUntil([&] { return held(40001) == skillsBefore + 1; }));
  ASSERT_EQ(player->player().vecGameSkill.size(), 1u);
  EXPECT_NE(skills->searchSkillParaById(player->player().vecGameSkill[0].iID), nullptr);
  ASSERT_NE(model->getGoodParaByMallID(104), nullptr);
  EXPECT_EQ(model->getGoodParaByMallID(104)->iNumOwn, skillOwned + 1);

  // A hero for 300 ingots, after the skill's 60.
  const int heroOwned = model->getGoodParaByMallID(101)->iNumOwn;
  controler->requestBuyShopGoods(101, 1);
  ASSERT_TRUE(pumpUntil([&] { return model->getGoodParaByMallID(101)->iNumOwn == heroOwned + 1; }));
  EXPECT_EQ(player->player().iIngotLeftAmount, 140);
  EXPECT_EQ(DataCenter::sharedDataCenter()->mainCityDataSource.getData().iIngotLeftAmount, 140);
  ASSERT_EQ(player->player().vecGameHerosInfo.size(), 1u);
  EXPECT_NE(DataCenter::sharedDataCenter()->heroDataSource.findHero(player->player().vecGameHerosInfo[0].iID),
            nullptr);
}

// Goods 108: 50 forage for 1000 silver; both balances read as the world's.
TEST_F(ShopServerTest, ABoughtCurrencyReachesItsBalanceBesideThePrice) {
  MainData& main = DataCenter::sharedDataCenter()->mainCityDataSource.getData();
  main.tAutoIncreaseGoods.iForage = player->player().stAutoIncreaseGoods.iForage;
  controler->requestShopGoodsInfo();
  ASSERT_TRUE(pumpUntil([&] { return model->getGoodParaByMallID(108) != nullptr; }));
  const int grain = main.tAutoIncreaseGoods.iForage;
  controler->requestBuyShopGoods(108, 1);
  ASSERT_TRUE(pumpUntil([&] { return clientSilver() == 9000; }));
  EXPECT_EQ(main.tAutoIncreaseGoods.iForage, grain + 50);
  EXPECT_EQ(player->player().stAutoIncreaseGoods.iForage, main.tAutoIncreaseGoods.iForage);
  EXPECT_EQ(player->player().iSilverBalance, 9000);
}

// Copper (kind 1): 3 free a day; silver (2): 1 free, then 100 ingots; gold
// (3): its free hire hours away.
TEST_F(ShopServerTest, HiresFreeThenForIngotsAndWalletHeroesAndListsAgree) {
  HireController hiring;
  std::vector<size_t> told;
  hiring.setNetMsgNotify([&](std::vector<gs::TGameHeroInfo>& h, std::vector<gs::TUserHeroSoul>& s) {
    told.push_back(h.size() * 10 + s.size());
  });
  HireModel* hires = HireModel::sharedModel();
  ASSERT_NE(hires, nullptr);
  HireController::requetShopGainSageList(0, false);
  ASSERT_TRUE(pumpUntil([&] { return hires->getHireParamList()->size() == 3u; }));
  EXPECT_EQ(hires->getShowHeroNum(), zeltest::ShopService::kPreviewHeads);
  EXPECT_TRUE(hires->getHireParma(3)->hasTime());
  EXPECT_TRUE(hires->getHireParma(2)->hasFreeOppotunities());
  std::vector<gs::TGameHeroInfo>& clientHeroes =
      DataCenter::sharedDataCenter()->heroDataSource.getData().vecGameHerosInfo;
  const size_t heroesBefore = clientHeroes.size();

  HireController::requetShopGainSageDo(2);  // free
  ASSERT_TRUE(pumpUntil([&] { return told.size() == 1u; }));
  EXPECT_EQ(told[0], 10u);
  EXPECT_EQ(player->player().iIngotLeftAmount, 500);
  EXPECT_FALSE(hires->getHireParma(2)->hasFreeOppotunities());
  HireController::requetShopGainSageDo(2);  // for ingots
  ASSERT_TRUE(pumpUntil([&] { return told.size() == 2u; }));
  EXPECT_EQ(player->player().iIngotLeftAmount, 400);
  EXPECT_EQ(DataCenter::sharedDataCenter()->mainCityDataSource.getData().iIngotLeftAmount, 400);
  EXPECT_EQ(clientHeroes.size(), heroesBefore + 2);
  ASSERT_EQ(player->player().vecGameHerosInfo.size(), 2u);
  EXPECT_EQ(clientHeroes.back().iID, player->player().vecGameHerosInfo.back().iID);

  HireController::requetShopGainSageDo(1);  // copper: a soul, free
  ASSERT_TRUE(pumpUntil([&] { return told.size() == 3u; }));
  EXPECT_EQ(told[2], 1u);
  ASSERT_EQ(player->player().vecSoul.size(), 1u);
  EXPECT_EQ(player->player().iSilverBalance, 10000);

  // The next list shows the hires used.
  HireController::requetShopGainSageList(0, false);
  ASSERT_TRUE(pumpUntil([&] { return hires->getHireParma(1)->tShopGainSageInfo.iNowUsedFreeTimes == 1; }));
  EXPECT_EQ(hires->getHireParma(2)->tShopGainSageInfo.iNowUsedFreeTimes, 1);
  HireController::requetShopGainSageDo(9);
  ASSERT_TRUE(pumpUntil([&] { return toastText() == "纳贤请求失败"; }));
  EXPECT_EQ(told.size(), 3u);
}

}  // namespace
}  // namespace zelframe
