#include "client/Scene/goods/Inbox/InboxController.h"

#include <vector>

#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/Wallet.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/PurchaseRouter.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Scene/goods/GiftScenePropsList.h"
#include "client/Scene/goods/Inbox/InboxModel.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;
namespace sp = ShopSvrClientProto;

const size_t kInboxTextMax = 127;

void inboxToast(const char* format, int value) {
  screenkit::toastGbk(screenkit::gbk(screenkit::formatText(format, {value}, kInboxTextMax)));
}

void inboxErrorToast(int code) {
  screenkit::toastError(code, screenkit::kUnknownCodeText, screenkit::ErrorRow::CodeFilled);
}

InboxParam* inboxGift(int mallId) {
  InboxModel* model = InboxModel::sharedModel();
  return model ? model->getInboxParamByMallId(mallId) : nullptr;
}

}  // namespace

InboxController::InboxController() : KitListener(m_kit) {
  m_kit.onReply<msg::WarehouseGoodsDetail>(this, &InboxController::onDetail);
  PurchaseRouter::shared().own(m_kit, kReceiveKind, "the inbox",
                               [this](const sp::TBuyShopGoodsRsp& rsp) { onReceived(rsp); });
}

InboxController::~InboxController() {}

bool InboxController::onDetail(const sp::TShopWhGoodsDetailRsp* rsp) {
  if (!rsp || !rsp->received(3) || rsp->iDetailExtra != kDetailForInbox) return false;
  parseInboxDetailMsg(rsp);
  return true;
}

// The router has handled the expired login and checked the kind.
void InboxController::onReceived(const sp::TBuyShopGoodsRsp& rsp) {
  if (rsp.iReturn == 0) {
    parseInboxReceivedMsg(&rsp);
  } else {
    WaitingAnimation::notifyDispose();
    inboxErrorToast(rsp.iReturn);
  }
}

void InboxController::sendInboxDetailMsg(int goodsId) {
  MsgEncoder e;
  e.encodeWhGoodsDetail(goodsId, kDetailForInbox);
  ScreenKit::send<msg::WarehouseGoodsDetail>(e, ScreenKit::Wait::Show);
}

void InboxController::sendInboxReceivedMsg(int mallId) {
  MsgEncoder e;
  e.encodeBuyShopGoods(mallId, 0, kReceiveKind);
  ScreenKit::send<msg::ShopGoodsBuy>(e, ScreenKit::Wait::Show);
}

void InboxController::parseInboxDetailMsg(const sp::TShopWhGoodsDetailRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (!rsp) return;
  if (rsp->iReturn != 0) {
    inboxErrorToast(rsp->iReturn);
    return;
  }
  InboxModel* model = InboxModel::sharedModel();
  InboxParam* gift = model ? model->getInboxParamByItemId(rsp->iGoodsID) : nullptr;
  if (!gift) {
    inboxToast("本地查询不到该道具的数据，服务器返回的iItemId = %d", rsp->iGoodsID);
    return;
  }
  if (gift->inboxInfo.stMallItemCfgInfo.iType2 != 1) return;
  std::vector<TShopParaDetail> records;
  for (const sp::TGoodsBriefInfo& g : rsp->vecGoodsBriefInfo) {
    TShopParaDetail d;
    d.updateData(g);
    searchShopParaDetailTables(&d, &g);
    records.push_back(d);
  }
  GiftScenePropsList::open(records, rsp->iGoodsID);
}

void InboxController::parseInboxReceivedMsg(const sp::TBuyShopGoodsRsp* rsp) {
  WaitingAnimation::notifyDispose();
  InboxParam* found = rsp ? inboxGift(rsp->iMallID) : nullptr;
  if (!found) return;
  const gs::TShopGoodsInfo gift = found->inboxInfo;  // the notifications below rebuild the model
  DataCenter* dc = DataCenter::sharedDataCenter();
  if (gift.iGoodsType == kGoodsItem) {
    if (gift.iGoods != kWashCapsItem)
      describeItemOnce(dc->itemsDataSource.getData().vecItemBriefCfgInfo, gift.iGoods,
                       gift.stMallItemCfgInfo);
    gs::TUserItemInfo held;
    held.iItemID = gift.iGoods;
    held.iCount = gift.iNum;
    dc->itemsDataSource.addData({held}, true);
  } else if (gift.iGoodsType == kGoodsCurrency) {
    // The wallet shows the gift at once, raised by the gift's own count as
    // the server's receipt raised it (one rule for gifts and rewards). A
    // receipt pays nothing, so its balance of a paid currency is no balance
    // of this one.
    if (gift.iNum > 0 && gs::wallet::reward(dc->mainCityDataSource.getData(), gift.iGoods, gift.iNum))
      dc->mainCityDataSource.notifyObservers(nullptr);
  }
  dc->inboxDataSource.removeData(gift.iMallID);
  screenkit::toast("领取成功，请到仓库中查看礼包");
  zelReachMilestone("inbox-gift-received");
}

}  // namespace zelframe
