#include "client/Scene/MainScene/RootController.h"

namespace zelframe {

RootController::RootController() {}
RootController::~RootController() {}

void RootController::requestBuyMilitary(int) {}
void RootController::requestBuyForage(int) {}
void RootController::requestBuyPvpCount(int) {}
void RootController::sendGetPVPFeedFlagReq() {}
void RootController::sendCancelTopPVPFeedFlagReq() {}
bool RootController::execute(int, void*) { return false; }
void RootController::handleMessage(void*) {}
void RootController::parseGetPVPFeedFlagRsp(VKFriendBean::TGetPVPFeedFlagRsp*) {}
bool RootController::parseBuyPvpCount(void*) { return false; }
bool RootController::parseBuyMilitary(void*) { return false; }
bool RootController::parseBuyForage(void*) { return false; }
void RootController::parseNotifyListLimit(void*) {}
void RootController::parseNotifyPvp(void*) {}
void RootController::parseCancelTopPVPFeedFlagRsp(VKFriendBean::TCancelTopPVPFeedFlagRsp*) {}

}  // namespace zelframe
