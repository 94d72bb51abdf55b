// The player's items as screens show them: one record per item held, with
// name, icon, behaviour and contents, rebuilt in a fixed order whenever the
// data centre's items or lord change.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/ModelManager/Model.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"

namespace zelframe {

// Rebuilt on every change: a script's box of a freed one goes invalid.
struct ItemsParam : zelscript::TrackedRecord {
  GameSvrClientProto::TUserItemInfo itemInfo;
  std::vector<TShopParaDetail> vecItemsDetail;
  std::string sName;  // GBK
  std::string sDesc;  // GBK
  int iconID = 0;
  int quality = 0;
  int iType = 0;
  int itype2 = 0;
  int iItemIdNeeded = -1;
  int iItemNumNeeded = -1;
  int iShow = 1;
  int iConition0 = 0;
  int iConition1 = 0;

  ItemsParam();
  // From the item table; false (and only id and count set) without a row.
  bool updateData(const GameSvrClientProto::TUserItemInfo& item);
  // From the server's configuration record, no table look-up.
  void updateData(const GameSvrClientProto::TUserItemInfo& item,
                  const GameSvrClientProto::TItemBriefCfgInfo& cfg);
};

class ItemsModel final : public Model {
 public:
  ItemsModel();
  ~ItemsModel();
  ItemsModel(const ItemsModel&) = delete;
  ItemsModel& operator=(const ItemsModel&) = delete;

  // The registry's items model, or null.
  static ItemsModel* sharedModel();

  void updateSelf(void* param) override;
  void* convertWyz2UiData(void* param) override;

  // Sorted by type, then item id; valid until the next rebuild.
  const std::vector<ItemsParam>& getAllItems() const { return m_items; }
  // The record of an item held, or null (also for a count of 0 or less).
  ItemsParam* getItem(int itemId);
  // Whether the last item-table look-up of the rebuild found no row.
  bool hasItemNotFound() const { return m_notFound; }

  static bool compare(const ItemsParam& a, const ItemsParam& b);

 private:
  std::vector<ItemsParam> m_items;
  // Item id to its first record in list order.
  std::unordered_map<int, size_t> m_byId;
  bool m_notFound = false;
};

}  // namespace zelframe
