#include "client/Scene/LordScene/LordHaremModel.h"

#include "base/system/zelTime.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {

namespace {

int64_t haremNowSeconds() { return static_cast<int64_t>(zelGetCurTime() / 1000); }

}  // namespace

LordHaremModel* LordHaremModel::sharedModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? static_cast<LordHaremModel*>(mm->getLordHaremModel()) : nullptr;
}

void LordHaremModel::initBeautyDetail(const Harem::TGetHaremsRsp& rsp) {
  m_leftSeconds = rsp.iLeftSeconds;
  m_expireTime = haremNowSeconds() + rsp.iLeftSeconds;
  m_changeCost = rsp.iChangeCost;
  std::vector<Harem::TBeautyInfo> beauties = rsp.vecBeauty;
  initBeautyCache(beauties);
  if (rsp.iChosenBeautyID <= 0) {
    // The chosen id stays: a later gift still names her.
    sendNotify(HAREM_NOTIFY_NO_BEAUTY);
    return;
  }
  m_chosenId = rsp.iChosenBeautyID;
  m_changeInfo = rsp.stChangeBeautyInfo;
  if (Harem::TBeautyInfo* chosen = getBeautyInfoById(m_chosenId)) post<Beauty>(*this, *chosen);
}

void LordHaremModel::initBeautyCache(std::vector<Harem::TBeautyInfo>& beauties) { m_beauties = beauties; }

void LordHaremModel::updateChosenBeautyInfo(const Harem::TBeautyInfo& info) {
  if (info.iBeautyID < 1 || info.iBeautyID != m_chosenId) return;
  Harem::TBeautyInfo* stored = getBeautyInfoById(info.iBeautyID);
  if (!stored) return;
  *stored = info;
  post<Beauty>(*this, *stored);
}

Harem::TBeautyInfo* LordHaremModel::getBeautyInfoById(int id) {
  if (id < 1) return nullptr;
  for (Harem::TBeautyInfo& b : m_beauties)
    if (b.iBeautyID == id) return &b;
  return nullptr;
}

int64_t LordHaremModel::getLastExpireDuration() const {
  const int64_t left = m_expireTime - haremNowSeconds();
  return left > 0 ? left : 0;
}

void LordHaremModel::getItemInfoByType(std::vector<GameSvrClientProto::TUserItemInfo>& out, int) {
  out.clear();
  DataCenter* dc = DataCenter::sharedDataCenter();
  DBSearcher* db = DBSearcher::sharedInstance();
  if (!dc || !db) return;
  for (const GameSvrClientProto::TUserItemInfo& item : dc->itemsDataSource.getData().vecItems) {
    const GameDBConfigProto::TItem* row = db->searcheItem(item.iItemID);
    if (row && row->iType == kJewelryType) out.push_back(item);
  }
}

void LordHaremModel::sendNotify(HaremNotifyType type) {
  if (type != HAREM_NOTIFY_NO_BEAUTY && type != HAREM_NOTIFY_PRESENTED) return;
  notifyWithId(*this, type);
}

}  // namespace zelframe
