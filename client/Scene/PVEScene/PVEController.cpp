#include "client/Scene/PVEScene/PVEController.h"

#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/Config/ErrorText.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/RootController.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/PVEScene/PVEModel.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/WaitingAnimation.h"

namespace zelframe {
namespace pve {

namespace gs = GameSvrClientProto;

namespace {}  // namespace

PVEController::PVEController() : KitListener(m_kit), pveModel(new PVEModel()) {
  m_kit.onReply<msg::PveFight>(this, &PVEController::parsePVEFightMsg);
  m_kit.onReply<msg::PveProgress>(this, &PVEController::parsePVEProgressMsg);
}

PVEController::~PVEController() { delete pveModel; }

void PVEController::registerModelListener(Observer* observer) {
  if (observer) pveModel->addObserver(observer);
}

void PVEController::setNetMsgNotify(Component* target, NetMsgNotify callback) {
  netMsgNotifyTarget = target;
  netMsgNotifyCallback = callback;
}

void PVEController::sendPVEFightMsg(int stageId) {
  WaitingAnimation::notifyShow();
  MsgEncoder e;
  e.encodePVEFightMsg(stageId);
  ScreenKit::send<msg::PveFight>(e);
}

void PVEController::sendUpdatePVEMsg() {
  MsgEncoder e;
  e.encodePVEProgressMsg();
  ScreenKit::send<msg::PveProgress>(e);
}

void PVEController::parsePVEProgressMsg(const gs::TPVEProgressRsp* rsp) {
  if (rsp && rsp->iReturn == GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL) {
    MainModel::handleTokenInvalid();
  } else if (rsp && rsp->iReturn != 0) {
    // A refused reply carries no progress: the held one stays.
    screenkit::toastGbk(serverErrorText(rsp->iReturn));
  } else if (rsp) {
    if (DataCenter* dc = DataCenter::sharedDataCenter()) dc->pveDataSource.updateProgress(*rsp);
  }
  if (netMsgNotifyTarget && netMsgNotifyCallback) (netMsgNotifyTarget->*netMsgNotifyCallback)();
}

void PVEController::parsePVEFightMsg(const gs::TPVERsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (!rsp || rsp->iReturn != 0) return;
  if (DataCenter* dc = DataCenter::sharedDataCenter()) dc->updatePVEFightInfo(*rsp);
}

}  // namespace pve
}  // namespace zelframe
