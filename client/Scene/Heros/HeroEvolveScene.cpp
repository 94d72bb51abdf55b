#include "client/Scene/Heros/HeroEvolveScene.h"

#include <algorithm>
#include <string>

#include "ZEL_Framework/framework/item/widget/Progress.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Equipment/EquipEvolveScene.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "client/Scene/Formular/HeroFormular.h"
#include "client/Scene/Heros/HeroItem.h"
#include "client/Scene/Heros/HeroSelectScene.h"
#include "client/Scene/Heros/HerosController.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/Icon/HeroCardIcon.h"
#include "client/Scene/Icon/HeroIcon.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/HeroFactory.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace heroevolve {
const char* const kHeroEvolvedSound = "Effect/xisui.ogg";
const char* const kPickHero = "请选择英雄";
const char* const kGoneAfterEvolve = "抱歉，进化后读取不到英雄信息";
const char* const kProgressCaption = "进阶:";
const char* const kPointsBefore = "共提供";
const char* const kPointsAfter = "进阶点";
constexpr unsigned kProgressColour = 0xFFFFFFFF, kProgressStroke = 0xFF3A4E23;
constexpr unsigned kPointsColour = 0xFF7B7B7B, kPointsStroke = 0xFF242828;
constexpr int kHeroStrokeWidth = 2;
constexpr int kProgressRaise = 3;
constexpr int kMaterialLimit = 5;
// The "+" sprites and the cushion bases (chip set 1) of slots 1 to 5.
const int kHeroPlusSprites[HeroEvolveScene::kSlots] = {5, 2, 1, 4, 6};
const int kHeroCushionBases[HeroEvolveScene::kSlots] = {10, 8, 7, 9, 11};
constexpr int kCushionChipSet = 1;

HeroFormular* heroFormular() {
  FormularHolder* h = FormularHolder::shareInstance();
  return h ? h->getHeroFormular() : nullptr;
}

// The bar's filled length for a fraction of the base.
int filled(float fraction, int width) { return static_cast<int>(static_cast<float>(width) * fraction); }
}  // namespace heroevolve

using namespace heroevolve;
using heroitem::kHerosPackage;

HeroEvolveScene::HeroEvolveScene(THeroParam* hero)
    : m_heros(m_kit.loadPackage(kHerosPackage)), m_characters(m_kit.loadPackage(kCharacterPackage)) {
  setProject(m_heros);
  loadMapScene(kEvolveScene);
  if (hero) {
    m_gHeroID = hero->gHeroID;
    m_snapshot = *hero;
  }
  init();
  setHasPlayerInfo(false);
  sethasFuncBar(false);
  m_kit.listenReconnection(this);
}

HeroEvolveScene::~HeroEvolveScene() {
  // Going, the screen ends the preview of a formula holder that still
  // exists; it makes none of its own just to clear it.
  if (FormularHolder::existingInstance()) {
    clearPreview();
  } else {
    clearHeroSelection();
    removeAndDelete(this, m_pointsText);
  }
  removeAndDelete(this, m_previewBar);
  removeAndDelete(this, m_currentBar);
  removeAndDelete(this, m_progressText);
  removeAndDelete(this, m_card);
  delete m_cardWindow;
}

THeroParam* HeroEvolveScene::record() const { return HeroModel::getHeroParam(m_gHeroID); }

CABase* HeroEvolveScene::layout(int id) { return heroitem::element(this, 0, id); }

void HeroEvolveScene::init() {
  m_kit.observeModel<HeroModel>(this);
  CScene* scene = getScene();
  auto on = [this, scene](int id, SEL_ComponentAction action) {
    if (CABase* s = scene ? scene->GetSprite(id) : nullptr) s->registerItemActionCallback(this, action);
  };
  on(kEvolveSprite, static_cast<SEL_ComponentAction>(&HeroEvolveScene::okSelItemAction));
  on(kBackSprite, static_cast<SEL_ComponentAction>(&HeroEvolveScene::cancelSelItemAction));
  GuideCenter::attachHelpButton(scene ? scene->GetSprite(kHelpSprite) : nullptr);
  setHitIcon();
  setCushion();
  setCardIcon();
  setProgress(layout(kBarElement));
  setEvolveScalar(layout(kProgressTextElement));
}

void HeroEvolveScene::setHitIcon() {
  CScene* scene = getScene();
  // The scene's own cushions lie over the plus signs: a tap on a free slot
  // goes through them to its plus.
  for (int id : kHeroCushionBases)
    for (CABase* c : getBaseListInLayout(getTouchLayer(), id)) c->setFocusable(false);
  for (int id : kHeroPlusSprites)
    if (CABase* s = scene ? scene->GetSprite(id) : nullptr) {
      s->setVisible(true);
      s->registerItemActionCallback(this,
                                    static_cast<SEL_ComponentAction>(&HeroEvolveScene::headActionCallback));
    }
}

void HeroEvolveScene::setCushion() {
  if (m_cushionsPlaced) return;
  m_cushionsPlaced = true;
  for (int i = 0; i < kSlots; ++i) {
    CABase* cushion = getBaseInChipSet(kCushionChipSet, kHeroCushionBases[i]);
    CABase* place = getBaseInLayout(0, kFirstCushionElement + i);
    if (!cushion || !place) continue;
    cushion->setShowPriority(kCushionPriority);
    cushion->setFocusable(false);
    cushion->setPosition(place->getX(), place->getY());
    append(cushion);
  }
}

void HeroEvolveScene::setCardIcon() {
  THeroHeadCardParam card;
  card.setValueWithHeroParam(&m_snapshot);
  if (!m_cardWindow) {
    m_cardWindow = new StudioWindow();
    m_cardWindow->setProject(m_characters);
    m_cardWindow->loadMapScene(0);
  }
  if (!m_card) {
    m_card = new HeroCardIcon(this, m_cardWindow, card);
    if (CABase* e = layout(kCardElement)) m_card->setPosition(e->getX(), e->getY());
    append(m_card);
  }
}

int HeroEvolveScene::rankNeed(bool* found) const {
  DBSearcher* db = DBSearcher::sharedInstance();
  const GameDBConfigProto::TRank* row = db ? db->searchRank(m_snapshot.rank) : nullptr;
  if (found) *found = row != nullptr;
  return row ? row->iGenExp : 0;
}

int HeroEvolveScene::evolvedPoints() const {
  HeroFormular* f = heroFormular();
  return f && !m_selected.empty() ? f->getEvolvedHerosExp() : 0;
}

// A rank that needs no points (or a table that says less) leaves the bar
// empty rather than dividing by it.
float HeroEvolveScene::getProgressPercent() {
  const int need = rankNeed(nullptr);
  if (need <= 0) return 0.0f;
  return static_cast<float>(m_snapshot.evolution) / static_cast<float>(need);
}

float HeroEvolveScene::getProgressPreviewPercent() {
  const int need = rankNeed(nullptr);
  if (need <= 0) return 0.0f;
  return std::min(1.0f,
                  static_cast<float>(m_snapshot.evolution + evolvedPoints()) / static_cast<float>(need));
}

void HeroEvolveScene::setProgress(CABase* base) {
  if (!base) return;
  if (!m_currentBar) {
    m_currentBar = new Progress(packageSprite(m_heros, kCurrentBarSprite));
    m_currentBar->initBound(base->getX(), base->getY(), base->getWidth(), base->getHeight());
  }
  m_currentBar->setProgress(filled(getProgressPercent(), base->getWidth()));
  if (getComponentIndexOf(m_currentBar) < 0) append(m_currentBar);
}

void HeroEvolveScene::setProgressPreview(CABase* base) {
  if (m_previewBar && getComponentIndexOf(m_previewBar) >= 0) remove(m_previewBar);
  if (!base) return;
  if (!m_previewBar) {
    m_previewBar = new Progress(packageSprite(m_heros, kPreviewBarSprite));
    m_previewBar->initBound(base->getX(), base->getY(), base->getWidth(), base->getHeight());
  }
  THeroParam* hero = record();
  const bool ranksUp = hero && hero->isPreviewRankGreater();
  m_previewBar->setProgress(ranksUp ? base->getWidth()
                                    : filled(getProgressPreviewPercent(), base->getWidth()));
  const int at = m_currentBar ? getComponentIndexOf(m_currentBar) : -1;
  if (at >= 0)
    insert(m_previewBar, at);  // beneath the current bar
  else
    append(m_previewBar);
}

void HeroEvolveScene::setEvolveScalar(CABase* base) {
  removeAndDelete(this, m_progressText);
  if (!base) return;
  bool found = false;
  const int need = rankNeed(&found);
  std::string text =
      screenkit::gbk(kProgressCaption) + std::to_string(m_snapshot.evolution + evolvedPoints());
  if (found) text += "/" + std::to_string(need);
  m_progressText = HeroFactory::makeSingleStrokeText(base, text.c_str(), (int)kProgressColour,
                                                     (int)kProgressStroke, kHeroStrokeWidth);
  if (!m_progressText) return;
  m_progressText->setPosition(base->getX() + (base->getWidth() - m_progressText->getWidth()) / 2,
                              base->getY() - kProgressRaise);
  append(m_progressText);
}

void HeroEvolveScene::setEvolvePoint(CABase* base) {
  removeAndDelete(this, m_pointsText);
  if (!base) return;
  m_pointsText =
      HeroFactory::makeSingleStrokeText(base, "", (int)kPointsColour, (int)kPointsStroke, kHeroStrokeWidth);
  if (!m_pointsText) return;
  m_pointsText->setSize(0, 0);
  const std::string text =
      screenkit::gbk(kPointsBefore) + std::to_string(evolvedPoints()) + screenkit::gbk(kPointsAfter);
  m_pointsText->setString(text.c_str());
  const int w =
      StringItem::getGBKStringWidth(text.c_str(), static_cast<unsigned>(std::max(base->getHeight(), 0)));
  m_pointsText->setSize(w, base->getHeight());
  m_pointsText->setPosition(base->getX() + (base->getWidth() - w) / 2, base->getY());
  append(m_pointsText);
}

bool HeroEvolveScene::headActionCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  showHeroSelectionScene();
  return true;
}

void HeroEvolveScene::showHeroSelectionScene() {
  auto* scene = new HeroSelectScene(m_snapshot.heroID, m_selected, {m_gHeroID}, kMaterialLimit,
                                    E_HERO_COMPARATOR_2, false, true, nullptr);
  scene->setOkNotify(this, static_cast<SelectOkHandler>(&HeroEvolveScene::okSelNotify));
  if (RootScene* root = RootScene::isInitialized() ? RootScene::shareRootScene() : nullptr)
    root->replaceMainUI(scene, POS_FROM_HEAD, opoint(0, 0), false, false);
  else
    delete scene;
}

void HeroEvolveScene::okSelNotify(std::vector<int>& ids) {
  clearPreview();
  m_selected = ids;
  updatePreview();
}

void HeroEvolveScene::updatePreview() {
  THeroParam* hero = record();
  if (!hero) return;
  hero->initPreviewLua(m_selected);
  setHeroSelection();
  THeroHeadCardParam card;
  card.hasPreview = hero->getRankPreview() > hero->rank;
  card.setValueWithHeroParam(hero);
  if (m_card) m_card->updateForEvolve(card);
  setProgressPreview(layout(kBarElement));
  setEvolvePoint(layout(kPointsElement));
  setEvolveScalar(layout(kProgressTextElement));
}

void HeroEvolveScene::setHeroSelection() {
  if (m_selected.empty()) return;
  clearHeroSelection();
  for (size_t i = 0; i < m_selected.size() && i < static_cast<size_t>(kSlots); ++i) {
    THeroHeadParam head;
    head.setValue(HeroModel::getHeroParam(m_selected[i]), nullptr);
    CABase* e = layout(kFirstIconElement + static_cast<int>(i));
    if (!e) continue;
    const orect r(e->getX(), e->getY(), e->getX() + e->getWidth(), e->getY() + e->getHeight());
    auto* icon = new HeroIcon();
    icon->set(this, r, false, &head);
    icon->registerItemActionCallback(this,
                                     static_cast<SEL_ComponentAction>(&HeroEvolveScene::headActionCallback));
    icon->initBound(r.iax, r.iay, r.getw(), r.geth());
    append(icon);
    m_selectIcons.push_back(icon);
  }
}

void HeroEvolveScene::clearHeroSelection() {
  for (HeroIcon* icon : m_selectIcons) {
    if (getComponentIndexOf(icon) >= 0) remove(icon);
    delete icon;
  }
  m_selectIcons.clear();
}

void HeroEvolveScene::clearPreview() {
  clearHeroSelection();
  if (m_card) m_card->clearPreview();
  if (m_previewBar && getComponentIndexOf(m_previewBar) >= 0) remove(m_previewBar);
  removeAndDelete(this, m_pointsText);
  if (THeroParam* hero = record()) hero->clearLua();
  m_selected.clear();
}

bool HeroEvolveScene::okSelItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (m_selected.empty()) {
    screenkit::toast(kPickHero);
    return true;
  }
  HerosController::sendHeroEvolutionReq(m_gHeroID, m_selected);
  return true;
}

bool HeroEvolveScene::cancelSelItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (RootScene::isInitialized()) RootScene::shareRootScene()->returnMainUI();
  return true;
}

// Only a change of this hero (its rank or points, or its going) is the
// evolution's result: the hero model also tells of equipment and skills.
void HeroEvolveScene::updateSelf(void*) {
  if (m_replay) return;
  THeroParam* hero = record();
  if (!hero) {
    screenkit::toast(kGoneAfterEvolve);
    return;
  }
  if (hero->rank == m_snapshot.rank && hero->evolution == m_snapshot.evolution) return;
  showEvolveAnimation();
  m_snapshot = *hero;
  setHitIcon();
  clearPreview();
  updateEvoleHero();
}

void HeroEvolveScene::showEvolveAnimation() {
  // The effect page freed the cards of the last effect when it went.
  m_before = m_after = nullptr;
  THeroParam* hero = record();
  if (!hero || !m_cardWindow) return;
  THeroHeadCardParam before;
  before.iconID = m_snapshot.iconID;
  before.category = m_snapshot.category;
  before.evolutionLevel = m_snapshot.rank;
  THeroHeadCardParam after;
  after.iconID = hero->iconID;
  after.category = hero->category;
  after.evolutionLevel = hero->rank;
  m_before = new HeroCardIcon(m_cardWindow, m_cardWindow, before);
  m_after = new HeroCardIcon(m_cardWindow, m_cardWindow, after);
  EvolveAnimationBig* page = EvolveAnimationBig::create();
  page->setIconAndBackComponent(m_after, m_before);
  page->showEvolveAnimation();
  if (RootScene* root = RootScene::isInitialized() ? RootScene::shareRootScene() : nullptr) {
    root->replaceMainUI(page, POS_FROM_HEAD, opoint(0, 0), false, false);
  } else {
    delete page;
    m_before = m_after = nullptr;
  }
  PLAY_EFFECT(kHeroEvolvedSound);
}

void HeroEvolveScene::updateEvoleHero() {
  THeroHeadCardParam card;
  card.hasPreview = false;
  card.setValueWithHeroParam(&m_snapshot);
  if (m_card) m_card->update(card);
  setProgress(layout(kBarElement));
  setEvolveScalar(layout(kProgressTextElement));
}

bool HeroEvolveScene::containHeros(const std::vector<int>& ids) const {
  if (ids.empty()) return false;
  for (int id : ids)
    if (!HeroModel::getHeroParam(id)) return false;
  return true;
}

void HeroEvolveScene::replayStart() { m_replay = true; }

void HeroEvolveScene::replaySuccess() {
  if (!m_replay) return;
  m_replay = false;
  if (m_selected.empty()) return;
  THeroParam* hero = record();
  if (!hero) {
    if (RootScene::isInitialized()) RootScene::shareRootScene()->returnMainUI();
    return;
  }
  m_snapshot = *hero;
  std::vector<int> kept = m_selected;
  clearPreview();
  if (containHeros(kept)) {
    m_selected = kept;
    updatePreview();
  } else {
    setHitIcon();
    updateEvoleHero();
  }
}

}  // namespace zelframe
