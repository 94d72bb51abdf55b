#include "client/Scene/Equipment/EquipSelectScene.h"

#include <algorithm>

#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/Equipment/EquipUi.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/ImageNumber.h"
#include "client/Scene/Util/ListEntryAction.h"

namespace zelframe {

namespace {

bool holds(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Lower quality, rank, level and equipment id first.
bool pickerOrder(const _TEquipmentPara* a, const _TEquipmentPara* b) {
  if (a->quality != b->quality) return a->quality < b->quality;
  if (a->iEvolutionLevel != b->iEvolutionLevel) return a->iEvolutionLevel < b->iEvolutionLevel;
  if (a->equipLevel != b->equipLevel) return a->equipLevel < b->equipLevel;
  return a->equipId < b->equipId;
}

EquipSellModel* sellModel() {
  ModelManager* m = ModelManager::existingInstance();
  return m ? m->getEquipSellModel() : nullptr;
}

}  // namespace

EquipSelectScene::EquipSelectScene(int equipIdFilter, std::vector<int> preTicked, std::vector<int> excluded,
                                   int limit, bool showCount)
    : m_filter(equipIdFilter),
      m_preTicked(std::move(preTicked)),
      m_excluded(std::move(excluded)),
      m_ticked(static_cast<int>(m_preTicked.size())),
      m_limit(limit),
      m_showCount(showCount) {
  m_equipment = m_kit.loadPackage(equipui::kEquipmentPackage);
  m_actions = m_kit.loadPackage(equipui::kActionsPackage);
  setProject(m_equipment);
  m_kit.listenReconnection(this);
}

EquipSelectScene::~EquipSelectScene() {
  clearList();
  if (m_count) {
    remove(m_count);
    delete m_count;
  }
}

void EquipSelectScene::clearList() {
  if (m_list) m_list->remvoveAllActions();
  for (EquipItem* row : m_rows) {
    row->remvoveAllActions();
    delete row;
  }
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

void EquipSelectScene::initItemRect() {
  loadMapScene(m_sceneId);
  m_listArea = screenkit::layoutRect(this, m_listAreaId);
  m_rowSlot = screenkit::layoutRect(this, m_rowSlotId);
}

void EquipSelectScene::registerItemAction() {
  for (int id : {m_confirmId, m_backId})
    if (CSprite* s = screenkit::sceneSprite(this, id))
      s->registerItemActionCallback(this,
                                    static_cast<SEL_ComponentAction>(&EquipSelectScene::itemActionForBtn));
}

void EquipSelectScene::initSelectList() {
  clearList();
  initItemRect();
  registerItemAction();
  m_list = new List();
  m_list->initBound(m_listArea.iax, m_listArea.iay, m_listArea.getw(), m_listArea.geth());
  m_list->setVisible(false);
  append(m_list);
  initEquipItem();
  m_list->setVisible(true);
  m_list->setList(List::IMPLICIT, std::vector<Component*>(m_rows.begin(), m_rows.end()));
  m_list->setSelectedListener(new AdapterListener());
  setSelectionNum();
}

void EquipSelectScene::initEquipItem() {
  EquipModel* model = EquipModel::sharedModel();
  if (!model) return;
  std::vector<_TEquipmentPara*>& records = *model->getEquipParaInfoList();
  std::stable_sort(records.begin(), records.end(), pickerOrder);
  for (size_t i = 0; i < records.size(); ++i) {
    _TEquipmentPara* p = records[i];
    if (m_filter != -1 && m_filter != p->equipId) continue;
    if (holds(m_excluded, p->iID)) continue;
    p->pWin = this;
    auto* row = new EquipItem(p, this, m_rowType);
    row->setPosition(m_rowSlot.iax - m_listArea.iax,
                     m_rowSlot.iay - m_listArea.iay + static_cast<int>(i) * m_rowSlot.geth());
    row->setIntValue(kRowIndexKey, static_cast<int>(i));
    row->setNotify(this, static_cast<EquipItem::SelectCallback>(&EquipSelectScene::equipItemSelCallBack));
    if (holds(m_preTicked, p->iID)) row->setChecked(true);
    m_rows.push_back(row);
  }
}

void EquipSelectScene::setSelectionNum() {
  if (!m_showCount) return;
  if (m_count) {
    remove(m_count);
    delete m_count;
  }
  m_count = new ImageNumber();
  m_count->setNumberComp(m_ticked, m_equipment, kCountDigits, true);
  orect r = screenkit::layoutRect(this, m_countId);
  m_count->setPosition(r.iax + (r.getw() - m_count->getWidth()) / 2,
                       r.iay + (r.geth() - m_count->getHeight()) / 2);
  append(m_count);
}

void EquipSelectScene::setOkNotify(Component* target, OkCallback callback) {
  m_okTarget = target;
  m_ok = callback;
}

void EquipSelectScene::setCheckedEquipList() {
  m_checkedIds.clear();
  for (EquipItem* row : m_rows)
    if (row->isChecked()) m_checkedIds.push_back(row->getInstanceId());
}

void EquipSelectScene::checkItemSelectState() {
  setCheckedEquipList();
  if (m_okTarget && m_ok) (m_okTarget->*m_ok)(nullptr, &m_checkedIds);
}

bool EquipSelectScene::equipItemSelCallBack(void* record) {
  const auto* r = static_cast<EquipSelectRecord*>(record);
  if (!r) return false;
  m_ticked += r->checked ? 1 : -1;
  if (m_ticked <= m_limit) {
    setSelectionNum();
    return true;
  }
  screenkit::toast("装备选择数量已经达到最大值");
  m_ticked -= r->checked ? 1 : -1;
  return false;
}

EquipSelectScene::Button EquipSelectScene::buttonOf(ZelNode* a, ZelNode* b) {
  CSprite* confirm = screenkit::sceneSprite(this, m_confirmId);
  CSprite* back = screenkit::sceneSprite(this, m_backId);
  if (confirm && (a == confirm || b == confirm)) return BUTTON_CONFIRM;
  if (back && (a == back || b == back)) return BUTTON_BACK;
  return BUTTON_NONE;
}

bool EquipSelectScene::itemActionForBtn(ZelNode* a, ZelNode* b) {
  const Button button = buttonOf(a, b);
  if (button == BUTTON_NONE) return false;
  screenkit::playPress();
  if (button == BUTTON_CONFIRM) checkItemSelectState();
  if (RootScene* root = RootScene::shareRootScene()) root->returnMainUI();
  return true;
}

void EquipSelectScene::excuteListAction() {
  if (!m_list || m_rows.empty() || m_list->empty()) {
    onListEntered();
    return;
  }
  // Rows take taps once they stand in place.
  m_list->runAction(ZCSequence::create(
      ListEntryAction::create(m_list, m_rows.front()->getIconRect(), kEntrySeconds),
      ZCCallFunc::create(this, callfunc_selector(EquipSelectScene::onListEntered)), nullptr));
}

void EquipSelectScene::onListEntered() { zelReachMilestone("equipment-select-shown"); }

void EquipSelectScene::showNotify() {
  StudioWindow::showNotify();
  excuteListAction();
}

void EquipSelectScene::replaySuccess() {
  m_preTicked.clear();
  setCheckedEquipList();
  EquipModel* model = EquipModel::sharedModel();
  for (int id : m_checkedIds)
    if (model && model->searchEquipParaById(id)) m_preTicked.push_back(id);
  initSelectList();
}

// ---- the sell page ----

EquipSellScene::EquipSellScene(int equipIdFilter, std::vector<int> preTicked, std::vector<int> excluded,
                               int limit)
    : EquipSelectScene(equipIdFilter, std::move(preTicked), std::move(excluded), limit, false) {
  m_sceneId = kSellScene;
  m_listAreaId = 18;
  m_rowSlotId = 19;
  m_confirmId = 0;
  m_backId = 1;
  setSelectPageType(EQUIP_ITEM_SELL);
  m_kit.observe(this, []() -> Observable* { return sellModel(); });
}

EquipSellScene::~EquipSellScene() {
  for (StringItem*& t : m_texts) {
    if (!t) continue;
    remove(t);
    delete t;
    t = nullptr;
  }
}

void EquipSellScene::initItemRect() {
  EquipSelectScene::initItemRect();
  for (int i = 0; i < kTextCount; ++i) m_textRects[i] = screenkit::layoutRect(this, kFirstText + i);
  m_labelColour = equipui::tableColour(m_equipment, kLabelColourRow);
  m_valueColour = equipui::tableColour(m_equipment, kValueColourRow);
  m_ticked = 0;
  m_total = 0;
  writeTexts();
}

void EquipSellScene::writeTexts() {
  const std::string texts[kTextCount] = {screenkit::gbk("已选"), std::to_string(m_ticked),
                                         screenkit::gbk("个"), screenkit::gbk("售出总价："),
                                         std::to_string(m_total)};
  const bool value[kTextCount] = {false, true, false, false, true};
  for (int i = 0; i < kTextCount; ++i) {
    if (m_texts[i]) {
      remove(m_texts[i]);
      delete m_texts[i];
    }
    const orect& r = m_textRects[i];
    m_texts[i] = screenkit::makeText(texts[i], r, r.geth(), value[i] ? m_valueColour : m_labelColour);
    append(m_texts[i]);
  }
}

bool EquipSellScene::itemActionForBtn(ZelNode* a, ZelNode* b) {
  const Button button = buttonOf(a, b);
  if (button == BUTTON_NONE) return false;
  screenkit::playPress();
  if (button == BUTTON_CONFIRM) {
    checkItemSelectState();  // the owner sends the sale; the page stays
  } else if (RootScene* root = RootScene::shareRootScene()) {
    root->returnMainUI();
  }
  return true;
}

bool EquipSellScene::equipItemSelCallBack(void* record) {
  const auto* r = static_cast<EquipSelectRecord*>(record);
  if (!r) return false;
  m_ticked += r->checked ? 1 : -1;
  m_total += r->checked ? r->price : -r->price;
  writeTexts();
  return true;
}

void EquipSellScene::updateSelf(void* param) {
  const auto* p = static_cast<ObserverParam*>(param);
  if (!p || p->id != EquipSellModel::kNotifySold) return;
  initSelectList();
  if (m_list) m_list->updateView();
  m_ticked = 0;
  m_total = 0;
  writeTexts();
}

void EquipSellScene::replaySuccess() {
  const int ticked = m_ticked, total = m_total;
  EquipSelectScene::replaySuccess();
  m_ticked = ticked;
  m_total = total;
  writeTexts();
}

}  // namespace zelframe
