// The items controller's requests and replies: the configuration list, a
// use with its key item and opening animation, and a container's contents.
#include <string>

#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/AppEntry/ResManager.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ShopScene/model/ItemsModel.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Scene/goods/GiftScenePropsList.h"
#include "client/Scene/goods/GoodsRowParts.h"
#include "client/Scene/goods/PropsList.h"
#include "client/Scene/goods/PropsListController.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;
namespace sp = ShopSvrClientProto;

const size_t kItemsTextMax = 127;
const int kNoKey = -1;
const int kNoAnimation = -1;
const int kWashLordItem = 60621;
const int kLayerColour = static_cast<int>(0x99000000u);
const int kLayerPriority = 10;

void itemsToast(const char* format, int value) {
  screenkit::toastGbk(screenkit::gbk(screenkit::formatText(format, {value}, kItemsTextMax)));
}

ItemsParam* heldItem(int itemId) {
  ItemsModel* model = ItemsModel::sharedModel();
  return model ? model->getItem(itemId) : nullptr;
}

// Takes `count` off the held record; a record at `count` or less goes.
void takeItems(int itemId, int count) {
  std::vector<gs::TUserItemInfo>& items = DataCenter::sharedDataCenter()->itemsDataSource.getData().vecItems;
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (it->iItemID != itemId) continue;
    if (it->iCount <= count)
      items.erase(it);
    else
      it->iCount -= count;
    return;
  }
}

void notifyItems() { DataCenter::sharedDataCenter()->itemsDataSource.notifyObservers(nullptr); }

}  // namespace

PropsListController::PropsListController(PropsList* list) : KitComponent(m_kit), m_list(list) {
  m_kit.onReply<msg::ItemBriefInfoList>(this, &PropsListController::handleItemList);
  m_kit.onReply<msg::WarehouseGoodsDetail>(this, &PropsListController::onDetail);
  m_kit.onReply<msg::WarehouseGoodsUse>(this, &PropsListController::handleItemUsed);
}

PropsListController::~PropsListController() {
  if (m_layer) {
    if (m_holder) m_holder->remvoveAllActions();
    if (RootScene* root = RootScene::shareRootScene())
      if (root->getComponentIndexOf(m_layer) >= 0) root->remove(m_layer);
    delete m_layer;
    m_layer = nullptr;
  }
  for (; m_animationPackages > 0; --m_animationPackages)
    ResManager::sharedInstance()->releaseRes(goodsrow::kStorePackage);
}

bool PropsListController::onDetail(const sp::TShopWhGoodsDetailRsp* rsp) {
  if (rsp && rsp->received(3) && rsp->iDetailExtra != kDetailForItems) return false;
  handleItemShowDetail(rsp);
  return true;
}

void PropsListController::refreshList(bool top) {
  if (m_list) m_list->initDisplay(top);
}

void PropsListController::requestItemList() {
  MsgEncoder e;
  e.encodeItemListReq();
  ScreenKit::send<msg::ItemBriefInfoList>(e, ScreenKit::Wait::Show);
}

void PropsListController::handleItemList(const gs::TGetItemBriefInfoListRsp* rsp) {
  if (rsp) {
    if (rsp->iReturn != 0) {
      screenkit::toastError(rsp->iReturn, screenkit::kErrorCodeText, screenkit::ErrorRow::CodeFilled);
    } else {
      DataCenter::sharedDataCenter()->itemsDataSource.getData().vecItemBriefCfgInfo =
          rsp->vecItemBriefCfgInfo;
      notifyItems();
      refreshList(false);
    }
  }
  WaitingAnimation::notifyDispose();
}

void PropsListController::requestItemUsed(int itemId) {
  ItemsParam* item = heldItem(itemId);
  if (!item) {
    refreshList(true);
    screenkit::toast("该道具不存在！");
    return;
  }
  if (item->iItemIdNeeded != kNoKey) {
    const int keyId = item->iItemIdNeeded, needed = item->iItemNumNeeded;
    ItemsParam* key = heldItem(keyId);
    if (!key || key->itemInfo.iCount < needed) {
      GameDBConfigProto::TErrorInfo* row = DBSearcher::sharedInstance()->searchError(kKeyMissingError);
      if (!row) return;
      const std::string format = row->sErrorDesc;
      GameDBConfigProto::TItem* keyRow = DBSearcher::sharedInstance()->searcheItem(keyId);
      const std::string name = keyRow ? keyRow->sName : screenkit::gbk("缺少未知道具");
      screenkit::toastGbk(screenkit::formatText(format, {name}, kItemsTextMax));
      return;
    }
  }
  RootScene* root = RootScene::shareRootScene();
  switch (item->iType) {
    case 1: {
      MsgEncoder e;
      e.encodeWhGoodsUse(itemId);
      ScreenKit::send<msg::WarehouseGoodsUse>(e, ScreenKit::Wait::Show);
      break;
    }
    case 2:
      if (root) root->gotoSelf(LORD_TAB_INFO);
      break;
    case 3:
    case 4:
      if (root) root->gotoHero();
      break;
    case 5: handleItemUsedRename(); break;
    case 6:
      if (root) root->gotoSelf(LORD_TAB_PALACE);
      break;
    default:
      // A key or a material (type 0) too: the toast's type says why it
      // does nothing.
      if (itemId == kWashLordItem) {
        if (root) root->gotoSelf(LORD_TAB_INFO);
      } else {
        itemsToast("未知的道具类型：%d", item->iType);
      }
      break;
  }
}

void PropsListController::handleItemUsed(const sp::TShopWhGoodsUseRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (!rsp) return;
  ItemsParam* found = heldItem(rsp->iGoodsID);
  if (!found) {
    itemsToast("没有找到协议返回包中对应的道具id: %d", rsp->iGoodsID);
    return;
  }
  if (rsp->iReturn == GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL) {
    MainModel::handleTokenInvalid();
    return;
  }
  if (rsp->iReturn != 0) {
    screenkit::toastError(rsp->iReturn, screenkit::kUnknownCodeText, screenkit::ErrorRow::CodeFilled);
    return;
  }
  // The record goes with the notifications below: keep what it says.
  const ItemsParam item = *found;
  takeItems(item.itemInfo.iItemID, 1);
  // The server takes what the use required of the key.
  if (item.iItemIdNeeded != kNoKey)
    takeItems(item.iItemIdNeeded, item.iItemNumNeeded > 0 ? item.iItemNumNeeded : 1);
  if (item.iType == 1) {
    std::vector<TShopParaDetail> goods;
    handleItemUsedDropBox(goods, rsp->stRewardBag, true);
    bool playing = false;
    if (item.iConition0 != kNoAnimation) {
      ResManager* res = ResManager::sharedInstance();
      if (CProject* store = res->loadRes(goodsrow::kStorePackage)) {
        playing = playOpening(store, item.iConition0, goods, item.iConition1 == -1);
        if (!playing) res->releaseRes(goodsrow::kStorePackage);
      }
    }
    if (!playing) showTips(goods, item.iConition1 == -1);
  }
  notifyItems();
  refreshList(false);
  zelReachMilestone("item-used");
}

bool PropsListController::playOpening(CProject* store, int combiner,
                                      const std::vector<TShopParaDetail>& goods, bool asList) {
  RootScene* root = RootScene::shareRootScene();
  Component* screen = root ? static_cast<Component*>(root) : SystemManager::getRoot();
  if (!screen) return false;
  if (!m_layer) {
    m_layer = new Component();
    m_layer->setSize(screen->getWidth(), screen->getHeight());
    m_layer->setBackColor(kLayerColour);
    m_layer->setFrontColor(kLayerColour);
    m_layer->setFocusable(false);
    m_layer->setShowPriority(kLayerPriority);
    m_holder = new Component();
    m_holder->setFocusable(false);
    m_layer->append(m_holder);
    m_layer->addToRecycleList(m_holder);
  }
  if (screen->getComponentIndexOf(m_layer) < 0) screen->append(m_layer);
  if (m_animationPackages > 0) {
    // A container opened while another's animation runs: the first one's
    // goods are shown now and its package reference goes with its animation.
    m_holder->remvoveAllActions();
    --m_animationPackages;
    ResManager::sharedInstance()->releaseRes(goodsrow::kStorePackage);
    std::vector<TShopParaDetail> first;
    first.swap(m_pending);
    showTips(first, m_showAsList);
  }
  m_pending = goods;
  m_showAsList = asList;
  ZCFiniteTimeAction* end =
      ZCCallFuncND::create(this, callfuncND_selector(PropsListController::onAniPlayEnd), &m_pending);
  if (!screenkit::runCombiner(store, combiner, m_holder, *m_layer, {}, end)) {
    screen->remove(m_layer);
    m_pending.clear();
    return false;
  }
  ++m_animationPackages;
  return true;
}

void PropsListController::onAniPlayEnd(Component*, void* data) {
  if (m_layer) {
    Component* parent = RootScene::shareRootScene() ? static_cast<Component*>(RootScene::shareRootScene())
                                                    : SystemManager::getRoot();
    if (parent && parent->getComponentIndexOf(m_layer) >= 0) parent->remove(m_layer);
  }
  if (m_animationPackages > 0) {
    --m_animationPackages;
    ResManager::sharedInstance()->releaseRes(goodsrow::kStorePackage);
  }
  if (!data) return;
  std::vector<TShopParaDetail> goods;
  goods.swap(m_pending);
  showTips(goods, m_showAsList);
}

void PropsListController::requestItemShowDetail(int itemId) {
  ItemsParam* item = heldItem(itemId);
  if (!item) {
    screenkit::toast("该道具不存在！");
    return;
  }
  if (item->itype2 != 1) return;
  if (item->vecItemsDetail.empty()) {
    MsgEncoder e;
    e.encodeWhGoodsDetail(itemId, kDetailForItems);
    ScreenKit::send<msg::WarehouseGoodsDetail>(e, ScreenKit::Wait::Show);
    return;
  }
  GiftScenePropsList::open(item->vecItemsDetail, itemId);
}

void PropsListController::handleItemShowDetail(const sp::TShopWhGoodsDetailRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (!rsp) return;
  if (rsp->iReturn != 0) {
    screenkit::toastError(rsp->iReturn, screenkit::kUnknownCodeText, screenkit::ErrorRow::CodeFilled);
    return;
  }
  std::vector<ItemsDetailInfo>& known =
      DataCenter::sharedDataCenter()->itemsDataSource.getData().vecItemsDetail;
  bool stored = false;
  for (ItemsDetailInfo& d : known)
    if (d.iItemId == rsp->iGoodsID) {
      d.vecGoodsBriefInfo = rsp->vecGoodsBriefInfo;
      stored = true;
      break;
    }
  if (!stored) {
    ItemsDetailInfo d;
    d.iItemId = rsp->iGoodsID;
    d.vecGoodsBriefInfo = rsp->vecGoodsBriefInfo;
    known.push_back(d);
  }
  notifyItems();
  ItemsParam* item = heldItem(rsp->iGoodsID);
  if (!item) {
    itemsToast("本地查询不到该道具的数据，服务器返回的iItemId = %d", rsp->iGoodsID);
    return;
  }
  if (item->itype2 == 1) GiftScenePropsList::open(item->vecItemsDetail, rsp->iGoodsID);
}

}  // namespace zelframe
