#include "client/Scene/GroupScene/IconListPanel.h"

#include <algorithm>

#include "ZEL_Framework/framework/actions/ZCActionEase.h"
#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Scene/DataCenter/DataRecords.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/GroupScene/GroupModel.h"
#include "client/Scene/GroupScene/GroupScene.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/Icon/EquipIcon.h"
#include "client/Scene/Icon/HeroIcon.h"
#include "client/Scene/Icon/IconBuilder.h"
#include "client/Scene/Skill/SkillModel.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/StringItemUtils.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace {

const int kPanelScene = 2;
const int kItemScene = 1;
const int kListAreas = 0, kListSprites = 1;
const int kCloseButton = 6;
const int kListArea = 0;
const int kHintArea = 1;
const int kFirstInfoArea = 2;
const int kInfoLines = 6;
const int kHeroButtonChip = 3;
const int kOtherButtonChip = 5;
const int kListFocusSprite = 9;
const int kListFocusInset = 3;
// Objects of the item scene (layout 0 areas) and sprite objects.
const int kIconArea = 0, kItemNameArea = 1, kAttributeArea = 2, kValueArea = 3, kWearerArea = 4,
          kDestinyMarkArea = 5;
const int kDestinyMarkSprite = 13, kOnFormationSprite = 7;
const int kAttributeSprites[3] = {3, 5, 4};  // attack, defence, HP
const int kButtonOffset = 17;
const float kSlideSeconds = 0.3f;
const float kSlideRate = 2.0f;
const int kActiveRow = 0, kValueRow = 1, kInactiveRow = 3;

CSprite* spriteCopy(CProject* project, int id) {
  CSprite* from = project ? dynamic_cast<CSprite*>(project->GetObject(id, ATYPE_SPRITE)) : nullptr;
  if (!from) return nullptr;
  CSprite* s = new CSprite(project);
  s->CopyFrom(from);
  return s;
}

int detailKindOf(int kind) {
  switch (kind) {
    case EQUIP_TYPE_WEAPON: return 1;
    case EQUIP_TYPE_ARMOR: return 2;
    case EQUIP_TYPE_SPECIAL: return 3;
    case EQUIP_TYPE_SKILL: return 4;
    case EQUIP_TYPE_HERO: return 0;
    default: return -1;
  }
}

}  // namespace

bool HeroComparator1::operator()(const THeroParam* a, const THeroParam* b) const {
  if (!a || !b || a == b) return false;
  if (a->category != b->category) return a->category > b->category;
  if (a->rank != b->rank) return a->rank > b->rank;
  if (a->level != b->level) return a->level > b->level;
  if (a->experience != b->experience) return a->experience > b->experience;
  return a->heroID > b->heroID;
}

bool EquipComparator1::operator()(const _TEquipmentPara* a, const _TEquipmentPara* b) const {
  if (!a || !b || a == b) return false;
  if (a->quality != b->quality) return a->quality > b->quality;
  if (a->iEvolutionLevel != b->iEvolutionLevel) return a->iEvolutionLevel > b->iEvolutionLevel;
  if (a->equipLevel != b->equipLevel) return a->equipLevel > b->equipLevel;
  return a->equipId > b->equipId;
}

// IconListItem -------------------------------------------------------------

IconListItem::IconListItem(StudioWindow* itemWindow) : m_template(itemWindow) {
  m_kit.loadPackage(kGroupScenePackage);
  if (itemWindow) {
    setSize(itemWindow->getWidth(), itemWindow->getHeight());
    iconRect = groupLayoutRect(itemWindow, kListAreas, kIconArea);
    nameRect = groupLayoutRect(itemWindow, kListAreas, kItemNameArea);
    valueRect = groupLayoutRect(itemWindow, kListAreas, kValueArea);
    attributeRect = groupLayoutRect(itemWindow, kListAreas, kAttributeArea);
  }
  setLongPressed(true);
  setLongPressThreshold(kGroupLongPressMs);
}

IconListItem::~IconListItem() {
  if (wearerHead) {
    remove(wearerHead);
    delete wearerHead;
  }
}

void IconListItem::initUI(Component* c, const std::string& text, int v, int attribute) {
  CProject* project = m_template ? m_template->getProject() : nullptr;
  icon = c;
  if (c) {
    c->setPosition(iconRect.iax, iconRect.iay);
    append(c);
    addToRecycleList(c);
  }
  StringItemUtils::appendString(this, text, nameRect, groupTableColour(project, kActiveRow), 1, true);
  if (v != -1)
    StringItemUtils::appendString(this, std::to_string(v), valueRect, groupTableColour(project, kValueRow), 1,
                                  true);
  if (attribute >= 0 && attribute <= 2) {
    if (CSprite* s = spriteCopy(project, kAttributeSprites[attribute])) {
      s->setPosition(attributeRect.iax, attributeRect.iay);
      s->setFocusable(false);
      append(s);
      addToRecycleList(s);
    }
  }
  initStateFlag();
}

void IconListItem::initStateFlag() {
  if (icon) {
    CProject* project = m_template ? m_template->getProject() : nullptr;
    orect at = groupLayoutRect(m_template, kListAreas, kDestinyMarkArea);
    if ((destinyMark = spriteCopy(project, kDestinyMarkSprite))) {
      destinyMark->setVisible(false);
      destinyMark->setFocusable(false);
      destinyMark->setPosition(at.iax - iconRect.iax, at.iay - iconRect.iay);
      icon->append(destinyMark);
      icon->addToRecycleList(destinyMark);
    }
    if ((onFormationMark = spriteCopy(project, kOnFormationSprite))) {
      onFormationMark->setVisible(false);
      onFormationMark->setFocusable(false);
      onFormationMark->setPosition((icon->getWidth() - onFormationMark->getWidth()) / 2,
                                   (icon->getHeight() - onFormationMark->getHeight()) / 2);
      icon->append(onFormationMark);
      icon->addToRecycleList(onFormationMark);
    }
  }
  updateOnCurGroupFlag();
  updateDestinyFlag();
  updateHeroHeadFlag();
}

void IconListItem::updateOnCurGroupFlag() {
  GroupModel* model = GroupModel::sharedModel();
  if (onFormationMark) onFormationMark->setVisible(model && model->searchInCurGroup(id, kind));
}

void IconListItem::updateDestinyFlag() {
  GroupModel* model = GroupModel::sharedModel();
  if (destinyMark)
    destinyMark->setVisible(kind != EQUIP_TYPE_HERO && model && model->hasDestiny(tableId, kind));
}

void IconListItem::updateHeroHeadFlag() {
  if (wearerHead) {
    remove(wearerHead);
    SystemManager::deleteGC(wearerHead);
    wearerHead = nullptr;
  }
  GroupModel* model = GroupModel::sharedModel();
  GroupItemModel* place = model ? model->searchInGroup(id, kind) : nullptr;
  if (!place) return;
  Component* head = IconBuilder::createHeroIcon(m_template, iconRect, place, false);
  if (!head) return;
  orect at = groupLayoutRect(m_template, kListAreas, kWearerArea);
  if (iconRect.getw() > 0) {
    const float scale = float(at.getw()) / float(iconRect.getw());
    head->setScaleCenter(0, 0);
    head->setScaleX(scale);
    head->setScaleY(scale);
  }
  head->setPosition(at.iax, at.iay);
  head->setFocusable(false);
  append(head);
  wearerHead = head;
}

bool IconListItem::onLongPressed(Component*, Component*) {
  showGroupDetail(this, id, detailKindOf(kind));
  return true;
}

// IconList -----------------------------------------------------------------

IconList::IconList() {
  CProject* project = m_kit.loadPackage(kGroupScenePackage);
  if ((m_focus = spriteCopy(project, kListFocusSprite))) {
    m_focus->setVisible(false);
    m_focus->setFocusable(false);
    append(m_focus);
    addToRecycleList(m_focus);
  }
}

IconList::~IconList() = default;

void IconList::allowSideScroll() {
  m_canScrollH = true;
  m_canScrollV = false;
  m_hideScrollBar = true;
  m_overSlip = true;
}

void IconList::itemFocusChangedListener(Component* oldItem, Component* newItem) {
  Table::itemFocusChangedListener(oldItem, newItem);
  IconListItem* item = dynamic_cast<IconListItem*>(newItem);
  if (!item || !m_focus) return;
  m_focus->setPosition(item->getX() + item->iconRect.iax + kListFocusInset,
                       item->getY() + item->iconRect.iay + kListFocusInset);
  m_focus->setVisible(true);
}

// IconListPanel ------------------------------------------------------------

IconListPanel::IconListPanel(GroupScene* scene) : m_scene(scene) {
  setProject(m_kit.loadPackage(kGroupScenePackage));
  initUI();
}

IconListPanel::~IconListPanel() {
  if (m_list) {
    remove(m_list);
    delete m_list;
  }
}

void IconListPanel::initUI() {
  loadMapScene(kPanelScene);
  m_itemWindow = new StudioWindow();
  m_itemWindow->setProject(getProject());
  m_itemWindow->loadMapScene(kItemScene);
  addToRecycleList(m_itemWindow);
  if (CABase* close = getBaseInLayout(kListSprites, kCloseButton))
    close->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&IconListPanel::callBackHide));
  m_actionButton = new CSprite(getProject());
  m_actionButton->setVisible(false);
  m_actionButton->registerItemActionCallback(
      this, static_cast<SEL_ComponentAction>(&IconListPanel::callBackReplace));
  addToRecycleList(m_actionButton);
  append(m_actionButton);
  for (int i = 0; i < kInfoLines; ++i)
    m_infoLines.push_back(StringItemUtils::appendString(
        this, "", groupLayoutRect(this, kListAreas, kFirstInfoArea + i), 0, 0, true));
  m_hint = StringItemUtils::appendString(this, "", groupLayoutRect(this, kListAreas, kHintArea),
                                         groupTableColour(getProject(), 0), 1, false);
}

void IconListPanel::show() {
  if (!m_scene) return;
  m_scene->append(this);
  const int h = m_scene->getHeight();
  setPosition(0, h);
  runAction(ZCEaseIn::create(ZCMoveTo::create(kSlideSeconds, opoint(0, h - getHeight())), kSlideRate));
}

void IconListPanel::hide() {
  screenkit::playPress();
  if (m_actionButton) m_actionButton->setVisible(false);
  const int h = m_scene ? m_scene->getHeight() : getY();
  remvoveAllActions();
  runAction(ZCSequence::create(
      ZCEaseOut::create(ZCMoveTo::create(kSlideSeconds, opoint(0, h)), kSlideRate),
      ZCCallFunc::create(this, static_cast<SEL_CallFunc>(&IconListPanel::callBackDispose)), nullptr));
}

bool IconListPanel::callBackHide(ZelNode*, ZelNode*) {
  hide();
  return true;
}

void IconListPanel::callBackDispose() {
  if (m_scene) m_scene->disposeListPanel();
}

void IconListPanel::initList(int kind) {
  m_kind = kind;
  if (m_actionButton) {
    CABase* look = getBaseInChipSet(kListSprites, kind == LIST_HEROES ? kHeroButtonChip : kOtherButtonChip);
    if (CSprite* from = dynamic_cast<CSprite*>(look)) {
      const bool visible = m_actionButton->isVisible();
      m_actionButton->CopyFrom(from);
      m_actionButton->setVisible(visible);
    }
  }
  clearListPanel();
  createIconList();
  switch (kind) {
    case LIST_HEROES:
    case LIST_LORD_HEROES: initHeroList(); break;
    case LIST_WEAPONS: initEquipList(0); break;
    case LIST_ARMOR: initEquipList(1); break;
    case LIST_SPECIAL: initEquipList(2); break;
    case LIST_SKILLS: initSkillList(); break;
    case LIST_DESTINY: initDestinyList(); break;
    default: break;
  }
}

void IconListPanel::clearListPanel() {
  if (m_actionButton) m_actionButton->setVisible(false);
  m_selected = nullptr;
  if (m_list) {
    remove(m_list);
    delete m_list;
    m_list = nullptr;
  }
  for (StringItem* s : m_infoLines)
    if (s) s->setString("");
  setHint("");
}

void IconListPanel::setHint(const std::string& gbkText) {
  if (m_hint) m_hint->setString(gbkText.c_str());
}

void IconListPanel::createIconList() {
  m_list = new IconList();
  orect r = groupLayoutRect(this, kListAreas, kListArea);
  m_list->initBound(r.iax, r.iay, r.getw(), r.geth());
  m_list->setShowPriority(-1);
  m_list->allowSideScroll();
  append(m_list);
  sortSubComponent();
}

IconListItem* IconListPanel::newItem(Component* icon, int id, int tableId, int kind, const std::string& name,
                                     int value, int attributeKind) {
  IconListItem* item = new IconListItem(m_itemWindow);
  item->id = id;
  item->tableId = tableId;
  item->kind = kind;
  item->name = name;
  item->value = value;
  item->attributeKind = attributeKind;
  item->initUI(icon, name, value, attributeKind);
  item->registerItemActionCallback(this,
                                   static_cast<SEL_ComponentAction>(&IconListPanel::callBackItemSelected));
  item->setLongPressListener(item);
  return item;
}

void IconListPanel::fill(std::vector<Component*>& items, const char* emptyHint) {
  if (!m_list) return;
  for (Component* c : items) m_list->addToRecycleList(c);
  std::vector<std::vector<Component*>> rows{items};
  m_list->setTable(rows);
  if (items.empty()) setHint(screenkit::gbk(emptyHint));
}

void IconListPanel::initHeroList() {
  GroupModel* model = GroupModel::sharedModel();
  GroupItemModel* cur = model ? model->getCurGroupItemModel() : nullptr;
  std::vector<Component*> items;
  if (m_kind == LIST_LORD_HEROES || (cur && cur->gHeroId == kLordHeroId)) {
    fill(items, "");
    setHint(screenkit::gbk("主公必须上阵，可与上阵英雄互换位置"));
    return;
  }
  HeroModel* heros = HeroModel::sharedModel();
  if (heros) {
    std::vector<THeroParam*>& list = heros->getHeroParamList();
    std::stable_sort(list.begin(), list.end(), HeroComparator1());
    for (THeroParam* h : list) {
      if (!h) continue;
      bool standing = false;
      if (model) {
        for (GroupItemModel* r : model->getGroupInfo())
          standing = standing || r->gHeroId == h->gHeroID || (r->heroId >= 0 && r->heroId == h->heroID);
      }
      if (standing) continue;
      orect rect = groupLayoutRect(m_itemWindow, kListAreas, kIconArea);
      items.push_back(newItem(IconBuilder::createHeroIcon(this, rect, h), h->gHeroID, h->heroID,
                              EQUIP_TYPE_HERO, h->heroName, -1, -1));
    }
  }
  fill(items, "没有可上阵武将，可到商城进行招募");
}

void IconListPanel::initEquipList(int equipType) {
  static const char* const kHints[3] = {"没有可装备武器", "没有可装备防具", "没有可装备配件"};
  static const int kKinds[3] = {EQUIP_TYPE_WEAPON, EQUIP_TYPE_ARMOR, EQUIP_TYPE_SPECIAL};
  std::vector<Component*> items;
  EquipModel* equips = EquipModel::sharedModel();
  std::vector<_TEquipmentPara*>* list = equips ? equips->getEquipParaInfoList() : nullptr;
  if (list) {
    std::stable_sort(list->begin(), list->end(), EquipComparator1());
    orect rect = groupLayoutRect(m_itemWindow, kListAreas, kIconArea);
    for (_TEquipmentPara* e : *list) {
      if (!e || e->equipType != equipType) continue;
      const int value = equipType == 0 ? e->equipAttack : equipType == 1 ? e->equipDefense : e->equipHP;
      items.push_back(newItem(IconBuilder::createEquipIcon(rect, e), e->iID, e->equipId, kKinds[equipType],
                              e->equipName, value, equipType));
    }
  }
  sortWithDestiny(items);
  fill(items, kHints[equipType]);
}

void IconListPanel::initSkillList() {
  std::vector<Component*> items;
  GroupModel* model = GroupModel::sharedModel();
  GroupItemModel* cur = model ? model->getCurGroupItemModel() : nullptr;
  SkillModel* skills = SkillModel::sharedModel();
  if (cur && skills) {
    std::vector<_TSkillPara*>& list = skills->getSkillParaInfoList();
    std::stable_sort(list.begin(), list.end(), SkillComparator1());
    orect rect = groupLayoutRect(m_itemWindow, kListAreas, kIconArea);
    for (_TSkillPara* s : list) {
      if (!s || (s->iClass != -1 && s->iClass != cur->profession)) continue;
      items.push_back(newItem(IconBuilder::createSkillIcon(rect, s), s->iId, s->skillId, EQUIP_TYPE_SKILL,
                              s->skillName, s->fSword, 0));
    }
  }
  sortWithDestiny(items);
  fill(items, "没有可装备技能");
}

void IconListPanel::initDestinyList() {
  GroupModel* model = GroupModel::sharedModel();
  GroupItemModel* cur = model ? model->getCurGroupItemModel() : nullptr;
  if (!cur || cur->destinyInfo.empty()) {
    setHint(screenkit::gbk("请给主公洗髓，增加主公缘分"));
    return;
  }
  CProject* project = getProject();
  for (size_t i = 0; i < cur->destinyInfo.size() && i < m_infoLines.size(); ++i) {
    StringItem* line = m_infoLines[i];
    if (!line) continue;
    const DestinyParam& d = cur->destinyInfo[i];
    line->setFrontColor(groupTableColour(project, d.isActive ? kActiveRow : kInactiveRow));
    line->setSize(0, line->getHeight());
    line->setString((d.infinityName + ":" + d.infinityDes).c_str());
  }
}

void IconListPanel::sortWithDestiny(std::vector<Component*>& items) {
  GroupModel* model = GroupModel::sharedModel();
  if (!model) return;
  std::stable_partition(items.begin(), items.end(), [model](Component* c) {
    IconListItem* item = dynamic_cast<IconListItem*>(c);
    return item && model->hasDestiny(item->tableId, item->kind);
  });
}

std::vector<IconListItem*> IconListPanel::items() const {
  std::vector<IconListItem*> out;
  if (!m_list) return out;
  for (int i = 0; i < m_list->getComponentsCount(); ++i)
    if (IconListItem* item = dynamic_cast<IconListItem*>(m_list->getComponent(i))) out.push_back(item);
  return out;
}

bool IconListPanel::callBackItemSelected(ZelNode* sender, ZelNode*) {
  screenkit::playPress();
  IconListItem* item = dynamic_cast<IconListItem*>(static_cast<ZelObject*>(sender));
  if (!item) return true;
  m_selected = item;
  if (m_actionButton && m_list) {
    m_actionButton->setPosition(item->getX() + kButtonOffset - m_list->getViewPortX() -
                                    (item->getWidth() - m_actionButton->getWidth()) / 2,
                                0);
    m_actionButton->setVisible(true);
    m_actionButton->setShowPriority(1);
    sortSubComponent();
  }
  return true;
}

bool IconListPanel::callBackReplace(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (m_actionButton) m_actionButton->setVisible(false);
  GroupModel* model = GroupModel::sharedModel();
  if (!m_scene || !m_selected || !model) return true;
  const int id = m_selected->id;
  switch (m_kind) {
    case LIST_HEROES: {
      const int offset = m_list ? m_list->getViewPortX() : 0;
      model->setHeroInfo(id);
      initList(LIST_HEROES);
      if (m_list) m_list->setViewPortX(offset);
      break;
    }
    case LIST_WEAPONS: model->setWeaponInfo(id); break;
    case LIST_ARMOR: model->setArmorInfo(id); break;
    case LIST_SPECIAL: model->setSpecialInfo(id); break;
    case LIST_SKILLS: model->setSkillInfo(id); break;
    default: break;
  }
  updateList();
  return true;
}

void IconListPanel::updateList() {
  for (IconListItem* item : items()) {
    item->updateOnCurGroupFlag();
    item->updateDestinyFlag();
    item->updateHeroHeadFlag();
  }
}

bool IconListPanel::touchEventDown(int x, int y) { return StudioWindow::touchEventDown(x, y); }

bool IconListPanel::touchEventMoved(int x, int y) {
  if (m_actionButton) m_actionButton->setVisible(false);
  return StudioWindow::touchEventMoved(x, y);
}

bool IconListPanel::touchEventUp(int x, int y) { return StudioWindow::touchEventUp(x, y); }

}  // namespace zelframe
