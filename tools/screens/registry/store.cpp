// The store over the demo login: its four tabs (the items, the gifts of the
// local server's inbox, the gift-code exchange, the help page), a treasure
// bag's contents and the use-result dialog of 3, 5 and 10 goods.
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Scene/goods/GiftSceneResult.h"
#include "client/Scene/goods/GiftScenePropsList.h"
#include "server/PlayerWorld.h"
#include "server/GoodsService.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;
namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;

namespace {

const int kStoreFrames = 12;
// Past the opening of the dialogs.
const int kDialogFrames = 20;

struct StoreGood {
  int kind, id, count;
  const char* name;
};

const StoreGood kStoreGoods[] = {{5, 1, 3000, "银两"},    {5, 2, 20, "金条"},        {4, 60002, 2, "经验丹"},
                                 {2, 503, 1, "白银剑"},   {0, 105, 1, "诸葛亮"},     {3, 40002, 1, "寒冰诀"},
                                 {1, 104, 5, "黄忠魂魄"}, {7, 503, 3, "白银剑碎片"}, {4, 60001, 1, "银两袋"},
                                 {4, 60006, 9, "强化石"}};

std::vector<TShopParaDetail> storeGoods(size_t n) {
  std::vector<TShopParaDetail> out;
  for (size_t i = 0; i < n && i < sizeof(kStoreGoods) / sizeof(kStoreGoods[0]); ++i) {
    S::TGoodsBriefInfo b;
    b.iGoodsType = kStoreGoods[i].kind;
    b.iGoods = kStoreGoods[i].id;
    b.iCount = kStoreGoods[i].count;
    b.sName = screenkit::gbk(kStoreGoods[i].name);
    b.sDesc = screenkit::gbk("礼包中的物品");
    TShopParaDetail d;
    d.updateData(b);
    searchShopParaDetailTables(&d, &b);
    out.push_back(d);
  }
  return out;
}

RootScene* showStore(screens::Stage& s, eStoreTabIndex tab) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  // The inbox and item list the local server answers the demo player.
  zeltest::PlayerWorld world;
  zeltest::GoodsService store(world);
  G::TGameLoginUserInfo player;
  player.stAutoIncreaseGoods.iServerTimeStamp = static_cast<int>(screens::kStartMs / 1000);
  const S::TGiftInboxListInfoRsp inbox = store.inbox(player);
  dc->inboxDataSource.updateData(inbox.vecGiftInboxInfo, static_cast<unsigned int>(inbox.iParam2));
  dc->itemsDataSource.getData().vecItemBriefCfgInfo = store.itemList().vecItemBriefCfgInfo;
  dc->itemsDataSource.notifyObservers(nullptr);
  RootScene* root = screens::showRootScene(s);
  root->gotoBag(tab);
  // No server answers the store's requests here.
  WaitingAnimation::destroyInstance();
  return root;
}

void showResult(screens::Stage& s, size_t n) {
  showStore(s, STORE_TAB_ITEMS);
  Component* root = SystemManager::getRoot();
  auto* dialog = new GiftSceneResult(storeGoods(n), 0);
  dialog->setPosition((root->getWidth() - dialog->getWidth()) / 2,
                      (root->getHeight() - dialog->getHeight()) / 2);
  dialog->setModuleDialog(false);
  dialog->show(root);
}

const bool registered[] = {
    screens::registerScreen(
        "store-items", [](screens::Stage& s) { showStore(s, STORE_TAB_ITEMS); }, kStoreFrames),
    screens::registerScreen(
        "store-gifts", [](screens::Stage& s) { showStore(s, STORE_TAB_GIFTS); }, kStoreFrames),
    screens::registerScreen(
        "store-exchange", [](screens::Stage& s) { showStore(s, STORE_TAB_EXCHANGE); }, kStoreFrames),
    screens::registerScreen(
        "store-help", [](screens::Stage& s) { showStore(s, STORE_TAB_HELP); }, kStoreFrames),
    screens::registerScreen(
        "store-contents",
        [](screens::Stage& s) {
          showStore(s, STORE_TAB_ITEMS);
          GiftScenePropsList::open(storeGoods(8), zeltest::GoodsService::kTreasureBag);
        },
        kDialogFrames),
    screens::registerScreen(
        "store-result-3", [](screens::Stage& s) { showResult(s, 3); }, kDialogFrames),
    screens::registerScreen(
        "store-result-5", [](screens::Stage& s) { showResult(s, 5); }, kDialogFrames),
    screens::registerScreen(
        "store-result-10", [](screens::Stage& s) { showResult(s, 10); }, kDialogFrames),
};

}  // namespace
