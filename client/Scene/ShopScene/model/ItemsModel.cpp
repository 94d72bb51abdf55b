#include "client/Scene/ShopScene/model/ItemsModel.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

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
    ItemsParam p;
    GameSvrClientProto::TUserItemInfo w;
    w.iItemID = kWashItemId;
    w.iCount = wash;
    m_notFound = !p.updateData(w);
    m_items.push_back(p);
  }
  const ItemsData& data = dc->itemsDataSource.getData();
  // First configuration record of each id, and first non-empty contents,
  // as a scan in order would find them.
  std::unordered_map<int, const GameSvrClientProto::TItemBriefCfgInfo*> cfgs;
  cfgs.reserve(data.vecItemBriefCfgInfo.size());
  for (const GameSvrClientProto::TItemBriefCfgInfo& c : data.vecItemBriefCfgInfo) cfgs.emplace(c.iID, &c);
  std::unordered_map<int, const ItemsDetailInfo*> details;
  details.reserve(data.vecItemsDetail.size());
  for (const ItemsDetailInfo& d : data.vecItemsDetail)
    if (!d.vecGoodsBriefInfo.empty()) details.emplace(d.iItemId, &d);
  // An item is held once: a repeated id would shadow nothing the screens
  // reach and copy its contents once more for every repeat.
  std::unordered_set<int> listed;
  listed.reserve(data.vecItems.size());
  m_items.reserve(m_items.size() + data.vecItems.size());
  for (const GameSvrClientProto::TUserItemInfo& item : data.vecItems) {
    if (item.iCount <= 0) continue;
    if (!listed.insert(item.iItemID).second) continue;
    ItemsParam p;
    auto cfg = cfgs.find(item.iItemID);
    if (cfg != cfgs.end())
      p.updateData(item, *cfg->second);
    else
      m_notFound = !p.updateData(item);
    auto d = details.find(item.iItemID);
    if (d != details.end()) {
      p.vecItemsDetail.reserve(d->second->vecGoodsBriefInfo.size());
      for (const ShopSvrClientProto::TGoodsBriefInfo& g : d->second->vecGoodsBriefInfo) {
        TShopParaDetail detail;
        detail.updateData(g);
        searchShopParaDetailTables(&detail, &g);
        p.vecItemsDetail.push_back(detail);
      }
    }
    m_items.push_back(std::move(p));
  }
  std::stable_sort(m_items.begin(), m_items.end(), &ItemsModel::compare);
  m_byId.clear();
  m_byId.reserve(m_items.size());
  for (size_t i = 0; i < m_items.size(); ++i) m_byId.emplace(m_items[i].itemInfo.iItemID, i);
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
