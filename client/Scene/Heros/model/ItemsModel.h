// The player's items as the hero screens look them up: one entry per item
// held, rebuilt whenever the data centre's items change. Only the look-up by
// item id the transfer screen needs; the item lists of the shop are not here.
#pragma once
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/ModelManager/Model.h"

namespace zelframe {

struct ItemsParam {
  GameSvrClientProto::TUserItemInfo itemInfo;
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

  // The entry of an item the player holds, or null (also for a count of 0).
  ItemsParam* getItem(int itemId);
  const std::vector<ItemsParam>& getAllItems() const { return m_items; }

 private:
  std::vector<ItemsParam> m_items;
};

}  // namespace zelframe
