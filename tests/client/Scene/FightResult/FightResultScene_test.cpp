// The campaign's result dialog over a fight window: what the win animation
// shows (rewards, stars, coins), the music, the buttons held until the lord's
// panel, return, replay, re-challenge with its refusals and the forage
// prompts; and the level-up panel on its own.
#include <gtest/gtest.h>

#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/Fight/Gauge/FightGaugeScene.h"
#include "client/Scene/FightResult/FightResultModel.h"
#include "client/Scene/FightResult/UpgradePanel.h"
#include "client/Scene/Util/ImageNumber.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "tests/client/Scene/FightResult/ResultWorld.h"

using namespace zelframe;

namespace {

const int kPlaceholderSize = 4;

class BossStage : public StageModel {
 public:
  bool isSpecialBossStage() const override { return true; }
};

class DialogTest : public resulttest::FightWindowTest {
 protected:
  void SetUp() override {
    FightWindowTest::SetUp();
    stage.id = 1;
  }
  // The dialog of the fixture's fight on a fight window, as the fight scene
  // opens it.
  FightResultScene* open(const std::string& fixture, StageModel* on = nullptr) {
    take(fixture);
    openFight();
    StudioDialog* d = FightRegistry::makeResultDialog(PVE_FIGHT_TYPE, on ? on : &stage);
    auto* r = dynamic_cast<FightResultScene*>(d);
    EXPECT_NE(r, nullptr);
    if (!r) return nullptr;
    r->show(fight);
    r->setBackUI(window);
    return r;
  }
  static CSprite* button(StudioWindow* w, int id) {
    return dynamic_cast<CSprite*>(w->getBaseInLayout(FightResultScene::kButtonLayer, id));
  }
  static std::string textOf(StudioDialog* prompt) {
    auto* t = prompt ? dynamic_cast<TextItem*>(prompt->getDialog()) : nullptr;
    const char* s = t ? t->getStringItem()->getString() : nullptr;
    return s ? s : "";
  }
  // Presses a prompt's button as its sprite's click does.
  static void press(StudioDialog* prompt, int id) {
    CSprite* b = button(prompt, id);
    ASSERT_NE(b, nullptr);
    prompt->itemAction(b, b);
  }
  // Components placed on the win holder by the animation, of a type.
  template <typename T>
  std::vector<T*> shown(FightResultScene* r) {
    std::vector<T*> out;
    Component* h = r->getWinHolder();
    for (int i = 0; h && i < h->getComponentsCount(); ++i)
      // Nodes left unbound show the package's 4-pixel placeholder.
      if (T* t = dynamic_cast<T*>(h->getComponent(i)))
        if (t->getWidth() > kPlaceholderSize) out.push_back(t);
    return out;
  }
  // Whether the dialog is still up on the fight window.
  bool isUp(StudioDialog* d) {
    for (int i = 0; fight && i < fight->getPopComponentsCount(); ++i)
      if (fight->getPopComponent(i) == d) return true;
    return false;
  }
  StageModel stage;
};

struct WinCase {
  const char* fixture;
  size_t icons;  // the rewards shown: never more than four
  int starFrame;
  int coins;
};

TEST_F(DialogTest, TheWinShowsTheFirstFourRewardsTheStarsAndTheCoins) {
  const WinCase cases[] = {{"basic", 3, 0, 500}, {"outcomes", 4, 2, 200}, {"melee-won", 1, 1, 300}};
  for (const WinCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    icons.clear();
    FightResultScene* r = open(c.fixture);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->getIsWin());
    ASSERT_EQ(icons.size(), c.icons);
    FightResultModel* m = r->getModel();
    for (size_t i = 0; i < icons.size(); ++i) {
      EXPECT_EQ(icons[i].type, m->getDropProp(static_cast<int>(i))->type);
      EXPECT_EQ(icons[i].id, m->getDropProp(static_cast<int>(i))->id);
    }
    EXPECT_TRUE(endsWith(musicPath(), "Music/win.mp3")) << musicPath();
    frames(3);
    std::vector<CSprite*> stars = shown<CSprite>(r);
    ASSERT_EQ(stars.size(), 2u);
    for (CSprite* s : stars) EXPECT_EQ(s->GetSubIndex(), c.starFrame);
    bool coins = false;
    for (ImageNumber* n : shown<ImageNumber>(r)) coins = coins || n->getNumber() == c.coins;
    EXPECT_TRUE(coins);
    closeFight();
  }
}

TEST_F(DialogTest, ALossPlaysItsMusicShowsNoAnimationAndTheBackKeyReturns) {
  FightResultScene* r = open("melee-lost");
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->getIsWin());
  EXPECT_TRUE(endsWith(musicPath(), "Music/lose.mp3")) << musicPath();
  EXPECT_EQ(r->getWinHolder(), nullptr);
  EXPECT_TRUE(icons.empty());
  EXPECT_NE(button(r, FightResultScene::kLoseReplay), nullptr);
  EXPECT_TRUE(r->keyPressed(AbstractFightResultScene::kBackKey));
  expectReturned();
}

TEST_F(DialogTest, TheLordsRiseHoldsTheButtonsUntilHisPanelShows) {
  FightResultScene* r = open("melee-won");
  ASSERT_NE(r, nullptr);
  for (int id :
       {FightResultScene::kWinReplay, FightResultScene::kWinHide, FightResultScene::kWinRechallenge}) {
    ASSERT_NE(button(r, id), nullptr);
    EXPECT_FALSE(button(r, id)->isFocusable()) << id;
  }
  // The animation names the level-up moment; half a second later the panel.
  for (int i = 0; i < 120 && !r->getLordPanel(); ++i) frames(1);
  ASSERT_NE(r->getLordPanel(), nullptr);
  for (int id : {FightResultScene::kWinReplay, FightResultScene::kWinHide, FightResultScene::kWinRechallenge})
    EXPECT_TRUE(button(r, id)->isFocusable()) << id;
  auto* panel = dynamic_cast<UpgradePanel*>(r->getLordPanel());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getLevelNumber()->getNumber(), 13);
  EXPECT_FALSE(panel->getDescription()->getString() == nullptr);

  // A tap on the panel's button closes it; one on the dialog's return
  // button then goes back where the fight came from.
  CSprite* ok = panel->getReturnButton();
  ASSERT_NE(ok, nullptr);
  tap(r->getX() + panel->getX() + ok->getX() + ok->getWidth() / 2,
      r->getY() + panel->getY() + ok->getY() + ok->getHeight() / 2);
  EXPECT_FALSE(r->hasPopComponent(panel));
  CSprite* hide = button(r, FightResultScene::kWinHide);
  tap(r->getX() + hide->getX() + hide->getWidth() / 2, r->getY() + hide->getY() + hide->getHeight() / 2);
  expectReturned();
}

TEST_F(DialogTest, ReplayingLoadsTheStoredFightSkippableAtOnce) {
  FightGaugeScene::lastFight().iIsSkippable = 0;
  FightGaugeScene::lastFight().iSkipTime = 9;
  FightResultScene* r = open("basic");
  ASSERT_NE(r, nullptr);
  r->callBackReplay(nullptr, nullptr);
  FightGaugeScene* g = gaugeOnTop();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->getBackUI(), window);
  EXPECT_EQ(g->getFight().iIsSkippable, 1);
  EXPECT_EQ(g->getFight().iSkipTime, 0);
  fight = nullptr;  // handed to deferred deletion
  awaitReplay();
}

struct RefusalCase {
  const char* name;
  bool boss, cooling;
  int count, limit;
  bool known;         // whether the stage table has the stage
  const char* toast;  // UTF-8
};

TEST_F(DialogTest, ARechallengeIsRefusedWithItsToastAndStays) {
  const RefusalCase cases[] = {
      {"elite stage cooling down", true, true, 0, 5, true, "精英关卡在每日24时刷新"},
      {"daily limit reached", false, false, 5, 5, true, "已达当日挑战次数上限"},
      {"a stage the table does not know", false, false, 0, 5, false, "关卡数据缺失，无法再战"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    Toast::clearToast();
    BossStage boss;
    StageModel plain;
    StageModel* s = c.boss ? static_cast<StageModel*>(&boss) : &plain;
    s->isCD = c.cooling;
    s->changedCount = c.count;
    s->changedLimit = c.limit;
    FightResultScene* r = open("basic", s);
    ASSERT_NE(r, nullptr);
    if (!c.known) r->getModel()->questId = -1;
    mainParam(10, 1280, 4, 30);
    r->callBackRechallenge(nullptr, nullptr);
    EXPECT_EQ(toastText(), gbk(c.toast));
    EXPECT_EQ(gaugeOnTop(), nullptr);
    EXPECT_TRUE(isUp(r));
    EXPECT_EQ(r->getPrompt(), nullptr);
    closeFight();
  }
}

TEST_F(DialogTest, ARechallengeWithForageAsksForTheStageAgain) {
  FightResultScene* r = open("basic");
  ASSERT_NE(r, nullptr);
  mainParam(10, 1280, 4, 30);
  r->callBackRechallenge(nullptr, nullptr);
  FightGaugeScene* g = gaugeOnTop();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->isAwaitingReply());
  EXPECT_EQ(g->getBackUI(), window);
  fight = nullptr;
  // No reply comes: the dialog gives its references back as a reconnection has it.
  g->replaySuccess();
  frames(2);
}

TEST_F(DialogTest, WithoutForageThePromptsLeadToThePurchaseOrTheShop) {
  FightResultScene* r = open("basic");
  ASSERT_NE(r, nullptr);

  // A price: the confirm prompt with the price put in by hand.
  mainParam(0, 1280, 4, 30);
  r->callBackRechallenge(nullptr, nullptr);
  ASSERT_NE(r->getPrompt(), nullptr);
  EXPECT_EQ(textOf(r->getPrompt()), gbk("粮草不足，是否花费30金条购买粮草？"));
  EXPECT_EQ(gaugeOnTop(), nullptr);
  // Confirmed with ingots enough: the purchase goes out (its wait shows).
  press(r->getPrompt(), 0);
  EXPECT_EQ(r->getPrompt(), nullptr);
  EXPECT_TRUE(WaitingAnimation::hasWaitingAnimation());
  WaitingAnimation::destroyInstance();

  // No purchase left today, or too few ingots: the shop's prompt, never a
  // silent refusal.
  for (int left : {0, 4}) {
    SCOPED_TRACE(left);
    mainParam(0, left == 0 ? 1280 : 10, left, 30);
    r->showBuyForageMsgBox();
    press(r->getPrompt(), 0);
    ASSERT_NE(r->getPrompt(), nullptr);
    EXPECT_EQ(textOf(r->getPrompt()), gbk("今日购买粮草次数已用完，提升VIP等级可增加次数，是否前往？"));
    EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
    press(r->getPrompt(), 1);  // not now
    EXPECT_EQ(r->getPrompt(), nullptr);
  }

  // No price: the information prompt, whose first button buys.
  mainParam(0, 1280, 4, 0);
  r->showBuyForageMsgBox();
  ASSERT_NE(r->getPrompt(), nullptr);
  EXPECT_EQ(textOf(r->getPrompt()), gbk("粮草不足，是否购买粮草？"));
  press(r->getPrompt(), 1);
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
  r->showBuyForageMsgBox();
  press(r->getPrompt(), 0);
  EXPECT_TRUE(WaitingAnimation::hasWaitingAnimation());
}

TEST_F(DialogTest, ThePanelWithoutAModelShowsZerosAndClosesOnlyByItsButton) {
  UpgradePanel* p = new UpgradePanel(nullptr, PVE_FIGHT_TYPE);
  p->show(window);
  EXPECT_EQ(p->getLevelNumber()->getNumber(), 0);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(p->getNowText(i), nullptr);
    EXPECT_STREQ(p->getNowText(i)->getString(), "0");
    EXPECT_STREQ(p->getAfterText(i)->getString(), "0");
  }
  // Level 0 has no row: no description.
  const char* d = p->getDescription()->getString();
  EXPECT_TRUE(!d || !*d);
  p->keyPressed(AbstractFightResultScene::kBackKey);
  EXPECT_EQ(window->getPopComponentsCount(), 1);
  ASSERT_NE(p->getReturnButton(), nullptr);
  p->itemActionReturn(nullptr, nullptr);
  EXPECT_EQ(window->getPopComponentsCount(), 0);
  SystemManager::gc();
}

}  // namespace
