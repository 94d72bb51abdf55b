#include "client/Scene/ActivityAffair/AffairController.h"

#include "ZEL_Framework/framework/util/zelLog.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/Util/WaitingAnimation.h"

namespace zelframe {

namespace {

const char* const kAffairLogTag = "affair";

void sendAffairMsg(MsgEncoder& e) {
  if (LumoGameSystem* sys = LumoGameSystem::getSystemInstance())
    sys->sendSocketMsg(e.getBuffer(), e.getLength(), true);
  WaitingAnimation::notifyShow();
}

}  // namespace

AffairController::AffairController() {
  if (LumoGameSystem* sys = LumoGameSystem::getSystemInstance()) sys->registerMsgListener(this);
}

AffairController::~AffairController() {
  if (LumoGameSystem* sys = LumoGameSystem::getSystemInstance()) sys->unregisterMsgListener(this);
}

void AffairController::requestGetInfo(int value) {
  MsgEncoder e;
  e.encodeGetGovAffairDispatchReq(value);
  sendAffairMsg(e);
}

void AffairController::requestSendGeneral(int showConditionId, int generalId, int affairId, int slotId) {
  MsgEncoder e;
  e.encodeSendGeneralToGovAffairDispatchReq(showConditionId, generalId, affairId, slotId);
  sendAffairMsg(e);
}

void AffairController::requestUnlockSlot(int showConditionId, int slotId) {
  MsgEncoder e;
  e.encodeGovAffairDispatchUnlockReq(showConditionId, slotId);
  sendAffairMsg(e);
}

void AffairController::requestGetReward(int showConditionId, int generalId, int affairId, int slotId) {
  MsgEncoder e;
  e.encodeGovAffairDispatchGainReq(showConditionId, generalId, affairId, slotId);
  sendAffairMsg(e);
}

bool AffairController::isAffairReply(int msgId) {
  return msgId == msg::GovAffairInfo::kId || msgId == msg::GovAffairSetGeneral::kId ||
         msgId == msg::GovAffairUnlock::kId || msgId == msg::GovAffairReward::kId;
}

bool AffairController::execute(int msgId, void* msg) {
  if (Component::execute(msgId, msg)) {
    WaitingAnimation::notifyDispose();
    return true;
  }
  if (!isAffairReply(msgId)) return false;
  // Left up, the busy indicator would block the screen until its time-out
  // started a reconnection.
  WaitingAnimation::notifyDispose();
  log(kAffairLogTag, "reply %d was not handled by the affair script", msgId);
  return true;
}

}  // namespace zelframe
