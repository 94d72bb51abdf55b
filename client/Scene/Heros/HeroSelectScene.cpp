#include "client/Scene/Heros/HeroSelectScene.h"

#include <algorithm>
#include <tuple>

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/Heros/HeroItem.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/HeroFactory.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace heroselect {
const char* const kCountDigits = "0123456789(/)";
const char* const kHeroInfoError = "抱歉，英雄信息出错了";
const char* const kDeployedRefused = "主公请注意，不能选择上阵的英雄";
const char* const kMaximumReached = "英雄选择数量已经达到最大值";
constexpr unsigned kEmptyFill = 0xFFB5B29C, kEmptyStroke = 0xFFEFEAD6;
constexpr int kEmptyStrokeWidth = 2;

bool contains(const std::vector<int>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

auto keys(const THeroParam* h) {
  return std::make_tuple(h->category, h->rank, h->level, h->experience, h->heroID);
}

CABase* selectElement(StudioWindow* w, int id) { return heroitem::element(w, 0, id); }

// The count display over the package's digits, "(count/maximum)".
ImageText* makeCountDisplay(StudioWindow* w, int elementId) {
  CSprite* digits = heroitem::sprite(w, HeroSelectScene::kDigitsSprite);
  if (!digits) return nullptr;
  auto* t = new ImageText(kCountDigits, digits);
  t->setAlign(ImageText::ALIGN_LEFT);
  if (CABase* e = selectElement(w, elementId)) t->setPosition(e->getX(), e->getY());
  t->setFocusable(false);
  w->append(t);
  w->addToRecycleList(t);
  return t;
}

void showCount(ImageText* display, int count, int maximum) {
  if (display)
    display->setString(("(" + std::to_string(count) + "/" + std::to_string(maximum) + ")").c_str());
}

// The rows' bounds: x relative to the list, y and size of the row element.
void boundRow(StudioWindow* w, Component* row, int listId, int rowId) {
  CABase* list = selectElement(w, listId);
  CABase* e = selectElement(w, rowId);
  if (!e) return;
  row->initBound(e->getX() - (list ? list->getX() : 0), e->getY(), e->getWidth(), e->getHeight());
}

List* makeList(StudioWindow* w, int listId, const std::vector<Component*>& rows) {
  auto* list = new List();
  if (CABase* e = selectElement(w, listId))
    list->initBound(e->getX(), e->getY(), e->getWidth(), e->getHeight());
  list->setList(List::IMPLICIT, rows);
  return list;
}

void returnToCaller() {
  if (RootScene::isInitialized()) RootScene::shareRootScene()->returnMainUI();
}
}  // namespace heroselect

using namespace heroselect;
using heroitem::kHerosPackage;

bool HeroComparator1(const THeroParam* a, const THeroParam* b) { return keys(a) > keys(b); }

bool HeroComparator2(const THeroParam* a, const THeroParam* b) { return keys(a) < keys(b); }

void sortHeroes(std::vector<THeroParam*>& list, int order) {
  if (order == E_HERO_COMPARATOR_1)
    std::stable_sort(list.begin(), list.end(), [](THeroParam* a, THeroParam* b) {
      return a && b ? HeroComparator1(a, b) : (a != nullptr && b == nullptr);
    });
  else if (order == E_HERO_COMPARATOR_2)
    std::stable_sort(list.begin(), list.end(), [](THeroParam* a, THeroParam* b) {
      return a && b ? HeroComparator2(a, b) : (a != nullptr && b == nullptr);
    });
}

void sortSouls(std::vector<TSoulParam*>& list, int order) {
  std::vector<THeroParam*> heroes(list.begin(), list.end());
  sortHeroes(heroes, order);
  for (size_t i = 0; i < list.size(); ++i) list[i] = static_cast<TSoulParam*>(heroes[i]);
}

// ---- HeroSelectScene

HeroSelectScene::HeroSelectScene(int kindFilter, std::vector<int> ticked, std::vector<int> leftOut,
                                 int maximum, E_HERO_COMPARATOR order, bool singleChoice, bool refuseDeployed,
                                 char const* emptyText)
    : m_kindFilter(kindFilter),
      m_ticked(std::move(ticked)),
      m_leftOut(std::move(leftOut)),
      m_maximum(maximum),
      m_order(order),
      m_singleChoice(singleChoice),
      m_refuseDeployed(refuseDeployed),
      m_emptyText(emptyText ? emptyText : "") {
  setProject(m_kit.loadPackage(kHerosPackage));
  loadMapScene(kSelectScene, true);
  m_characters = m_kit.loadPackage(kCharacterPackage);
  m_kit.listenReconnection(this);
  init(emptyText);
}

HeroSelectScene::~HeroSelectScene() { clear(); }

void HeroSelectScene::setOkNotify(Component* target, SelectOkHandler handler) {
  m_okTarget = target;
  m_okHandler = handler;
}

void HeroSelectScene::init(char const* emptyText) {
  CScene* scene = getScene();
  CABase* panel = scene ? scene->GetSprite(kEmptyPanelSprite) : nullptr;
  if (panel) panel->setVisible(false);
  if (emptyText && *emptyText) {
    CABase* e = selectElement(this, kEmptyTextElement);
    m_emptyItem = HeroFactory::makeSingleStrokeText(e, emptyText, (int)kEmptyFill, (int)kEmptyStroke,
                                                    kEmptyStrokeWidth);
    if (e) m_emptyItem->setPosition(e->getX() + (e->getWidth() - m_emptyItem->getWidth()) / 2, e->getY());
  }
  m_count += (int)m_ticked.size();
  setSelectionNum();
  createList();
  if (m_list && !m_rows.empty()) {
    append(m_list);
  } else if (m_emptyItem) {
    append(m_emptyItem);
    if (panel) panel->setVisible(true);
  }
  if (CABase* ok = scene ? scene->GetSprite(kOkSprite) : nullptr)
    ok->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&HeroSelectScene::okSelItemAction));
  if (CABase* cancel = scene ? scene->GetSprite(kCancelSprite) : nullptr)
    cancel->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&HeroSelectScene::cancelSelItemAction));
}

void HeroSelectScene::createList() {
  HeroModel* model = HeroModel::sharedModel();
  std::vector<Component*> rows;
  if (model) {
    std::vector<THeroParam*>& heroes = model->getHeroParamList();
    sortHeroes(heroes, m_order);
    for (THeroParam* hero : heroes) {
      if (!hero || (m_kindFilter != -1 && hero->heroID != m_kindFilter) || contains(m_leftOut, hero->gHeroID))
        continue;
      auto* row = new HeroSelectItem(hero);
      row->setNotify(this, static_cast<HeroSelectItem::Notify>(&HeroSelectScene::heroItemSel));
      boundRow(this, row, kListElement, kRowElement);
      row->init(this, m_characters, selectElement(this, kRowElement));
      if (contains(m_ticked, hero->gHeroID)) row->setChecked(true);
      m_rows.push_back(row);
      rows.push_back(row);
    }
  }
  m_list = makeList(this, kListElement, rows);
}

void HeroSelectScene::setSelectionNum() {
  if (!m_countDisplay) m_countDisplay = makeCountDisplay(this, kCountElement);
  showCount(m_countDisplay, m_count, m_maximum);
}

bool HeroSelectScene::heroItemSel(HeroSelectItem* row, THeroParam* hero, bool ticked) {
  screenkit::playPress();
  if (!hero) {
    screenkit::toast(kHeroInfoError);
    return true;
  }
  if (m_refuseDeployed && hero->hasBattlePos()) {
    screenkit::toast(kDeployedRefused);
    return true;
  }
  m_count += ticked ? 1 : -1;
  if (m_singleChoice) {
    m_count = std::max(0, std::min(m_count, 1));
    if (m_lastTicked && m_lastTicked != row) m_lastTicked->setChecked(false);
    m_lastTicked = row;
    setSelectionNum();
    return false;
  }
  if (m_count > m_maximum) {
    screenkit::toast(kMaximumReached);
    m_count -= 1;
    return true;
  }
  setSelectionNum();
  return false;
}

bool HeroSelectScene::okSelItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  m_result.clear();
  for (HeroSelectItem* row : m_rows)
    if (row->isChecked() && row->getHero()) m_result.push_back(row->getHero()->gHeroID);
  if (m_okTarget && m_okHandler) (m_okTarget->*m_okHandler)(m_result);
  returnToCaller();
  return true;
}

bool HeroSelectScene::cancelSelItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  returnToCaller();
  return true;
}

void HeroSelectScene::clear() {
  if (m_list) {
    remove(m_list);
    delete m_list;
    m_list = nullptr;
  }
  for (HeroSelectItem* row : m_rows) delete row;
  m_rows.clear();
  removeAndDelete(this, m_emptyItem);
  m_lastTicked = nullptr;
  m_count = 0;
}

void HeroSelectScene::replaySuccess() {
  clear();
  init(m_emptyText.empty() ? nullptr : m_emptyText.c_str());
}

// ---- SoulSelectScene

SoulSelectScene::SoulSelectScene(int kindFilter, std::vector<int> ticked, std::vector<int> leftOut,
                                 int maximum)
    : m_kindFilter(kindFilter),
      m_ticked(std::move(ticked)),
      m_leftOut(std::move(leftOut)),
      m_maximum(maximum) {
  setProject(m_kit.loadPackage(kHerosPackage));
  loadMapScene(kSelectScene, true);
  m_characters = m_kit.loadPackage(kCharacterPackage);
  init();
}

SoulSelectScene::~SoulSelectScene() {
  if (m_list) {
    remove(m_list);
    delete m_list;
  }
  for (SoulSelectItem* row : m_rows) delete row;
}

void SoulSelectScene::setOkNotify(Component* target, SelectOkHandler handler) {
  m_okTarget = target;
  m_okHandler = handler;
}

void SoulSelectScene::init() {
  m_count += (int)m_ticked.size();
  setSelectionNum();
  createList();
  if (m_list) append(m_list);
  CScene* scene = getScene();
  if (CABase* ok = scene ? scene->GetSprite(kOkSprite) : nullptr)
    ok->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&SoulSelectScene::okSelItemAction));
  if (CABase* cancel = scene ? scene->GetSprite(kCancelSprite) : nullptr)
    cancel->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&SoulSelectScene::cancelSelItemAction));
}

void SoulSelectScene::createList() {
  SoulModel* model = SoulModel::sharedModel();
  std::vector<Component*> rows;
  if (model) {
    std::vector<TSoulParam*>& souls = model->getSoulParamList();
    sortSouls(souls, E_HERO_COMPARATOR_2);
    for (TSoulParam* soul : souls) {
      if (!soul || (m_kindFilter != -1 && soul->soulID != m_kindFilter) || contains(m_leftOut, soul->soulID))
        continue;
      auto* row = new SoulSelectItem(soul);
      row->setNotify(this, static_cast<SoulSelectItem::Notify>(&SoulSelectScene::soulItemSel));
      boundRow(this, row, kListElement, kRowElement);
      row->init(this, m_characters, selectElement(this, kRowElement));
      if (contains(m_ticked, soul->soulID)) row->setChecked(true);
      m_rows.push_back(row);
      rows.push_back(row);
    }
  }
  m_list = makeList(this, kListElement, rows);
}

void SoulSelectScene::setSelectionNum() {
  if (!m_countDisplay) m_countDisplay = makeCountDisplay(this, kCountElement);
  showCount(m_countDisplay, m_count, m_maximum);
}

bool SoulSelectScene::soulItemSel(int, bool ticked) {
  screenkit::playPress();
  m_count += ticked ? 1 : -1;
  if (m_count > m_maximum) {
    screenkit::toast(kMaximumReached);
    m_count -= 1;
    return false;
  }
  setSelectionNum();
  return true;
}

bool SoulSelectScene::okSelItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  m_result.clear();
  for (SoulSelectItem* row : m_rows)
    if (row->isChecked() && row->getSoul()) m_result.push_back(row->getSoul()->soulID);
  if (m_okTarget && m_okHandler) (m_okTarget->*m_okHandler)(m_result);
  returnToCaller();
  return true;
}

bool SoulSelectScene::cancelSelItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  returnToCaller();
  return true;
}

}  // namespace zelframe
