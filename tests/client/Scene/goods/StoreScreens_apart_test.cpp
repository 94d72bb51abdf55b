// The store's screens on the screens harness's stage over the demo set: the
// use-result dialog's slots by count, the contents dialog's kept rows, the
// store's tabs, the items list's shown rows, the currency sums' toasts and a
// second container opened while the first one's animation runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/ShopScene/model/ItemsModel.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/goods/ExchangeScene.h"
#include "client/Scene/goods/GiftSceneResult.h"
#include "client/Scene/goods/GiftScenePropsList.h"
#include "client/Scene/goods/Inbox/InboxList.h"
#include "client/Scene/goods/PropsList.h"
#include "client/Scene/goods/PropsListController.h"
#include "client/Scene/goods/StoreScene.h"
#include "server/LordService.h"
#include "server/PlayerWorld.h"
#include "server/GoodsService.h"
#include "server/RunServices.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
namespace sp = ShopSvrClientProto;
using zeltest::GoodsService;

TShopParaDetail good(int kind, int id, int count) {
  TShopParaDetail d;
  d.tGoodsBriefInfo.iGoodsType = kind;
  d.tGoodsBriefInfo.iGoods = id;
  d.tGoodsBriefInfo.iCount = count;
  d.tGoodsBriefInfo.sName = screenkit::gbk("物品");
  d.iconID = id;
  d.quality = 1;
  return d;
}

std::vector<TShopParaDetail> goods(size_t n) {
  std::vector<TShopParaDetail> out;
  for (size_t i = 0; i < n; ++i) out.push_back(good(kGoodsItem, 60001 + static_cast<int>(i % 6), 1));
  return out;
}

std::string toastUtf8() {
  Toast* t = Toast::getInstance();
  if (!t->getTextItem() || !t->getTextItem()->getString()) return std::string();
  return ZAduzev::G_CodeConverter::toUtf8(t->getTextItem()->getString());
}

class StoreStage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    zeltest::RunServices run(GameSvrClientProto::TGameLoginUserInfo(),
                             zeltest::RunPart().add<GoodsService>());
    GoodsService& store = run.store();
    DataCenter::sharedDataCenter()->itemsDataSource.getData().vecItemBriefCfgInfo =
        store.itemList().vecItemBriefCfgInfo;
    DataCenter::sharedDataCenter()->itemsDataSource.notifyObservers(nullptr);
  }
  void TearDown() override { Toast::destroyInstance(); }
  // The store's items list on its panel's place, filled from the model.
  static void showItems(PropsList& list) {
    list.initBound(0, 0, 620, 672);
    list.initDisplay(true);
  }
  static int shownSlots(GiftSceneResult& d) {
    int n = 0;
    for (unsigned i = 0; i < GiftSceneResult::kSlotCount; ++i) n += d.getSlot(i) && d.getSlot(i)->isVisible();
    return n;
  }
  screens::Stage stage;
};

TEST_F(StoreStage, ResultDialogLaysItsSlotsInCentredRows) {
  struct Case {
    size_t records;
    int scene, shown, firstRow;
  } cases[] = {{3, 2, 3, 3}, {5, 3, 5, 4}, {10, 3, 8, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    GiftSceneResult d(goods(c.records), 0);
    EXPECT_EQ(d.getSceneIndex(), c.scene);
    EXPECT_EQ(static_cast<CABase*>(d.getScene()), d.getProject()->GetObject(c.scene, ATYPE_SCENE));
    EXPECT_EQ(shownSlots(d), c.shown);
    for (unsigned i = static_cast<unsigned>(c.shown); i < GiftSceneResult::kSlotCount; ++i)
      EXPECT_EQ(d.getSlot(i), nullptr);
    const int w = d.getSlot(0)->getWidth();
    const orect row1 = screenkit::layoutRect(&d, GiftSceneResult::kFirstRowBase);
    const orect row2 = screenkit::layoutRect(&d, GiftSceneResult::kSecondRowBase);
    const int second = c.shown - c.firstRow;
    for (int k = 0; k < c.firstRow; ++k) {
      EXPECT_EQ(d.getSlot(k)->getX(), row1.iax + (row1.getw() - w * c.firstRow) / 2 + k * w);
      EXPECT_EQ(d.getSlot(k)->getY(), row1.iay);
    }
    for (int k = 0; k < second; ++k) {
      EXPECT_EQ(d.getSlot(c.firstRow + k)->getX(), row2.iax + (row2.getw() - w * second) / 2 + k * w);
      EXPECT_EQ(d.getSlot(c.firstRow + k)->getY(), row2.iay);
    }
  }
}

TEST_F(StoreStage, AMinimumCountHidesSmallerCounts) {
  GiftSceneResult d({good(kGoodsItem, 60001, 1), good(kGoodsItem, 60002, 3)}, 2);
  EXPECT_EQ(d.getSlot(0)->getCount(), nullptr);
  ASSERT_NE(d.getSlot(1)->getCount(), nullptr);
  EXPECT_STREQ(d.getSlot(1)->getCount()->getString(), "x3");
  // A negative quality has neither border nor count.
  TShopParaDetail none = good(kGoodsItem, 60001, 5);
  none.quality = -1;
  GiftSceneResult plain({none}, 0);
  EXPECT_EQ(plain.getSlot(0)->getCount(), nullptr);
  EXPECT_EQ(plain.getSlot(0)->getBorder(), nullptr);
  EXPECT_NE(plain.getSlot(0)->getIcon(), nullptr);
}

TEST_F(StoreStage, ContentsDialogKeepsItsRowsWhenRefilledWithFewer) {
  GiftScenePropsList d;
  d.initDisplay(goods(5), GoodsService::kTreasureBag);
  ASSERT_EQ(d.getList()->getList().size(), 5u);
  d.initDisplay(goods(3), GoodsService::kTreasureBag);
  ASSERT_EQ(d.getList()->getList().size(), 5u);
  int shown = 0;
  for (Component* r : d.getList()->getList()) shown += r->isVisible();
  EXPECT_EQ(shown, 3);
  // A kind without icons gives a row without an icon.
  d.initDisplay({good(6, 1, 1)}, 0);
  EXPECT_EQ(static_cast<PropsListItem*>(d.getList()->getList()[0])->getIcon(), nullptr);
}

TEST_F(StoreStage, TheStoreOpensOnItsTabAndKeepsItsPanels) {
  RootScene* root = screens::showRootScene(stage);
  ASSERT_TRUE(root->gotoBag(STORE_TAB_GIFTS));
  auto* store = dynamic_cast<StoreScene*>(root->getMainUI());
  ASSERT_NE(store, nullptr);
  for (int t = STORE_TAB_ITEMS; t <= STORE_TAB_HELP; ++t) {
    SCOPED_TRACE(t);
    CSprite* s = store->getTabSprite(static_cast<eStoreTabIndex>(t));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetSubIndex(), t == STORE_TAB_GIFTS ? 1 : 0);
    EXPECT_EQ(s->isFocusable(), t != STORE_TAB_GIFTS);
  }
  EXPECT_NE(store->getInboxList(), nullptr);
  store->showItemList();
  PropsList* items = store->getPropsList();
  store->showExchangeScene();
  ExchangeScene* exchange = store->getExchangeScene();
  ASSERT_NE(exchange, nullptr);
  EXPECT_NE(exchange->getInputField(), nullptr);
  store->showItemList();
  // Leaving the exchange hides it: its field and page go.
  EXPECT_EQ(exchange->getInputField(), nullptr);
  EXPECT_EQ(exchange->getWebItem(), nullptr);
  EXPECT_EQ(store->getPropsList(), items);
  EXPECT_EQ(store->getCurrentTab(), STORE_TAB_ITEMS);
  EXPECT_EQ(exchange->getCodeLength(), 16);  // the package's length
  // A contents dialog left open goes when the store is shown again.
  GiftScenePropsList* contents = GiftScenePropsList::open(goods(2), GoodsService::kTreasureBag);
  Component* sys = SystemManager::getRoot();
  ASSERT_GE(sys->getPopComponentIndexOf(contents), 0);
  store->hideNotify();
  store->showNotify();
  EXPECT_LT(sys->getPopComponentIndexOf(contents), 0);
}

TEST_F(StoreStage, OnlyShownItemsGetRowsAndSurplusRowsStayHidden) {
  ItemsModel* model = ItemsModel::sharedModel();
  ASSERT_NE(model, nullptr);
  PropsList list;
  showItems(list);
  size_t shownItems = 0;
  for (const ItemsParam& p : model->getAllItems()) shownItems += p.iShow == 1;
  ASSERT_GT(shownItems, 3u);
  EXPECT_EQ(list.getList().size(), shownItems);
  std::vector<ItemsParam> three;
  for (const ItemsParam& p : model->getAllItems())
    if (p.iShow == 1 && three.size() < 3) three.push_back(p);
  three[1].iShow = 0;
  list.setListItemData(three);
  EXPECT_EQ(list.getList().size(), shownItems);
  int visible = 0;
  for (Component* r : list.getList()) visible += r->isVisible();
  EXPECT_EQ(visible, 2);
  EXPECT_EQ(static_cast<PropsListItem*>(list.getList()[1])->getItemId(), three[2].itemInfo.iItemID);
}

// A used-up item leaves the list (the fate lock takes the last 缘分锁):
// every row after it is refilled with its successor's record, whose name
// stands on one line as wide as its text, not at the width of the name the
// row showed before.
TEST_F(StoreStage, ARefilledRowShowsItsNameOnOneLine) {
  ItemsModel* model = ItemsModel::sharedModel();
  ASSERT_NE(model, nullptr);
  PropsList list;
  showItems(list);
  std::vector<ItemsParam> left;
  for (const ItemsParam& p : model->getAllItems())
    if (p.iShow == 1 && p.itemInfo.iItemID != zeltest::LordService::kFateLockItem) left.push_back(p);
  ASSERT_LT(left.size(), list.getList().size());
  list.setListItemData(left);
  size_t checked = 0;
  for (Component* r : list.getList()) {
    if (!r->isVisible()) continue;
    StringItem* name = static_cast<PropsListItem*>(r)->getName();
    ASSERT_NE(name, nullptr);
    SCOPED_TRACE(ZAduzev::G_CodeConverter::toUtf8(name->getString()));
    EXPECT_EQ(name->getLineCount(), 1);
    EXPECT_EQ(name->getWidth(),
              StringItem::getGBKStringWidth(name->getString(), static_cast<unsigned>(name->getFontHeight())));
    ++checked;
  }
  EXPECT_EQ(checked, left.size());
}

TEST_F(StoreStage, UsesGoWhereTheirItemTypeSays) {
  RootScene* root = screens::showRootScene(stage);
  ItemsData& items = DataCenter::sharedDataCenter()->itemsDataSource.getData();
  items.vecItems.clear();
  for (int id : {60621, 60610, 60611, GoodsService::kKey, GoodsService::kLockedChest}) {
    gs::TUserItemInfo held;
    held.iItemID = id;
    held.iCount = 1;
    items.vecItems.push_back(held);
  }
  DataCenter::sharedDataCenter()->itemsDataSource.notifyObservers(nullptr);
  PropsListController controller(nullptr);
  struct Case {
    int item;
    EntryFromMainScene entry;
    const char* toast;
  } cases[] = {{60621, ENTRY_SELF, ""},
               {60610, ENTRY_HERO, ""},
               {60611, ENTRY_HERO, ""},
               // A key (type 0) is not used by itself: its type says so.
               {GoodsService::kKey, ENTRY_MAINSCENE, "未知的道具类型：0"},
               // One key of the two: error row 102 names the key; nothing is sent.
               {GoodsService::kLockedChest, ENTRY_MAINSCENE, "缺少青铜钥匙，无法打开"},
               {424242, ENTRY_MAINSCENE, "该道具不存在！"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Toast::destroyInstance();
    root->gotoMainScene();
    controller.requestItemUsed(c.item);
    EXPECT_EQ(root->getCurrEntry(), c.entry);
    EXPECT_EQ(toastUtf8(), c.toast);
  }
}

TEST_F(StoreStage, CurrencySumsAreOneToastFromThePackage) {
  RootScene* root = screens::showRootScene(stage);
  struct Case {
    std::vector<TShopParaDetail> goods;
    const char* toast;
  } cases[] = {{{good(kGoodsCurrency, 4, 10), good(kGoodsCurrency, 4, 5)}, "获得军令15"},
               {{good(kGoodsCurrency, 3, 7)}, "获得粮草7"},
               {{good(kGoodsCurrency, 11, 2)}, "获得赛马券2张"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toast);
    root->setHorseRaceTicketsUpdateFlag(0);
    const int pops = SystemManager::getRoot()->getPopComponentsCount();
    PropsListController::showItemList(c.goods);
    EXPECT_EQ(toastUtf8(), c.toast);
    EXPECT_EQ(SystemManager::getRoot()->getPopComponentsCount(), pops);  // no dialog
    EXPECT_EQ(root->getHorseRaceTicketsUpdateFlag(), c.goods[0].tGoodsBriefInfo.iGoods == 11 ? 1 : 0);
  }
  // Two currencies together open the dialog.
  Toast::destroyInstance();
  const int pops = SystemManager::getRoot()->getPopComponentsCount();
  PropsListController::showItemList({good(kGoodsCurrency, 3, 1), good(kGoodsCurrency, 4, 1)});
  EXPECT_EQ(SystemManager::getRoot()->getPopComponentsCount(), pops + 1);
  EXPECT_EQ(toastUtf8(), "");
}

TEST_F(StoreStage, ASecondContainerDuringTheAnimationShowsTheFirstsGoodsAndReleasesItsPackage) {
  screens::showRootScene(stage);
  ItemsData& items = DataCenter::sharedDataCenter()->itemsDataSource.getData();
  gs::TUserItemInfo bag;
  bag.iItemID = GoodsService::kTreasureBag;
  bag.iCount = 2;
  items.vecItems = {bag};
  DataCenter::sharedDataCenter()->itemsDataSource.notifyObservers(nullptr);
  ResManager* res = ResManager::sharedInstance();
  const int held = res->countOf("Store.pakx");
  const int pops = SystemManager::getRoot()->getPopComponentsCount();
  {
    PropsListController controller(nullptr);
    sp::TShopWhGoodsUseRsp rsp;
    rsp.iGoodsID = GoodsService::kTreasureBag;
    rsp.iReturn = 0;
    rsp.stRewardBag = GoodsService::bagOf(GoodsService::kTreasureBag);
    controller.handleItemUsed(&rsp);
    EXPECT_EQ(controller.getPendingGoods().size(), 8u);
    EXPECT_EQ(res->countOf("Store.pakx"), held + 1);
    EXPECT_EQ(SystemManager::getRoot()->getPopComponentsCount(), pops);  // the animation first
    controller.handleItemUsed(&rsp);
    // The first bag's goods at once (a dialog whose eight slots hold the
    // package too); one animation's reference held.
    const int slots = static_cast<int>(GiftSceneResult::kSlotCount);
    EXPECT_EQ(SystemManager::getRoot()->getPopComponentsCount(), pops + 1);
    EXPECT_EQ(res->countOf("Store.pakx"), held + 1 + slots);
    stage.frames(60);
    EXPECT_TRUE(controller.getPendingGoods().empty());
    EXPECT_EQ(res->countOf("Store.pakx"), held + 2 * slots);
    EXPECT_EQ(SystemManager::getRoot()->getPopComponentsCount(), pops + 2);
    bool bagHeld = false;
    for (const gs::TUserItemInfo& i : items.vecItems)
      bagHeld = bagHeld || i.iItemID == GoodsService::kTreasureBag;
    EXPECT_FALSE(bagHeld);  // both bags used
  }
  Component* root = SystemManager::getRoot();
  for (int i = root->getPopComponentsCount() - 1; i >= 0; --i)
    if (auto* d = dynamic_cast<GiftSceneResult*>(root->getPopComponent(i))) d->dispose();
  stage.frames(2);
  EXPECT_EQ(res->countOf("Store.pakx"), held);
}

}  // namespace
}  // namespace zelframe
