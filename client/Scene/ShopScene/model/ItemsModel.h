// The player's items as screens show them: one record per item held, with
// name, icon, behaviour and contents, rebuilt in a fixed order whenever the
// data centre's items or lord change.
#pragma once
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/ModelManager/Model.h"
#include "client/Scene/ShopScene/model/IdTable.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"

namespace GameDBConfigProto {
struct TItem;
}

namespace zelframe {

struct ItemsDetailInfo;

// Made again on every change: a script's box of one goes invalid then.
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
  // Back to a new record's values, the storage of its texts and contents
  // kept; scripts' boxes of it go, as with a record freed.
  void reuse();
  // From the item table; false (and only id and count set) without a row.
  bool updateData(const GameSvrClientProto::TUserItemInfo& item);
  // From the server's configuration record, no table look-up.
  void updateData(const GameSvrClientProto::TUserItemInfo& item,
                  const GameSvrClientProto::TItemBriefCfgInfo& cfg);
  // From the item table's row, found already.
  void updateData(const GameSvrClientProto::TUserItemInfo& item, const GameDBConfigProto::TItem& row);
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
  // What one record is made from, in the order found.
  struct Pending {
    const GameSvrClientProto::TUserItemInfo* item = nullptr;
    const GameSvrClientProto::TItemBriefCfgInfo* cfg = nullptr;
    const GameDBConfigProto::TItem* row = nullptr;
    const ItemsDetailInfo* detail = nullptr;
    int type = 0;
    uint32_t at = 0;
  };
  // Of one id, during a rebuild: places in the configuration and contents
  // lists (small, so that more of the table stays in the processor's cache).
  struct Sources {
    static constexpr uint32_t kNone = UINT32_MAX;
    uint32_t cfg = kNone;
    uint32_t detail = kNone;
    bool held = false;
  };

  struct SortKey {
    int type;
    int id;
    uint32_t at;
  };
  // Moves every record to the place the sorted keys give it.
  void placeSorted();

  std::vector<ItemsParam> m_items;
  // Item id to its first record in list order.
  IdTable<size_t> m_byId;
  // A rebuild's scratch, kept so that the next one reuses the storage.
  IdTable<Sources> m_sources;
  std::vector<Pending> m_pending;
  std::vector<SortKey> m_order;
  bool m_notFound = false;
};

}  // namespace zelframe
