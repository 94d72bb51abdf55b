#include "client/Scene/goods/PropsList.h"

#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ShopScene/model/ItemsModel.h"
#include "client/Scene/goods/PropsListController.h"

namespace zelframe {

namespace {
const int kNoChoice = -1;
}  // namespace

PropsList::PropsList() {
  m_kit.listenReconnection(this);
  m_controller = new PropsListController(this);
  const ItemsData& data = DataCenter::sharedDataCenter()->itemsDataSource.getData();
  if (data.vecItemBriefCfgInfo.empty() && !data.vecItems.empty()) m_controller->requestItemList();
}

PropsList::~PropsList() {
  delete m_controller;
  m_controller = nullptr;
  m_kit.releaseAll();
  clearList();
}

void PropsList::handle(float dt) {
  List::handle(dt);
  if (!m_refreshPending) return;
  m_refreshPending = false;
  if (m_controller) m_controller->requestItemList();
}

void PropsList::showNotify() {
  List::showNotify();
  ItemsModel* model = ItemsModel::sharedModel();
  if (model && model->hasItemNotFound() && m_controller) m_controller->requestItemList();
}

void PropsList::hideNotify() { List::hideNotify(); }

void PropsList::initDisplay(bool top) {
  static const std::vector<ItemsParam> none;
  ItemsModel* model = ItemsModel::sharedModel();
  setListItemData(model ? model->getAllItems() : none);
  if (top) setViewPortY(0);
}

void PropsList::fillRow(PropsListItem* row, const ItemsParam& item, PropsList* list) {
  row->setItemId(item.itemInfo.iItemID);
  row->setIconById(item.iconID);
  row->setIconBorder(item.quality);
  row->setIconCount(item.quality, item.itemInfo.iCount);
  row->setGoodName(item.sName.c_str());
  row->setGoodDescription(item.sDesc.c_str());
  row->setEventCallback(list, static_cast<SEL_PropsListItemEvent>(&PropsList::propsListItemEventCallback));
}

void PropsList::setListItemData(const std::vector<ItemsParam>& items) {
  if (getList().empty()) {
    std::vector<Component*> rows;
    for (const ItemsParam& item : items) {
      if (item.iShow != 1) continue;
      auto* row = new PropsListItem();
      fillRow(row, item, this);
      rows.push_back(row);
    }
    setList(kNoChoice, rows);
    return;
  }
  for (Component* row : getList()) row->setVisible(false);
  unsigned j = 0;
  for (const ItemsParam& item : items) {
    if (item.iShow != 1) continue;
    setItemData(j++, item);
  }
}

void PropsList::setItemData(unsigned index, const ItemsParam& item) {
  std::vector<Component*>& rows = getList();
  PropsListItem* row = nullptr;
  if (index < rows.size()) {
    row = static_cast<PropsListItem*>(rows[index]);
    row->setVisible(true);
    fillRow(row, item, this);
    return;
  }
  row = new PropsListItem();
  fillRow(row, item, this);
  insertListItem(row, static_cast<int>(rows.size()));
}

void PropsList::clearList() {
  std::vector<Component*> rows = getList();
  removeAllListItem();
  for (Component* r : rows) delete r;
}

bool PropsList::propsListItemEventCallback(ePropsListItemEvent event, int itemId) {
  if (!m_controller) return true;
  if (event == PROPS_ITEM_SHOW_DETAIL)
    m_controller->requestItemShowDetail(itemId);
  else if (event == PROPS_ITEM_USE)
    m_controller->requestItemUsed(itemId);
  return true;
}

}  // namespace zelframe
