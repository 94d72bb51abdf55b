#include "client/Scene/LordScene/LordScenePositionHeroSelect.h"

#include <algorithm>

#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/Heros/model/HeroParam.h"
#include "client/Scene/LordScene/LordPositionModel.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/HeroFactory.h"
#include "client/Scene/Util/StringItemUtils.h"

namespace zelframe {

namespace {

const char* const kPickerHeroError = "抱歉，英雄信息出错了";
const char* const kPickerFormationRefused = "主公请注意，不能选择上阵的英雄";
const char* const kPickerMaximum = "英雄选择数量已经达到最大值";
const unsigned kPickerHintFill = 0xFFB5B29C, kPickerHintStroke = 0xFFEFEAD6;
const int kPickerStrokeWidth = 2;
const int kPickerQualitySprite = 37, kPickerRankSprite = 34;  // of "Character.pakx"
const int kPickerValueFont = 24;
const int kPickerValueColour = static_cast<int>(0xFFFFFFFFu),
          kPickerValueStroke = static_cast<int>(0xFF000000u);
const size_t kPickerValueMax = 31;

bool pickerHas(const std::vector<int>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

CABase* pickerElement(StudioWindow* w, int id) { return w ? w->getBaseInLayout(0, id) : nullptr; }

CSprite* pickerSpriteCopy(CProject* p, int id, int frame) {
  CSprite* s = copyPackageSprite(p, id);
  if (!s) return nullptr;
  if (frame >= 0 && frame < s->GetActionCount()) s->SetSubIndex(frame);
  s->setFocusable(false);
  return s;
}

void pickerReturn() {
  if (RootScene::isInitialized()) RootScene::shareRootScene()->returnMainUI();
}

struct PickerProperty {
  int property, icon;
  bool percent;
};
const PickerProperty kPickerProperties[] = {
    {1000011, 78, false}, {1000012, 77, false}, {1000013, 79, false},
    {1040001, 78, true},  {1040101, 78, true},  {1040002, 77, true},
    {1040102, 77, true},  {1040003, 79, true},  {1040103, 79, true},
};

const PickerProperty* pickerProperty(int property) {
  for (const PickerProperty& p : kPickerProperties)
    if (p.property == property) return &p;
  return nullptr;
}

}  // namespace

// ---- the row

LordScenePositionHeroSelectItem::LordScenePositionHeroSelectItem(THeroParam* hero)
    : HeroSelectItem(hero), m_heroId(hero ? hero->gHeroID : -1) {}

THeroParam* LordScenePositionHeroSelectItem::liveHero() const {
  return m_heroId > 0 ? HeroModel::getHeroParam(m_heroId) : nullptr;
}

LordScenePositionHeroSelectItem::~LordScenePositionHeroSelectItem() {
  removeAndDelete(this, m_plate);
  removeAndDelete(this, m_name);
}

void LordScenePositionHeroSelectItem::init(StudioWindow* page, CProject* characters, CABase* itemArea) {
  setItemArea(itemArea);
  CProject* lord = page ? page->getProject() : nullptr;
  m_marks.check = copyPackageSprite(lord, kCheckSprite);
  m_marks.empty = copyPackageSprite(lord, kEmptySprite);
  for (CSprite* mark : {m_marks.check, m_marks.empty})
    if (mark)
      mark->registerItemActionCallback(this,
                                       static_cast<SEL_ComponentAction>(&HeroSelectItem::selectCallback));
  THeroParam* hero = getHero();
  if (page && hero) {
    setBg(copyPackageSprite(lord, kBackgroundSprite));
    THeroHeadParam head;
    head.setValue(hero, nullptr);
    setHead(page, pickerElement(page, kHeadElement), &head);
    setJob(pickerElement(page, kJobElement), packageSprite(lord, kJobSprite), hero->profession);
    setName(pickerElement(page, kNameElement), hero->heroName);
    setDeploy(pickerElement(page, kDeployElement), hero->hasBattlePos());
    setQuality(pickerElement(page, kQualityElement), packageSprite(characters, kPickerQualitySprite),
               packageSprite(characters, kPickerRankSprite), nullptr, false, hero->category, hero->rank,
               hero->rank > 0);
  }
  setChecked(pickerElement(page, kCheckElement), m_marks.check, m_marks.empty, false);
  appendMarks();
}

void LordScenePositionHeroSelectItem::setPositionName(StudioWindow* page, int positionId, int frame) {
  removeAndDelete(this, m_plate);
  removeAndDelete(this, m_name);
  if (positionId < 1 || !page) return;
  CProject* lord = page->getProject();
  CABase* e = pickerElement(page, kPositionElement);
  const int cx = e ? getRelativeX(e) + e->getWidth() / 2 : 0,
            cy = e ? getRelativeY(e) + e->getHeight() / 2 : 0;
  m_plate = pickerSpriteCopy(lord, kPlateSprite, frame);
  m_name = pickerSpriteCopy(lord, kNameSprite, positionId - 1);
  if (m_plate) {
    m_plate->setPosition(cx - m_plate->getWidth() / 2, cy - m_plate->getHeight() / 2);
    append(m_plate);
  }
  if (m_name) {
    m_name->setPosition(cx - m_name->getWidth() / 2, cy - m_name->getHeight() / 2 - kNameLift);
    append(m_name);
  }
}

// ---- the picker

LordScenePositionHeroSelect::LordScenePositionHeroSelect(int generalFilter, std::vector<int> checked,
                                                         std::vector<int> excluded, int maxSelect,
                                                         E_HERO_COMPARATOR comparator, bool singleSelect,
                                                         bool refuseFormationHeroes, char const* hint)
    : m_generalFilter(generalFilter),
      m_checked(std::move(checked)),
      m_excluded(std::move(excluded)),
      m_maxSelect(maxSelect),
      m_comparator(comparator),
      m_singleSelect(singleSelect),
      m_refuseFormationHeroes(refuseFormationHeroes),
      m_hint(hint ? hint : "") {
  CProject* lord = m_kit.loadPackage(kPackage);
  setProject(lord);
  if (lord) loadMapScene(kScene);
  m_characters = m_kit.loadPackage(kCharacterPackage);
  m_kit.listenReconnection(this);
  if (CABase* name = getBaseInLayout(1, kPositionNameSprite)) name->setFocusable(false);
  init(hint);
}

LordScenePositionHeroSelect::~LordScenePositionHeroSelect() {
  clear();
  removeAndDelete(this, m_propertyText);
}

void LordScenePositionHeroSelect::setOkNotify(Component* target, SelectOkHandler handler) {
  m_okTarget = target;
  m_okHandler = handler;
}

void LordScenePositionHeroSelect::init(char const* hint) {
  CScene* scene = getScene();
  CABase* empty = scene ? scene->GetSprite(kEmptySprite) : nullptr;
  if (empty) empty->setVisible(false);
  if (hint && *hint) {
    CABase* e = pickerElement(this, kHintElement);
    m_hintItem = HeroFactory::makeSingleStrokeText(e, hint, static_cast<int>(kPickerHintFill),
                                                   static_cast<int>(kPickerHintStroke), kPickerStrokeWidth);
    if (e) m_hintItem->setPosition(e->getX() + (e->getWidth() - m_hintItem->getWidth()) / 2, e->getY());
  }
  m_count += static_cast<int>(m_checked.size());
  createList();
  if (m_list && !m_rows.empty()) {
    append(m_list);
  } else if (m_hintItem) {
    append(m_hintItem);
    if (empty) empty->setVisible(true);
  }
  if (CABase* ok = scene ? scene->GetSprite(kOkSprite) : nullptr)
    ok->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&LordScenePositionHeroSelect::okSelItemAction));
  if (CABase* cancel = scene ? scene->GetSprite(kCancelSprite) : nullptr)
    cancel->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&LordScenePositionHeroSelect::cancelSelItemAction));
}

void LordScenePositionHeroSelect::createList() {
  HeroModel* model = HeroModel::sharedModel();
  LordPositionModel* positions = LordPositionModel::sharedModel();
  CABase* list = pickerElement(this, kListElement);
  CABase* row = pickerElement(this, kRowElement);
  std::vector<Component*> rows;
  if (model) {
    std::vector<THeroParam*>& heroes = model->getHeroParamList();
    sortHeroes(heroes, m_comparator);
    for (THeroParam* hero : heroes) {
      if (!hero || (m_generalFilter != -1 && hero->heroID != m_generalFilter) ||
          pickerHas(m_excluded, hero->gHeroID))
        continue;
      auto* item = new LordScenePositionHeroSelectItem(hero);
      item->setNotify(this, static_cast<HeroSelectItem::Notify>(&LordScenePositionHeroSelect::heroItemSel));
      if (row)
        item->initBound(row->getX() - (list ? list->getX() : 0), row->getY(), row->getWidth(),
                        row->getHeight());
      item->init(this, m_characters, row);
      const int held = positions ? positions->getPositionIdByHeroId(hero->gHeroID) : -1;
      item->setPositionName(this, held, held > LordPositionModel::kPositionCount / 2 ? 1 : 0);
      if (pickerHas(m_checked, hero->gHeroID)) item->setChecked(true);
      m_rows.push_back(item);
      rows.push_back(item);
    }
  }
  m_list = new List();
  if (list) m_list->initBound(list->getX(), list->getY(), list->getWidth(), list->getHeight());
  m_list->setList(List::IMPLICIT, rows);
}

bool LordScenePositionHeroSelect::heroItemSel(HeroSelectItem* row, THeroParam* hero, bool checked) {
  screenkit::playPress();
  if (auto* mine = dynamic_cast<LordScenePositionHeroSelectItem*>(row)) hero = mine->liveHero();
  if (!hero) {
    screenkit::toast(kPickerHeroError);
    return true;
  }
  if (m_refuseFormationHeroes && hero->hasBattlePos()) {
    screenkit::toast(kPickerFormationRefused);
    return true;
  }
  m_count += checked ? 1 : -1;
  if (m_singleSelect) {
    m_count = std::max(0, std::min(m_count, 1));
    if (m_lastChecked && m_lastChecked != row) m_lastChecked->setChecked(false);
    m_lastChecked = row;
    return false;
  }
  if (m_count > m_maxSelect) {
    screenkit::toast(kPickerMaximum);
    m_count -= 1;
    return true;
  }
  return false;
}

int LordScenePositionHeroSelect::propertyIcon(int property) {
  const PickerProperty* p = pickerProperty(property);
  return p ? p->icon : -1;
}

std::string LordScenePositionHeroSelect::propertyText(int property, float value) {
  const PickerProperty* p = pickerProperty(property);
  if (!p) return std::string();
  if (p->percent) return screenkit::formatText("+%d%%", {static_cast<int>(value * 100)}, kPickerValueMax);
  return screenkit::formatText("+%d", {static_cast<int>(value)}, kPickerValueMax);
}

void LordScenePositionHeroSelect::setPropertyAdd(int property, float value) {
  removeAndDelete(this, m_propertyIcon);
  const int icon = propertyIcon(property);
  CABase* iconAt = pickerElement(this, kPropertyIconElement);
  if (icon >= 0) m_propertyIcon = pickerSpriteCopy(getProject(), icon, 0);
  if (m_propertyIcon) {
    if (iconAt)
      m_propertyIcon->setPosition(iconAt->getX() + (iconAt->getWidth() - m_propertyIcon->getWidth()) / 2,
                                  iconAt->getY() + (iconAt->getHeight() - m_propertyIcon->getHeight()) / 2);
    append(m_propertyIcon);
  }
  const std::string text = propertyText(property, value);
  if (!m_propertyText) {
    m_propertyText = StringItemUtils::createElementString(
        text, pickerElement(this, kPropertyTextElement),
        {kPickerValueFont, kPickerValueColour, kPickerValueStroke, kPickerStrokeWidth}, Graphics_LEFT);
    append(m_propertyText);
  }
  m_propertyText->setString(text.c_str());
}

void LordScenePositionHeroSelect::setPositionName(int positionId) {
  if (auto* name = dynamic_cast<CSprite*>(getBaseInLayout(1, kPositionNameSprite)))
    if (positionId >= 1 && positionId - 1 < name->GetActionCount()) name->SetSubIndex(positionId - 1);
}

bool LordScenePositionHeroSelect::okSelItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  m_result.clear();
  for (LordScenePositionHeroSelectItem* row : m_rows)
    if (row->isChecked() && row->liveHero()) m_result.push_back(row->heroId());
  // Through locals: the handler may end this page.
  Component* target = m_okTarget;
  const SelectOkHandler handler = m_okHandler;
  std::vector<int> chosen = m_result;
  if (target && handler) (target->*handler)(chosen);
  pickerReturn();
  return true;
}

bool LordScenePositionHeroSelect::cancelSelItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  pickerReturn();
  return true;
}

void LordScenePositionHeroSelect::clear() {
  if (m_list) {
    remove(m_list);
    delete m_list;
    m_list = nullptr;
  }
  for (LordScenePositionHeroSelectItem* row : m_rows) delete row;
  m_rows.clear();
  removeAndDelete(this, m_hintItem);
  removeAndDelete(this, m_propertyIcon);
  m_lastChecked = nullptr;
  m_count = static_cast<int>(m_checked.size());
}

void LordScenePositionHeroSelect::replaySuccess() {
  clear();
  m_count = 0;  // init counts the checked ids again
  init(m_hint.empty() ? nullptr : m_hint.c_str());
}

}  // namespace zelframe
