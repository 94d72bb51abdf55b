#include "client/Scene/ShopScene/HireModel.h"

#include <algorithm>
#include <limits>
#include <string>

#include "base/system/zelTime.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"

namespace zelframe {

namespace {

const char* const kHireListFailed = "获取纳贤列表失败";
const char* const kHireFailed = "纳贤请求失败";

// Seconds on the engine's clock, which tests set.
uint64_t hireNow() { return zelGetCurTime() / 1000; }

void hireErrorToast(int code, const char* fallback) {
  if (GameDBConfigProto::TErrorInfo* row = DBSearcher::sharedInstance()->searchError(code))
    Toast::show(row->sErrorDesc, 1.0f, 0.0f);
  else
    Toast::show(screenkit::gbk(fallback), 1.0f, 0.0f);
}

}  // namespace

// ---- a kind's record --------------------------------------------------------

void HireParam::updatBase(const ShopSvrClientProto::TShopGainSageInfo& info) {
  startTime = hireNow();
  updateFlag = true;
  tShopGainSageInfo.iMallID = info.iMallID;
  tShopGainSageInfo.sName = info.sName;
  tShopGainSageInfo.iCurryType = info.iCurryType;
  tShopGainSageInfo.iPrice = info.iPrice;
  tShopGainSageInfo.sDesc = info.sDesc;
  tShopGainSageInfo.iTotalFreeTimes = info.iTotalFreeTimes;
  tShopGainSageInfo.iNowUsedFreeTimes = info.iNowUsedFreeTimes;
  tShopGainSageInfo.iLeftFreeDoSageSecs = info.iLeftFreeDoSageSecs;
  timeSaved = static_cast<uint64_t>(static_cast<int64_t>(info.iLeftFreeDoSageSecs));
}

bool HireParam::hasFreeOppotunities() const {
  return tShopGainSageInfo.iNowUsedFreeTimes < tShopGainSageInfo.iTotalFreeTimes;
}

bool HireParam::hasTime() const { return tShopGainSageInfo.iLeftFreeDoSageSecs > 0; }

// ---- the model --------------------------------------------------------------

HireModel::HireModel() { DataCenter::sharedDataCenter()->registerHireDataListener(this); }

HireModel::~HireModel() {
  if (DataCenter* dc = DataCenter::sharedDataCenter()) dc->hireDataSource.removeObserver(this);
}

HireModel* HireModel::sharedModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? dynamic_cast<HireModel*>(mm->getHireModel()) : nullptr;
}

void HireModel::updateSelf(void* param) {
  convertWyz2UiData(param);
  notifyObservers(nullptr);
}

void* HireModel::convertWyz2UiData(void* param) {
  auto* p = static_cast<ObserverParam*>(param);
  if (!p) return nullptr;
  const HireData& data = DataCenter::sharedDataCenter()->hireDataSource.getData();
  if (p->bUpdateAll) {
    m_list.clear();
    m_list.resize(data.vecShopGainSageInfo.size());
    for (size_t i = 0; i < m_list.size(); ++i) m_list[i].updatBase(data.vecShopGainSageInfo[i]);
  } else if (HireParam* h = getHireParma(p->id)) {
    if (const auto* kind = keyedNoticeData<HireKindChanged>(p)) h->updatBase(*kind);
  }
  m_showHeroNum = data.iHireValue;
  const GameSvrClientProto::TGainShowedHeroInfo& shown = data.tShowedHeroInfo;
  for (HireParam& h : m_list) {
    switch (h.tShopGainSageInfo.iMallID) {
      case E_SHOP_GAINSAGE_TYPE_GOLD: h.vecGainedHeroIds = shown.vecGoldGainedHeroIds; break;
      case E_SHOP_GAINSAGE_TYPE_SILVER: h.vecGainedHeroIds = shown.vecSliverGainedHeroIds; break;
      case E_SHOP_GAINSAGE_TYPE_COPPER: h.vecGainedHeroIds = shown.vecCopperGainedHeroIds; break;
      default: break;
    }
  }
  return nullptr;
}

bool HireModel::hasFreeRecruitWaiting() const {
  for (const HireParam& h : m_list)
    if (h.hasFreeOppotunities() && !h.hasTime()) return true;
  return false;
}

HireParam* HireModel::getHireParma(int mallId) {
  auto it = std::find_if(m_list.begin(), m_list.end(), HireParamFinder{mallId});
  return it == m_list.end() ? nullptr : &*it;
}

void HireModel::hireCheckSchedule(float) {
  const int64_t now = static_cast<int64_t>(hireNow());
  for (HireParam& h : m_list) {
    if (h.tShopGainSageInfo.iLeftFreeDoSageSecs < 1) continue;
    // Signed and whole: a clock set back must not turn a long wait into
    // none, and an ended one reads 0.
    const int64_t left = static_cast<int64_t>(h.startTime) + static_cast<int64_t>(h.timeSaved) - now;
    h.tShopGainSageInfo.iLeftFreeDoSageSecs =
        static_cast<int>(std::clamp<int64_t>(left, 0, std::numeric_limits<int32_t>::max()));
  }
  if (m_list.empty()) return;
  ObserverParam tick;
  tick.id = kNotifyTick;
  notifyObservers(&tick);
}

// ---- the controller ---------------------------------------------------------

HireController::HireController() : KitListener(m_kit) {
  m_kit.onReply<msg::ShopGainSageList>(this, &HireController::parseShopGainSageList);
  m_kit.onReply<msg::ShopGainSageDo>(this, &HireController::parseShopGainSageDo);
}

HireController::~HireController() = default;

void HireController::requetShopGainSageList(int type, bool busy) {
  MsgEncoder e;
  e.encodeShopGainSageList(type);
  ScreenKit::send<msg::ShopGainSageList>(e);
  if (busy) WaitingAnimation::notifyShow();
}

void HireController::requetShopGainSageDo(int mallId) {
  MsgEncoder e;
  e.encodeShopGainSageDo(mallId);
  ScreenKit::send<msg::ShopGainSageDo>(e, ScreenKit::Wait::Show);
}

void HireController::parseShopGainSageList(const ShopSvrClientProto::TShopGainSageListRsp* rsp) {
  if (!rsp) return;
  if (rsp->iReturn != 0) return hireErrorToast(rsp->iReturn, kHireListFailed);
  DataCenter::sharedDataCenter()->updateHireInfo(rsp->vecShopGainSageInfo, rsp->iHireExtra,
                                                 rsp->stGainShowedHeroInfo);
}

void HireController::parseShopGainSageDo(const ShopSvrClientProto::TShopGainSageDoRsp* rsp) {
  if (!rsp) return;
  if (rsp->iReturn == GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL) {
    MainModel::handleTokenInvalid();
    return;
  }
  if (rsp->iReturn != 0) {
    hireErrorToast(rsp->iReturn, kHireFailed);
    WaitingAnimation::notifyDispose();
    return;
  }
  DataCenter* dc = DataCenter::sharedDataCenter();
  if (!rsp->vecGameHerosInfo.empty())
    dc->heroDataSource.addData(rsp->vecGameHerosInfo, HERODATASOURCE_NOTIFY_NONE);
  if (!rsp->vecUserHeroSoul.empty()) dc->soulDataSource.addData(rsp->vecUserHeroSoul);
  if (rsp->iIngotLeftAmount >= 0) {
    dc->mainCityDataSource.getData().iIngotLeftAmount = rsp->iIngotLeftAmount;
    dc->mainCityDataSource.notifyObservers(nullptr);
  }
  dc->hireDataSource.updateData(rsp->iHireValue, rsp->iHireValue2, rsp->iHireValue3, rsp->iHireExtra,
                                rsp->stGainShowedHeroInfo);
  if (m_notify) {
    NetMsgNotify notify = m_notify;
    std::vector<GameSvrClientProto::TGameHeroInfo> heroes = rsp->vecGameHerosInfo;
    std::vector<GameSvrClientProto::TUserHeroSoul> souls = rsp->vecUserHeroSoul;
    notify(heroes, souls);
  }
  WaitingAnimation::notifyDispose();
}

}  // namespace zelframe
