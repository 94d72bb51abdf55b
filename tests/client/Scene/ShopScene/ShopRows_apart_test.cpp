// The goods rows, the VIP pane and the gift-pack dialog on the screens
// harness's stage (the demo set's shop package and its clock): countdown
// texts rewritten only when a shown unit changes, prices with and without
// discounts, icons of every kind, the VIP pane's scroll and the dialog's
// rows and end of sale.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Protocol/Messages.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Scene/ShopScene/GiftSceneList.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ShopScene/GoodList.h"
#include "client/Scene/ShopScene/HireModel.h"
#include "client/Scene/ShopScene/HiringScene.h"
#include "client/Scene/ShopScene/ShopControler.h"
#include "client/Scene/ShopScene/ShopModel.h"
#include "client/Scene/ShopScene/VipScene.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"
#include "client/Scene/Util/ScreenKit.h"
#include "server/PlayerWorld.h"
#include "server/ShopService.h"
#include "server/RunServices.h"
#include "tools/screens/Stage.h"

namespace zelframe {
namespace {

const uint64_t kShopStamp = screens::kStartMs / 1000;

std::string utf8(StringItem* s) {
  return s && s->getString() ? ZAduzev::G_CodeConverter::toUtf8(s->getString()) : std::string();
}

class ShopRowsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(stage.ok()) << stage.error(); }
  // The local server's goods through the controller, as a reply.
  void listGoods() {
    zeltest::RunServices run(GameSvrClientProto::TGameLoginUserInfo(),
                             zeltest::RunPart().add<zeltest::ShopService>());
    zeltest::ShopService& shop = run.shop();
    ShopSvrClientProto::TShopGoodsListRsp list = shop.list(static_cast<std::time_t>(kShopStamp));
    controler->execute(msg::ShopGoodsList::kId, &list);
  }
  screens::Stage stage;
  std::unique_ptr<ShopControler> controler{new ShopControler()};
};

TEST_F(ShopRowsTest, TheCountdownTextChangesOnlyWithAShownUnit) {
  GoodListItem row(nullptr);
  struct Step {
    int advanceMs;
    const char* text;
    int writes;
  } daySteps[] = {{0, "剩余1天1小时", 1},
                  {1000, "剩余1天1小时", 1},   // seconds are not shown from a day on
                  {60000, "剩余1天1小时", 2},  // a minute is
                  {3600000, "剩余1天0小时", 3}};
  row.setTimeLeft(86400 + 3600 + 60 + 1, kShopStamp);
  for (const Step& s : daySteps) {
    stage.advance(s.advanceMs);
    row.scheduleTimeCountDown(0.1f);
    EXPECT_EQ(utf8(row.getCountdown()), s.text) << s.advanceMs;
    EXPECT_EQ(row.getCountdownWrites(), s.writes) << s.advanceMs;
  }
  GoodListItem hours(nullptr);
  const uint64_t now = (screens::kStartMs + 1000 + 60000 + 3600000) / 1000;
  hours.setTimeLeft(3725, now);
  EXPECT_EQ(utf8(hours.getCountdown()), "剩余01:02:05");
  hours.scheduleTimeCountDown(0.1f);
  EXPECT_EQ(hours.getCountdownWrites(), 1);
  stage.advance(1000);
  hours.scheduleTimeCountDown(0.1f);
  EXPECT_EQ(utf8(hours.getCountdown()), "剩余01:02:04");
  EXPECT_EQ(hours.getCountdownWrites(), 2);
  EXPECT_TRUE(hours.isTicking());
  // Past the end the text goes and the tick stops.
  stage.advance(3726 * 1000);
  hours.scheduleTimeCountDown(0.1f);
  EXPECT_FALSE(hours.getCountdown()->isVisible());
  EXPECT_FALSE(hours.isTicking());
}

TEST_F(ShopRowsTest, ForeverAndNoSecondsLeftShowNoCountdown) {
  const struct {
    int secs;
    uint64_t stamp;
  } cases[] = {{-1, kShopStamp}, {0, kShopStamp}, {30, 0}};
  for (const auto& c : cases) {
    GoodListItem row(nullptr);
    row.setTimeLeft(c.secs, c.stamp);
    EXPECT_FALSE(row.isTicking()) << c.secs;
    EXPECT_EQ(utf8(row.getCountdown()), c.secs == 30 ? "剩余00:00:30" : "") << c.secs;
  }
}

TEST_F(ShopRowsTest, APriceIsStruckOnlyBesideADiscountAndZeroIsOne) {
  GoodListItem row(nullptr);
  const struct {
    int price, discount;
    bool struck, discountShown;
    const char* discountText;
  } cases[] = {{100, -1, false, false, ""},
               {100, 0, true, true, "0"},
               {300, 120, true, true, "120"},
               {50, -1, false, false, "120"}};
  for (const auto& c : cases) {
    row.setSpecialPrice(c.price, c.discount);
    const shopparts::PriceTexts& p = row.getPriceTexts();
    ASSERT_NE(p.price(), nullptr);
    EXPECT_EQ(utf8(p.price()), std::to_string(c.price));
    EXPECT_EQ(p.price()->getUnderlineColor() != 0, c.struck) << c.discount;
    if (c.discountShown) {
      ASSERT_NE(p.discount(), nullptr);
      EXPECT_TRUE(p.discount()->isVisible());
      EXPECT_GT(p.discount()->getX(), p.price()->getX() + p.price()->getWidth());
    } else if (p.discount()) {
      EXPECT_FALSE(p.discount()->isVisible());
    }
    if (p.discount()) {
      EXPECT_EQ(utf8(p.discount()), c.discountText);
    }
  }
}

TEST_F(ShopRowsTest, IconsByKindAndAMissingRowKeepsFrameAndCount) {
  GoodListItem row(nullptr);
  const struct {
    int kind, icon;
    bool shown;
  } cases[] = {{kGoodsItem, 60001, true},
               {kGoodsCurrency, 2, true},
               {kGoodsItem, 12345, false},
               {6, 60001, false},
               {kGoodsEquipmentDebris, 1, false}};
  for (const auto& c : cases) {
    row.setIconById(c.kind, c.icon);
    EXPECT_EQ(row.getIcon() != nullptr, c.shown) << c.kind << " " << c.icon;
  }
  row.setIconBorder(1);
  EXPECT_NE(row.getFrame(), nullptr);
  // A content row shows a fragment with the equipment's picture and a mark.
  GiftSceneListItem entry;
  entry.setIconById(kGoodsEquipment, 500);
  ASSERT_NE(entry.getIcon(), nullptr);
  EXPECT_EQ(entry.getFragmentMark(), nullptr);
  entry.setIconById(kGoodsEquipmentDebris, 500);
  ASSERT_NE(entry.getIcon(), nullptr);
  EXPECT_NE(entry.getFragmentMark(), nullptr);
}

TEST_F(ShopRowsTest, TheVipPaneScrollsToThePlayersLevelWithinItsRows) {
  listGoods();
  const int highest = DBSearcher::sharedInstance()->searchMaxVip();
  ASSERT_GT(highest, 3);
  VipScene pane(orect(0, 0, 600, 500));
  pane.setControler(controler.get());
  ASSERT_EQ(pane.getRows().size(), static_cast<size_t>(highest));
  auto inView = [&](size_t i) {
    Component* r = pane.getRows()[i];
    return r->getY() >= 0 && r->getY() + r->getHeight() <= pane.getList()->getHeight();
  };
  // A row half above the view stands cut under the shop's tabs.
  auto cutAtTop = [&]() {
    for (VipItem* r : pane.getRows())
      if (r->getY() < 0 && r->getY() + r->getHeight() > 0) return true;
    return false;
  };
  const struct {
    int vip;
    size_t row;
    bool leads;  // the row can lead the view: none is cut above it
  } cases[] = {{0, 0, true},
               {3, 2, true},
               {highest, static_cast<size_t>(highest - 1), false},
               {highest + 4, static_cast<size_t>(highest - 1), false}};
  DataCenter* dc = DataCenter::sharedDataCenter();
  for (const auto& c : cases) {
    dc->mainCityDataSource.getData().iVIPLevel = c.vip;
    dc->mainCityDataSource.notifyObservers(nullptr);
    pane.scrollToCurrentVipItem();
    EXPECT_TRUE(inView(c.row)) << c.vip;
    if (c.leads) {
      EXPECT_FALSE(cutAtTop()) << c.vip;
    }
  }
  // Levels the server offers no gift show their privileges only; a gift's
  // price names its currency (ingots) by the mark the goods rows show.
  GoodListItem ingots(nullptr);
  ingots.setCurrencyType(DBSearcher::sharedInstance()->searchCurrency(2)->iIcon);
  ASSERT_NE(ingots.getCurrencyMark(), nullptr);
  for (VipItem* r : pane.getRows()) {
    const bool offered = r->getVipLevel() <= zeltest::ShopService::kMaxVip;
    EXPECT_EQ(r->getBuyButton() != nullptr, offered) << r->getVipLevel();
    ASSERT_EQ(r->getCurrencyMark() != nullptr, offered) << r->getVipLevel();
    if (offered) {
      EXPECT_EQ(r->getCurrencyMark()->GetID(), ingots.getCurrencyMark()->GetID());
    }
  }
}

TEST_F(ShopRowsTest, TheDialogReusesItsRowsAndClosesWhenTheSaleEnds) {
  listGoods();
  ShopModel* model = ShopModel::sharedModel();
  ASSERT_NE(model, nullptr);
  TShopPara pack = *model->getGoodParaByMallID(105);
  auto* dialog = new GiftSceneList();
  std::vector<TShopParaDetail> entries(3);
  for (int i = 0; i < 3; ++i)
    entries[i].tGoodsBriefInfo.iGoodsType = kGoodsItem, entries[i].iconID = 60001 + i;
  pack.shopItemsDetailInfo = entries;
  dialog->initDisplay(&pack, 0);
  ASSERT_EQ(dialog->getRows().size(), 3u);
  pack.shopItemsDetailInfo.resize(1);
  dialog->initDisplay(&pack, 0);
  EXPECT_EQ(dialog->getRows().size(), 3u);
  EXPECT_TRUE(dialog->getRows()[0]->isVisible());
  EXPECT_FALSE(dialog->getRows()[2]->isVisible());
  pack.shopItemsDetailInfo = entries;
  pack.shopItemsDetailInfo.resize(4);
  dialog->initDisplay(&pack, 0);
  EXPECT_EQ(dialog->getRows().size(), 4u);
  EXPECT_TRUE(dialog->getRows()[2]->isVisible());
  // Opened without a stamp the time left stands.
  pack.shopItemsInfo.iLeftCanBuySecs = 2;
  dialog->initDisplay(&pack, 0);
  dialog->show(SystemManager::getSystemInstance());
  stage.advance(5000);
  stage.frames(5);
  EXPECT_FALSE(dialog->isClosing());
  EXPECT_EQ(utf8(dialog->getCountdown()), "剩余00:00:02");
  // With the list's stamp it counts down and closes at the end.
  bool gone = false;
  dialog->setGoneNotify([&gone] { gone = true; });
  dialog->initDisplay(&pack, (screens::kStartMs + 5000) / 1000 + 1);
  stage.advance(1000);
  stage.frames(3);
  EXPECT_FALSE(dialog->isClosing());
  stage.advance(3000);
  stage.frames(6);
  EXPECT_TRUE(gone);  // closed, and freed by the deferred deletion
}

// The local server's kinds: gold 300 ingots with its free hire two hours
// off, silver 100 with one free hire, copper 20.
TEST_F(ShopRowsTest, TheIngotsTipsOpenOnlyWithACountdownRunningAndTooFewIngots) {
  zeltest::RunServices run(GameSvrClientProto::TGameLoginUserInfo(),
                           zeltest::RunPart().add<zeltest::ShopService>());
  zeltest::ShopService& shop = run.shop();
  ShopSvrClientProto::TShopGainSageListRsp list = shop.hireList(static_cast<std::time_t>(kShopStamp));
  HireController hiring;
  hiring.parseShopGainSageList(&list);
  HiringScene tab(orect(0, 0, 600, 670));
  TMainParam* me = MainModel::sharedModel()->getMainParam();
  const struct {
    int button, ingots;
    bool tips;
  } cases[] = {{HiringScene::kGoldButton, 299, true},
               {HiringScene::kGoldButton, 300, false},
               {HiringScene::kSilverButton, 0, false},
               {HiringScene::kCopperButton, 0, false}};
  for (const auto& c : cases) {
    me->ingotLeftAmount = c.ingots;
    CSprite* button = screenkit::sceneSprite(&tab, c.button);
    ASSERT_NE(button, nullptr) << c.button;
    EXPECT_TRUE(tab.itemAction(button, &tab));
    EXPECT_EQ(tab.getTipsDialog() != nullptr, c.tips) << c.button << " " << c.ingots;
    if (StudioDialog* d = tab.getTipsDialog()) {
      // Its buttons close it.
      CSprite* close = screenkit::sceneSprite(d, 1);
      ASSERT_NE(close, nullptr);
      tab.itemAction(close, d);
      EXPECT_EQ(tab.getTipsDialog(), nullptr);
    }
    WaitingAnimation::destroyInstance();
  }
  // The free-hire lines and prices as the kinds stand.
  tab.showNotify();
  EXPECT_EQ(utf8(tab.getFreeTip(2)), "02:00:00后免费");
  EXPECT_EQ(utf8(tab.getFreeTip(1)), "今日1/1次免费");
  EXPECT_FALSE(tab.getPriceText(1)->isVisible());
  EXPECT_TRUE(tab.getPriceText(2)->isVisible());
  EXPECT_EQ(utf8(tab.getPriceText(2)), "300");
  // Each price names its currency by the mark a good of that currency shows.
  for (int i = 0; i < HiringScene::kPositions; ++i) {
    const int currency = list.vecShopGainSageInfo[static_cast<size_t>(i)].iCurryType;
    GameSvrClientProto::TShopGoodsInfo info;
    info.iCurryType = currency;
    TShopPara good;
    good.updateData(info);
    good.currencyIconID = DBSearcher::sharedInstance()->searchCurrency(currency)->iIcon;
    GoodListItem row(nullptr);
    row.setCurrencyType(good.currencyIconID);
    ASSERT_NE(row.getCurrencyMark(), nullptr) << currency;
    ASSERT_NE(tab.getCurrencyMark(i), nullptr) << i;
    EXPECT_EQ(tab.getCurrencyMark(i)->GetID(), row.getCurrencyMark()->GetID()) << i;
  }
  // Two heads for each kind (copper's: the generals of its souls).
  ObserverParam changed;
  tab.updateSelf(&changed);
  size_t heads = 0;
  for (const auto& group : tab.getIconGroups()) heads += group.size();
  EXPECT_EQ(heads, 6u);
}

}  // namespace
}  // namespace zelframe
