#include "client/Scene/Equipment/EquipScene.h"

#include "ZEL_Platform/platform/zelMilestones.h"

#include <algorithm>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Equipment/EquipControler.h"
#include "client/Scene/Equipment/EquipDebrisItem.h"
#include "client/Scene/Equipment/EquipItem.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/Equipment/EquipSelectScene.h"
#include "client/Scene/Equipment/EquipUi.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/ListEntryAction.h"

namespace zelframe {

namespace {
const int kTabCount = 4;
const int kListNoWearer = -1;

// Higher quality, rank, level and equipment id first; ties keep the model's order.
bool pieceOrder(const EquipItem* a, const EquipItem* b) {
  if (a->getEquipQuality() != b->getEquipQuality()) return a->getEquipQuality() > b->getEquipQuality();
  if (a->getRank() != b->getRank()) return a->getRank() > b->getRank();
  if (a->getEquipLevel() != b->getEquipLevel()) return a->getEquipLevel() > b->getEquipLevel();
  return a->getEquipId() > b->getEquipId();
}

// Composable first, then higher quality and debris id.
bool debrisOrder(const EquipDebrisItem* a, const EquipDebrisItem* b) {
  if (a->canCompose() != b->canCompose()) return a->canCompose() > b->canCompose();
  if (a->getDebrisQuality() != b->getDebrisQuality()) return a->getDebrisQuality() > b->getDebrisQuality();
  return a->getDebrisId() > b->getDebrisId();
}

int tabOfType(int type) {
  return type == 0 ? EquipScene::TAB_ATTACK : type == 1 ? EquipScene::TAB_DEFENCE : EquipScene::TAB_SPECIAL;
}
}  // namespace

EquipScene::EquipScene(std::vector<GameDBConfigProto::TEquip>*) : m_sell(new EquipSellControler()) {
  EquipModel* model = EquipModel::sharedModel();
  if (model) model->updateEquipOwnerUserInfo();
  m_equipment = m_kit.loadPackage(equipui::kEquipmentPackage);
  setProject(m_equipment);
  loadMapScene(kScene);
  m_listArea = screenkit::layoutRect(this, kListArea);
  m_rowSlot = screenkit::layoutRect(this, kRowSlot);
  for (List*& l : m_lists) {
    l = new List();
    l->initBound(m_listArea.iax, m_listArea.iay, m_listArea.getw(), m_listArea.geth());
    append(l);
    l->setVisible(false);
  }
  generateEquipList();
  m_lists[TAB_ATTACK]->setVisible(true);
  for (int id = kFirstTabSprite; id <= kSellSprite; ++id)
    if (CSprite* s = screenkit::sceneSprite(this, id))
      s->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&EquipScene::onButton));
  m_tab = TAB_ATTACK;
  updateTabState();
  m_kit.observeModel<EquipModel>(this);
  m_kit.observe(this, []() -> Observable* {
    DataCenter* dc = DataCenter::sharedDataCenter();
    return dc ? &dc->equipDebrisDataSource : nullptr;
  });
}

EquipScene::~EquipScene() {
  clearRows();
  for (List*& l : m_lists) {
    remove(l);
    delete l;
    l = nullptr;
  }
}

void EquipScene::clearRows() {
  for (List* l : m_lists)
    if (l) {
      l->remvoveAllActions();
      l->removeAllListItem();
    }
  for (auto& rows : m_rows) {
    for (EquipItem* r : rows) delete r;
    rows.clear();
  }
  for (EquipDebrisItem* d : m_debris) delete d;
  m_debris.clear();
}

void EquipScene::generateEquipList() {
  clearRows();
  if (EquipModel* model = EquipModel::sharedModel()) {
    std::vector<_TEquipmentPara*>& records = *model->getEquipParaInfoList();
    for (size_t i = 0; i < records.size(); ++i) {
      _TEquipmentPara* p = records[i];
      p->pWin = this;
      auto* row = new EquipItem(p, this, EQUIP_ITEM_LIST);
      row->setPosition(m_rowSlot.iax - m_listArea.iax,
                       m_rowSlot.iay + static_cast<int>(i) * m_rowSlot.geth() - m_listArea.iay);
      m_rows[tabOfType(p->equipType)].push_back(row);
    }
  }
  const std::vector<GameSvrClientProto::TUserEquipDebris> debris =
      DataCenter::sharedDataCenter()->equipDebrisDataSource.getData();
  for (const auto& d : debris)
    if (EquipDebrisItem* item = EquipDebrisItem::create(d)) m_debris.push_back(item);
  refreshTab(m_tab);
}

void EquipScene::showOnly(int tab) {
  for (int t = 0; t < kTabCount; ++t) {
    m_lists[t]->removeAllListItem();
    m_lists[t]->setVisible(t == tab);
  }
}

void EquipScene::refreshTab(int tab) {
  if (tab == TAB_ATTACK)
    updateAttackEquipList();
  else if (tab == TAB_DEFENCE)
    updateDefenceEquipList();
  else if (tab == TAB_DEBRIS)
    updateEquipDebrisList();
  else
    updateSpecialEquipList();
}

namespace {
void fillPieces(List* list, std::vector<EquipItem*>& rows, const orect& slot, const orect& area) {
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i]->setPosition(slot.iax - area.iax, slot.iay + static_cast<int>(i) * slot.geth() - area.iay);
    rows[i]->setIntValue(EquipScene::kRowIndexKey, static_cast<int>(i));
  }
  std::vector<EquipItem*> sorted = rows;
  std::stable_sort(sorted.begin(), sorted.end(), pieceOrder);
  list->setList(List::IMPLICIT, std::vector<Component*>(sorted.begin(), sorted.end()));
}
}  // namespace

void EquipScene::updateAttackEquipList() {
  if (!m_lists[TAB_ATTACK]) return;
  showOnly(TAB_ATTACK);
  fillPieces(m_lists[TAB_ATTACK], m_rows[TAB_ATTACK], m_rowSlot, m_listArea);
}

void EquipScene::updateDefenceEquipList() {
  if (!m_lists[TAB_DEFENCE]) return;
  showOnly(TAB_DEFENCE);
  fillPieces(m_lists[TAB_DEFENCE], m_rows[TAB_DEFENCE], m_rowSlot, m_listArea);
}

void EquipScene::updateSpecialEquipList() {
  if (!m_lists[TAB_SPECIAL]) return;
  showOnly(TAB_SPECIAL);
  fillPieces(m_lists[TAB_SPECIAL], m_rows[TAB_SPECIAL], m_rowSlot, m_listArea);
}

void EquipScene::updateEquipDebrisList() {
  if (!m_lists[TAB_DEBRIS]) return;
  showOnly(TAB_DEBRIS);
  std::vector<EquipDebrisItem*> sorted = m_debris;
  std::stable_sort(sorted.begin(), sorted.end(), debrisOrder);
  m_lists[TAB_DEBRIS]->setList(List::IMPLICIT, std::vector<Component*>(sorted.begin(), sorted.end()));
}

void EquipScene::updateTabState() {
  for (int t = 0; t < kTabCount; ++t)
    if (CSprite* s = screenkit::sceneSprite(this, kFirstTabSprite + t)) {
      s->SetSubIndex(t == m_tab ? 1 : 0);
      s->setFocusable(t != m_tab);
    }
}

void EquipScene::clearListAction() {
  for (List* l : m_lists)
    if (l) l->remvoveAllActions();
}

void EquipScene::excuteListAction() {
  clearListAction();
  List* l = m_lists[m_tab];
  auto* first = l && !l->empty() ? dynamic_cast<EquipItemCommon*>(l->getList().front()) : nullptr;
  if (!first) {
    onListEntered();
    return;
  }
  // Rows take taps once they stand in place.
  l->runAction(ZCSequence::create(ListEntryAction::create(l, first->getIconRect(), kEntrySeconds),
                                  ZCCallFunc::create(this, callfunc_selector(EquipScene::onListEntered)),
                                  nullptr));
}

void EquipScene::onListEntered() { zelReachMilestone("equipment-shown"); }

void EquipScene::updateUpgradeBtnState() {
  for (auto& rows : m_rows)
    for (EquipItem* r : rows) r->updateUpgradeBtnState();
}

std::vector<int> EquipScene::getExcludeUsingEquip() {
  std::vector<int> worn;
  if (EquipModel* model = EquipModel::sharedModel())
    for (_TEquipmentPara* p : *model->getEquipParaInfoList())
      if (p->ownerHeroIconId != kListNoWearer) worn.push_back(p->iID);
  return worn;
}

bool EquipScene::onButton(ZelNode* a, ZelNode* b) {
  for (int id = kFirstTabSprite; id <= kSellSprite; ++id) {
    CSprite* s = screenkit::sceneSprite(this, id);
    if (!s || (a != s && b != s)) continue;
    screenkit::playPress();
    if (id == kSellSprite) {
      showSellPage();
    } else {
      selectTab(id - kFirstTabSprite);
    }
    return true;
  }
  return false;
}

void EquipScene::selectTab(int tab) {
  if (tab < TAB_ATTACK || tab > TAB_DEBRIS) return;
  refreshTab(tab);
  m_tab = tab;
  updateTabState();
  excuteListAction();
}

void EquipScene::showSellPage() {
  auto* page = new EquipSellScene(-1, {}, getExcludeUsingEquip(), kSellLimit);
  page->initSelectList();
  page->setOkNotify(this, static_cast<EquipSelectScene::OkCallback>(&EquipScene::okSelNotify));
  if (RootScene* root = RootScene::shareRootScene())
    root->replaceMainUI(page, POS_FROM_HEAD, opoint(0, 0), false, false);
  else
    delete page;
}

void EquipScene::okSelNotify(Component*, void* ids) {
  auto* picked = static_cast<std::vector<int>*>(ids);
  if (!picked || picked->empty()) {
    screenkit::toast("请选择待出售的装备！");
    return;
  }
  std::vector<int> sold = *picked;
  m_sell->sendShopEquipSellReq(sold);
}

void EquipScene::updateSelf(void* param) {
  const auto* p = static_cast<ObserverParam*>(param);
  const int id = p ? p->id : 0;
  if (id == DEBRIS_NOTIFY_UPDATE) {
    const GameSvrClientProto::TUserEquipDebris* record = noticeChange<EquipDebrisChanged>(p).updated;
    if (record)
      for (EquipDebrisItem* d : m_debris)
        if (d->getDebrisId() == record->iDebrisID) d->showComposeAnimation();
  } else if (id == EquipModel::kNotifyUpgraded) {
    EquipModel* model = EquipModel::sharedModel();
    const EquipUpgradeNotice* notice = noticeData<EquipModel::Upgraded>(p);
    if (model && notice) {
      for (const GameSvrClientProto::TEquipmentInfo& info : notice->list) {
        _TEquipmentPara* record = model->searchEquipParaById(info.iID);
        if (!record) continue;
        for (auto& rows : m_rows)
          for (EquipItem* r : rows)
            if (r->getInstanceId() == record->iID && r->getEquipId() == record->equipId) {
              r->updateEquipAttribute(record->equipType);
              r->updateEquipLevel(record->equipLevel);
              break;
            }
      }
    }
    updateUpgradeBtnState();
    return;
  } else if (id == EquipModel::kNotifyLordLevel) {
    updateUpgradeBtnState();
    return;
  }
  generateEquipList();
  updateTabState();
  excuteListAction();
}

void EquipScene::showNotify() {
  SceneBase::showNotify();
  excuteListAction();
  if (m_tab != TAB_ATTACK || m_rows[TAB_ATTACK].empty()) return;
  // The first row shown, after the sort.
  List* l = m_lists[TAB_ATTACK];
  auto* first = l && !l->empty() ? dynamic_cast<EquipItem*>(l->getList().front()) : nullptr;
  if (first && first->isUpgradable())
    if (GuideCenter* guide = GuideCenter::existingInstance()) guide->onEquipSceneShowed();
}

void EquipScene::hideNotify() {
  SceneBase::hideNotify();
  clearListAction();
}

}  // namespace zelframe
