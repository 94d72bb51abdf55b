#include "client/Scene/ShopScene/model/ItemsModel.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {

ItemsParam::ItemsParam() = default;

void ItemsParam::reuse() {
  forgetPushes();
  std::string name = std::move(sName), desc = std::move(sDesc);
  std::vector<TShopParaDetail> contents = std::move(vecItemsDetail);
  *this = ItemsParam();
  name.clear();
  desc.clear();
  sName = std::move(name);
  sDesc = std::move(desc);
  vecItemsDetail = std::move(contents);
}

bool ItemsParam::updateData(const GameSvrClientProto::TUserItemInfo& item) {
  GameDBConfigProto::TItem* row = DBSearcher::sharedInstance()->searcheItem(item.iItemID);
  if (row) {
    updateData(item, *row);
    return true;
  }
  itemInfo.iItemID = item.iItemID;
  itemInfo.iCount = item.iCount;
  return false;
}

void ItemsParam::updateData(const GameSvrClientProto::TUserItemInfo& item,
                            const GameDBConfigProto::TItem& row) {
  itemInfo.iItemID = item.iItemID;
  itemInfo.iCount = item.iCount;
  sName = row.sName;
  sDesc = row.sDesc;
  iconID = row.iIcon;
  quality = row.iQuality;
  iType = row.iType;
  itype2 = row.iType2;
  // The item table names no key item: the key fields keep "none".
  iShow = row.iShow;
  iConition0 = row.iConition0;
  iConition1 = row.iConition1;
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
  m_notFound = false;
  DataCenter* dc = DataCenter::sharedDataCenter();
  const ItemsData& data = dc->itemsDataSource.getData();
  DBSearcher* db = DBSearcher::sharedInstance();
  // What each record is made from, found first, with its sort key: the
  // records are then made once and moved once, where sorting the made
  // records would move each of them many times over. Table rows are kept
  // by address: the item table is read whole, once, and never drops a row.
  m_pending.clear();
  m_pending.reserve(data.vecItems.size() + 1);
  auto pend = [&](const GameSvrClientProto::TUserItemInfo& item,
                  const GameSvrClientProto::TItemBriefCfgInfo* cfg, const ItemsDetailInfo* detail) {
    Pending p;
    p.item = &item;
    p.cfg = cfg;
    p.detail = detail;
    if (!cfg) {
      p.row = db->searcheItem(item.iItemID);
      m_notFound = !p.row;
    }
    p.type = cfg ? cfg->iType : p.row ? p.row->iType : 0;
    p.at = uint32_t(m_pending.size());
    m_pending.push_back(p);
  };
  GameSvrClientProto::TUserItemInfo wash;
  wash.iItemID = kWashCapsItem;
  wash.iCount = dc->lordDataSource.getData().customHeroInfo.iWashCapsCount;
  if (wash.iCount > 0) pend(wash, nullptr, nullptr);
  // First configuration record and first non-empty contents of each id, as
  // a scan in order would find them, and whether the id is listed already.
  // Sized for the longest list: the ids of the three mostly agree.
  m_sources.reset(
      std::max({data.vecItemBriefCfgInfo.size(), data.vecItemsDetail.size(), data.vecItems.size()}));
  for (size_t i = 0; i < data.vecItemBriefCfgInfo.size(); ++i) {
    Sources& s = *m_sources.insert(data.vecItemBriefCfgInfo[i].iID).first;
    if (s.cfg == Sources::kNone) s.cfg = uint32_t(i);
  }
  for (size_t i = 0; i < data.vecItemsDetail.size(); ++i) {
    const ItemsDetailInfo& d = data.vecItemsDetail[i];
    if (d.vecGoodsBriefInfo.empty()) continue;
    Sources& s = *m_sources.insert(d.iItemId).first;
    if (s.detail == Sources::kNone) s.detail = uint32_t(i);
  }
  // An item is held once: a repeated id would shadow nothing the screens
  // reach and copy its contents once more for every repeat.
  for (const GameSvrClientProto::TUserItemInfo& item : data.vecItems) {
    if (item.iCount <= 0) continue;
    Sources& s = *m_sources.insert(item.iItemID).first;
    if (s.held) continue;
    s.held = true;
    pend(item, s.cfg == Sources::kNone ? nullptr : &data.vecItemBriefCfgInfo[s.cfg],
         s.detail == Sources::kNone ? nullptr : &data.vecItemsDetail[s.detail]);
  }
  // Made in the order found, reading the sources front to back; the
  // sort is of small keys, and each record then moves once to its place.
  // The last rebuild's records are filled again rather than freed and made
  // anew: their texts and contents keep their storage.
  m_items.resize(m_pending.size());
  m_order.clear();
  m_order.reserve(m_pending.size());
  for (size_t i = 0; i < m_pending.size(); ++i) {
    const Pending& f = m_pending[i];
    ItemsParam& p = m_items[i];
    p.reuse();
    if (f.cfg)
      p.updateData(*f.item, *f.cfg);
    else if (f.row)
      p.updateData(*f.item, *f.row);
    else
      p.updateData(*f.item);
    m_order.push_back(SortKey{f.type, f.item->iItemID, f.at});
    const size_t contents = f.detail ? f.detail->vecGoodsBriefInfo.size() : 0;
    p.vecItemsDetail.resize(contents);
    for (size_t c = 0; c < contents; ++c) {
      const ShopSvrClientProto::TGoodsBriefInfo& g = f.detail->vecGoodsBriefInfo[c];
      TShopParaDetail& detail = p.vecItemsDetail[c];
      // Every field of the entry is copied; icon and quality are looked up
      // from a new record's.
      detail.iconID = 0;
      detail.quality = 0;
      detail.updateData(g);
      searchShopParaDetailTables(&detail, &g);
    }
  }
  // By type, then id; a tie (the washing item held as well) keeps the
  // order found, as a stable sort of the records would.
  std::sort(m_order.begin(), m_order.end(), [](const SortKey& a, const SortKey& b) {
    if (a.type != b.type) return a.type < b.type;
    if (a.id != b.id) return a.id < b.id;
    return a.at < b.at;
  });
  placeSorted();
  m_byId.reset(m_items.size());
  for (size_t i = 0; i < m_items.size(); ++i) {
    // An id's first record in list order is the one found by id.
    auto slot = m_byId.insert(m_items[i].itemInfo.iItemID);
    if (slot.second) *slot.first = i;
  }
  m_pending.clear();
  return nullptr;
}

void ItemsModel::placeSorted() {
  // m_order[k].at is the record that goes to place k: each cycle of that
  // permutation is walked once, one move per record.
  const uint32_t done = UINT32_MAX;
  for (size_t start = 0; start < m_order.size(); ++start) {
    if (m_order[start].at == done || m_order[start].at == start) continue;
    ItemsParam held = std::move(m_items[start]);
    size_t to = start;
    for (;;) {
      const size_t from = m_order[to].at;
      m_order[to].at = done;
      if (from == start) break;
      m_items[to] = std::move(m_items[from]);
      to = from;
    }
    m_items[to] = std::move(held);
  }
}

ItemsParam* ItemsModel::getItem(int itemId) {
  const size_t* at = m_byId.find(itemId);
  return at ? &m_items[*at] : nullptr;
}

bool ItemsModel::compare(const ItemsParam& a, const ItemsParam& b) {
  if (a.iType != b.iType) return a.iType < b.iType;
  return a.itemInfo.iItemID < b.itemInfo.iItemID;
}

}  // namespace zelframe
