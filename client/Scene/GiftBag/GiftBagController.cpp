#include "client/Scene/GiftBag/GiftBagController.h"

#include <string>
#include <vector>

#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/GiftBag/GiftBagScene.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/ShopScene/model/RewardPath.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/WaitingAnimation.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;

void giftBagErrorToast(int code) { screenkit::toastError(code, screenkit::kUnknownCodeText); }

GiftBagDataSource<GiftBagData>* giftBagSource() {
  DataCenter* dc = DataCenter::sharedDataCenter();
  return dc ? &dc->giftBagDataSource : nullptr;
}

}  // namespace

GiftBagController::GiftBagController() : KitListener(m_kit) {
  m_kit.onReply<msg::GiftPacksGetReward>(this, &GiftBagController::handleGiftBagGet);
  m_kit.onReply<msg::GiftPacksShow>(this, &GiftBagController::handleGiftBagInfo);
  m_kit.listenReconnection(this);
  sendGiftBagInfoReq();
}

GiftBagController::~GiftBagController() = default;

GiftBagController* GiftBagController::shared() {
  RootScene* root = RootScene::shareRootScene();
  return root ? dynamic_cast<GiftBagController*>(root->getGiftBagController()) : nullptr;
}

void GiftBagController::sendGiftBagInfoReq() {
  MsgEncoder e;
  e.encodeGiftBagInfoReq();
  ScreenKit::send<msg::GiftPacksShow>(e, ScreenKit::Wait::Show);
}

void GiftBagController::sendGiftBagGetReq(GameEnum::E_GIFT_PACKS_TYPE series, int key) {
  MsgEncoder e;
  e.encodeGiftBagGetReq(series, key);
  ScreenKit::send<msg::GiftPacksGetReward>(e, ScreenKit::Wait::Show);
}

void GiftBagController::checkIfReSendGiftBagReq() {
  if (!m_resendPending) return;
  sendGiftBagInfoReq();
  m_showErrors = GiftBagScene::checkGiftBagSceneIsExist();
  m_resendPending = false;
  m_infoReceived = false;
}

void GiftBagController::handleGiftBagInfo(const gs::TGiftPacksShowMsgRsp* msg) {
  WaitingAnimation::notifyDispose();
  if (!msg) return;
  if (msg->iReturn != 0) {
    if (m_showErrors) giftBagErrorToast(msg->iReturn);
    return;
  }
  m_infoReceived = true;
  if (auto* source = giftBagSource()) source->updateTGiftPacksShowMsgRsp(*msg);
}

void GiftBagController::handleGiftBagGet(const gs::TGiftPacksGetRewardRsp* msg) {
  WaitingAnimation::notifyDispose();
  if (!msg) return;
  if (msg->iReturn != 0) {
    giftBagErrorToast(msg->iReturn);
    return;
  }
  if (auto* source = giftBagSource()) source->updateTGiftPacksGetRewardRsp(*msg);
  // The pack's goods go into the player's data; the records are not shown.
  std::vector<TShopParaDetail> records;
  rewardHandleBag(records, msg->stGiftPacksInfo.stRewardBag, true);
  screenkit::toast("领取成功");
  zelReachMilestone("gift-bag-claimed");
}

}  // namespace zelframe
