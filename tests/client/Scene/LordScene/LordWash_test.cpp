// The lord's wash on the demo set: a pill wash goes at once; without pills
// the pay dialogs by price, washes left and ingots decide what is sent; the
// replies by the used type.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/LordScene/LordControllerInfo.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/RefreshTimer.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "tools/screens/Stage.h"

using namespace zelframe;
namespace gs = GameSvrClientProto;

namespace {

std::string washDialogText(Component* c) {
  if (!c) return std::string();
  if (auto* s = dynamic_cast<StringItem*>(c))
    if (s->getString() && *s->getString()) return ZAduzev::G_CodeConverter::toUtf8(s->getString());
  for (Component* child : c->getChildren()) {
    const std::string t = washDialogText(child);
    if (!t.empty()) return t;
  }
  return std::string();
}

struct WashSeen : Observer {
  int washes = 0, plain = 0;
  void updateSelf(void* p) override { (noticeData<LordWashed>(p) ? washes : plain)++; }
};

class LordWash : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    ModelManager::sharedInstance();
    parent = new StudioWindow();
    parent->setSize(screens::kScreenW, screens::kScreenH);
    stage.adopt(parent);
    control.reset(new LordControllerInfo(kit.loadPackage("Lord.pakx"), parent));
  }
  void TearDown() override {
    control.reset();
    Toast::destroyInstance();
    WaitingAnimation::destroyInstance();
  }
  TLordParam& lord() { return ModelManager::sharedInstance()->getLordModel()->lordParam(); }
  void holding(int pills, int left, int price, int ingots) {
    lord().iWashCapsCount = pills;
    lord().iNowLeftIngotWashTimes = left;
    lord().iNowIngotWashAmount = price;
    MainModel::sharedModel()->getMainParam()->ingotLeftAmount = ingots;
  }
  StudioDialog* dialog() { return control->lastDialog(); }
  int sceneOf(StudioDialog* d) { return d && d->getScene() ? d->getScene()->GetID() : -1; }
  bool press(StudioDialog* d, int sprite) {
    return control->itemAction(screenkit::sceneSprite(d, sprite), d);
  }
  std::string toast() {
    Toast* t = Toast::getInstance();
    const char* s = t->getTextItem() ? t->getTextItem()->getString() : nullptr;
    return s ? ZAduzev::G_CodeConverter::toUtf8(s) : std::string();
  }

  screens::Stage stage;
  ScreenKit kit;
  StudioWindow* parent = nullptr;
  std::unique_ptr<LordControllerInfo> control;
};

TEST_F(LordWash, APillWashIsSentWithoutADialog) {
  holding(2, 3, 20, 100);
  control->requestWashing();
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(control->washType(), gs::E_WASH_CAPS);
  EXPECT_TRUE(WaitingAnimation::hasWaitingAnimation());
}

// Without pills: the price asked; too few ingots for it opens the type-1
// dialog and sends nothing; enough sends an ingot wash.
TEST_F(LordWash, AnIngotWashIsConfirmedAndRefusedWhenShort) {
  holding(0, 3, 20, 15);
  control->requestWashing();
  StudioDialog* priced = dialog();
  ASSERT_NE(priced, nullptr);
  EXPECT_EQ(sceneOf(priced), LordControllerInfo::kPricedScene);
  EXPECT_EQ(washDialogText(priced), "洗髓丹不足，是否花费20金条洗髓一次？");
  EXPECT_TRUE(press(priced, 0));
  StudioDialog* shortOf = dialog();
  ASSERT_NE(shortOf, nullptr);
  EXPECT_NE(shortOf, priced);
  EXPECT_EQ(washDialogText(shortOf), "金条不足，需要20金条，是否前往充值？");
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
  stage.frames(1);
  MainModel::sharedModel()->getMainParam()->ingotLeftAmount = 20;
  control->requestWashing();
  ASSERT_TRUE(press(dialog(), 0));
  EXPECT_EQ(control->washType(), gs::E_WASH_INGOT);
  EXPECT_TRUE(WaitingAnimation::hasWaitingAnimation());
}

TEST_F(LordWash, NoIngotWashesLeftOffersTheShop) {
  holding(0, 0, 20, 999);
  control->requestWashing();
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(sceneOf(dialog()), LordControllerInfo::kNoWashesScene);
  EXPECT_EQ(washDialogText(dialog()), "今日金条洗髓次数已用完，提升VIP等级可增加次数，是否前往？");
  EXPECT_TRUE(press(dialog(), 1));
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
}

// Past midnight the price is unknown: the type-3 dialog, whose OK sends an
// ingot wash with no check.
TEST_F(LordWash, PastMidnightThePriceIsUnknownAndTheWashGoesUnchecked) {
  RefreshTimerHooks saved = RefreshTimer::hooks();
  RefreshTimer::hooks().connectionReady = [] { return true; };
  holding(0, 0, 20, 0);
  const long before = static_cast<long>(RefreshTimer::serverNow());
  RefreshTimer::resetStartTime(before + 86400 + 60);
  control->refreshTimer()->doCheckTime();
  ASSERT_TRUE(control->refreshTimer()->canRefresh());
  control->requestWashing();
  EXPECT_EQ(lord().iNowIngotWashAmount, 0);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(sceneOf(dialog()), LordControllerInfo::kUnknownPriceScene);
  EXPECT_EQ(washDialogText(dialog()), "洗髓丹不足，是否花费金条洗髓？");
  EXPECT_TRUE(press(dialog(), 0));
  EXPECT_EQ(control->washType(), gs::E_WASH_INGOT);
  RefreshTimer::hooks() = saved;
  RefreshTimer::resetStartTime(before);
}

TEST_F(LordWash, RepliesByTheirUsedType) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  WashSeen seen;
  dc->lordDataSource.addObserver(&seen);
  gs::TWashPropRsp rsp;
  rsp.stCustomHeroInfo = dc->lordDataSource.getData().customHeroInfo;
  rsp.stCustomHeroInfo.iAttackValue = 321;
  rsp.iIngotLeftAmount = 77;
  rsp.iNowLeftIngotWashTimes = 4;
  rsp.iNowIngotWashAmount = 30;
  rsp.nWashUsedType = gs::E_WASH_INGOT;
  control->handleWashing(&rsp);
  EXPECT_EQ(dc->lordDataSource.getData().customHeroInfo.iAttackValue, 321);
  EXPECT_EQ(dc->mainCityDataSource.getData().iIngotLeftAmount, 77);
  EXPECT_EQ(dc->lordDataSource.getData().tExInfo.iNowIngotWashAmount, 30);
  EXPECT_EQ(seen.washes, 1);
  // A pill wash copies the lord only.
  rsp.nWashUsedType = gs::E_WASH_CAPS;
  rsp.iIngotLeftAmount = 5;
  rsp.iNowIngotWashAmount = 99;
  rsp.stCustomHeroInfo.iAttackValue = 400;
  control->handleWashing(&rsp);
  EXPECT_EQ(dc->lordDataSource.getData().customHeroInfo.iAttackValue, 400);
  EXPECT_EQ(dc->mainCityDataSource.getData().iIngotLeftAmount, 77);
  EXPECT_EQ(dc->lordDataSource.getData().tExInfo.iNowIngotWashAmount, 30);
  EXPECT_EQ(seen.washes, 2);
  // An unknown type changes nothing but is told.
  rsp.nWashUsedType = 7;
  rsp.stCustomHeroInfo.iAttackValue = 1;
  control->handleWashing(&rsp);
  EXPECT_EQ(toast(), "返回参数错误，未知的洗髓方式");
  EXPECT_EQ(dc->lordDataSource.getData().customHeroInfo.iAttackValue, 400);
  EXPECT_EQ(seen.washes, 2);
  rsp.iReturn = 4242;
  control->handleWashing(&rsp);
  EXPECT_EQ(toast(), "服务器返回未知错误码 = 4242");
  dc->lordDataSource.removeObserver(&seen);
}

}  // namespace
