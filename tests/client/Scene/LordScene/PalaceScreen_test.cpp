// The palace on the demo set: the pick button or a detail by the model's
// notices, hearts and words by intimacy, the gift selector's rows (a kind
// each) and the piece it gives, the change's two dialogs at the edge of the price, and
// a buff description without a value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Protocol/Harem.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/LordScene/BeautyComm.h"
#include "client/Scene/LordScene/GiftSelecotrScene.h"
#include "client/Scene/LordScene/LordHaremModel.h"
#include "client/Scene/LordScene/LordScenePalace.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;
namespace gs = GameSvrClientProto;

namespace {

const int kPalaceJewel = 60701;

Harem::TBeautyInfo palaceTestBeauty(int id, int intimacy) {
  Harem::TBeautyInfo b;
  b.iBeautyID = id;
  b.iHaremID = id;
  b.iIntimacy = intimacy;
  return b;
}

class PalaceScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    root = screens::showRootScene(stage);
    ModelManager::sharedInstance();
    model = LordHaremModel::sharedModel();
    ASSERT_NE(model, nullptr);
    GuideCenter::shareInstance()->setGuidedAndSave(GuideCenter::TRIGGER_GUIDE_LORD_PALACE);
    palace = new LordScenePalace();
    stage.adopt(palace);
    stage.frames(2);
  }
  void TearDown() override { Toast::destroyInstance(); }
  // The list's reply naming `chosen` with that intimacy.
  void listWith(int chosen, int intimacy, int cost = 50) {
    Harem::TGetHaremsRsp rsp;
    rsp.vecBeauty = {palaceTestBeauty(1, intimacy), palaceTestBeauty(2, 1)};
    rsp.iChosenBeautyID = chosen;
    rsp.iLeftSeconds = 3725;
    rsp.iChangeCost = cost;
    model->initBeautyDetail(rsp);
  }
  std::string toast() {
    Toast* t = Toast::getInstance();
    const char* s = t->getTextItem() ? t->getTextItem()->getString() : nullptr;
    return s ? ZAduzev::G_CodeConverter::toUtf8(s) : std::string();
  }
  GiftSelecotrScene* openSelector() {
    for (int i = 0; i < root->getPopComponentsCount(); ++i)
      if (auto* g = dynamic_cast<GiftSelecotrScene*>(root->getPopComponent(i))) return g;
    return nullptr;
  }
  void holdJewels(std::vector<gs::TUserItemInfo> items) {
    DataCenter::sharedDataCenter()->itemsDataSource.getData().vecItems = std::move(items);
  }
  static gs::TUserItemInfo item(int id, int count) {
    gs::TUserItemInfo i;
    i.iItemID = id;
    i.iCount = count;
    return i;
  }

  screens::Stage stage;
  RootScene* root = nullptr;
  LordHaremModel* model = nullptr;
  LordScenePalace* palace = nullptr;
};

TEST_F(PalaceScreen, NoticesSwitchBetweenThePickButtonAndAFreshDetail) {
  ASSERT_NE(palace->pickButton(), nullptr);
  EXPECT_FALSE(palace->pickButton()->isVisible());
  listWith(0, 1);
  EXPECT_TRUE(palace->pickButton()->isVisible());
  EXPECT_EQ(palace->detail(), nullptr);
  listWith(1, 3);
  LordSceneBeautyDetail* first = palace->detail();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(palace->pickButton()->isVisible());
  EXPECT_EQ(first->countdown(), "01:02:05");
  EXPECT_EQ(first->heart(1)->GetSubIndex(), LordSceneBeautyDetail::kHeartEmpty);
  // The gift's new record: a new detail with the new hearts.
  model->updateChosenBeautyInfo(palaceTestBeauty(1, 4));
  ASSERT_NE(palace->detail(), nullptr);
  EXPECT_EQ(palace->detail()->heart(1)->GetSubIndex(), LordSceneBeautyDetail::kHeartHalf);
  listWith(0, 1);
  EXPECT_EQ(palace->detail(), nullptr);
}

TEST_F(PalaceScreen, HeartsAndWordsFollowIntimacy) {
  struct Case {
    int intimacy;
    int frames[5];
  } cases[] = {{1, {2, 2, 2, 2, 2}},
               {2, {1, 2, 2, 2, 2}},
               {7, {0, 0, 0, 2, 2}},
               {10, {0, 0, 0, 0, 1}},
               {11, {0, 0, 0, 0, 0}}};
  for (const Case& c : cases) {
    listWith(1, c.intimacy);
    ASSERT_NE(palace->detail(), nullptr);
    for (int h = 0; h < LordSceneBeautyDetail::kHeartCount; ++h) {
      ASSERT_NE(palace->detail()->heart(h), nullptr);
      EXPECT_EQ(palace->detail()->heart(h)->GetSubIndex(), c.frames[h]) << c.intimacy << " heart " << h;
    }
  }
  // Words after a gift, then the full intimacy's when giving is no more.
  model->setWords(E_BEAUTY_WORDS_PRECIOUS_GIFT);
  listWith(1, 11);
  CSprite* words = palace->detail()->words();
  ASSERT_NE(words, nullptr);
  EXPECT_TRUE(words->isVisible());
  EXPECT_EQ(words->GetSubIndex(), LordSceneBeautyDetail::kPreciousFrame);
  holdJewels({item(kPalaceJewel, 1)});
  palace->detail()->onGiveBtnClick(nullptr, nullptr);
  EXPECT_EQ(words->GetSubIndex(), LordSceneBeautyDetail::kFullFrame);
  EXPECT_EQ(toast(), "主公，美人亲密度已满，无需再赠送珠宝");
  EXPECT_EQ(openSelector(), nullptr);
  // The bubble goes after its time.
  stage.frames(120);
  EXPECT_FALSE(words->isVisible());
}

// The pieces held of the row's kind, as its icon's count shows them ("x4").
std::string countShown(GiftSelectorItem* row) {
  ItemIcon* icon = row->icon();
  ImageText* count = icon ? icon->getCountText() : nullptr;
  return count && count->getString() ? count->getString() : "";
}

TEST_F(PalaceScreen, TenStillGivesAndEachKindIsOneRowWithItsCount) {
  listWith(1, 10);
  holdJewels({item(kPalaceJewel, 4), item(60002, 3), item(60703, 1)});
  palace->detail()->onGiveBtnClick(nullptr, nullptr);
  GiftSelecotrScene* gifts = openSelector();
  ASSERT_NE(gifts, nullptr);
  // Two kinds of jewel (60002 is no jewel): two rows, not one a piece.
  ASSERT_EQ(gifts->getItemSize(), 2);
  ASSERT_EQ(gifts->rows().size(), 2u);
  EXPECT_EQ(gifts->rows()[0]->itemId(), kPalaceJewel);
  EXPECT_EQ(gifts->rows()[0]->count(), 4);
  EXPECT_EQ(countShown(gifts->rows()[0]), "x4");
  EXPECT_EQ(gifts->rows()[1]->itemId(), 60703);
  EXPECT_EQ(countShown(gifts->rows()[1]), "x1");
  EXPECT_FALSE(ZAduzev::G_CodeConverter::toUtf8(gifts->rows()[0]->nameText()->getString()).empty());
  // Nothing chosen: the default text, nothing given.
  gifts->onGiveBtnClick(nullptr, nullptr);
  EXPECT_EQ(toast(), "请选择要赠送的礼物");
  // One row at a time.
  gifts->rows()[0]->onSelectorClick(nullptr, nullptr);
  gifts->rows()[1]->onSelectorClick(nullptr, nullptr);
  EXPECT_FALSE(gifts->rows()[0]->isSelected());
  EXPECT_TRUE(gifts->rows()[1]->mark()->isVisible());
  EXPECT_FALSE(gifts->rows()[1]->box()->isVisible());
  std::vector<gs::TUserItemInfo> given = gifts->selectedGifts();
  ASSERT_EQ(given.size(), 1u);
  EXPECT_EQ(given[0].iItemID, 60703);
  EXPECT_EQ(given[0].iCount, 1);
  // The accepted gift closes it.
  model->sendNotify(LordHaremModel::HAREM_NOTIFY_PRESENTED);
  stage.frames(2);
  EXPECT_EQ(openSelector(), nullptr);
}

// Thousands of pieces are still a row a kind, their count on the icon, and
// the kind chosen gives one piece.
TEST_F(PalaceScreen, ThousandsOfPiecesAreARowAKindAndTheOneChosenGivesOne) {
  listWith(1, 10);
  holdJewels({item(kPalaceJewel, 3000), item(60703, 2000)});
  palace->detail()->onGiveBtnClick(nullptr, nullptr);
  GiftSelecotrScene* gifts = openSelector();
  ASSERT_NE(gifts, nullptr);
  ASSERT_EQ(gifts->getItemSize(), 2);
  ASSERT_EQ(gifts->rows().size(), 2u);
  EXPECT_EQ(countShown(gifts->rows()[0]), "x3000");
  EXPECT_EQ(countShown(gifts->rows()[1]), "x2000");
  gifts->rows()[1]->onSelectorClick(nullptr, nullptr);
  EXPECT_TRUE(gifts->rows()[1]->isSelected());
  std::vector<gs::TUserItemInfo> given = gifts->selectedGifts();
  ASSERT_EQ(given.size(), 1u);
  EXPECT_EQ(given[0].iItemID, 60703);
  EXPECT_EQ(given[0].iCount, 1);
}

TEST_F(PalaceScreen, NoJewelleryIsToldAndOpensNothing) {
  listWith(1, 3);
  holdJewels({item(60002, 3)});
  palace->detail()->onGiveBtnClick(nullptr, nullptr);
  EXPECT_EQ(toast(), "主公，您没有珠宝了");
  EXPECT_EQ(openSelector(), nullptr);
}

// A reply whose chosen beauty is not in its list leaves the detail shown;
// giving then has nobody to give to and says so.
TEST_F(PalaceScreen, GivingWhenTheListNoLongerNamesHerSaysSo) {
  listWith(1, 3);
  LordSceneBeautyDetail* detail = palace->detail();
  ASSERT_NE(detail, nullptr);
  Harem::TGetHaremsRsp rsp;
  rsp.vecBeauty = {palaceTestBeauty(2, 1)};
  rsp.iChosenBeautyID = 1;
  model->initBeautyDetail(rsp);
  ASSERT_EQ(palace->detail(), detail);
  holdJewels({item(kPalaceJewel, 1)});
  detail->onGiveBtnClick(nullptr, nullptr);
  EXPECT_EQ(toast(), "主公，后宫尚无美人相伴");
  EXPECT_EQ(openSelector(), nullptr);
}

TEST_F(PalaceScreen, TheChangeAsksWithExactlyThePriceAndRefusesBelowIt) {
  struct Case {
    int ingots;
    int scene;
    const char* text;
  } cases[] = {{50, LordSceneBeautyDetail::kConfirmScene, "是否花费50金条更换美人？"},
               {49, 7, "金条不足，需要50金条，是否前往充值？"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ingots);
    DataCenter::sharedDataCenter()->mainCityDataSource.getData().iIngotLeftAmount = c.ingots;
    listWith(1, 3, 50);
    palace->detail()->onChangeBtnClick(nullptr, nullptr);
    StudioDialog* pay = palace->detail()->payDialog();
    ASSERT_NE(pay, nullptr);
    ASSERT_NE(pay->getScene(), nullptr);
    EXPECT_EQ(pay->getScene()->GetID(), c.scene);
    bool found = false;
    for (Component* child : pay->getChildren())
      if (auto* t = dynamic_cast<TextItem*>(child)) {
        const char* shown = t->getStringItem()->getString();
        found = found || (shown && ZAduzev::G_CodeConverter::toUtf8(shown) == c.text);
      }
    EXPECT_TRUE(found);
    pay->dispose();
    stage.frames(1);
  }
}

TEST_F(PalaceScreen, OnlyTheConfirmedFormsFirstButtonAsksForTheChange) {
  struct Case {
    int ingots;
    int button;
    bool asks;
  } cases[] = {{50, 0, true}, {50, 1, false}, {49, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ingots << " button " << c.button);
    WaitingAnimation::notifyDispose();
    DataCenter::sharedDataCenter()->mainCityDataSource.getData().iIngotLeftAmount = c.ingots;
    listWith(1, 3, 50);
    LordSceneBeautyDetail* detail = palace->detail();
    detail->onChangeBtnClick(nullptr, nullptr);
    StudioDialog* pay = detail->payDialog();
    ASSERT_NE(pay, nullptr);
    CSprite* pressed = screenkit::sceneSprite(pay, c.button);
    ASSERT_NE(pressed, nullptr);
    EXPECT_TRUE(detail->itemAction(pressed, pay));
    EXPECT_EQ(WaitingAnimation::hasWaitingAnimation(), c.asks);
    stage.frames(1);
  }
  WaitingAnimation::notifyDispose();
}

// A detail shown anew rebuilds its buff line: the old line dies then, the
// new one with the detail, each once (the memory checker sees a second).
TEST_F(PalaceScreen, ADetailShownAgainRebuildsItsBuffLineAndDiesCleanly) {
  listWith(1, 10);
  LordSceneBeautyDetail* detail = LordSceneBeautyDetail::createByBeautyInfo(palaceTestBeauty(1, 10));
  ASSERT_NE(detail, nullptr);
  ASSERT_NE(detail->buffDesc(), nullptr);
  detail->setBeautyInfo(palaceTestBeauty(1, 20));
  ASSERT_NE(detail->buffDesc(), nullptr);
  delete detail;
}

TEST_F(PalaceScreen, ABuffWithoutAValueShowsOnlyItsIcon) {
  BeautyComm* unknown = BeautyComm::createBeautyBufferDesc(999, false, 0);
  EXPECT_EQ(unknown->icon(), nullptr);
  EXPECT_EQ(unknown->getWidth(), 0);
  delete unknown;
  BeautyComm* none = BeautyComm::createBeautyBufferDesc(1, true, -1.0f);
  ASSERT_NE(none->icon(), nullptr);
  EXPECT_EQ(none->valueText(), nullptr);
  EXPECT_EQ(none->getWidth(), none->icon()->getWidth());
  delete none;
  BeautyComm* given = BeautyComm::createBeautyBufferDesc(1, true, 0.125f);
  auto* value = dynamic_cast<StringItem*>(given->valueText());
  ASSERT_NE(value, nullptr);
  EXPECT_STREQ(value->getString(), "12.5%");
  EXPECT_EQ(given->getWidth(), given->icon()->getWidth() + given->valueText()->getWidth());
  delete given;
}

}  // namespace
