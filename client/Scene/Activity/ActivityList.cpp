#include "client/Scene/Activity/ActivityList.h"

#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/Scene/Activity/ActivityModel.h"
#include "client/Scene/Activity/WebScene.h"
#include "client/Scene/MainScene/RootScene.h"

namespace zelframe {

ActivityList::ActivityList(bool closeOnJump) : m_closeOnJump(closeOnJump) {
  CProject* p = m_kit.loadPackage(kPackage);
  setModuleDialog(false);
  if (!closeOnJump) return;
  setProject(p);
  loadMapScene(kScene);
  const orect area = screenkit::layoutRect(this, kListItem);
  m_list = new List();
  m_list->initBound(area.iax, area.iay, area.getw(), area.geth());
  m_list->setScrollBarWidth(0);
  append(m_list);
  addToRecycleList(m_list);
  if (CABase* close = getBaseInLayout(kCloseLayer, kCloseItem))
    close->registerItemActionCallback(this,
                                      static_cast<SEL_ComponentAction>(&ActivityList::onClosedCallback));
  registerKeyEventHandler(this, static_cast<SEL_ComponentAction>(&ActivityList::onClosedCallback), kBackKey);
}

ActivityList::~ActivityList() {
  clearList();
  removeAll();
}

void ActivityList::initDisplay(int scrollToTop) {
  if (ActivityModel* model = ActivityModel::sharedModel()) setListItemData(model->getActivityInfo());
  if (scrollToTop && m_list) m_list->setViewPortY(0);
}

void ActivityList::show(Component* parent) {
  StudioDialog::show(parent);
  zelReachMilestone(kShownMilestone);
}

size_t ActivityList::rowCount() const { return m_list ? m_list->getList().size() : 0; }

ActivityListItem* ActivityList::getRow(size_t i) const {
  if (!m_list || i >= m_list->getList().size()) return nullptr;
  return dynamic_cast<ActivityListItem*>(m_list->getList()[i]);
}

void ActivityList::clearList() {
  if (!m_list) return;
  std::vector<Component*> rows = m_list->getList();
  m_list->removeAllListItem();
  for (Component* c : rows) delete c;
}

void ActivityList::setListItemData(const std::vector<ActivityInfo>& records) {
  if (!m_list) return;
  if (m_list->empty()) {
    std::vector<Component*> rows;
    for (size_t i = 0; i < records.size(); ++i) {
      auto* row = new ActivityListItem(true);
      row->setExpanded(i == 0);
      row->setEventCallback(this,
                            static_cast<ActivityListItem::EventCallback>(&ActivityList::onJumpCallback));
      row->resetLayout(records[i]);
      rows.push_back(row);
    }
    m_list->setList(kNoChoice, rows);
    return;
  }
  std::vector<Component*>& rows = m_list->getList();
  for (size_t i = records.size(); i < rows.size(); ++i)
    if (rows[i]) rows[i]->setVisible(false);
  for (size_t i = 0; i < records.size(); ++i) setItemData(static_cast<unsigned>(i), records[i]);
  m_list->updateView();
}

void ActivityList::setItemData(unsigned index, const ActivityInfo& record) {
  if (!m_list) return;
  std::vector<Component*>& rows = m_list->getList();
  ActivityListItem* row = index < rows.size() ? dynamic_cast<ActivityListItem*>(rows[index]) : nullptr;
  if (row) {
    row->setVisible(true);
  } else {
    const bool first = rows.empty();
    row = new ActivityListItem(true);
    row->setExpanded(first);
    m_list->insertListItem(row, static_cast<int>(rows.size()));
  }
  row->setEventCallback(this, static_cast<ActivityListItem::EventCallback>(&ActivityList::onJumpCallback));
  row->resetLayout(record);
}

int ActivityList::clampScrollOffset(int offset, int contentHeight, int viewHeight) {
  const int max = contentHeight - viewHeight;
  if (max < 1) return 0;
  return offset > max ? max : offset;
}

int ActivityList::jumpTo(const ActivityInfo& record) {
  RootScene* root = RootScene::shareRootScene();
  switch (record.activityType) {
    case ACTIVITY_JUMP_SHOP_HIRE: return root && root->gotoShop(SHOP_TAB_HIRE) ? 1 : 0;
    case ACTIVITY_JUMP_SHOP_GOODS: return root && root->gotoShop(SHOP_TAB_GOODS) ? 1 : 0;
    case ACTIVITY_JUMP_SHOP_VIP: return root && root->gotoShop(SHOP_TAB_VIP) ? 1 : 0;
    case ACTIVITY_JUMP_BAG_ITEMS: return root && root->gotoBag(STORE_TAB_ITEMS) ? 1 : 0;
    case ACTIVITY_JUMP_BAG_GIFTS: return root && root->gotoBag(STORE_TAB_GIFTS) ? 1 : 0;
    case ACTIVITY_JUMP_WEB:
      WebScene::open(record.url, WEB_TITLE_ACTIVITY, WEB_RETURN_MAIN_SCENE, false, true);
      return 1;
    default: return 1;
  }
}

bool ActivityList::onJumpCallback(eActivityListItemEvent event, int tag) {
  if (event != ACTIVITY_ITEM_JUMP) {
    relayout(event, tag);
    return true;
  }
  ActivityModel* model = ActivityModel::sharedModel();
  const ActivityInfo* found = model ? model->getActivityInfo(tag) : nullptr;
  if (!found) return true;
  const ActivityInfo record = *found;  // the jump may rebuild what holds it
  if (jumpTo(record) == 1 && m_closeOnJump) dispose();
  return true;
}

void ActivityList::relayout(eActivityListItemEvent event, int tag) {
  if (!m_list) return;
  const int offset = m_list->getViewPortY();
  std::vector<Component*> rows = m_list->getList();
  m_list->setList(kNoChoice, rows);
  const int view = m_list->getHeight();
  const int kept = clampScrollOffset(offset, m_list->getScrollBarTotalHeight(), view);
  m_list->setViewPortY(kept);
  if (event != ACTIVITY_ITEM_EXPAND) return;
  for (Component* c : m_list->getList()) {
    auto* row = dynamic_cast<ActivityListItem*>(c);
    if (!row || row->getTag() != tag) continue;
    const int bottom = kept + row->getY() + row->getHeight() - view;
    if (bottom > kept) m_list->setViewPortY(bottom);
    break;
  }
}

bool ActivityList::onClosedCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  dispose();
  zelReachMilestone(kClosedMilestone);
  return true;
}

}  // namespace zelframe
