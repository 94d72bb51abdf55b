#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryController.h"

#include <string>

#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/TerritoryClient.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/WaitingAnimation.h"

namespace zelframe {

namespace {

EnemyTerritoryController* g_liveEnemyController = nullptr;

void enemyErrorToast(int code) {
  if (code == GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL) {
    MainModel::handleTokenInvalid();
    return;
  }
  screenkit::toastError(code, screenkit::kUnknownCodeText);
}

}  // namespace

EnemyTerritoryController::EnemyTerritoryController(EnemyMatchView* view) : KitListener(m_kit), m_view(view) {
  g_liveEnemyController = this;
  m_kit.onReply<msg::MatcherTerritoryFight>(this, &EnemyTerritoryController::parseMatcherTerritoryFightRsp);
  m_kit.onReply<msg::GetMatcher>(this, &EnemyTerritoryController::parseGetMatcherRsp);
}

EnemyTerritoryController::~EnemyTerritoryController() {
  if (g_liveEnemyController == this) g_liveEnemyController = nullptr;
}

void EnemyTerritoryController::sendGetMatcherReq(int mode) {
  WaitingAnimation::notifyShow();
  MsgEncoder e;
  e.encodeGetMatcherReq(mode);
  ScreenKit::send<msg::GetMatcher>(e);
}

void EnemyTerritoryController::sendMatcherTerritoryFightReq(uint32_t enemyUin, int cityId) {
  WaitingAnimation::notifyShow();
  MsgEncoder e;
  e.encodeTMatcherTerritoryFightReq(enemyUin, cityId);
  ScreenKit::send<msg::MatcherTerritoryFight>(e);
}

void EnemyTerritoryController::parseGetMatcherRsp(const TerritoryClient::TGetMatcherRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (!rsp) return;
  if (rsp->iReturn != 0) {
    enemyErrorToast(rsp->iReturn);
    return;
  }
  DataCenter* d = DataCenter::sharedDataCenter();
  d->enemyTerritoryDataSource.updateData(rsp);
  d->mainCityDataSource.getData().tAutoIncreaseGoods = rsp->stAutoIncreaseGoods;
  d->mainCityDataSource.notifyObservers(nullptr);
  if (m_view) m_view->centreEnemyMap();
}

void EnemyTerritoryController::parseMatcherTerritoryFightRsp(
    const GameSvrClientProto::TMatcherTerritoryFightRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (!rsp) return;
  if (rsp->iReturn != 0) {
    enemyErrorToast(rsp->iReturn);
    return;
  }
  // A fight still waiting is stored before the new one replaces it.
  flushPendingFight();
  m_lastFightReply = *rsp;
  m_storePending = true;
  m_kit.schedule(this, &EnemyTerritoryController::notifyReceiveFightMsg, 0, 0,
                 m_lastFightReply.bFriendGuard ? kGuardedStoreSeconds : kStoreSeconds);
  if (m_view)
    m_view->checkCastleIsFriendGuard(&m_lastFightReply.stFightSequence, m_lastFightReply.bFriendGuard,
                                     m_lastFightReply.stGuardFriendInfo);
}

void EnemyTerritoryController::notifyReceiveFightMsg(float) {
  m_kit.unschedule(this, &EnemyTerritoryController::notifyReceiveFightMsg);
  if (!m_storePending) return;
  m_storePending = false;
  DataCenter::sharedDataCenter()->updateEnemyTerritoryFightInfo(&m_lastFightReply);
}

EnemyTerritoryController* EnemyTerritoryController::live() { return g_liveEnemyController; }

void EnemyTerritoryController::flushPendingFight() {
  if (m_storePending) notifyReceiveFightMsg(0.0f);
}

}  // namespace zelframe
