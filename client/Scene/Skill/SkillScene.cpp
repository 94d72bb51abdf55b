#include "client/Scene/Skill/SkillScene.h"

#include <algorithm>

#include "ZEL_Framework/framework/item/widget/List.h"
#include "client/Scene/Equipment/EquipUi.h"
#include "client/Scene/Skill/SkillModel.h"
#include "client/Scene/Skill/SkillSelItem.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ListEntryAction.h"

namespace zelframe {

SkillScene::SkillScene(std::vector<GameDBConfigProto::TSkill>*) {
  SkillModel* model = SkillModel::sharedModel();
  if (model) model->updateSkillOwnerUserInfo();
  setProject(m_kit.loadPackage(kSkillPackage));
  loadMapScene(kScene);
  getRectByResId(m_listRect, kListRect);
  getRectByResId(m_itemRect, kItemRect);
  uiListInit();
  generateSkillItemByData();
  m_kit.observeModel<SkillModel>(this);
  setShowPriority(-1);
}

SkillScene::~SkillScene() { clearList(); }

void SkillScene::getRectByResId(orect& out, int id) { out = screenkit::layoutRect(this, id); }

void SkillScene::uiListInit() {
  m_list = new List();
  m_list->initBound(m_listRect.iax, m_listRect.iay, m_listRect.getw(), m_listRect.geth());
  append(m_list);
}

void SkillScene::generateSkillItemByData(void*) {
  if (m_list) {
    m_list->remvoveAllActions();
    m_list->removeAllListItem();
  }
  for (SkillSelItem* row : m_rows) delete row;
  m_rows.clear();
  SkillModel* model = SkillModel::sharedModel();
  if (!model) return;
  std::vector<_TSkillPara*>& records = model->getSkillParaInfoList();
  std::stable_sort(records.begin(), records.end(), SkillComparator1());
  for (_TSkillPara* p : records) {
    p->pWin = this;
    auto* row = new SkillSelItem(SKILL_ITEM_UPGRADE, this);
    row->setSkillItemData(p);
    m_rows.push_back(row);
  }
  placeRows();
  updateAllSkillList();
}

void SkillScene::placeRows() {
  for (size_t i = 0; i < m_rows.size(); ++i)
    m_rows[i]->initBound(m_itemRect.iax - m_listRect.iax,
                         m_itemRect.iay + static_cast<int>(i) * m_itemRect.geth() - m_listRect.iay,
                         m_itemRect.getw(), m_itemRect.geth());
}

void SkillScene::updateAllSkillList() {
  if (!m_list) return;
  m_list->removeAllListItem();
  placeRows();
  m_list->setList(List::IMPLICIT, std::vector<Component*>(m_rows.begin(), m_rows.end()));
}

void SkillScene::clearList() {
  if (!m_list) return;
  m_list->remvoveAllActions();
  m_list->removeAllListItem();
  for (SkillSelItem* row : m_rows) delete row;
  m_rows.clear();
  remove(m_list);
  delete m_list;
  m_list = nullptr;
}

void SkillScene::excuteListAction() {
  if (!m_list) return;
  m_list->remvoveAllActions();
  if (m_rows.empty() || m_list->empty()) return;
  m_list->runAction(ListEntryAction::create(m_list, m_rows.front()->getIconRect(), kEntrySeconds));
}

void SkillScene::showNotify() {
  SceneBase::showNotify();
  excuteListAction();
}

void SkillScene::updateSelf(void*) {
  generateSkillItemByData();
  excuteListAction();
}

}  // namespace zelframe
