#include "client/Scene/ActivityAffair/AffairController.h"

#include "base/util/zelLog.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/Util/WaitingAnimation.h"

namespace zelframe {

namespace {

const char* const kAffairLogTag = "affair";

}  // namespace

AffairController::AffairController() : KitComponent(m_kit) {
  leftByScript<msg::GovAffairInfo>();
  leftByScript<msg::GovAffairSetGeneral>();
  leftByScript<msg::GovAffairUnlock>();
  leftByScript<msg::GovAffairReward>();
}

AffairController::~AffairController() {}

void AffairController::requestGetInfo(int value) {
  MsgEncoder e;
  e.encodeGetGovAffairDispatchReq(value);
  ScreenKit::send<msg::GovAffairInfo>(e, ScreenKit::Wait::Show);
}

void AffairController::requestSendGeneral(int showConditionId, int generalId, int affairId, int slotId) {
  MsgEncoder e;
  e.encodeSendGeneralToGovAffairDispatchReq(showConditionId, generalId, affairId, slotId);
  ScreenKit::send<msg::GovAffairSetGeneral>(e, ScreenKit::Wait::Show);
}

void AffairController::requestUnlockSlot(int showConditionId, int slotId) {
  MsgEncoder e;
  e.encodeGovAffairDispatchUnlockReq(showConditionId, slotId);
  ScreenKit::send<msg::GovAffairUnlock>(e, ScreenKit::Wait::Show);
}

void AffairController::requestGetReward(int showConditionId, int generalId, int affairId, int slotId) {
  MsgEncoder e;
  e.encodeGovAffairDispatchGainReq(showConditionId, generalId, affairId, slotId);
  ScreenKit::send<msg::GovAffairReward>(e, ScreenKit::Wait::Show);
}

template <typename M>
void AffairController::leftByScript() {
  // Left up, the busy indicator would block the screen until its time-out
  // started a reconnection.
  m_kit.onReply<M>(this, [](const typename M::Reply*) {
    WaitingAnimation::notifyDispose();
    log(kAffairLogTag, "reply %s was not handled by the affair script", M::kName);
  });
}

bool AffairController::execute(int msgId, void* msg) {
  if (Component::execute(msgId, msg)) {
    WaitingAnimation::notifyDispose();
    return true;
  }
  return KitComponent::execute(msgId, msg);
}

}  // namespace zelframe
