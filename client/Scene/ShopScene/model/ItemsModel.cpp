#include "client/Scene/ShopScene/model/ItemsModel.h"

#include <algorithm>
#include <unordered_map>

#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {

ItemsParam::ItemsParam() = default;

bool ItemsParam::updateData(const GameSvrClientProto::TUserItemInfo& item) {
  itemInfo.iItemID = item.iItemID;
  itemInfo.iCount = item.iCount;
  GameDBConfigProto::TItem* row = DBSearcher::sharedInstance()->searcheItem(item.iItemID);
  if (!row) return false;
  sName = row->sName;
  sDesc = row->sDesc;
  iconID = row->iIcon;
  quality = row->iQuality;
  iType = row->iType;
  itype2 = row->iType2;
  // The item table names no key item: the key fields keep "none".
  iShow = row->iShow;
  iConition0 = row->iConition0;
  iConition1 = row->iConition1;
  return true;
}

void ItemsParam::updateData(const GameSvrClientProto::TUserItemInfo& item,
                            const GameSvrClientProto::TItemBriefCfgInfo& cfg) {
  sName = cfg.sName;
  sDesc = cfg.sDesc;
  iconID = cfg.iIcon;
  quality = cfg.iQuality;
  iType = cfg.iType;
  itype2 = cfg.iType2;
  iItemIdNeeded = cfg.iItemID;
  iItemNumNeeded = cfg.iItemNum;
  iShow = cfg.iShow;
  iConition0 = cfg.iConition0;
  iConition1 = cfg.iConition1;
  itemInfo.iItemID = item.iItemID;
  itemInfo.iCount = item.iCount;
}

ItemsModel::ItemsModel() {
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->registerItemsDataListener(this);
  dc->registerLordDataListener(this);
  convertWyz2UiData(nullptr);
}

ItemsModel::~ItemsModel() {
  if (DataCenter* dc = DataCenter::sharedDataCenter()) {
    dc->unRegisterItemsDataListener(this);
    dc->unRegisterLordDataListener(this);
  }
}

ItemsModel* ItemsModel::sharedModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? dynamic_cast<ItemsModel*>(mm->getItemsModel()) : nullptr;
}

void ItemsModel::updateSelf(void*) {
  convertWyz2UiData(nullptr);
  notifyObservers(nullptr);
}

void* ItemsModel::convertWyz2UiData(void*) {
  m_items.clear();
  m_byId.clear();
  m_notFound = false;
  DataCenter* dc = DataCenter::sharedDataCenter();
  const int wash = dc->lordDataSource.getData().customHeroInfo.iWashCapsCount;
  if (wash > 0) {
    GameSvrClientProto::TUserItemInfo w;
    w.iItemID = kWashItemId;
    w.iCount = wash;
    m_notFound = !m_items.emplace_back().updateData(w);
  }
  const ItemsData& data = dc->itemsDataSource.getData();
  // First configuration record and first non-empty contents of each id, as
  // a scan in order would find them: one table for both, so one node each.
  struct Sources {
    const GameSvrClientProto::TItemBriefCfgInfo* cfg = nullptr;
    const ItemsDetailInfo* detail = nullptr;
  };
  std::unordered_map<int, Sources> sources;
  sources.reserve(data.vecItemBriefCfgInfo.size() + data.vecItemsDetail.size());
  for (const GameSvrClientProto::TItemBriefCfgInfo& c : data.vecItemBriefCfgInfo) {
    Sources& s = sources[c.iID];
    if (!s.cfg) s.cfg = &c;
  }
  for (const ItemsDetailInfo& d : data.vecItemsDetail) {
    if (d.vecGoodsBriefInfo.empty()) continue;
    Sources& s = sources[d.iItemId];
    if (!s.detail) s.detail = &d;
  }
  // An item is held once: a repeated id would shadow nothing the screens
  // reach and copy its contents once more for every repeat. The index by
  // id tells the repeats and is set to the sorted places after the sort.
  m_byId.reserve(m_items.size() + data.vecItems.size());
  m_items.reserve(m_items.size() + data.vecItems.size());
  for (const GameSvrClientProto::TUserItemInfo& item : data.vecItems) {
    if (item.iCount <= 0) continue;
    if (!m_byId.emplace(item.iItemID, m_items.size()).second) continue;
    // Made in place: a record moved in would leave one more to free.
    ItemsParam& p = m_items.emplace_back();
    auto src = sources.find(item.iItemID);
    const Sources found = src == sources.end() ? Sources() : src->second;
    if (found.cfg)
      p.updateData(item, *found.cfg);
    else
      m_notFound = !p.updateData(item);
    if (found.detail) {
      p.vecItemsDetail.reserve(found.detail->vecGoodsBriefInfo.size());
      for (const ShopSvrClientProto::TGoodsBriefInfo& g : found.detail->vecGoodsBriefInfo) {
        TShopParaDetail& detail = p.vecItemsDetail.emplace_back();
        detail.updateData(g);
        searchShopParaDetailTables(&detail, &g);
      }
    }
  }
  std::stable_sort(m_items.begin(), m_items.end(), &ItemsModel::compare);
  // From the end, so that an id's first record in list order wins.
  for (size_t i = m_items.size(); i-- > 0;) m_byId[m_items[i].itemInfo.iItemID] = i;
  return nullptr;
}

ItemsParam* ItemsModel::getItem(int itemId) {
  auto it = m_byId.find(itemId);
  return it == m_byId.end() ? nullptr : &m_items[it->second];
}
bool ItemsModel::compare(const ItemsParam& a, const ItemsParam& b) {
  if (a.iType != b.iType) return a.iType < b.iType;
  return a.itemInfo.iItemID < b.itemInfo.iItemID;
}

}  // namespace zelframe
