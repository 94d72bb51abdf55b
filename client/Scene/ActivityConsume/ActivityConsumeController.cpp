#include "client/Scene/ActivityConsume/ActivityConsumeController.h"

#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Scene/ActivityConsume/ActivityConsumeModel.h"
#include "client/Scene/ActivityConsume/ActivityRewardDialog.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/WaitingAnimation.h"

namespace zelframe {

namespace gs = GameSvrClientProto;
namespace ss = ShopSvrClientProto;

ActivityConsumeController::ActivityConsumeController(int activityId, int detailSource)

    : KitListener(m_kit),
      m_activityId(activityId),
      m_detailSource(detailSource),
      m_model(new ActivityConsumeModel()) {
  // Another activity's replies, and details asked by another screen, are
  // left to the other listeners.
  m_kit.onReply<msg::AccumulateInfo>(this, [this](const gs::TGetAccumulateInfoRsp& rsp) {
    if (rsp.iActivityID != m_activityId) return false;
    parseGetAccumulateInfoRsp(&rsp);
    return true;
  });
  m_kit.onReply<msg::AccumulateReceive>(this, [this](const gs::TGetAccumulateInfoDoRsp& rsp) {
    if (rsp.iActivityID != m_activityId) return false;
    parseGetAccumulateInfoDoRsp(&rsp);
    return true;
  });
  m_kit.onReply<msg::WarehouseGoodsDetail>(this, [this](const ss::TShopWhGoodsDetailRsp& rsp) {
    if (rsp.iDetailExtra != m_detailSource) return false;
    parseDetailMsg(&rsp);
    return true;
  });
}

ActivityConsumeController::~ActivityConsumeController() {
  // A dialog still open would call back into this controller.
  if (ActivityRewardDialog* d = m_dialog) {
    m_dialog = nullptr;
    d->setGoneHook(nullptr);
    d->forgetReceiver();
  }
}

void ActivityConsumeController::sendGetAccumulateInfoReq() {
  WaitingAnimation::notifyShow();
  MsgEncoder e;
  e.encodeGetAccumulateInfoReq(m_activityId);
  ScreenKit::send<msg::AccumulateInfo>(e);
}

void ActivityConsumeController::sendGetAccumulateInfoDoReq(int rewardId) {
  WaitingAnimation::notifyShow();
  MsgEncoder e;
  e.encodeGetAccumulateInfoDoReq(m_activityId, rewardId);
  ScreenKit::send<msg::AccumulateReceive>(e);
}

void ActivityConsumeController::sendDetailMsg(int goodsId) {
  WaitingAnimation::notifyShow();
  MsgEncoder e;
  e.encodeWhGoodsDetail(goodsId, m_detailSource);
  ScreenKit::send<msg::WarehouseGoodsDetail>(e);
}

void ActivityConsumeController::parseGetAccumulateInfoRsp(const gs::TGetAccumulateInfoRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (rsp->iReturn != 0) {
    screenkit::toastError(rsp->iReturn, screenkit::kErrorCodeTextTight);
    return;
  }
  m_model->init(rsp);
  m_model->setGoldChanged(false);
}

void ActivityConsumeController::parseGetAccumulateInfoDoRsp(const gs::TGetAccumulateInfoDoRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (rsp->iReturn != 0) {
    screenkit::toastError(rsp->iReturn, screenkit::kUnknownCodeText);
    return;
  }
  m_model->setReceived(rsp->iAccumulativeCfgId);
  if (const gs::TAccumulateInfo* r = m_model->findAccmulateInfo(rsp->iAccumulativeCfgId)) {
    // One piece of the reward's goods, whatever iItemCount says.
    gs::TUserItemInfo piece;
    piece.iItemID = r->stItemBriefCfgInfo.iID;
    piece.iCount = 1;
    if (DataCenter* dc = DataCenter::sharedDataCenter()) dc->itemsDataSource.addData({piece}, true);
  }
  zelReachMilestone("accumulate-reward-taken");
}

void ActivityConsumeController::parseDetailMsg(const ss::TShopWhGoodsDetailRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (rsp->iReturn != 0) {
    screenkit::toastError(rsp->iReturn, screenkit::kUnknownCodeText);
    return;
  }
  std::vector<TShopParaDetail> goods;
  for (const ss::TGoodsBriefInfo& b : rsp->vecGoodsBriefInfo) {
    TShopParaDetail d;
    d.updateData(b);
    searchShopParaDetailTables(&d, &b);
    goods.push_back(d);
  }
  Component* root = SystemManager::getRoot();
  if (!root) return;
  // One dialog at a time: a second detail replaces the first.
  if (ActivityRewardDialog* old = m_dialog) {
    m_dialog = nullptr;
    old->setGoneHook(nullptr);
    old->forgetReceiver();
  }
  auto* dialog = new ActivityRewardDialog();
  dialog->initDisplay(goods, m_model->findAccumulativeCfgId(rsp->iGoodsID));
  dialog->setReceiveBtnEnable(m_model->isCanReceive(rsp->iGoodsID));
  dialog->setReceiveCallBack(this, static_cast<SEL_ActivityReceive>(&ActivityConsumeController::receive));
  dialog->setGoneHook([this](ActivityRewardDialog* gone) {
    if (m_dialog == gone) m_dialog = nullptr;
  });
  dialog->setPosition((root->getWidth() - dialog->getWidth()) / 2,
                      (root->getHeight() - dialog->getHeight()) / 2);
  dialog->setCloseOnBackKey(true);
  dialog->setModuleDialog(false);
  dialog->show(root);
  m_dialog = dialog;
  zelReachMilestone("accumulate-reward-shown");
}

}  // namespace zelframe
