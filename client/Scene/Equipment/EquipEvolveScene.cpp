#include "client/Scene/Equipment/EquipEvolveScene.h"

#include <algorithm>

#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/Progress.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/PromiseLog.h"
#include "client/Scene/Equipment/EquipControler.h"
#include "client/Scene/Equipment/EquipSelectScene.h"
#include "client/Scene/Equipment/EquipUi.h"
#include "client/Scene/Fight/GameItem/CallFuncManager.h"
#include "client/Scene/Formular/EquipFormular.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "client/Scene/Icon/EquipIcon.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/GuideCenter.h"

namespace zelframe {

namespace {
const char* const kHerosPackage = "Heros.pakx";
const int kEvolveStrokeWidth = 3;
const int kCentred = 1;
// The "+" sprites and the cushion bases of the five slots, slot 1 first.
const int kPlusSprites[EquipEvolveScene::kSlots] = {8, 10, 7, 11, 9};
const int kCushionBases[EquipEvolveScene::kSlots] = {3, 5, 2, 6, 4};
const int kCushionChipSet = 1;
// Colour rows (colour, stroke) of the name, value, gain, points, progress.
const int kFirstColourRow = 3;
enum { kNameColour = 0, kValueColour = 2, kGainColour = 4, kPointsColour = 6, kProgressColour = 8 };
const int kQualityKeyColumn = 2, kQualityPictureColumn = 1, kRankKeyColumn = 1, kRankPictureColumn = 0;
// The effect's tree nodes.
const int kBeforeNode = 69, kAfterNode = 74;

// The bar's filled length for points of needed; none for nothing needed.
int filledLength(float fraction, int width) { return static_cast<int>(fraction * static_cast<float>(width)); }
}  // namespace

EquipEvolveScene::EquipEvolveScene(_TEquipmentPara* record)
    : m_iID(record ? record->iID : -1), m_controler(new EquipControler()) {
  m_equipment = m_kit.loadPackage(equipui::kEquipmentPackage);
  m_heros = m_kit.loadPackage(kHerosPackage);
  setProject(m_equipment);
  loadMapScene(kScene);
  if (record) m_current = *record;
  m_opening = m_current;
  init();
  for (int id : {kEvolveSprite, kBackSprite})
    if (CSprite* s = screenkit::sceneSprite(this, id))
      s->registerItemActionCallback(this,
                                    static_cast<SEL_ComponentAction>(&EquipEvolveScene::itemActionForBtn));
  GuideCenter::attachHelpButton(screenkit::sceneSprite(this, kHelpSprite));
  m_kit.observeModel<EquipModel>(this);
  m_kit.listenReconnection(this);
  zelReachMilestone("equipment-evolve-shown");
}

EquipEvolveScene::~EquipEvolveScene() { removeAll(); }

void EquipEvolveScene::removeAll() {
  removeAndDelete(this, m_icon);
  removeAndDelete(this, m_name);
  removeAndDelete(this, m_quality);
  removeAndDelete(this, m_rank);
  removeAndDelete(this, m_attr);
  clearPreview();
  removeAndDelete(this, m_progressText);
  removeAndDelete(this, m_currentBar);
  clearEquipSelection();
}

void EquipEvolveScene::init() {
  initHitIcon();
  initCushion();
  initFontColor();
  initEquipIcon(m_current.equipIconID, m_current.quality, m_current.equipLevel, m_current.iEvolutionLevel,
                m_current.equipName);
  initEquipName();
  initEquipQuality(m_current.quality, m_current.iEvolutionLevel);
  initEquipType();
  initEquipAttribute();
  initProgressBar();
}

void EquipEvolveScene::initHitIcon() {
  for (int id : kPlusSprites)
    if (CSprite* s = screenkit::sceneSprite(this, id)) {
      s->setVisible(true);
      s->registerItemActionCallback(this,
                                    static_cast<SEL_ComponentAction>(&EquipEvolveScene::addIconCallBack));
    }
}

void EquipEvolveScene::initCushion() {
  if (m_cushionsPlaced) return;
  m_cushionsPlaced = true;
  for (int i = 0; i < kSlots; ++i) {
    CABase* cushion = getBaseInChipSet(kCushionChipSet, kCushionBases[i]);
    CABase* place = getBaseInLayout(0, kFirstCushionRect + i);
    if (!cushion || !place) continue;
    cushion->setShowPriority(kCushionPriority);
    cushion->setFocusable(false);
    cushion->setPosition(place->getX(), place->getY());
    append(cushion);
  }
}

void EquipEvolveScene::initFontColor() {
  for (int i = 0; i < 10; ++i) m_colours[i] = equipui::tableColour(m_equipment, kFirstColourRow + i);
}

StringItem* EquipEvolveScene::strokedText(const std::string& gbkText, int rectId, int colour, int stroke) {
  orect r = screenkit::layoutRect(this, rectId);
  StringItem* s = screenkit::makeText(gbkText, r, r.geth(), colour);
  s->setStrokeEffect(stroke, kEvolveStrokeWidth);
  append(s);
  return s;
}

void EquipEvolveScene::initEquipIcon(int iconId, int quality, int level, int rank, const std::string& name) {
  removeAndDelete(this, m_icon);
  m_icon = new EquipIcon(name.c_str(), iconId, quality, level, rank);
  orect r = screenkit::layoutRect(this, kIconRect);
  m_icon->init(&r);
  m_icon->setPosition(r.iax, r.iay);
  append(m_icon);
}

void EquipEvolveScene::initEquipName() {
  removeAndDelete(this, m_name);
  m_name = strokedText(m_current.equipName, kNameRect, m_colours[kNameColour], m_colours[kNameColour + 1]);
}

void EquipEvolveScene::initEquipQuality(int quality, int rank) {
  removeAndDelete(this, m_quality);
  removeAndDelete(this, m_rank);
  m_quality = AbstractIcon::searchTableByColumn(m_equipment, equipui::kQualityFrameTable,
                                                equipui::qualityKey(quality, rank), kQualityKeyColumn,
                                                kQualityPictureColumn);
  if (m_quality) {
    orect r = screenkit::layoutRect(this, kQualityRect);
    m_quality->setPosition(r.iax, r.iay);
    append(m_quality);
  }
  m_rank = AbstractIcon::searchTableByColumn(m_equipment, equipui::kRankMarkTable, rank, kRankKeyColumn,
                                             kRankPictureColumn);
  if (m_rank) {
    orect r = screenkit::layoutRect(this, kRankRect);
    if (m_quality) m_rank->initBound(r.iax, r.iay, r.getw(), r.geth());
    append(m_rank);
  }
}

void EquipEvolveScene::initEquipType() {
  if (CSprite* type = screenkit::sceneSprite(this, kTypeSprite)) {
    type->SetSubIndex(equipui::typeFrame(m_current.equipType));
    type->setFocusable(false);
  }
  if (CSprite* attr = screenkit::sceneSprite(this, kAttrSprite)) {
    attr->SetSubIndex(equipui::attributeFrame(m_current.equipType));
    attr->setFocusable(false);
  }
}

void EquipEvolveScene::initEquipAttribute() {
  removeAndDelete(this, m_attr);
  m_attr = strokedText(std::to_string(equipui::mainAttribute(m_current)), kAttrRect, m_colours[kValueColour],
                       m_colours[kValueColour + 1]);
}

void EquipEvolveScene::initProgressBar() {
  const GameDBConfigProto::TRank* row = DBSearcher::sharedInstance()->searchRank(m_current.iEvolutionLevel);
  if (!row) return;
  const int needed = row->iEquipExp;
  if (needed < 0) {  // the top rank
    removeAndDelete(this, m_progressText);
    removeAndDelete(this, m_currentBar);
    removeAndDelete(this, m_previewBar);
    return;
  }
  removeAndDelete(this, m_currentBar);
  removeAndDelete(this, m_previewBar);
  orect r = screenkit::layoutRect(this, kBarRect);
  m_currentBar = new Progress(packageSprite(m_equipment, kCurrentBarSprite));
  m_previewBar = new Progress(packageSprite(m_equipment, kPreviewBarSprite));
  for (Progress* bar : {m_currentBar, m_previewBar}) bar->initBound(r.iax, r.iay, r.getw(), r.geth());
  // A rank that needs no points shows an empty bar.
  const float fraction =
      needed > 0 ? static_cast<float>(m_current.iEvolution) / static_cast<float>(needed) : 0.0f;
  m_currentBar->setProgress(filledLength(fraction, r.getw()));
  append(m_previewBar);
  append(m_currentBar);
  setProgressText(m_current.iEvolution, needed);
}

void EquipEvolveScene::setProgressText(int points, int needed) {
  removeAndDelete(this, m_progressText);
  if (needed < 0) return;
  orect r = screenkit::layoutRect(this, kProgressTextRect);
  std::string text = screenkit::gbk("进阶度：" + std::to_string(points) + "/" + std::to_string(needed));
  m_progressText = screenkit::makeText(text, r, r.geth(), m_colours[kProgressColour]);
  m_progressText->setStrokeEffect(m_colours[kProgressColour + 1], kEvolveStrokeWidth);
  m_progressText->setAlign(kCentred);
  const int w = StringItem::getGBKStringWidth(text.c_str(), static_cast<unsigned>(std::max(r.geth(), 0)));
  m_progressText->setSize(w, r.geth());
  m_progressText->setPosition(r.iax + (r.getw() - w) / 2, r.iay);
  append(m_progressText);
}

bool EquipEvolveScene::addIconCallBack(ZelNode*, ZelNode*) {
  screenkit::playPress();
  showSelectPage();
  return true;
}

const char* const EquipEvolveScene::kNoMaterial = "没有可用于进化的同名装备";

void EquipEvolveScene::showSelectPage() {
  auto* page = new EquipSelectScene(m_current.equipId, m_selected, {m_iID}, kMaterialLimit, true);
  page->initSelectList();
  // An empty picker would leave the player nothing to tick and no reason.
  if (page->rows().empty()) {
    delete page;
    screenkit::toast(kNoMaterial);
    return;
  }
  page->setOkNotify(this, static_cast<EquipSelectScene::OkCallback>(&EquipEvolveScene::okSelNotify));
  if (RootScene* root = RootScene::shareRootScene())
    root->replaceMainUI(page, POS_FROM_HEAD, opoint(0, 0), false, false);
  else
    delete page;
}

void EquipEvolveScene::okSelNotify(Component*, void* ids) {
  if (!ids) return;
  m_selected = *static_cast<std::vector<int>*>(ids);
  updateSelectEquip();
  updatePreview();
}

void EquipEvolveScene::updateSelectEquip() {
  std::vector<_TEquipmentPara*> picked;
  if (EquipModel* model = EquipModel::sharedModel()) {
    for (int id : m_selected)
      for (_TEquipmentPara* p : *model->getEquipParaInfoList())
        if (p->iID == id) {
          picked.push_back(p);
          break;
        }
  }
  for (EquipIcon* icon : m_selectIcons) {
    remove(icon);
    delete icon;
  }
  m_selectIcons.clear();
  for (size_t i = 0; i < picked.size() && i < static_cast<size_t>(kSlots); ++i) {
    const _TEquipmentPara& p = *picked[i];
    auto* icon =
        new EquipIcon(p.equipName.c_str(), p.equipIconID, p.quality, p.equipLevel, p.iEvolutionLevel);
    orect r = screenkit::layoutRect(this, kFirstSlotRect + static_cast<int>(i));
    icon->init(&r);
    icon->setPosition(r.iax, r.iay);
    icon->registerItemActionCallback(this,
                                     static_cast<SEL_ComponentAction>(&EquipEvolveScene::addIconCallBack));
    append(icon);
    m_selectIcons.push_back(icon);
  }
}

int EquipEvolveScene::getRankExp() {
  const GameDBConfigProto::TRank* row = DBSearcher::sharedInstance()->searchRank(m_current.iEvolutionLevel);
  return row ? row->iEquipExp : 0;
}

float EquipEvolveScene::getProgressPreviewPercent() {
  const int needed = getRankExp();
  if (needed == 0) return 0.0f;
  EquipFormular* f = equipui::formular();
  const int points = m_current.iEvolution + (f ? f->calcSelectEquipTotalExp() : 0);
  return std::min(1.0f, static_cast<float>(points) / static_cast<float>(needed));
}

void EquipEvolveScene::setProgressPreview() {
  const float p = getProgressPreviewPercent();
  if (p < 0) {
    removeAndDelete(this, m_progressText);
    return;
  }
  orect r = screenkit::layoutRect(this, kBarRect);
  if (!m_previewBar) {
    m_previewBar = new Progress(packageSprite(m_equipment, kPreviewBarSprite));
    m_previewBar->initBound(r.iax, r.iay, r.getw(), r.geth());
    append(m_previewBar);
  }
  m_previewBar->setProgress(filledLength(p, r.getw()));
  EquipFormular* f = equipui::formular();
  setProgressText(m_current.iEvolution + (f ? f->calcSelectEquipTotalExp() : 0), getRankExp());
}

int EquipEvolveScene::getPreviewAttributeOffsetByType(int equipType) {
  EquipFormular* f = equipui::formular();
  if (!f) return 0;
  if (equipType == 0) return f->getEquipAttackPreview() - m_current.equipAttack;
  if (equipType == 1) return f->getEquipDefensePreview() - m_current.equipDefense;
  return f->getEquipHpPreview() - m_current.equipHP;
}

void EquipEvolveScene::setPreviewAttribute(int gain) {
  removeAndDelete(this, m_gainText);
  if (gain <= 0 || !m_attr) return;
  orect r = screenkit::layoutRect(this, kAttrRect);
  const std::string attr = std::to_string(equipui::mainAttribute(m_current));
  const int w = StringItem::getGBKStringWidth(attr.c_str(), static_cast<unsigned>(std::max(r.geth(), 0)));
  orect at(r.iax + w, r.iay, r.ibx + w, r.iby);
  m_gainText = screenkit::makeText(" +" + std::to_string(gain), at, r.geth(), m_colours[kGainColour]);
  m_gainText->setStrokeEffect(m_colours[kGainColour + 1], kEvolveStrokeWidth);
  append(m_gainText);
}

void EquipEvolveScene::setEquipSelectTotalExp(int points) {
  removeAndDelete(this, m_pointsText);
  orect r = screenkit::layoutRect(this, kPointsRect);
  std::string text = screenkit::gbk("本次进阶可提高" + std::to_string(points) + "点进阶度");
  m_pointsText = screenkit::makeText(text, r, r.geth(), m_colours[kPointsColour]);
  m_pointsText->setStrokeEffect(m_colours[kPointsColour + 1], kEvolveStrokeWidth);
  const int w = StringItem::getGBKStringWidth(text.c_str(), static_cast<unsigned>(std::max(r.geth(), 0)));
  m_pointsText->setSize(w, r.geth());
  m_pointsText->setPosition(r.iax + (r.getw() - w) / 2, r.iay);
  append(m_pointsText);
}

void EquipEvolveScene::updatePreview() {
  if (EquipModel* model = EquipModel::sharedModel()) model->initPreviewLua(m_iID, &m_selected);
  setProgressPreview();
  setPreviewAttribute(getPreviewAttributeOffsetByType(m_current.equipType));
  EquipFormular* f = equipui::formular();
  const int rank = f ? f->getRankPreview() : m_current.iEvolutionLevel;
  initEquipQuality(m_current.quality, rank);
  setEquipSelectTotalExp(f ? f->calcSelectEquipTotalExp() : 0);
  initEquipIcon(m_current.equipIconID, m_current.quality, m_current.equipLevel, rank, m_current.equipName);
  // What the evolution will leave: the previewed rank and progress, the pick gone.
  if (!f || m_selected.empty()) return;
  Promise promise("equipment-evolved");
  promise.endsAt(Promise::figureKey("rank", m_iID), rank)
      .endsAt(Promise::figureKey("evolution", m_iID), f->getEvolutionPreview());
  for (int id : m_selected) promise.endsAt(Promise::figureKey("gear", id), 0);
  promise.log();
}

void EquipEvolveScene::clearEquipSelection() {
  for (EquipIcon* icon : m_selectIcons) {
    remove(icon);
    delete icon;
  }
  m_selectIcons.clear();
  m_selected.clear();
}

void EquipEvolveScene::clearPreview() {
  removeAndDelete(this, m_gainText);
  removeAndDelete(this, m_previewBar);
  removeAndDelete(this, m_pointsText);
}

bool EquipEvolveScene::itemActionForBtn(ZelNode* a, ZelNode* b) {
  CSprite* evolve = screenkit::sceneSprite(this, kEvolveSprite);
  CSprite* back = screenkit::sceneSprite(this, kBackSprite);
  const bool isEvolve = evolve && (a == evolve || b == evolve);
  const bool isBack = back && (a == back || b == back);
  if (!isEvolve && !isBack) return false;
  screenkit::playPress();
  if (isBack) {
    if (RootScene* root = RootScene::shareRootScene()) root->returnMainUI();
    return true;
  }
  if (m_selected.empty()) {
    screenkit::toast("请选择进化装备！");
    return true;
  }
  if (EquipModel* model = EquipModel::sharedModel()) model->setDstEquipID(m_iID);
  m_controler->sendEquipEvolutionReq(m_iID, m_selected);
  return true;
}

void EquipEvolveScene::refresh(const _TEquipmentPara& now) {
  m_current = now;
  clearEquipSelection();
  clearPreview();
  init();
}

void EquipEvolveScene::updateSelf(void* param) {
  const auto* p = static_cast<ObserverParam*>(param);
  if (!p || p->id != EquipModel::kNotifyEvolved) return;
  _TEquipmentPara* now = EquipControler::getEquipData(m_iID);
  if (!now) {
    screenkit::toast("进化失败!");
    return;
  }
  m_current = *now;
  showEvolveAnimation(0, 0);
  refresh(m_current);
}

void EquipEvolveScene::replaySuccess() {
  if (m_selected.empty()) return;
  EquipModel* model = EquipModel::sharedModel();
  bool allThere = true;
  for (int id : m_selected) allThere = allThere && model && model->searchEquipParaById(id);
  if (allThere) return;
  _TEquipmentPara* now = EquipControler::getEquipData(m_iID);
  if (!now) return;
  refresh(*now);
}

void EquipEvolveScene::showEvolveAnimation(int, int) {
  m_before = m_after = nullptr;
  RootScene* root = RootScene::shareRootScene();
  if (!root) return;
  orect r = screenkit::layoutRect(this, kIconRect);
  m_before = new EquipIcon(m_opening.equipName.c_str(), m_opening.equipIconID, m_opening.quality, -1,
                           m_opening.iEvolutionLevel);
  m_before->init(&r);
  m_after = new EquipIcon(m_current.equipName.c_str(), m_current.equipIconID, m_current.quality, -1,
                          m_current.iEvolutionLevel);
  m_after->init(&r);
  EvolveAnimation* page = EvolveAnimation::create();
  page->setIconAndBackComponent(m_before, m_after);
  page->showEvolveAnimation();
  root->replaceMainUI(page, POS_FROM_HEAD, opoint(0, 0), false, false);
}

// ---- the effect pages ----

EvolveAnimationBase::EvolveAnimationBase(int combiner, bool firstAt69, int priority)
    : m_combiner(combiner), m_firstAt69(firstAt69), m_priority(priority) {
  m_actions = m_kit.loadPackage(equipui::kActionsPackage);
  setProject(m_actions);
  loadMapScene(0);
  SystemManager* s = SystemManager::getSystemInstance();
  if (s && getWidth() == 0) initBound(0, 0, s->getWidth(), s->getHeight());
  if (!CallFuncManager::sharedInstance()->isExist(screenkit::kCloseCall)) {
    ScudCallFuncAction* call = ScudCallFuncAction::create(
        0, screenkit::kCloseCall,
        ZCCallFunc::create(this, callfunc_selector(EvolveAnimationBase::onCloseCallBack)), nullptr);
    if (!m_kit.namedCall<CallFuncManager>(screenkit::kCloseCall, this, call)) zcDiscardUnowned(call);
  }
}

EvolveAnimationBase::~EvolveAnimationBase() {
  if (m_container) {
    m_container->remvoveAllActions();
    remove(m_container);
    delete m_container;
  }
  delete m_first;
  delete m_second;
}

void EvolveAnimationBase::setIconAndBackComponent(Component* first, Component* second) {
  m_first = first;
  m_second = second;
}

void EvolveAnimationBase::showEvolveAnimation() {
  if (!m_first || !m_second) return;
  if (!m_container) {
    m_container = new Component();
    if (m_priority >= 0) m_container->setShowPriority(m_priority);
    append(m_container);
  }
  ZCFiniteTimeAction* end =
      ZCCallFunc::create(this, callfunc_selector(EvolveAnimationBase::onEvolveAnimationEnd));
  Component* at69 = m_firstAt69 ? m_first : m_second;
  Component* at74 = m_firstAt69 ? m_second : m_first;
  if (screenkit::runCombiner(m_actions, m_combiner, m_container, *this,
                             {{kBeforeNode, at69}, {kAfterNode, at74}}, end))
    return;
  // Without the effect the page would wait for a call that never comes:
  // it goes back at once, and a touch may close it meanwhile.
  m_closeAllowed = true;
  m_container->runAction(
      ZCCallFunc::create(this, callfunc_selector(EvolveAnimationBase::onEvolveAnimationEnd)));
}

void EvolveAnimationBase::onEvolveAnimationEnd() {
  if (m_returned) return;
  m_returned = true;
  if (RootScene* root = RootScene::shareRootScene()) root->returnMainUI();
}

void EvolveAnimationBase::onCloseCallBack() { m_closeAllowed = true; }

bool EvolveAnimationBase::touchEventUp(int x, int y) {
  if (!StudioWindow::touchEventUp(x, y) && m_closeAllowed) onEvolveAnimationEnd();
  return true;
}

}  // namespace zelframe
