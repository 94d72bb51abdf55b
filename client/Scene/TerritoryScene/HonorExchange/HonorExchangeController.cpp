#include "client/Scene/TerritoryScene/HonorExchange/HonorExchangeController.h"

#include <string>
#include <vector>

#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/PurchaseRouter.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ShopScene/model/RewardPath.h"
#include "client/Scene/TerritoryScene/HonorExchange/HonorModel.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/WaitingAnimation.h"

namespace zelframe {

namespace {

const char* const kHonourListErrorFormat = "服务器返回未知错误 = %d";
const int kHonourPaidReply = 1;

}  // namespace

HonorExchangeController::HonorExchangeController() : KitListener(m_kit) {
  m_kit.onReply<msg::TerriShopGoodsList>(this, &HonorExchangeController::parseHonorList);
  PurchaseRouter::shared().own(
      m_kit, kHonourShopKind, "the honour exchange",
      [this](const ShopSvrClientProto::TBuyShopGoodsRsp& rsp) { parseHonorExchange(rsp); });
}

HonorExchangeController::~HonorExchangeController() {}

void HonorExchangeController::sendHonorList(bool free) {
  MsgEncoder e;
  e.encodeTerriShopGoodsListReq(free);
  ScreenKit::send<msg::TerriShopGoodsList>(e, ScreenKit::Wait::Show);
}

void HonorExchangeController::sendHonorExchange(int mallId, int count) {
  WaitingAnimation::notifyShow();
  MsgEncoder e;
  e.encodeBuyShopGoods(mallId, count, kHonourShopKind);
  ScreenKit::send<msg::ShopGoodsBuy>(e);
}

void HonorExchangeController::parseHonorList(const ShopSvrClientProto::TTerriShopGoodsListRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (!rsp) return;
  if (rsp->iReturn == GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL) {
    MainModel::handleTokenInvalid();
    return;
  }
  if (rsp->iReturn != 0) {
    screenkit::toastError(rsp->iReturn, kHonourListErrorFormat);
    return;
  }
  DataCenter* d = DataCenter::sharedDataCenter();
  d->honorDataSource.updateData(rsp);
  if (rsp->iParam5 == kHonourPaidReply) {
    d->mainCityDataSource.getData().iIngotLeftAmount = rsp->iParam6;
    d->mainCityDataSource.notifyObservers(nullptr);
  }
}

// The router has handled the expired login and checked the kind.
void HonorExchangeController::parseHonorExchange(const ShopSvrClientProto::TBuyShopGoodsRsp& rsp) {
  WaitingAnimation::notifyDispose();
  if (rsp.iReturn != 0) {
    screenkit::toastError(rsp.iReturn, screenkit::kErrorCodeText);
    return;
  }
  if (HonorModel* model = HonorModel::sharedModel()) model->setLastBoughtMallId(rsp.iMallID);
  DataCenter* d = DataCenter::sharedDataCenter();
  d->honorDataSource.addBoughtMallId(rsp.iMallID);
  d->territoryDataSource.updateHornor(rsp.iLeftCurrency);
  std::vector<TShopParaDetail> goods;
  rewardHandleBag(goods, rsp.stRewardBag, true);
  // Reached once what it gave is held too: its promise names the lot, and
  // the figures read then must hold it.
  zelReachMilestone(kBoughtMilestone);
}

}  // namespace zelframe
