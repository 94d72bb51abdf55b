#include "client/Scene/LordScene/LordControllerPosition.h"

#include <string>

#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/LordScene/LordPositionModel.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/WaitingAnimation.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;

}  // namespace

LordControllerPosition::LordControllerPosition(LordScenePosition* screen)
    : KitListener(m_kit), m_screen(screen) {
  m_kit.onReply<msg::OfficialPositions>(this, &LordControllerPosition::handlePositionInfo);
  m_kit.onReply<msg::OfficialPositionDesignate>(this, &LordControllerPosition::handlePositionAssign);
}

LordControllerPosition::~LordControllerPosition() {}

void LordControllerPosition::requestPositionInfo() {
  MsgEncoder e;
  e.encodeOfficialPositionShowMsgReq();
  ScreenKit::send<msg::OfficialPositions>(e, ScreenKit::Wait::Show);
}

void LordControllerPosition::requestPositionAssign(int positionId, int heroId) {
  MsgEncoder e;
  e.encodeOfficialPositionDesignatedReq(positionId, heroId);
  ScreenKit::send<msg::OfficialPositionDesignate>(e, ScreenKit::Wait::Show);
}

bool LordControllerPosition::accepted(int result) {
  if (result == 0) return true;
  if (result == GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL) {
    MainModel::handleTokenInvalid();
    return false;
  }
  screenkit::toastError(result, screenkit::kUnknownCodeText);
  return false;
}

std::vector<int> LordControllerPosition::positionBuffIds(const gs::TOfficialPositionInfo& info) {
  std::vector<int> ids;
  for (int id : {info.iBuffID1, info.iBuffID2, info.iBuffID3})
    if (id >= 0) ids.push_back(id);
  return ids;
}

void LordControllerPosition::handlePositionInfo(const gs::TOfficialPositionShowMsgRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (!rsp || !accepted(rsp->iReturn)) return;
  DataCenter* dc = DataCenter::sharedDataCenter();
  if (!dc) return;
  // The prestige first: the lord model holds it when the screen redraws.
  dc->mainCityDataSource.updatePopularityCount(rsp->iPrestige);
  dc->lordPositionDataSource.updateData(*rsp, true);
}

void LordControllerPosition::handlePositionAssign(const gs::TOfficialPositionDesignatedRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (!rsp || !accepted(rsp->iReturn)) return;
  DataCenter* dc = DataCenter::sharedDataCenter();
  if (!dc) return;
  dc->heroDataSource.removeBuffIds(rsp->iReleasedGHeroID, kPositionBuffGroup);
  for (const auto& changed : rsp->mapPosition) {
    if (changed.second.iState != LordPositionModel::kHeldState) continue;
    std::vector<int> ids = positionBuffIds(changed.second);
    dc->heroDataSource.addBuffIds(changed.second.iGHeroID, kPositionBuffGroup, ids);
  }
  dc->lordPositionDataSource.updateData(*rsp, true);
}

}  // namespace zelframe
