#include "client/Scene/TerritoryScene/TerritoryController.h"

#include <string>

#include "ZEL_Platform/platform/zelMilestones.h"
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

namespace T = TerritoryClient;

// The tax replies name the code in their own words.
const char* const kTaxErrorFormat = "服务器返回未知错误 = %d";

void errorToast(int code, const char* format) {
  if (code == GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL) {
    MainModel::handleTokenInvalid();
    return;
  }
  screenkit::toastError(code, format);
}

TerritoryDataSource<TerritoryData>& territory() {
  return DataCenter::sharedDataCenter()->territoryDataSource;
}
MainDataSource<MainData>& mainSource() { return DataCenter::sharedDataCenter()->mainCityDataSource; }

void setIngotCollections(int left, int price) {
  MainData& m = mainSource().getData();
  m.iNowLeftIngotBuyOtherTimes = left;
  m.iNowIngotOtherAmount = price;
  mainSource().notifyObservers(nullptr);
}

}  // namespace

int TerritoryController::s_living = 0;

TerritoryController::TerritoryController() : KitListener(m_kit) {
  ++s_living;
  m_kit.onReply<msg::TerritoryProgress>(this, &TerritoryController::parseGetTerritoryProgressMsg);
  m_kit.onReply<msg::UpgradeCity>(this, &TerritoryController::parseUpgradeCityMsg);
  m_kit.onReply<msg::PayTaxes>(this, &TerritoryController::parseAttackPayTaxes);
  m_kit.onReply<msg::AskFriendsGarrison>(this, &TerritoryController::parseAskFriendsGarrisonRsp);
  m_kit.onReply<msg::NowCityCanTaxes>(this, &TerritoryController::parseGetNowCityCanTaxesRsp);
  m_kit.onReply<msg::UpgradeCityConfirm>(this, &TerritoryController::parseUpgradeCityConfirmMsg);
}

TerritoryController::~TerritoryController() { --s_living; }

void TerritoryController::sendGetTerritoryProgressMsg() {
  WaitingAnimation::notifyShow();
  MsgEncoder e;
  e.encodeGetTerritoryProgressMsg();
  ScreenKit::send<msg::TerritoryProgress>(e);
}

void TerritoryController::sendTerritoryFightMsg(int cityId) {
  WaitingAnimation::notifyShow();
  MsgEncoder e;
  e.encodeTerritoryFightMsg(cityId);
  ScreenKit::send<msg::TerritoryFight>(e);
}

void TerritoryController::sendTUpgradeCityReq(int op, std::vector<int> cityIds) {
  WaitingAnimation::notifyShow();
  MsgEncoder e;
  e.encodeCastleUpgradeReq(op, std::move(cityIds));
  ScreenKit::send<msg::UpgradeCity>(e);
}

void TerritoryController::sendPayTaxesReq() {
  WaitingAnimation::notifyShow();
  MsgEncoder e;
  e.encodePayTaxesReq(territory().getData().iLeftFreePayTaxesCount <= 0 ? 1 : 0);
  ScreenKit::send<msg::PayTaxes>(e);
}

void TerritoryController::sendAskFriendsGarrisonReq(int cityId, T::E_TERRITORY_CITY_OP_TYPE op) {
  WaitingAnimation::notifyShow();
  MsgEncoder e;
  e.encodeAskGarrisonReq(cityId, op);
  ScreenKit::send<msg::AskFriendsGarrison>(e);
}

void TerritoryController::sendGetNowCityCanTaxesReq() {
  WaitingAnimation::notifyShow();
  MsgEncoder e;
  e.encodeGetNowCityCanTaxesReq();
  ScreenKit::send<msg::NowCityCanTaxes>(e);
}

void TerritoryController::sendTUpgradeCityConfirmReq(int cityId) {
  CountWaitingAnimation::notifyShow();
  MsgEncoder e;
  e.encodeUpgradeCityConfirmReq(cityId);
  ScreenKit::send<msg::UpgradeCityConfirm>(e);
}

void TerritoryController::setReceiveProgressMsgCallBack(Component* target, ProgressCallback callback) {
  m_target = target;
  m_callback = callback;
}

bool TerritoryController::applyProgress(const T::TGetTerritoryProgressRsp* rsp) {
  if (!rsp) return false;
  if (rsp->iReturn != 0) {
    territory().updateLeftFreePayTaxesCount(0);
    setIngotCollections(0, 0);
    errorToast(rsp->iReturn, screenkit::kUnknownCodeText);
    return false;
  }
  territory().updateData(rsp);
  setIngotCollections(rsp->stPayTaxesInfo.iParam1, rsp->stPayTaxesInfo.iParam2);
  mainSource().updatePopularityCount(rsp->iPopularity);
  return true;
}

void TerritoryController::parseGetTerritoryProgressMsg(const T::TGetTerritoryProgressRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (applyProgress(rsp) && m_target && m_callback) (m_target->*m_callback)();
}

void TerritoryController::parseUpgradeCityMsg(const T::TUpgradeCityRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (!rsp) return;
  if (rsp->iReturn == E_SVR_RET_TERRITORY_UPGRADE_CITY_NOT_IN) {
    territory().updateCancelUpgradeData({rsp->stCity.iCityID}, &rsp->stCity);
    return;
  }
  if (rsp->iReturn != 0) {
    errorToast(rsp->iReturn, screenkit::kUnknownCodeText);
    return;
  }
  if (rsp->vecUpgradeCity.empty()) {
    territory().updateCancelUpgradeData(rsp->vecCancelCityID, nullptr);
    return;
  }
  territory().updateUpgradeData(rsp->vecUpgradeCity);
  mainSource().getData().iSilverBalance = rsp->iSilverBalance;
  mainSource().notifyObservers(nullptr);
  zelReachMilestone(kUpgradeStartedMilestone);
}

void TerritoryController::parseAttackPayTaxes(const T::TPayTaxesRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (!rsp) return;
  if (rsp->iReturn != 0) {
    errorToast(rsp->iReturn, kTaxErrorFormat);
    return;
  }
  territory().updatePayTaxesInfo(rsp->iParam1, rsp->iPayType);
  territory().updateLeftFreePayTaxesCount(rsp->stUserPayTaxesInfo.iLeftFreePayTaxesCount);
  setIngotCollections(rsp->stUserPayTaxesInfo.iParam1, rsp->stUserPayTaxesInfo.iParam2);
  MainData& m = mainSource().getData();
  m.iSilverBalance = rsp->iSilverBalance;
  mainSource().notifyObservers(nullptr);
  if (rsp->iPayType == 1) m.iIngotLeftAmount = rsp->iIngotLeftAmount;
  mainSource().notifyObservers(nullptr);
  sendGetNowCityCanTaxesReq();
}

void TerritoryController::parseAskFriendsGarrisonRsp(const T::TAskFriendsGarrisonRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (!rsp) return;
  if (rsp->iReturn != 0) {
    errorToast(rsp->iReturn, screenkit::kUnknownCodeText);
    return;
  }
  territory().updateData(rsp);
}

void TerritoryController::parseGetNowCityCanTaxesRsp(const T::TGetNowCityCanTaxesRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (!rsp) return;
  if (rsp->iReturn != 0) {
    errorToast(rsp->iReturn, kTaxErrorFormat);
    return;
  }
  territory().updateGetNowCityCanTaxes(rsp->vecCanPayTaxesInfo);
}

void TerritoryController::parseUpgradeCityConfirmMsg(const T::TUpgradeCityConfirmRsp* rsp) {
  CountWaitingAnimation::notifyDispose();
  if (!rsp) return;
  if (rsp->iReturn == E_SVR_RET_TERRITORY_CACHE_NOT_FIND) return;
  if (rsp->iReturn != 0) {
    errorToast(rsp->iReturn, screenkit::kUnknownCodeText);
    return;
  }
  territory().updateUpgradeConfirm(*rsp);
  mainSource().updatePopularityCount(rsp->iPopularity);
}

TerritoryProgressQuery::TerritoryProgressQuery() : KitListener(m_kit) {
  m_kit.onReply<msg::TerritoryProgress>(this, [](const T::TGetTerritoryProgressRsp* rsp) {
    // An open page's controller takes its own, with its wait box.
    if (TerritoryController::anyLives()) return false;
    TerritoryController::applyProgress(rsp);
    return true;
  });
  // In the background: the player waits for nothing.
  MsgEncoder e;
  e.encodeGetTerritoryProgressMsg();
  ScreenKit::send<msg::TerritoryProgress>(e);
}

TerritoryProgressQuery::~TerritoryProgressQuery() = default;

}  // namespace zelframe
