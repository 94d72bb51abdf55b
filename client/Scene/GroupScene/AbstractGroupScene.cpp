#include "client/Scene/GroupScene/AbstractGroupScene.h"

#include <cmath>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Scene/DataCenter/DataRecords.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/GroupScene/GroupModel.h"
#include "client/Scene/GroupScene/GroupSceneHooks.h"
#include "client/Scene/Icon/EquipIcon.h"
#include "client/Scene/Icon/HeroCardIcon.h"
#include "client/Scene/Icon/HeroIcon.h"
#include "client/Scene/Icon/IconBuilder.h"
#include "client/Scene/Skill/SkillModel.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/StringItemUtils.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

const char* const kGroupScenePackage = "GroupSceneRes.pakx";

namespace {

const char* const kGroupCardPackage = "Character.pakx";
const int kCardScene = 0;
const int kGridScene = 0;
const int kAreaLayer = 0;
const int kSpriteLayer = 1;
const int kLockFrame = 2;
const int kOpenFrame = 0;
const int kFocusInset = 3;
const int kDraggedPriority = 9;
const int kSwappedPriority = 5;
const float kSwapSeconds = 0.1f;
const int kDestinyLines = 6;
const float kBlinkSeconds = 0.1f;
const unsigned kBlinkTimes = 4;
// Rows of table 0: active, blink, inactive colours.
const int kActiveColourRow = 0, kBlinkColourRow = 2, kInactiveColourRow = 3;

void removeAndQueue(Component* parent, Component* c) {
  if (!c) return;
  if (parent) parent->remove(c);
  SystemManager::deleteGC(c);
}

void logMissingGroupHook(const char* what) {
  static std::vector<std::string> told;
  for (const std::string& t : told)
    if (t == what) return;
  told.push_back(what);
  log("GroupScene", "%s is not built yet", what);
}

}  // namespace

GroupSceneHooks& groupSceneHooks() {
  static GroupSceneHooks hooks;
  return hooks;
}

int groupTableColour(CProject* project, int row) {
  int colour = 0;
  TableDataSearcher::searchValue(project, 0, row, 1, DTYPE_INT, colour);
  return colour;
}

orect groupLayoutRect(StudioWindow* window, int layer, int id) {
  CABase* b = window ? window->getBaseInLayout(layer, id) : nullptr;
  if (!b) return orect();
  return orect(opoint(b->getX(), b->getY()), osize(b->getWidth(), b->getHeight()));
}

void showGroupDetail(Component* parent, int id, int kind) {
  GroupSceneHooks& h = groupSceneHooks();
  if (h.showDetailScene) {
    h.showDetailScene(parent, id, kind);
  } else {
    logMissingGroupHook("the detail dialog");
  }
}

// IconSlot -----------------------------------------------------------------

IconSlot::IconSlot(StudioWindow* parent, CSprite* frame, orect iconRect, orect nameRect, int kind)
    : m_frame(frame), m_kind(kind), m_iconRect(iconRect), m_nameRect(nameRect), m_parent(parent) {
  if (m_frame) {
    m_frame->setIntValue(kGroupKindSlot, kind);
    m_frame->registerItemActionCallback(
        parent, static_cast<SEL_ComponentAction>(&AbstractGroupScene::callBackSlotAction));
  }
}

IconSlot::~IconSlot() { removeAndDelete(m_parent, m_icon); }

void IconSlot::setIcon(Component* icon, int id, int kind) {
  removeAndQueue(m_parent, m_icon);
  m_icon = icon;
  if (!icon) return;
  icon->setPosition(m_iconRect.iax, m_iconRect.iay);
  icon->setIntValue(kGroupIdSlot, id);
  icon->setIntValue(kGroupKindSlot, kind);
  icon->registerItemActionCallback(m_parent,
                                   static_cast<SEL_ComponentAction>(&AbstractGroupScene::callBackSlotAction));
  icon->setLongPressed(true);
  icon->setLongPressThreshold(kGroupLongPressMs);
  icon->setLongPressListener(m_parent);
  m_parent->append(icon);
}

void IconSlot::setIconName(const std::string& name) {
  if (!m_name) {
    m_name = StringItemUtils::appendString(m_parent, "", m_nameRect,
                                           groupTableColour(m_parent->getProject(), 0), 1, false);
  }
  if (m_name) m_name->setString(name.c_str());
}

// AbstractGroupScene -------------------------------------------------------

AbstractGroupScene::AbstractGroupScene() {
  m_cardWindow = new StudioWindow();
  m_cardWindow->setProject(m_kit.loadPackage(kGroupCardPackage));
  m_cardWindow->loadMapScene(kCardScene);
  addToRecycleList(m_cardWindow);
}

AbstractGroupScene::~AbstractGroupScene() { std::vector<StringItem*>().swap(m_destinyLabels); }

void AbstractGroupScene::initSlots(int cardFrame, const int frames[4], const int nameAreas[4]) {
  auto frame = [&](int id) { return dynamic_cast<CSprite*>(getBaseInLayout(kSpriteLayer, id)); };
  orect cardRect = groupLayoutRect(this, kSpriteLayer, cardFrame);
  m_cardSlot = new IconSlot(this, frame(cardFrame), cardRect, cardRect, GROUP_ICON_HERO);
  IconSlot** slots[4] = {&m_weaponSlot, &m_armorSlot, &m_specialSlot, &m_skillSlot};
  const int kinds[4] = {GROUP_ICON_WEAPON, GROUP_ICON_ARMOR, GROUP_ICON_SPECIAL, GROUP_ICON_SKILL};
  for (int i = 0; i < 4; ++i) {
    *slots[i] = new IconSlot(this, frame(frames[i]), groupLayoutRect(this, kSpriteLayer, frames[i]),
                             groupLayoutRect(this, kAreaLayer, nameAreas[i]), kinds[i]);
  }
}

void AbstractGroupScene::initDestinyLines(int firstArea) {
  for (int i = 0; i < kDestinyLines; ++i) {
    StringItem* s = StringItemUtils::appendString(this, "", groupLayoutRect(this, kAreaLayer, firstArea + i),
                                                  -1, 0, false);
    m_destinyLabels.push_back(s);
  }
}

void AbstractGroupScene::deleteSlots() {
  for (IconSlot** s : {&m_cardSlot, &m_weaponSlot, &m_armorSlot, &m_specialSlot, &m_skillSlot}) {
    delete *s;
    *s = nullptr;
  }
}

void AbstractGroupScene::setGroupModel(GroupModel* model, std::function<Observable*()> source) {
  m_groupModel = model;
  if (model) m_kit.observe(this, std::move(source));
}

void AbstractGroupScene::dispose() {
  showBackUI();
  SystemManager::deleteGC(this);
}

void AbstractGroupScene::setCard() {
  if (!m_cardSlot) return;
  GroupItemModel* cur = m_groupModel ? m_groupModel->getCurGroupItemModel() : nullptr;
  if (!cur) {
    m_cardSlot->setIcon(nullptr, -1, GROUP_ICON_NONE);
    return;
  }
  Component* card = IconBuilder::createHeroCard(this, m_cardWindow, m_cardSlot->getIconRect(), cur);
  if (cur->gHeroId == kLordHeroId) {
    m_cardSlot->setIcon(card, -1, GROUP_ICON_LORD);
  } else {
    m_cardSlot->setIcon(card, cur->gHeroId, GROUP_ICON_HERO);
  }
}

void AbstractGroupScene::setItemSlot(IconSlot* slot, int kind) {
  if (!slot) return;
  static const char* const kCaptions[] = {"武器", "防具", "配件", "技能"};
  GroupItemModel* cur = m_groupModel ? m_groupModel->getCurGroupItemModel() : nullptr;
  if (cur && kind == GROUP_ICON_SKILL && cur->skillInfo) {
    slot->setIcon(IconBuilder::createSkillIcon(slot->getIconRect(), cur->skillInfo), cur->skillInfo->iId,
                  kind);
    slot->setIconName(cur->skillInfo->skillName);
    return;
  }
  _TEquipmentPara* piece = nullptr;
  if (cur && kind == GROUP_ICON_WEAPON) piece = cur->weaponInfo;
  if (cur && kind == GROUP_ICON_ARMOR) piece = cur->armorInfo;
  if (cur && kind == GROUP_ICON_SPECIAL) piece = cur->specialInfo;
  if (piece) {
    slot->setIcon(IconBuilder::createEquipIcon(slot->getIconRect(), piece), piece->iID, kind);
    slot->setIconName(piece->equipName);
    return;
  }
  slot->setIcon(nullptr, -1, GROUP_ICON_NONE);
  slot->setIconName(screenkit::gbk(kCaptions[kind - GROUP_ICON_WEAPON]));
}

void AbstractGroupScene::setWeapon() { setItemSlot(m_weaponSlot, GROUP_ICON_WEAPON); }
void AbstractGroupScene::setArmor() { setItemSlot(m_armorSlot, GROUP_ICON_ARMOR); }
void AbstractGroupScene::setSpecial() { setItemSlot(m_specialSlot, GROUP_ICON_SPECIAL); }
void AbstractGroupScene::setSkill() { setItemSlot(m_skillSlot, GROUP_ICON_SKILL); }

void AbstractGroupScene::setDestiny() {
  GroupItemModel* cur = m_groupModel ? m_groupModel->getCurGroupItemModel() : nullptr;
  CProject* project = getProject();
  for (size_t i = 0; i < m_destinyLabels.size(); ++i) {
    StringItem* label = m_destinyLabels[i];
    if (!label) continue;
    label->setSize(0, 0);
    label->remvoveAllActions();
    if (!cur || cur->destinyInfo.size() <= i) {
      label->setString("");
      continue;
    }
    const DestinyParam& d = cur->destinyInfo[i];
    label->setFrontColor(groupTableColour(project, d.isActive ? kActiveColourRow : kInactiveColourRow));
    label->setString(d.infinityName.c_str());
    if (d.canActive && !d.isActive) {
      ZCFiniteTimeAction* blink = ZCSequence::create(
          ZCClolorTo::create(kBlinkSeconds, groupTableColour(project, kBlinkColourRow)),
          ZCClolorTo::create(kBlinkSeconds, groupTableColour(project, kInactiveColourRow)), nullptr);
      label->runAction(ZCRepeat::create(blink, kBlinkTimes));
    }
  }
}

// SlotItem -----------------------------------------------------------------

SlotItem::~SlotItem() { removeAndDelete(panel, icon); }

void SlotItem::setIcon(Component* c, int id, int kind) {
  removeAndQueue(panel, icon);
  icon = c;
  if (!c) return;
  c->setPosition(rect.iax, rect.iay);
  c->setIntValue(kGroupIdSlot, id);
  c->setIntValue(kGroupKindSlot, kind);
  c->setLongPressed(true);
  c->setLongPressThreshold(kGroupLongPressMs);
  c->setLongPressListener(panel);
  panel->append(c);
}

// SlotPanel ----------------------------------------------------------------

SlotPanel::SlotPanel(GroupModel* model) : m_model(model) {
  setProject(m_kit.loadPackage(kGroupScenePackage));
  initUI();
}

SlotPanel::~SlotPanel() {
  if (m_model) m_model->setCurGroupItemPos(opoint(0, 0));
  for (auto& row : m_slots)
    for (auto& col : row.second) delete col.second;
  m_slots.clear();
}

void SlotPanel::initUI() {
  loadMapScene(kGridScene);
  CProject* project = getProject();
  CSprite* source =
      project ? dynamic_cast<CSprite*>(project->GetObject(kFocusSprite, ATYPE_SPRITE)) : nullptr;
  if (source) {
    m_focus = new CSprite(project);
    m_focus->CopyFrom(source);
    m_focus->setFocusable(false);
    append(m_focus);
    addToRecycleList(m_focus);
  }
  initCardSlots();
  updateSlotMap();
  if (m_model) {
    m_model->focusLord();
    opoint p = m_model->getCurGroupItemPos();
    changeFocus(p.ix, p.iy);
  }
}

void SlotPanel::initCardSlots() {
  const int lordLevel = m_model ? m_model->getLordLevel() : 0;
  for (int r = 0; r < GroupModel::kRows; ++r) {
    for (int c = 0; c < GroupModel::kColumns; ++c) {
      const int a = r * GroupModel::kColumns + c;
      SlotItem* s = new SlotItem();
      s->panel = this;
      s->pos = opoint(r, c);
      s->lock = dynamic_cast<CSprite*>(getBaseInLayout(kSpriteLayer, a));
      s->rect = groupLayoutRect(this, kAreaLayer, a);
      const int u = GroupModel::getSlotUnlockLevel(r, c);
      if (u == 0) {
        s->state = SlotItem::STATE_NEVER;
        if (s->lock) s->lock->setVisible(false);
      } else if (u > lordLevel) {
        s->state = SlotItem::STATE_LOCKED;
        if (s->lock) s->lock->SetSubIndex(kLockFrame);
      } else {
        s->state = SlotItem::STATE_OPEN;
        if (s->lock) s->lock->SetSubIndex(kOpenFrame);
      }
      if (s->lock) {
        s->lock->setClickAction(false);
        s->lock->setClickAni(false);
      }
      m_slots[r][c] = s;
    }
  }
}

SlotItem* SlotPanel::getSlot(int row, int col) const {
  auto r = m_slots.find(row);
  if (r == m_slots.end()) return nullptr;
  auto c = r->second.find(col);
  return c == r->second.end() ? nullptr : c->second;
}

void SlotPanel::clearSlots() {
  for (auto& row : m_slots)
    for (auto& col : row.second) col.second->setIcon(nullptr, -1, GROUP_ICON_NONE);
}

void SlotPanel::updateSlotMap() {
  clearSlots();
  if (!m_model) return;
  for (GroupItemModel* rec : m_model->getGroupInfo()) {
    SlotItem* s = getSlot(rec->pos.ix, rec->pos.iy);
    if (!s || s->state != SlotItem::STATE_OPEN) continue;
    Component* head = IconBuilder::createHeroIcon(this, s->rect, rec, true);
    if (rec->gHeroId == kLordHeroId) {
      s->setIcon(head, -1, GROUP_ICON_LORD);
    } else {
      s->setIcon(head, rec->gHeroId, GROUP_ICON_HERO);
    }
  }
}

void SlotPanel::changeFocus(int row, int col) {
  SlotItem* s = getSlot(row, col);
  if (s && m_focus) m_focus->setPosition(s->rect.iax + kFocusInset, s->rect.iay + kFocusInset);
}

void SlotPanel::addSlotListener(SlotListener* l) {
  if (l) m_listeners.push_back(l);
}

bool SlotPanel::touchEventDown(int x, int y) {
  bool handled = StudioWindow::touchEventDown(x, y);
  for (int r = 0; r < GroupModel::kRows; ++r) {
    for (int c = 0; c < GroupModel::kColumns; ++c) {
      SlotItem* s = getSlot(r, c);
      if (!s || s->state != SlotItem::STATE_OPEN) continue;
      const orect& a = s->rect;
      if (x < a.iax || x > a.ibx || y < a.iay || y > a.iby) continue;
      if (s->icon) {
        screenkit::playPress();
        s->icon->setShowPriority(kDraggedPriority);
        if (m_dragEnabled) {
          m_dragX = x;
          m_dragY = y;
          m_dragged = s;
        }
      }
      sortSubComponent();
      const std::vector<SlotListener*> listeners = m_listeners;
      for (SlotListener* l : listeners) l->slotSelected(opoint(r, c));
      changeFocus(r, c);
      return true;
    }
  }
  return handled;
}

bool SlotPanel::touchEventMoved(int x, int y) {
  m_moving = true;
  bool handled = StudioWindow::touchEventMoved(x, y);
  if (!m_dragged || !m_dragged->icon) return handled;
  Component* head = m_dragged->icon;
  head->setPosition(head->getX() + x - m_dragX, head->getY() + y - m_dragY);
  m_dragX = x;
  m_dragY = y;
  m_drop = searchSlot();
  if (m_drop) changeFocus(m_drop->pos.ix, m_drop->pos.iy);
  return true;
}

bool SlotPanel::touchEventUp(int x, int y) {
  m_moving = false;
  bool handled = StudioWindow::touchEventUp(x, y);
  if (!m_dragged) return handled;
  SlotItem* from = m_dragged;
  SlotItem* to = m_drop;
  Component* head = from->icon;
  if (to && to != from && head) {
    head->setPosition(to->rect.iax, to->rect.iay);
    if (Component* other = to->icon) {
      other->setShowPriority(kSwappedPriority);
      other->runAction(ZCSequence::create(
          ZCMoveTo::create(kSwapSeconds, opoint(from->rect.iax, from->rect.iay)),
          ZCCallFunc::create(this, static_cast<SEL_CallFunc>(&SlotPanel::resetShowPriority)), nullptr));
    }
    sortSubComponent();
    std::swap(from->icon, to->icon);
    const opoint a = from->pos, b = to->pos;
    endDrag();
    if (m_model) {
      m_model->switchGroupPos(a, b);
      m_model->setCurGroupItemPos(b);
    }
    return true;
  }
  if (head) {
    head->setPosition(from->rect.iax, from->rect.iay);
    head->setShowPriority(0);
  }
  changeFocus(from->pos.ix, from->pos.iy);
  sortSubComponent();
  endDrag();
  return true;
}

void SlotPanel::endDrag() {
  m_dragX = m_dragY = 0;
  m_dragged = nullptr;
  m_drop = nullptr;
}

void SlotPanel::resetShowPriority() {
  for (auto& row : m_slots)
    for (auto& col : row.second)
      if (col.second->state == SlotItem::STATE_OPEN && col.second->icon) col.second->icon->setShowPriority(0);
  sortSubComponent();
}

SlotItem* SlotPanel::searchSlot() {
  if (!m_dragged || !m_dragged->icon) return nullptr;
  const int hx = m_dragged->icon->getX(), hy = m_dragged->icon->getY();
  SlotItem* best = nullptr;
  int bestD = 0;
  for (int r = 0; r < GroupModel::kRows; ++r) {
    for (int c = 0; c < GroupModel::kColumns; ++c) {
      SlotItem* s = getSlot(r, c);
      if (!s || s->state != SlotItem::STATE_OPEN) continue;
      const double dx = s->rect.iax - hx, dy = s->rect.iay - hy;
      const int d = int(std::sqrt(dx * dx + dy * dy));
      if (!best || d < bestD) {
        best = s;
        bestD = d;
      }
    }
  }
  return best;
}

bool SlotPanel::onLongPressed(Component* icon, Component*) {
  if (!m_dragEnabled || m_moving || !icon) return false;
  showGroupDetail(this, icon->getIntValue(kGroupIdSlot), icon->getIntValue(kGroupKindSlot));
  return true;
}

}  // namespace zelframe
