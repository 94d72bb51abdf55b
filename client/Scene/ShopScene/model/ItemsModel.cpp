#include "client/Scene/ShopScene/model/ItemsModel.h"

#include <algorithm>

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
  for (const GameSvrClientProto::TUserItemInfo& item : data.vecItems) {
    if (item.iCount <= 0) continue;
    ItemsParam p;
    auto cfg =
        std::find_if(data.vecItemBriefCfgInfo.begin(), data.vecItemBriefCfgInfo.end(),
                     [&](const GameSvrClientProto::TItemBriefCfgInfo& c) { return c.iID == item.iItemID; });
    if (cfg != data.vecItemBriefCfgInfo.end())
      p.updateData(item, *cfg);
    else
      m_notFound = !p.updateData(item);
    for (const ItemsDetailInfo& d : data.vecItemsDetail) {
      if (d.iItemId != item.iItemID || d.vecGoodsBriefInfo.empty()) continue;
      for (const ShopSvrClientProto::TGoodsBriefInfo& g : d.vecGoodsBriefInfo) {
        TShopParaDetail detail;
        detail.updateData(g);
        searchShopParaDetailTables(&detail, &g);
        p.vecItemsDetail.push_back(detail);
      }
      break;
    }
    m_items.push_back(p);
  }
  std::stable_sort(m_items.begin(), m_items.end(), &ItemsModel::compare);
  return nullptr;
}

ItemsParam* ItemsModel::getItem(int itemId) {
  for (ItemsParam& p : m_items)
    if (p.itemInfo.iItemID == itemId) return &p;
  return nullptr;
}

bool ItemsModel::compare(const ItemsParam& a, const ItemsParam& b) {
  if (a.iType != b.iType) return a.iType < b.iType;
  return a.itemInfo.iItemID < b.itemInfo.iItemID;
}

}  // namespace zelframe
