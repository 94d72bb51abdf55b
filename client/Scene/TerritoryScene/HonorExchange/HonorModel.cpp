#include "client/Scene/TerritoryScene/HonorExchange/HonorModel.h"

#include <algorithm>

#include "base/system/zelTime.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {

namespace {

int64_t honourNowSeconds() { return static_cast<int64_t>(zelGetCurTime() / 1000u); }

}  // namespace

HonorModel::HonorModel() {
  DataCenter* d = DataCenter::sharedDataCenter();
  d->registerHonorDataSource(this);
  d->territoryDataSource.addObserver(this);
}

HonorModel::~HonorModel() {
  DataCenter* d = DataCenter::sharedDataCenter();
  d->territoryDataSource.removeObserver(this);
  d->unRegisterHonorDataSource(this);
}

HonorModel* HonorModel::sharedModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? dynamic_cast<HonorModel*>(mm->getHonorModel()) : nullptr;
}

void HonorModel::updateSelf(void* param) { convertWyz2UiData(param); }

void* HonorModel::convertWyz2UiData(void* param) {
  auto* p = static_cast<ObserverParam*>(param);
  if (!p) return nullptr;
  DataCenter* d = DataCenter::sharedDataCenter();
  const HonorData& list = d->honorDataSource.getData();
  const TerritoryData& territory = d->territoryDataSource.getData();
  if (p->self == &d->honorDataSource && p->id == HonorDataSource<HonorData>::kNotifyList) {
    m_listReceivedAt = honourNowSeconds();
    m_freeRefresh = true;
    m_boughtMallIds = list.vecIds;
    m_expirySeconds = list.iExpirySeconds;
    m_shopTag4 = list.iShopTag4;
    m_refreshTomorrow = list.iRefreshTomorrow;
    m_refreshHour = list.iRefreshHour;
    m_honour = territory.iHonor;
    m_refreshPrice = territory.iHonorRefreshPrice;
    m_goods.clear();
    for (const GameSvrClientProto::TShopGoodsInfo& info : list.vecShopGoodsInfo) {
      TShopPara record;
      record.updateData(info);
      searchShopPataInfo(&record, &info);
      m_goods.push_back(record);
    }
    notifyWithId(*this, kNotifyList);
  } else if (p->self == &d->territoryDataSource &&
             p->id == TerritoryDataSource<TerritoryData>::kNotifyHonor) {
    m_honour = territory.iHonor;
    m_boughtMallIds = list.vecIds;
    notifyWithId(*this, kNotifyHonour);
  }
  return nullptr;
}

void HonorModel::searchShopPataInfo(TShopPara* record, const GameSvrClientProto::TShopGoodsInfo* info) {
  if (!record || !info) return;
  // The content entries' look-up, which fills the same two fields by kind.
  ShopSvrClientProto::TGoodsBriefInfo brief;
  brief.iGoodsType = info->iGoodsType;
  brief.iGoods = info->iGoods;
  TShopParaDetail found;
  found.iconID = record->iconID;
  found.quality = record->quality;
  searchShopParaDetailTables(&found, &brief);
  record->iconID = found.iconID;
  record->quality = found.quality;
}

void HonorModel::honorCheckTime(float) {
  if (m_listReceivedAt <= 0) return;
  if (honourNowSeconds() - m_listReceivedAt < static_cast<int64_t>(m_expirySeconds)) return;
  m_listRequested = true;
  m_freeRefresh = true;
  m_listReceivedAt = -1;
}

bool HonorModel::isBoughtMallID(int mallId) const {
  return std::find(m_boughtMallIds.begin(), m_boughtMallIds.end(), mallId) != m_boughtMallIds.end();
}

}  // namespace zelframe
