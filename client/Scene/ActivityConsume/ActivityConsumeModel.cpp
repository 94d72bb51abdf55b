#include "client/Scene/ActivityConsume/ActivityConsumeModel.h"

#include "base/system/zelTime.h"
#include "client/Protocol/AccumulateProgress.h"
#include "client/Protocol/GameEnum.h"
#include "client/Scene/DataCenter/DataCenter.h"

namespace zelframe {

namespace gs = GameSvrClientProto;

namespace {

int accumulateIngotsNow() {
  DataCenter* dc = DataCenter::sharedDataCenter();
  return dc ? dc->mainCityDataSource.getData().iIngotLeftAmount : 0;
}

}  // namespace

ActivityConsumeModel::ActivityConsumeModel() {
  m_goldSeen = accumulateIngotsNow();
  if (DataCenter* dc = DataCenter::sharedDataCenter()) dc->mainCityDataSource.addObserver(this);
}

ActivityConsumeModel::~ActivityConsumeModel() {
  if (DataCenter* dc = DataCenter::sharedDataCenter()) dc->mainCityDataSource.removeObserver(this);
}

void ActivityConsumeModel::init(const gs::TGetAccumulateInfoRsp* rsp) {
  if (!rsp) return;
  convertWyz2UiData(const_cast<gs::TGetAccumulateInfoRsp*>(rsp));
  notifyObservers(nullptr);
}

void* ActivityConsumeModel::convertWyz2UiData(void* data) {
  auto* rsp = static_cast<const gs::TGetAccumulateInfoRsp*>(data);
  if (!rsp) return nullptr;
  m_goldSeen = accumulateIngotsNow();
  m_count = rsp->iAccumulateCount;
  m_records = rsp->vecAccumulateInfo;
  // Optional tags left out read 0.
  m_startLeft = rsp->iStartLeftSeconds;
  m_endLeft = rsp->iEndLeftSeconds;
  m_timeStamp = zelGetCurTime() / 1000;
  m_type = rsp->iAccumulateType;
  return nullptr;
}

void ActivityConsumeModel::updateSelf(void* param) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  auto* p = static_cast<ObserverParam*>(param);
  if (!dc || !p || p->self != &dc->mainCityDataSource) return;
  const int now = dc->mainCityDataSource.getData().iIngotLeftAmount;
  if (now != m_goldSeen) m_goldChanged = true;
  m_goldSeen = now;
}

float ActivityConsumeModel::getProcessValue() const {
  gs::TGetAccumulateInfoRsp steps;
  steps.iAccumulateCount = m_count;
  steps.vecAccumulateInfo = m_records;
  return gs::accumulateProgress(steps);
}

int ActivityConsumeModel::elapsedSeconds() const {
  return static_cast<int>(static_cast<int64_t>(zelGetCurTime() / 1000) - static_cast<int64_t>(m_timeStamp));
}

bool ActivityConsumeModel::isActiveEnable() const {
  const int e = elapsedSeconds();
  if (m_startLeft - e > 0) return false;
  return m_endLeft == -1 || m_endLeft - e > 0;
}

const gs::TAccumulateInfo* ActivityConsumeModel::recordOfGoods(int goodsId) const {
  for (const gs::TAccumulateInfo& r : m_records)
    if (r.stItemBriefCfgInfo.iID == goodsId) return &r;
  return nullptr;
}

bool ActivityConsumeModel::isCanReceive(int goodsId) const {
  const gs::TAccumulateInfo* r = recordOfGoods(goodsId);
  return r && m_count >= r->iAccumulateCount &&
         r->iRewardGetState == gs::E_AFFAIRS_ACTIVITY_REWARD_GET_STATUS_NO && isActiveEnable();
}

void ActivityConsumeModel::setReceived(int rewardId) {
  for (gs::TAccumulateInfo& r : m_records)
    if (r.iAccumulativeCfgId == rewardId) {
      r.iRewardGetState = gs::E_AFFAIRS_ACTIVITY_REWARD_GET_STATUS_OK;
      notifyObservers(nullptr);
      return;
    }
}

const gs::TAccumulateInfo* ActivityConsumeModel::findAccmulateInfo(int rewardId) const {
  for (const gs::TAccumulateInfo& r : m_records)
    if (r.iAccumulativeCfgId == rewardId) return &r;
  return nullptr;
}

int ActivityConsumeModel::findAccumulativeCfgId(int goodsId) const {
  const gs::TAccumulateInfo* r = recordOfGoods(goodsId);
  return r ? r->iAccumulativeCfgId : -1;
}

}  // namespace zelframe
