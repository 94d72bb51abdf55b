// The ladder page over the demo package and the ladder model: what each of
// the model's notices does, the six lowest rows of the entry, the opponent
// slide, the key block of a granted fight, the reward icon and the
// purchase offers, the help page.
#include <gtest/gtest.h>

#include <memory>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/MainGuideHost.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/PVP/LadderList.h"
#include "client/Scene/PVP/PVPItem.h"
#include "client/Scene/PVP/PVPMeStage.h"
#include "client/Scene/PVP/PVPSkyLadder.h"
#include "client/Scene/PVP/model/PVPGiftModel.h"
#include "client/Scene/PVP/model/PVPModel.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Tickets/TicketsProtocol.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;
namespace G = GameSvrClientProto;

namespace {

std::string utf8(const std::string& gbk) { return ZAduzev::G_CodeConverter::toUtf8(gbk); }

class LadderPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    ASSERT_NE(PVPModel::sharedModel(), nullptr);
    root = screens::showRootScene(stage);
    page = new PVPSkyLadder();
    stage.adopt(page);
  }
  // A rank list of `count` rows from rank 1; the player's at `own`.
  static void rankList(int count, int own) {
    std::vector<G::TPVPRankInfoClient> list;
    const uint32_t me = TicketsProtocol::getInstance()->getLoginInfo().getUinValue();
    for (int i = 1; i <= count; ++i) {
      G::TPVPRankInfoClient r;
      r.iUin = i == own ? me : 5000u + static_cast<uint32_t>(i);
      r.iRank = i;
      r.sName = screenkit::gbk(i == own ? "主公" : "对手");
      r.iLevel = 10;
      r.iIcon = 1;
      r.iQuality = 1;
      r.iMatchType = i == own  ? E_PVP_RANK_MATCH_TYPE_SELF
                     : i < own ? E_PVP_RANK_MATCH_TYPE_COMMON
                               : E_PVP_RANK_MATCH_TYPE_FIXED;
      r.iCombatIndex = 1000 + i;
      list.push_back(r);
    }
    PVPModel::sharedModel()->updatePvpRankList(list);
  }
  static void notify(int id) { PVPModel::sharedModel()->notifyId(id); }
  PVPItem* rowOfRank(int rank) {
    for (PVPItem* r : page->getRows())
      if (r->getPlayerPara() && r->getPlayerPara()->iRank == rank) return r;
    return nullptr;
  }

  screens::Stage stage;
  RootScene* root = nullptr;
  PVPSkyLadder* page = nullptr;
};

TEST_F(LadderPage, ARankListBuildsTheRowsTheStagesAndEntersTheLowestSixRows) {
  rankList(30, 12);
  notify(PVPModel::PVP_RANK_LIST);
  ASSERT_EQ(page->getRecordCount(), 30u);
  ASSERT_NE(page->getOwnStage(), nullptr);
  ASSERT_NE(page->getNobodyStage(), nullptr);
  EXPECT_EQ(page->getOpponentStage(), nullptr);
  ASSERT_NE(page->getOwnStage()->getPVPPara(), nullptr);
  EXPECT_EQ(page->getOwnStage()->getPVPPara()->iRank, 12);
  // At most six rows in view take part, from the bottom of the view up.
  const std::vector<PVPItem*> entered = page->entryAnimatedRows();
  ASSERT_EQ(entered.size(), 6u);
  std::unique_ptr<std::vector<Component*>> inView(page->getList()->getCurrentViewItems());
  ASSERT_NE(inView, nullptr);
  ASSERT_GT(inView->size(), 6u);
  EXPECT_EQ(entered.front(), inView->back());
}

// Thousands of ranks: rows are made for the ranks in view only, the own row
// is among them, and rows scrolled into view show their own ranks.
TEST_F(LadderPage, ThousandsOfRanksMakeOnlyTheRowsInViewAndScrollToTheirRanks) {
  rankList(5000, 4000);
  notify(PVPModel::PVP_RANK_LIST);
  ASSERT_EQ(page->getRecordCount(), 5000u);
  ASSERT_FALSE(page->getRows().empty());
  const int rowHeight = page->getRows()[0]->getHeight();
  ASSERT_GT(rowHeight, 0);
  const size_t inView = size_t(page->getList()->getHeight() / rowHeight + 2);
  EXPECT_LE(page->getRows().size(), inView);
  EXPECT_NE(rowOfRank(4000), nullptr);
  struct Case {
    const char* what;
    int firstRank;
  } cases[] = {{"the top", 1}, {"the middle", 2500}, {"the end", 4995}, {"back up", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    page->getList()->setViewPortY((c.firstRank - 1) * rowHeight);
    EXPECT_LE(page->getRows().size(), inView);
    ASSERT_NE(page->getRows()[0]->getPlayerPara(), nullptr);
    EXPECT_EQ(page->getRows()[0]->getPlayerPara()->iRank, c.firstRank);
    EXPECT_NE(page->getRows()[0]->getNameText(), nullptr);
  }
  // The own row keeps its tap wherever it is bound again.
  page->getList()->setViewPortY(3995 * rowHeight);
  PVPItem* own = rowOfRank(4000);
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own->getItemActionCallback(), nullptr);
  EXPECT_EQ(rowOfRank(3999)->getItemActionCallback(), nullptr);
}

TEST_F(LadderPage, TappingAnOpponentSlidesItsStageInAndANewListBringsTheNobodyBack) {
  rankList(30, 12);
  notify(PVPModel::PVP_RANK_LIST);
  PVPItem* own = rowOfRank(12);
  ASSERT_NE(own, nullptr);
  page->itemFocusChangedListener(nullptr, own);
  EXPECT_EQ(page->getCurrentOpponent(), nullptr);  // the own row's focus changes nothing
  PVPItem* target = rowOfRank(11);
  page->itemFocusChangedListener(nullptr, target);
  ASSERT_NE(page->getCurrentOpponent(), nullptr);
  EXPECT_EQ(page->getCurrentOpponent()->iRank, 11);
  ASSERT_NE(page->getOpponentStage(), nullptr);
  EXPECT_TRUE(target->getFocusImage()->isVisible());
  page->itemFocusChangedListener(target, rowOfRank(10));
  ASSERT_NE(page->getPreviousStage(), nullptr);
  EXPECT_EQ(page->getPreviousStage()->getPVPPara()->iRank, 11);
  EXPECT_FALSE(target->getFocusImage()->isVisible());
  // A new list while an opponent is shown rebuilds the page.
  notify(PVPModel::PVP_RANK_LIST);
  EXPECT_EQ(page->getCurrentOpponent(), nullptr);
  EXPECT_EQ(page->getOpponentStage(), nullptr);
  EXPECT_NE(page->getNobodyStage(), nullptr);
}

TEST_F(LadderPage, AGrantedFightBlocksKeysAndTapsUntilThePageIsShownAgain) {
  rankList(30, 12);
  notify(PVPModel::PVP_RANK_LIST);
  notify(PVPModel::PVP_CHALENGE_RET);
  EXPECT_TRUE(page->isKeyBlocked());
  EXPECT_TRUE(page->keyPressed(4));
  // The model's rows are replaced; the page's keep their own copies and a
  // tap reaches none of them.
  rankList(5, 3);
  page->itemFocusChangedListener(nullptr, rowOfRank(11));
  EXPECT_EQ(page->getCurrentOpponent(), nullptr);
  page->showNotify();
  EXPECT_FALSE(page->isKeyBlocked());
}

TEST_F(LadderPage, AttemptsAFeedNoticeAndANullNotice) {
  rankList(30, 12);
  notify(PVPModel::PVP_RANK_LIST);
  PVPModel::sharedModel()->setChallengeTime(4);
  notify(PVPModel::PVP_UPDATE_CHALLENGE_TIME);
  EXPECT_EQ(utf8(page->getOwnStage()->getCounter()->getString()), "4次");
  bool taken = false;
  post<PVPModel::NewFeed>(*PVPModel::sharedModel(), {&taken});
  EXPECT_TRUE(taken);
  EXPECT_NE(rowOfRank(12)->getNewMark(), nullptr);
  EXPECT_EQ(rowOfRank(11)->getNewMark(), nullptr);
  page->updateSelf(nullptr);  // ignored
  EXPECT_EQ(page->getRecordCount(), 30u);
}

TEST_F(LadderPage, TheRewardIconShowsWhetherAPeriodRewardWaits) {
  PVPGiftModel* gifts = PVPGiftModel::sharedModel();
  ASSERT_NE(gifts, nullptr);
  gifts->getPVPPeriodRewardParaList().clear();
  PVPGiftPara taken;
  taken.iTimeStamp = 0;
  gifts->getPVPPeriodRewardParaList().push_back(taken);
  page->initStageRewardIcon();
  ASSERT_NE(page->getRewardIcon(), nullptr);
  EXPECT_EQ(page->getRewardSprite(), PVPSkyLadder::kRewardSprite);
  PVPGiftPara waiting;
  waiting.iTimeStamp = 3;
  gifts->getPVPPeriodRewardParaList().push_back(waiting);
  page->initStageRewardIcon();
  ASSERT_NE(page->getRewardIcon(), nullptr);
  EXPECT_EQ(page->getRewardSprite(), PVPSkyLadder::kRewardReadySprite);
  EXPECT_EQ(page->getRewardIcon()->getPaddingLeft(), PVPSkyLadder::kRewardTouchWiden);
  gifts->getPVPPeriodRewardParaList().clear();
}

TEST_F(LadderPage, RefusedFightsOfferPurchasesByPrice) {
  TMainParam* m = MainModel::sharedModel()->getMainParam();
  struct Case {
    int notice;
    int price;
    int scene;
    const char* text;
  } cases[] = {{PVPModel::PVP_CHALENGE_TIME_NOT_ENOUGH, 20, PVPSkyLadder::kPricedScene,
                "挑战次数不足，是否花费20金条购买挑战次数？"},
               {PVPModel::PVP_CHALENGE_TIME_NOT_ENOUGH, 0, PVPSkyLadder::kFreeScene,
                "挑战次数不足，是否购买挑战次数？"},
               {PVPModel::PVP_MILITARY_NOT_ENOUGH, 15, PVPSkyLadder::kPricedScene,
                "军令不足，是否花费15金条购买军令？"},
               {PVPModel::PVP_MILITARY_NOT_ENOUGH, 0, PVPSkyLadder::kFreeScene, "军令不足，是否购买军令？"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    m->iNowIngotPvpTimesAmount = c.price;
    m->iNowIngotMOrdersAmount = c.price;
    notify(c.notice);
    StudioDialog* offer = page->getOffer();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getScene()->GetID(), c.scene);
    EXPECT_EQ(page->getPurchase(), c.notice == PVPModel::PVP_MILITARY_NOT_ENOUGH
                                       ? PVPSkyLadder::PURCHASE_MILITARY
                                       : PVPSkyLadder::PURCHASE_PVP_TIMES);
    // The close button only closes.
    EXPECT_TRUE(page->itemAction(screenkit::sceneSprite(offer, 1), offer));
    EXPECT_FALSE(page->hasPopComponent(offer));
    stage.frames(1);
  }
}

TEST_F(LadderPage, APricedOfferWithNoBuysLeftSendsThePlayerToTheShopOffer) {
  TMainParam* m = MainModel::sharedModel()->getMainParam();
  m->iNowIngotPvpTimesAmount = 20;
  m->iNowLeftIngotBuyPvpTimes = 0;
  notify(PVPModel::PVP_CHALENGE_TIME_NOT_ENOUGH);
  StudioDialog* offer = page->getOffer();
  ASSERT_NE(offer, nullptr);
  EXPECT_TRUE(page->itemAction(screenkit::sceneSprite(offer, 0), offer));
  StudioDialog* shop = page->getOffer();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->getScene()->GetID(), PVPSkyLadder::kShopScene);
  stage.frames(1);
}

TEST_F(LadderPage, TheHelpButtonShowsTheLaddersHelpPage) {
  installMainGuideHost();
  rankList(30, 12);
  notify(PVPModel::PVP_RANK_LIST);
  stage.frames(5);
  EXPECT_FALSE(GuideCenter::isShowingGuide());
  page->onHelp(nullptr, nullptr);
  stage.frames(5);
  EXPECT_TRUE(GuideCenter::isShowingGuide());
  GuideCenter::destroyInstance();
}

}  // namespace

// The page goes before its stages (they are collected later): a stage whose
// menu was open must not reach back into the page that is gone.
TEST_F(LadderPage, APageDeletedWithTheOpponentsMenuOpenLeavesItsStagesNothingToReachBackInto) {
  auto* alone = new PVPSkyLadder();
  root->append(alone);
  rankList(30, 12);
  notify(PVPModel::PVP_RANK_LIST);
  PVPItem* target = nullptr;
  for (PVPItem* r : alone->getRows())
    if (r->getPlayerPara() && r->getPlayerPara()->iRank == 11) target = r;
  ASSERT_NE(target, nullptr);
  alone->itemFocusChangedListener(nullptr, target);
  PVPMeStage* opponent = alone->getOpponentStage();
  ASSERT_NE(opponent, nullptr);
  opponent->onHead(opponent->getHeadArea(), nullptr);
  StudioWindow* menu = opponent->getPopMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_GE(alone->getComponentIndexOf(menu), 0);
  root->remove(alone);
  delete alone;
  SystemManager::gc();  // the stages go here, after their page
}
