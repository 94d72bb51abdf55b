// The stage dialogs on the screens harness's stage over the demo set: the
// checks before a fight (forage equal to the cost, one short, the day's
// limit), the fight's start, and the forage offers with their texts from
// "CommonScene.pakx" table 0 (rows 1, 7 and 12).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Fight/Gauge/FightGaugeScene.h"
#include "client/Scene/Fight/GameItem/CallFuncManager.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/PVEScene/PVEModel.h"
#include "client/Scene/PVEScene/StageDialog.h"
#include "client/Scene/Story/StoryCenter.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

namespace zelframe {
namespace pve {
namespace dialogtest {
namespace {

std::string utf8(const std::string& gbk) { return ZAduzev::G_CodeConverter::toUtf8(gbk.c_str()); }

std::string toastText() {
  Toast* t = Toast::getInstance();
  if (!t || !t->getTextItem() || !t->getTextItem()->getString()) return std::string();
  return utf8(t->getTextItem()->getString());
}

std::string offerText(StudioDialog* offer) {
  auto* t = offer ? dynamic_cast<TextItem*>(offer->getDialog()) : nullptr;
  const char* s = t && t->getStringItem() ? t->getStringItem()->getString() : nullptr;
  return s ? utf8(s) : std::string();
}

// Presses button `id` of an offer, as its sprite's click does.
void press(StudioDialog* offer, int id) {
  CSprite* b =
      offer && offer->getScene() ? dynamic_cast<CSprite*>(offer->getScene()->GetSprite(id)) : nullptr;
  ASSERT_NE(b, nullptr);
  offer->itemAction(b, b);
}

// The loading dialogs shown over the system object's components.
int gauges() {
  int n = 0;
  SystemManager* sys = SystemManager::getSystemInstance();
  for (int c = 0; sys && c < sys->getComponentsCount(); ++c) {
    Component* on = sys->getComponent(c);
    for (int i = 0; i < on->getPopComponentsCount(); ++i)
      if (dynamic_cast<FightGaugeScene*>(on->getPopComponent(i))) ++n;
  }
  return n;
}

class StageDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.ok()) << harness.error();
    // The screen the dialogs open over, as the main screen is.
    auto* screen = new StudioWindow();
    screen->setSize(screens::kScreenW, screens::kScreenH);
    harness.adopt(screen);
    StoryCenter::shareInstance()->reset();
    StoryCenter::shareInstance()->setStoryEnabled(false);
    WaitingAnimation::destroyInstance();
    Toast::destroyInstance();
    stage.id = 2;
    stage.number = 1;
    stage.powerConsume = 5;
    stage.changedLimit = 3;
    stage.isLock = false;
    stage.exp = 120;
    stage.money = 600;
  }
  void TearDown() override {
    SystemManager* sys = SystemManager::getSystemInstance();
    for (int c = 0; sys && c < sys->getComponentsCount(); ++c) {
      Component* on = sys->getComponent(c);
      while (on->getPopComponentsCount() > 0) {
        Component* p = on->getPopComponent(0);
        on->removePopComponent(p);
        delete p;
      }
    }
    StoryCenter::shareInstance()->reset();
    WaitingAnimation::destroyInstance();
    Toast::destroyInstance();
  }
  // The player's forage and the offer's figures.
  void wallet(int forage, int ingots = 1000, int left = 4, int price = 30) {
    ModelManager::sharedInstance();
    MainModel* m = MainModel::sharedModel();
    ASSERT_NE(m, nullptr);
    DataCenter::sharedDataCenter()->mainCityDataSource.getData().tAutoIncreaseGoods.iForage = forage;
    TMainParam* p = m->getMainParam();
    p->ingotLeftAmount = ingots;
    p->iNowLeftIngotBuyForageTimes = left;
    p->iNowIngotForageAmount = price;
  }
  StageDialog* open() {
    auto* d = new StageDialog(&stage);
    d->setModuleDialog(false);
    d->show(SystemManager::getRoot());
    return d;
  }
  bool fightStarted() { return gauges() == 1 && WaitingAnimation::hasWaitingAnimation(); }

  screens::Stage harness;
  StageModel stage;
};

TEST_F(StageDialogTest, ForageEqualToTheCostStartsTheFightAndOneShortOffersForage) {
  struct Case {
    int forage;
    bool fights;
  };
  for (const Case c : {Case{5, true}, Case{4, false}}) {
    SCOPED_TRACE(c.forage);
    wallet(c.forage);
    StageDialog* d = open();
    d->startFight(nullptr, nullptr);
    EXPECT_EQ(fightStarted(), c.fights);
    if (c.fights) {
      EXPECT_FALSE(d->isGuideOnHide());
      EXPECT_EQ(DataCenter::sharedDataCenter()->pveFightDataSource.getData().questId, 2);
      EXPECT_EQ(d->getOffer(), nullptr);
    } else {
      ASSERT_NE(d->getOffer(), nullptr);
      EXPECT_EQ(offerText(d->getOffer()), "粮草不足，是否花费30金条购买粮草？");
      EXPECT_TRUE(d->isGuideOnHide());
    }
    TearDown();
  }
}

TEST_F(StageDialogTest, TheDaysLimitReachedToastsAndSendsNothing) {
  wallet(100);
  stage.changedCount = 3;
  StageDialog* d = open();
  d->startFight(nullptr, nullptr);
  EXPECT_EQ(toastText(), "已达当日挑战次数上限");
  EXPECT_EQ(gauges(), 0);
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
  EXPECT_EQ(d->getOffer(), nullptr);
  // One below the limit fights.
  stage.changedCount = 2;
  d->startFight(nullptr, nullptr);
  EXPECT_TRUE(fightStarted());
}

// The offers by price, purchases left and ingots: what the first button does.
TEST_F(StageDialogTest, TheIngotOffer) {
  struct Case {
    const char* name;
    int ingots, left, price;
    const char* text;
    bool buys;
    const char* next;  // the offer that follows, if any
  };
  const Case cases[] = {
      {"a price and ingots enough buys", 30, 4, 30, "粮草不足，是否花费30金条购买粮草？", true, nullptr},
      {"too few ingots buys nothing", 29, 4, 30, "粮草不足，是否花费30金条购买粮草？", false, nullptr},
      {"no purchase left leads to the shop's offer", 1000, 0, 30, "粮草不足，是否花费30金条购买粮草？", false,
       "今日购买粮草次数已用完，提升VIP等级可增加次数，是否前往？"},
      {"a price of 0 is the free offer", 0, 4, 0, "粮草不足，是否购买粮草？", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wallet(0, c.ingots, c.left, c.price);
    StageDialog* d = open();
    d->startFight(nullptr, nullptr);
    ASSERT_NE(d->getOffer(), nullptr);
    EXPECT_EQ(offerText(d->getOffer()), c.text);
    press(d->getOffer(), AbstractStageDialog::kConfirmButton);
    EXPECT_EQ(WaitingAnimation::hasWaitingAnimation(), c.buys);
    EXPECT_EQ(gauges(), 0);
    if (c.next) {
      ASSERT_NE(d->getOffer(), nullptr);
      EXPECT_EQ(offerText(d->getOffer()), c.next);
    } else {
      EXPECT_EQ(d->getOffer(), nullptr);
    }
    TearDown();
  }
}

TEST_F(StageDialogTest, TheOffersSecondButtonsCloseThemWithoutBuying) {
  wallet(0, 1000, 4, 30);
  StageDialog* d = open();
  d->startFight(nullptr, nullptr);
  press(d->getOffer(), 1);
  EXPECT_EQ(d->getOffer(), nullptr);
  wallet(0, 1000, 4, 0);
  d->startFight(nullptr, nullptr);
  press(d->getOffer(), 1);
  EXPECT_EQ(d->getOffer(), nullptr);
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
}

// The shop's offer, after the last purchase of the day: its first button
// goes to the shop's VIP tab and closes the dialog; its second closes the
// offer only.
TEST_F(StageDialogTest, TheShopsOfferLeadsToTheVipShopOrStays) {
  RootScene* root = screens::showRootScene(harness);
  ASSERT_EQ(RootScene::shareRootScene(), root);
  for (int button : {AbstractStageDialog::kConfirmButton, 1}) {
    SCOPED_TRACE(button);
    wallet(0, 1000, 0, 30);
    StageDialog* d = open();
    d->startFight(nullptr, nullptr);
    press(d->getOffer(), AbstractStageDialog::kConfirmButton);
    ASSERT_NE(d->getOffer(), nullptr);
    root->gotoMainScene();
    ASSERT_EQ(root->getCurrEntry(), ENTRY_MAINSCENE);
    press(d->getOffer(), button);
    EXPECT_EQ(d->getOffer(), nullptr);
    const bool toShop = button == AbstractStageDialog::kConfirmButton;
    EXPECT_EQ(root->getCurrEntry(), toShop ? ENTRY_SHOP : ENTRY_MAINSCENE);
    EXPECT_EQ(SystemManager::getRoot()->hasPopComponent(d), !toShop);
    // The shop asks for its lists, which nobody answers here; the dialog
    // itself leaves no busy indicator up.
    if (toShop) WaitingAnimation::notifyDispose();
    EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
    if (!toShop) {
      d->dispose();
      harness.frames(1);
    }
  }
}

// Counts the tutorial's feature checks, the first thing its hook for the
// campaign's screen does.
struct CountingHost : GuideHost {
  bool hasFunctionBar() override {
    ++checks;
    return false;
  }
  int checks = 0;
};

// A dialog closed without a fight hands the campaign's screen back to the
// tutorial; one that starts its fight does not.
TEST_F(StageDialogTest, ClosingWithoutAFightCallsTheTutorialsHook) {
  CountingHost host;
  GuideCenter::shareInstance()->setHost(&host);
  wallet(100);
  StageDialog* closed = open();
  const int before = host.checks;
  closed->closeDialog(nullptr, nullptr);
  harness.frames(1);
  EXPECT_GT(host.checks, before);
  StageDialog* fought = open();
  const int atFight = host.checks;
  fought->startFight(nullptr, nullptr);
  EXPECT_TRUE(fightStarted());
  harness.frames(1);
  EXPECT_EQ(host.checks, atFight);
  GuideCenter::shareInstance()->setHost(nullptr);
}

// A package's format reaches the offer through the safe formatter: a
// conversion without its argument stays as text.
TEST_F(StageDialogTest, APriceFormatWithTwoConversionsIsNotPrintf) {
  EXPECT_EQ(screenkit::formatText("%d%s%n", {30}, AbstractStageDialog::kPriceTextMax), "30%s%n");
}

TEST_F(StageDialogTest, ALockedStageShowsADisabledFightButtonAndNoCount) {
  stage.isLock = true;
  StageDialog* d = open();
  CSprite* fight = dynamic_cast<CSprite*>(d->getScene()->GetSprite(StageDialog::kFightSprite));
  ASSERT_NE(fight, nullptr);
  EXPECT_FALSE(fight->haveClickAction());
  CSprite* none = dynamic_cast<CSprite*>(d->getScene()->GetSprite(StageDialog::kNoDropsSprite));
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->isVisible());
}

// The dialog's texts in the GBK it holds, read back as UTF-8.
std::vector<std::string> texts(Component* d) {
  std::vector<std::string> out;
  for (int i = 0; i < d->getComponentsCount(); ++i)
    if (auto* s = dynamic_cast<StringItem*>(d->getComponent(i)))
      if (s->getString()) out.push_back(utf8(s->getString()));
  return out;
}

// The stage's drops: none shows the "no drops" sprite; the first three are
// named, a fourth is not.
TEST_F(StageDialogTest, TheDropsShownAreTheFirstThree) {
  const char* names[] = {"甲", "乙", "丙", "丁"};
  for (int count : {0, 1, 3, 4}) {
    SCOPED_TRACE(count);
    StageModel s;
    s.id = 2;
    s.changedLimit = 3;
    s.isLock = false;
    for (int i = 0; i < count; ++i)
      s.addDropProp(100 + i, 0, ZAduzev::G_CodeConverter::toGbk(names[i]), 1, -1, -1);
    auto* d = new StageDialog(&s);
    d->setModuleDialog(false);
    d->show(SystemManager::getRoot());
    CSprite* none = dynamic_cast<CSprite*>(d->getScene()->GetSprite(StageDialog::kNoDropsSprite));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->isVisible(), count == 0);
    const std::vector<std::string> shown = texts(d);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(std::count(shown.begin(), shown.end(), names[i]), i < count && i < 3 ? 1 : 0) << names[i];
    TearDown();
  }
}

// Before the fight the dialog names the grain it takes, in its own place;
// what it lists (grain, silver, experience, the first three drops by their
// own ids) is what it promises the win leaves.
TEST_F(StageDialogTest, TheGrainAFightTakesIsShownAndTheListedRewardsPromised) {
  stage.addDropProp(7, PROP_SOUL, "s", 1, 3, -1);
  stage.dropPropList.back()->goodsId = 10101;
  stage.addDropProp(8, PROP_EQUIPMENT, "e", 1, -1, -1);
  stage.dropPropList.back()->goodsId = 20001;
  stage.addDropProp(9, PROP_CURRENCY, "c", 0, 50, -1);
  stage.dropPropList.back()->goodsId = StageDialog::kSilverCurrency;
  stage.addDropProp(10, PROP_ITEM, "i", 1, 2, -1);  // a fourth: not shown, not given
  stage.dropPropList.back()->goodsId = 60001;
  StageDialog* d = open();
  CABase* place = d->getBaseInLayout(0, StageDialog::kCostElement);
  ASSERT_NE(place, nullptr);
  bool shown = false;
  for (int i = 0; i < d->getComponentsCount(); ++i)
    if (auto* t = dynamic_cast<StringItem*>(d->getComponent(i)))
      shown = shown || (t->getString() && utf8(t->getString()) == "5" && t->getY() >= place->getY() &&
                        t->getY() < place->getY() + place->getHeight());
  EXPECT_TRUE(shown) << "the cost 5 at element " << StageDialog::kCostElement;
  EXPECT_EQ(StageDialog::rewardsPromise(&stage).line(),
            "fight-result grain=-5 silver=+650 exp=+120 piece.20001=+1 soul.10101=+3");
}

TEST_F(StageDialogTest, TheSpecialBossDialogsHeadsEntranceAndOwnNamedCalls) {
  CallFuncManager* calls = CallFuncManager::sharedInstance();
  ScudCallFuncAction* other =
      ScudCallFuncAction::create(0, "someoneElse", ZCCallFunc::create(nullptr, nullptr), nullptr);
  ZelNode owner;
  ASSERT_TRUE(calls->registerScudCallFunc("someoneElse", &owner, other));
  stage.commonType = StageModel::kSpecialBossStage;
  stage.chiefIconId = 202;
  stage.chiefQuility = 3;
  auto* d = new SpecialBossStageDialog(&stage);
  EXPECT_TRUE(calls->isExist(SpecialBossStageDialog::kDoneCall));
  EXPECT_TRUE(calls->isExist(SpecialBossStageDialog::kShakeCall));
  // The chief's head: its portrait (table 2, column 4) in its frame by quality (table 5).
  Component* head = d->createEnemyHead(202, 3);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->getComponentsCount(), 2);
  delete head;
  EXPECT_EQ(d->createEnemyHead(999, 3), nullptr);
  // The demo entrance places the six heads one after another (0.15 s
  // each), then shows the buttons.
  d->show(SystemManager::getRoot());
  EXPECT_FALSE(d->getFightButton()->isVisible());
  harness.frames(28);
  ASSERT_NE(d->getAnimationHolder(), nullptr);
  int heads = 0;
  for (int i = 0; i < d->getAnimationHolder()->getComponentsCount(); ++i)
    if (d->getAnimationHolder()->getComponent(i)->getComponentsCount() == 2) ++heads;
  EXPECT_EQ(heads, 6);
  harness.frames(30);
  EXPECT_TRUE(d->getFightButton()->isVisible());
  EXPECT_TRUE(d->getCloseButton()->isVisible());
  SystemManager::getRoot()->removePopComponent(d);
  delete d;
  EXPECT_FALSE(calls->isExist(SpecialBossStageDialog::kDoneCall));
  EXPECT_FALSE(calls->isExist(SpecialBossStageDialog::kShakeCall));
  EXPECT_TRUE(calls->isExist("someoneElse"));
  calls->removeScudCallFunc("someoneElse", &owner);
}

}  // namespace
}  // namespace dialogtest
}  // namespace pve
}  // namespace zelframe
