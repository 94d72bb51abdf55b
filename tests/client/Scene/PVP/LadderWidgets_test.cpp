// The ladder's rows, stages and reward rows over the demo package: digits
// up to rank 10 and text from 11, the opponent's buttons and menus, the
// attempts counter, icons with a missing table row, and the copies the
// widgets keep of their records.
#include <gtest/gtest.h>

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/PVP/LadderUi.h"
#include "client/Scene/PVP/PVPGiftItem.h"
#include "client/Scene/PVP/PVPItem.h"
#include "client/Scene/PVP/PVPMeStage.h"
#include "client/Scene/PVP/PvpHeroIcon.h"
#include "client/Scene/Util/ScreenKit.h"
#include "tools/screens/Stage.h"

using namespace zelframe;

namespace {

std::string widgetUtf8(const std::string& gbk) { return ZAduzev::G_CodeConverter::toUtf8(gbk); }

_TPVPPara record(int rank, int state, unsigned int uin = 900000 + 7) {
  _TPVPPara r;
  r.iUin = uin;
  r.iRank = rank;
  r.sName = screenkit::gbk("对手");
  r.iLevel = 12;
  r.iIcon = 1;
  r.eWhichSide = state == E_PVP_RANK_MATCH_TYPE_SELF ? E_F_PVP_SELF_SIDE : E_F_OPP_SIDE;
  r.iQuality = 1;
  r.iFightPower = 4321;
  r.pvpState = static_cast<E_PVP_RANK_MATCH_TYPE>(state);
  return r;
}

class LadderWidgets : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    page.setProject(ResManager::sharedInstance()->loadRes("PVPScene.pakx"));
    page.loadMapScene(0);
  }
  void TearDown() override {
    page.removeAll();
    ResManager::sharedInstance()->releaseRes("PVPScene.pakx");
  }
  screens::Stage stage;
  StudioWindow page;  // the stages' parent, on the ladder page's scene
};

TEST_F(LadderWidgets, RanksUpToTenAreDigitsAndElevenIsText) {
  struct Case {
    int rank;
    bool digits;
  } cases[] = {{1, true}, {10, true}, {11, false}, {30, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    const _TPVPPara r = record(c.rank, E_PVP_RANK_MATCH_TYPE_COMMON);
    PVPItem row(&r);
    row.init();
    EXPECT_EQ(row.getRankDigits() != nullptr, c.digits);
    EXPECT_EQ(row.getRankText() != nullptr, !c.digits);
    if (c.digits) {
      EXPECT_EQ(std::string(row.getRankDigits()->getString()), std::to_string(c.rank));
    } else {
      EXPECT_EQ(std::string(row.getRankText()->getString()), std::to_string(c.rank));
    }
  }
}

TEST_F(LadderWidgets, ARowKeepsItsOwnCopyAndItsUinUnsigned) {
  _TPVPPara r = record(3, E_PVP_RANK_MATCH_TYPE_ENEMY, 4000000000u);
  PVPItem row(&r);
  row.init();
  r.sName = "gone";
  r.iRank = 99;
  ASSERT_NE(row.getPlayerPara(), nullptr);
  EXPECT_EQ(row.getPlayerPara()->iRank, 3);
  EXPECT_EQ(row.getUin(), 4000000000u);
  EXPECT_EQ(widgetUtf8(row.getNameText()->getString()), "对手");
}

TEST_F(LadderWidgets, TouchingARowShowsItsFocusButNotTheOwnRows) {
  for (int state : {E_PVP_RANK_MATCH_TYPE_COMMON, E_PVP_RANK_MATCH_TYPE_SELF}) {
    SCOPED_TRACE(state);
    const _TPVPPara r = record(12, state);
    PVPItem row(&r);
    row.init();
    ASSERT_NE(row.getFocusImage(), nullptr);
    EXPECT_FALSE(row.getFocusImage()->isVisible());
    EXPECT_TRUE(row.touchEventDown(5, 5));
    EXPECT_EQ(row.getFocusImage()->isVisible(), state != E_PVP_RANK_MATCH_TYPE_SELF);
  }
}

TEST_F(LadderWidgets, TheFeedMarkComesAndGoes) {
  const _TPVPPara r = record(12, E_PVP_RANK_MATCH_TYPE_SELF);
  PVPItem row(&r);
  row.init();
  row.initNewFlag();
  ASSERT_NE(row.getNewMark(), nullptr);
  EXPECT_TRUE(row.getNewMark()->isVisible());
  row.clearFeedNewFlag();
  EXPECT_EQ(row.getNewMark(), nullptr);
}

TEST_F(LadderWidgets, OpponentButtonsByMatchType) {
  struct Case {
    int state;
    int sprite;  // -1: no button
  } cases[] = {{E_PVP_RANK_MATCH_TYPE_FIXED, PVPMeStage::kLookSprite},
               {E_PVP_RANK_MATCH_TYPE_ENEMY, PVPMeStage::kChallengeSprite},
               {E_PVP_RANK_MATCH_TYPE_COMMON, PVPMeStage::kChallengeSprite},
               {E_PVP_RANK_MATCH_TYPE_SELF, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    const _TPVPPara r = record(5, c.state);
    PVPMeStage s(&r, E_F_OPP_SIDE, &page);
    s.init();
    if (c.sprite < 0) {
      EXPECT_EQ(s.getButton(), nullptr);
      continue;
    }
    ASSERT_NE(s.getButton(), nullptr);
    EXPECT_EQ(s.getButton()->GetID(), c.sprite);
    int events = 0;
    s.setNotify([&](PVPMeStage* from) {
      EXPECT_EQ(from, &s);
      ++events;
    });
    s.onButton(s.getButton(), nullptr);
    EXPECT_EQ(events, 1);
  }
}

TEST_F(LadderWidgets, TheMenuHasNoLookEntryAboveRankTwentyOrForALookOnlyOpponent) {
  struct Case {
    int rank, state, scene;
  } cases[] = {{20, E_PVP_RANK_MATCH_TYPE_COMMON, PVPMeStage::kLookMenuScene},
               {21, E_PVP_RANK_MATCH_TYPE_COMMON, PVPMeStage::kFriendMenuScene},
               {3, E_PVP_RANK_MATCH_TYPE_FIXED, PVPMeStage::kFriendMenuScene}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    const _TPVPPara r = record(c.rank, c.state);
    PVPMeStage s(&r, E_F_OPP_SIDE, &page);
    s.init();
    std::vector<bool> clicks;
    std::string friendName;
    int looks = 0;
    s.setClickMenuNotify([&](PVPMeStage*, bool head) { clicks.push_back(head); });
    s.setAddFriendNotify([&](PVPMeStage*, const std::string& name) { friendName = name; });
    s.setLookGroupNotify([&](PVPMeStage*, const _TPVPPara& who) {
      EXPECT_EQ(who.iRank, c.rank);
      ++looks;
    });
    s.onHead(s.getHeadArea(), nullptr);
    ASSERT_NE(s.getPopMenu(), nullptr);
    EXPECT_GE(page.getComponentIndexOf(s.getPopMenu()), 0);
    EXPECT_EQ(s.getPopMenu()->getScene()->GetID(), c.scene);
    const orect at = screenkit::layoutRect(&page, PVPMeStage::kParentMenuItem);
    EXPECT_EQ(s.getPopMenu()->getX(), at.iax);
    // The first entry: the formation where there is one, else the friend.
    s.onMenuEntry(screenkit::sceneSprite(s.getPopMenu(), 0), nullptr);
    EXPECT_EQ(looks, c.scene == PVPMeStage::kLookMenuScene ? 1 : 0);
    EXPECT_EQ(friendName.empty(), c.scene == PVPMeStage::kLookMenuScene);
    EXPECT_LT(page.getComponentIndexOf(s.getPopMenu()), 0);
    EXPECT_EQ(clicks, (std::vector<bool>{true, false}));
    // A second head tap opens it again, a third closes it.
    s.onHead(s.getHeadArea(), nullptr);
    s.onHead(s.getHeadArea(), nullptr);
    EXPECT_LT(page.getComponentIndexOf(s.getPopMenu()), 0);
  }
}

TEST_F(LadderWidgets, TheOwnStageCountsAttemptsAndTheNobodyStageOnlyItsHead) {
  const _TPVPPara me = record(12, E_PVP_RANK_MATCH_TYPE_SELF);
  PVPMeStage own(&me, E_F_PVP_SELF_SIDE, &page);
  own.init();
  own.updateChallengeTimes(0);
  ASSERT_NE(own.getCounter(), nullptr);
  EXPECT_EQ(widgetUtf8(own.getCounterLabel()->getString()), "剩余挑战:");
  EXPECT_EQ(widgetUtf8(own.getCounter()->getString()), "0次");
  EXPECT_EQ(own.getCounter()->getX(), own.getCounterLabel()->getX() + own.getCounterLabel()->getWidth());
  const int none = own.getCounter()->getFrontColor();
  own.updateChallengeTimes(3);
  EXPECT_EQ(widgetUtf8(own.getCounter()->getString()), "3次");
  EXPECT_EQ(own.getCounter()->getFrontColor(),
            ladderui::colour(own.getProject(), PVPMeStage::kCounterColour));
  EXPECT_EQ(none, ladderui::colour(own.getProject(), PVPMeStage::kNoAttemptsColour));
  EXPECT_EQ(std::string(own.getFightPower()->getString()), "4321");
  EXPECT_EQ(own.getPaddingLeft(), -static_cast<int>(own.getWidth() * 0.8f));

  PVPMeStage nobody(nullptr, E_F_OPP_SIDE, &page);
  nobody.init();
  EXPECT_NE(nobody.getHead(), nullptr);
  EXPECT_EQ(nobody.getButton(), nullptr);
  EXPECT_EQ(nobody.getFightPower(), nullptr);
  EXPECT_EQ(nobody.getPaddingRight(), -(nobody.getWidth() / 2));
}

TEST_F(LadderWidgets, AnIconWithoutItsHeadRowShowsNoContainer) {
  PvpHeroIcon missing("", 987654, 1, 5, 0);
  missing.init(orect(0, 0, 68, 68), 0);
  EXPECT_EQ(missing.getContainer(), nullptr);
}

TEST_F(LadderWidgets, APeriodRewardWithoutStampHasNoButtonAndTheButtonHandsOnACopy) {
  PVPGiftPara gift;
  gift.iGoods = 70001;
  gift.sName = screenkit::gbk("银币");
  gift.iNum = 5;
  gift.iType = 5;
  gift.iTimeStamp = 0;
  StudioWindow dialog;
  dialog.setProject(page.getProject());
  dialog.loadMapScene(4);
  const orect row = screenkit::layoutRect(&dialog, 0), list = screenkit::layoutRect(&dialog, 16);
  PVPGiftItem done(&gift, GIFT_TYPE_PERIOD_REWARD, &dialog);
  done.init(&row, &list);
  EXPECT_EQ(done.getButton(), nullptr);
  gift.iTimeStamp = 77;
  PVPGiftItem open(&gift, GIFT_TYPE_PERIOD_REWARD, &dialog);
  open.init(&row, &list);
  ASSERT_NE(open.getButton(), nullptr);
  EXPECT_EQ(open.getButton()->GetID(), PVPGiftItem::kReceiveSprite);
  gift.iTimeStamp = 0;  // the model's record changes: the row's copy does not
  int stamp = -1;
  open.setReceiveRewardNotify([&](PVPGiftItem* from, const PVPGiftPara& r) {
    EXPECT_EQ(from, &open);
    stamp = r.iTimeStamp;
  });
  open.receiveRewardItemAction(open.getButton(), nullptr);
  EXPECT_EQ(stamp, 77);
  PVPGiftItem goods(&gift, GIFT_TYPE_EXCHANGE_GOODS, &dialog);
  goods.init(&row, &list);
  ASSERT_NE(goods.getButton(), nullptr);
  EXPECT_EQ(goods.getButton()->GetID(), PVPGiftItem::kExchangeSprite);
  EXPECT_NE(goods.getPrice(), nullptr);
}

}  // namespace
