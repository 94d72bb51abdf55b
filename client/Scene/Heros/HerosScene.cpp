#include "client/Scene/Heros/HerosScene.h"

#include <algorithm>

#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/DataCenter/DataRecords.h"
#include "client/Scene/DataCenter/DataSources.h"
#include "client/Scene/Heros/HeroDetailScene.h"
#include "client/Scene/Heros/HeroEvolveScene.h"
#include "client/Scene/Heros/HeroItem.h"
#include "client/Scene/Heros/HeroSelectScene.h"
#include "client/Scene/Heros/HeroTreeScene.h"
#include "client/Scene/Heros/RaiseScene.h"
#include "client/Scene/Heros/RecuitAnimation.h"
#include "client/Scene/Heros/TransitionScene.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/Icon/HeroCardIcon.h"
#include "client/Scene/Icon/HeroIcon.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ListEntryAction.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/StringItemUtils.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace herosscreen {
namespace gs = GameSvrClientProto;
const char* const kNoHeroDetail = "错误：找不到英雄详细信息";
const char* const kNoSoulDetail = "错误：找不到魂魄详细信息";
const char* const kNoEvolveHero = "抱歉，找不到英雄进化信息";
constexpr int kIdSlot = 0;
// The recruited hero's name, in the card's stats panel (a recruit card shows
// no values there), in the card's value colour.
constexpr int kRecruitNameHeight = 36, kRecruitNameAlign = 1;  // centred
constexpr int kShowPriority = -1;

RootScene* root() { return RootScene::isInitialized() ? RootScene::shareRootScene() : nullptr; }

void push(Component* page) {
  if (RootScene* r = root())
    r->replaceMainUI(page, POS_FROM_HEAD, opoint(0, 0), false, false);
  else
    delete page;
}

orect rowBounds(CABase* list, CABase* row) {
  if (!list || !row) return orect(0, 0, 0, 0);
  const int x = row->getX() - list->getX(), y = row->getY();
  return orect(x, y, x + row->getWidth(), y + row->getHeight());
}
}  // namespace herosscreen

using heroitem::kHerosPackage;

HerosScene::HerosScene()
    : m_heros(m_kit.loadPackage(kHerosPackage)), m_characters(m_kit.loadPackage(kCharacterPackage)) {
  setProject(m_heros);
  loadMapScene(kHerosScene);
  init();
  setShowPriority(herosscreen::kShowPriority);
  m_kit.observeModel<HeroModel>(this);
}

HerosScene::~HerosScene() {
  clearHeroList();
  clearSoulList();
  delete m_recruitCard;
  delete m_cardWindow;
  purgeHeroTree();
}

void HerosScene::init() {
  m_controller.onChart([this](const herosscreen::gs::TGetGeneralChartRsp& chart) { showChart(chart); });
  CScene* scene = getScene();
  const struct {
    int id;
    SEL_ComponentAction action;
    bool tab;
  } buttons[] = {{kHeroTab, static_cast<SEL_ComponentAction>(&HerosScene::heroTabCallback), true},
                 {kSoulTab, static_cast<SEL_ComponentAction>(&HerosScene::ghostTabCallback), true},
                 {kTreeTab, static_cast<SEL_ComponentAction>(&HerosScene::heroTreeTabCallback), true},
                 {kTransferSprite, static_cast<SEL_ComponentAction>(&HerosScene::transitionCallback), false}};
  for (const auto& b : buttons) {
    CABase* s = scene ? scene->GetSprite(b.id) : nullptr;
    if (!s) continue;
    s->registerItemActionCallback(this, b.action);
    if (b.tab)
      if (CSprite* sprite = dynamic_cast<CSprite*>(s)) sprite->setClickAni(false);
  }
  updateHeroList();
  updateSoulList();
}

int HerosScene::idOf(ZelNode* sender) {
  Component* c = dynamic_cast<Component*>(sender);
  return c ? c->getIntValue(herosscreen::kIdSlot) : -1;
}

// ---- lists

void HerosScene::clearHeroList() {
  if (m_heroList) {
    m_heroList->remvoveAllActions();
    m_heroList->removeAllListItem();
    if (getComponentIndexOf(m_heroList) >= 0) remove(m_heroList);
  }
  for (HeroListItem* row : m_heroRows) delete row;
  m_heroRows.clear();
  delete m_heroList;
  m_heroList = nullptr;
}

void HerosScene::clearSoulList() {
  if (m_soulList) {
    m_soulList->remvoveAllActions();
    m_soulList->removeAllListItem();
    if (getComponentIndexOf(m_soulList) >= 0) remove(m_soulList);
  }
  for (SoulListItem* row : m_soulRows) delete row;
  m_soulRows.clear();
  delete m_soulList;
  m_soulList = nullptr;
}

void HerosScene::updateHeroList() {
  HeroModel* model = HeroModel::sharedModel();
  if (model) model->setDataChanged(false);
  clearHeroList();
  std::vector<Component*> rows;
  if (model) {
    std::vector<THeroParam*>& heroes = model->getHeroParamList();
    sortHeroes(heroes, E_HERO_COMPARATOR_1);
    for (THeroParam* hero : heroes)
      if (hero)
        if (HeroListItem* row = createHeroListItem(hero)) rows.push_back(row);
  }
  CABase* area = heroitem::element(this, 0, kListElement);
  m_heroList = new List();
  if (area) m_heroList->initBound(area->getX(), area->getY(), area->getWidth(), area->getHeight());
  m_heroList->setList(0, rows);
  m_heroList->setVisible(m_tab == ETabHero_Hero);
  append(m_heroList);
}

void HerosScene::updateSoulList() {
  SoulModel* model = SoulModel::sharedModel();
  if (model) model->setDataChanged(false);
  clearSoulList();
  std::vector<Component*> rows;
  if (model) {
    std::vector<TSoulParam*>& souls = model->getSoulParamList();
    sortSouls(souls, E_HERO_COMPARATOR_1);
    for (TSoulParam* soul : souls)
      if (soul)
        if (SoulListItem* row = createSoulListItem(soul)) rows.push_back(row);
  }
  CABase* area = heroitem::element(this, 0, kListElement);
  m_soulList = new List();
  if (area) m_soulList->initBound(area->getX(), area->getY(), area->getWidth(), area->getHeight());
  m_soulList->setList(0, rows);
  m_soulList->setVisible(m_tab == ETabHero_Soul);
  append(m_soulList);
}

HeroListItem* HerosScene::createHeroListItem(THeroParam* hero) {
  auto* row = new HeroListItem(hero);
  CABase* list = heroitem::element(this, 0, kListElement);
  CABase* area = heroitem::element(this, 0, kRowElement);
  const orect r = herosscreen::rowBounds(list, area);
  row->initBound(r.iax, r.iay, r.getw(), r.geth());
  row->init(this, m_characters, area);
  registerHeroListItemEvent(row, hero->gHeroID);
  m_heroRows.push_back(row);
  return row;
}

void HerosScene::registerHeroListItemEvent(HeroListItem* row, int gHeroID) {
  auto wire = [this, gHeroID](Component* part, SEL_ComponentAction action) {
    if (!part) return;
    part->setIntValue(herosscreen::kIdSlot, gHeroID);
    part->registerItemActionCallback(this, action);
  };
  wire(row->getHead(), static_cast<SEL_ComponentAction>(&HerosScene::heroHeadCallback));
  wire(row->getEvolveBtn(), static_cast<SEL_ComponentAction>(&HerosScene::heroEvoCallback));
  wire(row->getRaiseButton(), static_cast<SEL_ComponentAction>(&HerosScene::heroRaiseCallback));
}

SoulListItem* HerosScene::createSoulListItem(TSoulParam* soul) {
  auto* row = new SoulListItem(soul);
  CABase* list = heroitem::element(this, 0, kListElement);
  CABase* area = heroitem::element(this, 0, kRowElement);
  const orect r = herosscreen::rowBounds(list, area);
  row->initBound(r.iax, r.iay, r.getw(), r.geth());
  row->init(this, m_characters, area);
  registerSoulListItemEvent(row, soul->soulID);
  m_soulRows.push_back(row);
  return row;
}

void HerosScene::registerSoulListItemEvent(SoulListItem* row, int soulID) {
  auto wire = [this, soulID](Component* part, SEL_ComponentAction action) {
    if (!part) return;
    part->setIntValue(herosscreen::kIdSlot, soulID);
    part->registerItemActionCallback(this, action);
  };
  wire(row->getHead(), static_cast<SEL_ComponentAction>(&HerosScene::soulHeadCallback));
  wire(row->getEnlistButton(), static_cast<SEL_ComponentAction>(&HerosScene::soulEnlistCallback));
}

bool HerosScene::excuteListAction(List* list, _HERO_ITEM_TYPE type) {
  if (!list || list->empty()) return false;
  Component* first = list->getList().front();
  HeroItem* row = type == HERO_ITEM_TYPE_HERO ? static_cast<HeroItem*>(dynamic_cast<HeroListItem*>(first))
                                              : static_cast<HeroItem*>(dynamic_cast<SoulListItem*>(first));
  if (!row) return false;
  list->remvoveAllActions();
  list->runAction(ListEntryAction::create(list, row->getIconRect(), kEntrySeconds));
  return true;
}

// ---- tabs

bool HerosScene::heroTabCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  changeTab(ETabHero_Hero);
  return true;
}

bool HerosScene::ghostTabCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  changeTab(ETabHero_Soul);
  return true;
}

bool HerosScene::heroTreeTabCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  changeTab(ETabHero_Tree);
  return true;
}

void HerosScene::changeTab(int tab) {
  if (tab == m_tab || tab < ETabHero_Hero || tab > ETabHero_Tree) return;
  int frames[3] = {0, 0, 0};
  if (tab == ETabHero_Hero) {
    if (m_heroList) m_heroList->setVisible(true);
    excuteListAction(m_heroList, HERO_ITEM_TYPE_HERO);
    if (m_soulList) m_soulList->setVisible(false);
    purgeHeroTree();
  } else if (tab == ETabHero_Soul) {
    if (m_heroList) m_heroList->setVisible(false);
    purgeHeroTree();
    if (m_soulList) m_soulList->setVisible(true);
    excuteListAction(m_soulList, HERO_ITEM_TYPE_SOUL);
    frames[0] = frames[1] = 1;
  } else {
    updateHeroTree();
    if (m_heroList) m_heroList->setVisible(false);
    if (m_soulList) m_soulList->setVisible(false);
    if (m_tree) m_tree->setVisible(true);
    frames[0] = frames[2] = 1;
  }
  CScene* scene = getScene();
  const int ids[3] = {kHeroTab, kSoulTab, kTreeTab};
  for (int i = 0; i < 3; ++i)
    if (CSprite* s = dynamic_cast<CSprite*>(scene ? scene->GetSprite(ids[i]) : nullptr))
      s->SetSubIndex(frames[i]);
  m_tab = tab;
}

// ---- row callbacks

bool HerosScene::heroHeadCallback(ZelNode* sender, ZelNode*) {
  screenkit::playPress();
  THeroParam* hero = HeroModel::getHeroParam(idOf(sender));
  if (!hero) {
    screenkit::toast(herosscreen::kNoHeroDetail);
    return true;
  }
  (new HeroDetailScene(HeroDetailScene::SCENE_STATE_HEROS, hero))->showOverRoot();
  return true;
}

bool HerosScene::soulHeadCallback(ZelNode* sender, ZelNode*) {
  screenkit::playPress();
  TSoulParam* soul = SoulModel::getSoulParam(idOf(sender));
  if (!soul) {
    screenkit::toast(herosscreen::kNoSoulDetail);
    return true;
  }
  soul->initDetailInfo();
  (new HeroDetailScene(HeroDetailScene::SCENE_STATE_HEROS, soul))->showOverRoot();
  return true;
}

bool HerosScene::heroEvoCallback(ZelNode* sender, ZelNode*) {
  screenkit::playPress();
  THeroParam* hero = HeroModel::getHeroParam(idOf(sender));
  if (!hero) {
    screenkit::toast(herosscreen::kNoEvolveHero);
    return true;
  }
  herosscreen::push(new HeroEvolveScene(hero));
  return true;
}

bool HerosScene::heroRaiseCallback(ZelNode* sender, ZelNode*) {
  screenkit::playPress();
  if (THeroParam* hero = HeroModel::getHeroParam(idOf(sender))) herosscreen::push(new RaiseScene(hero));
  return true;
}

bool HerosScene::soulEnlistCallback(ZelNode* sender, ZelNode*) {
  screenkit::playPress();
  const int id = idOf(sender);
  // The controller's send shows the network wait.
  if (SoulModel::getSoulParam(id)) HerosController::sendSoulRecruitReq(id);
  return true;
}

bool HerosScene::transitionCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  herosscreen::push(new TransitionScene());
  return true;
}

// ---- frame, visibility, atlas

void HerosScene::handle(float dt) {
  SceneBase::handle(dt);
  HeroModel* heroes = HeroModel::sharedModel();
  if (heroes && heroes->isDataChanged()) {
    updateHeroList();
    excuteListAction(m_heroList, HERO_ITEM_TYPE_HERO);
  }
  SoulModel* souls = SoulModel::sharedModel();
  if (souls && souls->isDataChanged()) updateSoulList();
}

void HerosScene::showNotify() {
  SceneBase::showNotify();
  HeroModel* heroes = HeroModel::sharedModel();
  SoulModel* souls = SoulModel::sharedModel();
  if (m_tab == ETabHero_Hero && !(heroes && heroes->isDataChanged()))
    excuteListAction(m_heroList, HERO_ITEM_TYPE_HERO);
  if (m_tab == ETabHero_Soul && !(souls && souls->isDataChanged()))
    excuteListAction(m_soulList, HERO_ITEM_TYPE_SOUL);
  if (m_tab == ETabHero_Tree) updateHeroTree();
}

void HerosScene::hideNotify() {
  SceneBase::hideNotify();
  purgeHeroTree();
}

void HerosScene::updateHeroTree() {
  if (!m_tree) {
    m_tree = new HeroTreeScene();
    if (CABase* area = heroitem::element(this, 0, kListElement))
      m_tree->initBound(area->getX(), area->getY(), area->getWidth(), area->getHeight());
    append(m_tree);
  }
  if (m_tree->isRefreshNeeded()) {
    m_tree->clear();
    HerosController::sendHeroChartReq();
  }
}

void HerosScene::purgeHeroTree() {
  if (!m_tree) return;
  if (getComponentIndexOf(m_tree) >= 0) remove(m_tree);
  delete m_tree;
  m_tree = nullptr;
}

void HerosScene::showChart(const herosscreen::gs::TGetGeneralChartRsp& chart) {
  if (!m_tree) return;
  m_tree->setRefreshNeeded(false);
  m_tree->updateUI(chart.vecGeneralChartState);
}

void HerosScene::updateSelf(void* param) {
  auto* p = static_cast<ObserverParam*>(param);
  HeroModel* heroes = HeroModel::sharedModel();
  if (!p || !p->self || !heroes || p->self != static_cast<Observable*>(heroes)) return;
  if (m_tree) m_tree->setRefreshNeeded(true);
  if (p->id != HERODATASOURCE_NOTIFY_SOUL_RECRUIT) return;
  WaitingAnimation::notifyDispose();
  const auto* added = noticeChange<HeroesChanged>(p).added;
  if (added && !added->empty()) showRecruitAnimation(HeroModel::getHeroParam(added->front().iID));
}

void HerosScene::showRecruitAnimation(THeroParam* hero) {
  if (!hero) return;
  if (!m_cardWindow) {
    m_cardWindow = new StudioWindow();
    m_cardWindow->setProject(m_characters);
    m_cardWindow->loadMapScene(0);
  }
  delete m_recruitCard;
  m_recruitCard = nullptr;
  THeroHeadCardParam card;
  card.iconID = hero->iconID;
  card.category = hero->category;
  card.evolutionLevel = hero->rank;
  m_recruitCard = new HeroCardIcon(this, m_cardWindow, card);
  if (CABase* panel = heroitem::element(m_cardWindow, 0, HeroCardIcon::kStatsElement))
    StringItemUtils::appendString(
        m_recruitCard, hero->heroName,
        orect(panel->getX(), panel->getY() + (panel->getHeight() - herosscreen::kRecruitNameHeight) / 2,
              panel->getWidth(), herosscreen::kRecruitNameHeight),
        HeroCardIcon::kValueColour, herosscreen::kRecruitNameAlign, true);
  RecuitAnimation* animation = RecuitAnimation::create();
  animation->setIconComponent(m_recruitCard);
  animation->showRecuitAnimation();
  herosscreen::push(animation);
}

}  // namespace zelframe
