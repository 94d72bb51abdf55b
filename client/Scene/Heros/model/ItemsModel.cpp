#include "client/Scene/Heros/model/ItemsModel.h"

#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {

ItemsModel::ItemsModel() {
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->itemsDataSource.addObserver(this);
  convertWyz2UiData(nullptr);
}

ItemsModel::~ItemsModel() {
  if (DataCenter* dc = DataCenter::sharedDataCenter()) dc->itemsDataSource.removeObserver(this);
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
  DataCenter* dc = DataCenter::sharedDataCenter();
  for (const GameSvrClientProto::TUserItemInfo& i : dc->itemsDataSource.getData().vecItems) {
    ItemsParam p;
    p.itemInfo = i;
    m_items.push_back(p);
  }
  return nullptr;
}

ItemsParam* ItemsModel::getItem(int itemId) {
  for (ItemsParam& p : m_items)
    if (p.itemInfo.iItemID == itemId && p.itemInfo.iCount > 0) return &p;
  return nullptr;
}

}  // namespace zelframe
