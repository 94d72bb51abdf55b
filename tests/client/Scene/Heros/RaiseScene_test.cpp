// Hero training over the demo player (VIP 3, 1280 ingots, two training
// pills 60004): the VIP gates of the doubled and top kinds, the costs and
// shortages of the develop table, and the replies of the local server's
// training rules with the rise and fall markers they leave on the card.
#include <gtest/gtest.h>

#include <memory>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Icon/HeroCardIcon.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Heros/RaiseScene.h"
#include "server/HerosService.h"
#include "server/RunServices.h"
#include "tests/client/Scene/Heros/HeroStage.h"

using namespace zelframe;
using namespace herostage;
using namespace GameEnum;

namespace {

namespace gs = GameSvrClientProto;
constexpr int kPill = 60004;

class Training : public HeroStage {
 protected:
  static DataCenter* dc() { return DataCenter::sharedDataCenter(); }
  static void setVip(int level) {
    dc()->mainCityDataSource.getData().iVIPLevel = level;
    dc()->mainCityDataSource.notifyObservers(nullptr);
  }
  static void setIngots(int n) {
    dc()->mainCityDataSource.getData().iIngotLeftAmount = n;
    dc()->mainCityDataSource.notifyObservers(nullptr);
  }
  static void setPills(int n) {
    gs::TUserItemInfo pill;
    pill.iItemID = kPill;
    pill.iCount = n;
    dc()->itemsDataSource.updateData({pill}, true);
  }
  // The local server's rules over the data centre's heroes, pills and ingots.
  static std::unique_ptr<zeltest::RunServices> server() {
    gs::TGameLoginUserInfo p;
    p.vecGameHerosInfo = dc()->heroDataSource.getData().vecGameHerosInfo;
    zeltest::HerosService::Purse purse;
    purse.items = dc()->itemsDataSource.getData().vecItems;
    purse.ingots = dc()->mainCityDataSource.getData().iIngotLeftAmount;
    auto run = std::make_unique<zeltest::RunServices>(p, zeltest::RunPart().add<zeltest::HerosService>());
    run->get<zeltest::HerosService>().setPurse(purse);
    return run;
  }
  static void slide(RaiseScene& s, int position) { s.tabSwitchItemAction(nullptr, &position); }
  static std::string text(StringItem* t) { return t ? utf8(t->getString()) : "none"; }
};

TEST_F(Training, VipLevelsOpenTheTrainingKinds) {
  const struct {
    E_VIP_INDEX index;
    int level;
    bool allowed;
  } cases[] = {{E_VIP_INDEX_GENERAL_TRAIN_DOUBLED, 4, false},  {E_VIP_INDEX_GENERAL_TRAIN_DOUBLED, 5, true},
               {E_VIP_INDEX_GENERAL_TRAIN_DOUBLED, 20, true},  {E_VIP_INDEX_GENERAL_TRAIN_DOUBLED, 21, false},
               {E_VIP_INDEX_GENERAL_TRAIN_DOUBLED, -1, false}, {E_VIP_INDEX_GENERAL_TRAIN_TOP, 6, false},
               {E_VIP_INDEX_GENERAL_TRAIN_TOP, 7, true},       {static_cast<E_VIP_INDEX>(999), 10, false}};
  for (const auto& c : cases)
    EXPECT_EQ(RaiseScene::canRaiseWithVIP(c.index, c.level), c.allowed) << c.index << " " << c.level;
}

TEST_F(Training, AKindAboveThePlayersVipIsLockedButTheTapStillExplains) {
  RaiseScene s(hero(kRank2));
  EXPECT_EQ(s.getKind(), E_GENERAL_TRAIN_TYPE_COMMON);
  EXPECT_TRUE(s.isTrainEnabled());
  EXPECT_EQ(s.getKindMarker(0)->GetSubIndex(), 1);
  slide(s, 1);
  EXPECT_EQ(s.getKind(), E_GENERAL_TRAIN_TYPE_DOUBLED);
  EXPECT_EQ(s.getKindMarker(0)->GetSubIndex(), 0);
  EXPECT_EQ(s.getKindMarker(1)->GetSubIndex(), 2);
  EXPECT_FALSE(s.isTrainEnabled());
  EXPECT_EQ(s.getTrainButton()->GetSubIndex(), 2);
  s.okSelItemAction(nullptr, nullptr);
  GameDBConfigProto::TErrorInfo* row = DBSearcher::sharedInstance()->searchError(100);
  EXPECT_EQ(toastText(), row ? utf8(row->sErrorDesc) : "达到【VIP5】才能开启该功能。");
  // At VIP 5 the doubled kind opens: two pills and 20 ingots are held.
  setVip(5);
  EXPECT_TRUE(s.isTrainEnabled());
  EXPECT_EQ(s.getKindMarker(1)->GetSubIndex(), 1);
  EXPECT_EQ(text(s.getPillsNeededText()), "2");
  EXPECT_EQ(text(s.getIngotsNeededText()), "20");
  EXPECT_EQ(text(s.getIngotsOwnedText()), "拥有1280");
  // Positions outside the switch keep the kind.
  slide(s, 7);
  EXPECT_EQ(s.getKind(), E_GENERAL_TRAIN_TYPE_DOUBLED);
}

TEST_F(Training, LackingPillsAndIngotsIsOneToast) {
  setVip(7);
  setIngots(10);
  RaiseScene s(hero(kRank2));
  slide(s, 2);
  EXPECT_EQ(s.getConsumeState(), RaiseScene::kLackPills | RaiseScene::kLackIngots);
  EXPECT_FALSE(s.isTrainEnabled());
  EXPECT_EQ(s.getPillsOwnedText()->getFrontColor(), (int)0xFFB73411);
  s.okSelItemAction(nullptr, nullptr);
  EXPECT_EQ(toastText(), "当前培养丹金条不足，无法进行培养。");
  setPills(5);
  EXPECT_EQ(s.getConsumeState(), RaiseScene::kLackIngots);
  EXPECT_EQ(s.getPillsOwnedText()->getFrontColor(), (int)0xFF7B7B7B);
  s.okSelItemAction(nullptr, nullptr);
  EXPECT_EQ(toastText(), "当前金条不足，无法进行培养。");
}

TEST_F(Training, ABalanceBelowZeroIsNoShortageAndNotShown) {
  setVip(7);
  setIngots(-1);
  RaiseScene s(hero(kRank2));
  slide(s, 2);
  setPills(5);
  EXPECT_EQ(s.getConsumeState(), 0);
  EXPECT_EQ(s.getIngotsOwnedText(), nullptr);
  EXPECT_TRUE(s.isTrainEnabled());
}

TEST_F(Training, ATrainingMarksTheValuesThatRoseAndFell) {
  RaiseScene s(hero(kRank2));
  auto run = server();
  zeltest::HerosService* service = &run->get<zeltest::HerosService>();
  gs::TGeneralTrainedRsp rsp = service->train(kRank2, E_GENERAL_TRAIN_TYPE_COMMON, 1);
  ASSERT_EQ(rsp.iReturn, 0);
  const THeroParam before = *hero(kRank2);
  EXPECT_TRUE(s.execute(msg::GeneralTrain::kId, &rsp));
  // The server's rules: attack +3, defence +2, troops (HP) -5.
  ASSERT_NE(s.getHero(), nullptr);
  EXPECT_EQ(s.getHero()->getAttack(), before.getAttack() + 3);
  EXPECT_EQ(s.getHero()->getDefence(), before.getDefence() + 2);
  EXPECT_EQ(s.getHero()->getHP(), before.getHP() - 5);
  EXPECT_EQ(s.getPrevious().getAttack(), before.getAttack());
  for (int i = 0; i < 3; ++i) ASSERT_NE(s.getMarker(i), nullptr) << i;
  // The fall marker is 60 wide, the rise marker 64.
  EXPECT_EQ(s.getMarker(0)->getWidth(), 60);
  EXPECT_EQ(s.getMarker(1)->getWidth(), 64);
  EXPECT_EQ(s.getMarker(2)->getWidth(), 64);
  // The pill was spent; the ingots of the common kind are none.
  EXPECT_EQ(text(s.getPillsOwnedText()), "拥有1");
  EXPECT_EQ(dc()->mainCityDataSource.getData().iIngotLeftAmount, 1280);
  // The card shows the new values once the markers started.
  stage.frames(10);
  ASSERT_NE(s.getCard(), nullptr);
  EXPECT_EQ(s.getCard()->getCard().attack, s.getHero()->getAttack());
}

TEST_F(Training, OnlyTheChangedValueIsMarked) {
  RaiseScene s(hero(kRank2));
  gs::TGeneralTrainedRsp rsp;
  rsp.iReturn = 0;
  rsp.stGameHeroInfo = *dc()->heroDataSource.findHero(kRank2);
  rsp.stGameHeroInfo.iAttackValue += 7;
  rsp.stUserItemInfo.iItemID = kPill;
  rsp.stUserItemInfo.iCount = 1;
  rsp.iIngotLeftAmount = -1;
  s.execute(msg::GeneralTrain::kId, &rsp);
  EXPECT_EQ(s.getMarker(0), nullptr);
  EXPECT_NE(s.getMarker(1), nullptr);
  EXPECT_EQ(s.getMarker(2), nullptr);
  // A balance below 0 leaves the stored one.
  EXPECT_EQ(dc()->mainCityDataSource.getData().iIngotLeftAmount, 1280);
}

TEST_F(Training, TheTrainingTopIsADialogOtherFailuresAToast) {
  // The screen shown: the dialog pops up over it.
  auto* shown = new RaiseScene(hero(kRank2));
  stage.adopt(shown);
  RaiseScene& s = *shown;
  ASSERT_EQ(SystemManager::getRoot(), shown);
  gs::TGeneralTrainedRsp top;
  top.iReturn = RaiseScene::kResultTrainTop;
  s.execute(msg::GeneralTrain::kId, &top);
  EXPECT_EQ(s.getPopComponentsCount(), 1);
  EXPECT_EQ(s.getMarker(1), nullptr);
  auto run = server();
  zeltest::HerosService* service = &run->get<zeltest::HerosService>();
  gs::TGeneralTrainedRsp refused = service->train(4242, E_GENERAL_TRAIN_TYPE_COMMON, 1);
  ASSERT_NE(refused.iReturn, 0);
  s.execute(msg::GeneralTrain::kId, &refused);
  EXPECT_FALSE(toastText().empty());
  EXPECT_FALSE(s.execute(msg::HeroEvolution::kId, nullptr));
}

}  // namespace
