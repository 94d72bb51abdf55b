#include "client/Scene/Skill/SkillSelScene.h"

#include <algorithm>

#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Equipment/EquipSelectScene.h"
#include "client/Scene/Equipment/EquipUi.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Skill/SkillModel.h"
#include "client/Scene/Skill/SkillSelItem.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ImageNumber.h"
#include "client/Scene/Util/ListEntryAction.h"

namespace zelframe {

namespace {
bool listed(const std::vector<int>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}
}  // namespace

SkillSelScene::SkillSelScene(std::vector<int> checkedIds, std::vector<int> excludedIds, int maxCount)
    : m_maxCount(maxCount), m_checkedIds(std::move(checkedIds)), m_excludedIds(std::move(excludedIds)) {
  setProject(m_kit.loadPackage(kSkillPackage));
  loadMapScene(kScene);
  getRectByResId(m_listRect, kListRect);
  getRectByResId(m_itemRect, kItemRect);
  m_kit.listenReconnection(this);
}

SkillSelScene::~SkillSelScene() {
  clearList();
  if (m_count) {
    remove(m_count);
    delete m_count;
  }
}

void SkillSelScene::getRectByResId(orect& out, int id) { out = screenkit::layoutRect(this, id); }

void SkillSelScene::initSelectList() {
  clearList();
  m_checkedCount = static_cast<int>(m_checkedIds.size());
  m_limit = m_maxCount;
  lazyInit();
  initSkillItem();
  updateSkillList();
  setSelectionNum();
}

void SkillSelScene::clearList() {
  if (m_list) m_list->remvoveAllActions();
  for (SkillSelItem* row : m_rows) delete row;
  m_rows.clear();
  if (m_list) {
    m_list->removeAllListItem();
    Component* adapter = m_list->getSelectedListener();
    remove(m_list);
    delete m_list;
    delete adapter;
    m_list = nullptr;
  }
}

void SkillSelScene::lazyInit() {
  m_list = new List();
  m_list->initBound(m_listRect.iax, m_listRect.iay, m_listRect.getw(), m_listRect.geth());
  m_list->setSelectedListener(new AdapterListener());
  append(m_list);
  if (CSprite* ok = screenkit::sceneSprite(this, kConfirmSprite))
    ok->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&SkillSelScene::okSelItemAction));
  if (CSprite* cancel = screenkit::sceneSprite(this, kCancelSprite))
    cancel->registerItemActionCallback(this,
                                       static_cast<SEL_ComponentAction>(&SkillSelScene::cancelSelItemAction));
}

void SkillSelScene::initSkillItem() {
  SkillModel* model = SkillModel::sharedModel();
  if (!model) return;
  std::vector<_TSkillPara*>& records = model->getSkillParaInfoList();
  std::stable_sort(records.begin(), records.end(), SkillComparator2());
  for (_TSkillPara* p : records) {
    if (listed(m_excludedIds, p->iId)) continue;
    auto* row = new SkillSelItem(SKILL_ITEM_CHECK, nullptr);
    row->setSkillItemData(p);
    if (listed(m_checkedIds, p->iId)) row->setChecked(true);
    row->setNotify(this, static_cast<SkillSelItem::SelectCallback>(&SkillSelScene::skillItemSelCallBack));
    m_rows.push_back(row);
  }
}

void SkillSelScene::updateSkillList() {
  if (!m_list) return;
  m_list->removeAllListItem();
  for (size_t i = 0; i < m_rows.size(); ++i)
    m_rows[i]->initBound(m_itemRect.iax - m_listRect.iax,
                         m_itemRect.iay + static_cast<int>(i) * m_itemRect.geth() - m_listRect.iay,
                         m_itemRect.getw(), m_itemRect.geth());
  m_list->setList(List::IMPLICIT, std::vector<Component*>(m_rows.begin(), m_rows.end()));
}

void SkillSelScene::setSelectionNum() {
  if (m_count) {
    remove(m_count);
    delete m_count;
  }
  m_count = new ImageNumber();
  m_count->setNumberComp(m_checkedCount, getProject(), kCountDigits, false);
  orect r;
  getRectByResId(r, kCountRect);
  m_count->setPosition(r.iax + (r.getw() - m_count->getWidth()) / 2,
                       r.iay + (r.geth() - m_count->getHeight()) / 2);
  m_count->setFocusable(false);
  append(m_count);
}

void SkillSelScene::setOkNotify(Component* target, OkCallback callback) {
  m_okTarget = target;
  m_ok = callback;
}

bool SkillSelScene::skillItemSelCallBack(void* state) {
  const auto* s = static_cast<const SkillSelState*>(state);
  if (!s) return false;
  const int step = s->checked ? 1 : -1;
  m_checkedCount += step;
  if (m_checkedCount <= m_limit) {
    setSelectionNum();
    return true;
  }
  screenkit::toast("技能选择数量已经达到最大值");
  // Undo exactly what this tap added.
  m_checkedCount -= step;
  return false;
}

void SkillSelScene::setCheckedSkillList() {
  m_result.vecGID.clear();
  m_result.vecBaseInfo.clear();
  for (SkillSelItem* row : m_rows) {
    if (!row->isChecked()) continue;
    const SkillSelState& s = row->getState();
    m_result.vecGID.push_back(s.iId);
    TSkillBaseInfo info;
    info.iSkillID = s.skillId;
    info.iLevel = s.skillLevel;
    m_result.vecBaseInfo.push_back(info);
  }
}

void SkillSelScene::checkItemSelectState() {
  setCheckedSkillList();
  if (m_okTarget && m_ok) (m_okTarget->*m_ok)(nullptr, &m_result);
}

namespace {
bool isSprite(StudioWindow* page, int id, ZelNode* a, ZelNode* b) {
  CSprite* s = screenkit::sceneSprite(page, id);
  return s && (a == s || b == s);
}
}  // namespace

bool SkillSelScene::okSelItemAction(ZelNode* sender, ZelNode* other) {
  if (!isSprite(this, kConfirmSprite, sender, other)) return false;
  checkItemSelectState();
  screenkit::playPress();
  if (RootScene* root = RootScene::shareRootScene()) root->returnMainUI();
  return true;
}

bool SkillSelScene::cancelSelItemAction(ZelNode* sender, ZelNode* other) {
  if (!isSprite(this, kCancelSprite, sender, other)) return false;
  screenkit::playPress();
  if (RootScene* root = RootScene::shareRootScene()) root->returnMainUI();
  return true;
}

void SkillSelScene::excuteListAction() {
  if (!m_list || m_rows.empty() || m_list->empty()) return;
  m_list->runAction(ListEntryAction::create(m_list, m_rows.front()->getIconRect(), kEntrySeconds));
}

void SkillSelScene::showNotify() {
  StudioWindow::showNotify();
  excuteListAction();
}

void SkillSelScene::replaySuccess() {
  setCheckedSkillList();
  std::vector<int> still;
  SkillModel* model = SkillModel::sharedModel();
  for (int id : m_result.vecGID)
    if (model && model->searchSkillParaById(id)) still.push_back(id);
  m_checkedIds = still;
  initSelectList();
}

}  // namespace zelframe
