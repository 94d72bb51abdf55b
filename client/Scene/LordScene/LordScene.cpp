#include "client/Scene/LordScene/LordScene.h"

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/LordScene/LordFateLockScene.h"
#include "client/Scene/LordScene/LordPanels.h"
#include "client/Scene/LordScene/LordSceneInfo.h"
#include "client/Scene/LordScene/LordSceneSkill.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/GuideCenter.h"
#include "base/util/TextUtil.h"

namespace zelframe {

namespace {

const char* const kLordPageLogTag = "LordScene";
const int kLordPagePriority = -1;
const int kLordTabLayer = 1;
const int kLordTabChosen = 1, kLordTabOther = 0;

int lordPageLevel() {
  ModelManager* mm = ModelManager::existingInstance();
  LordModel* lord = mm ? mm->getLordModel() : nullptr;
  return lord ? lord->getLordParam().iLevel : 0;
}

bool lordPageGuided(int mask) {
  GuideCenter* guide = GuideCenter::sharedInstance();
  return guide && guide->hasGuided(mask);
}

int lordPageVariable(int id, int fallback) {
  DBSearcher* db = DBSearcher::sharedInstance();
  const GameDBConfigProto::TGlobalVariable* row = db ? db->searchGlobalVariable(id) : nullptr;
  if (!row || row->sParam.empty()) return fallback;
  return TextUtil::strToInt(row->sParam);
}

}  // namespace

LordScene::LordScene(eLordTabIndex tab) {
  if (CProject* p = m_kit.loadPackage(lordskill::kPackage)) setProject(p);
  loadMapScene(kScene);
  // Its background fills the page: the main screen's own under it is left
  // unpainted, and so is the page's under the panel shown.
  setOpaque(true);
  m_tab = kNoTab;
  loadGlobalVariables();
  initDisplay(tab);
  const struct {
    int sprite;
    SEL_ComponentAction call;
  } tabs[] = {{kInfoSprite, static_cast<SEL_ComponentAction>(&LordScene::lordInfoItemAction)},
              {kSkillSprite, static_cast<SEL_ComponentAction>(&LordScene::lordSkillItemAction)},
              {kPositionSprite, static_cast<SEL_ComponentAction>(&LordScene::lordPositionItemAction)},
              {kPositionGuideSprite, static_cast<SEL_ComponentAction>(&LordScene::lordPositionItemAction)},
              {kPalaceSprite, static_cast<SEL_ComponentAction>(&LordScene::lordPalaceItemAction)}};
  for (const auto& t : tabs)
    if (CSprite* s = tabSprite(t.sprite)) s->registerItemActionCallback(this, t.call);
  setShowPriority(kLordPagePriority);
}

LordScene::~LordScene() {
  removePanels();
  delete m_info;
  delete m_skill;
  delete m_position;
  delete m_palace;
  removeAll();
}

CSprite* LordScene::tabSprite(int id) { return dynamic_cast<CSprite*>(getBaseInLayout(kLordTabLayer, id)); }

void LordScene::loadGlobalVariables() {
  m_positionLevel = lordPageVariable(kPositionLevelVariable, kDefaultPositionLevel);
  m_palaceLevel = lordPageVariable(kPalaceLevelVariable, kDefaultPalaceLevel);
}

void LordScene::initDisplay(int tab) {
  showTabByIndex(tab);
  closeDialogs();
}

void LordScene::closeDialogs() {
  for (int i = getPopComponentsCount() - 1; i >= 0; --i)
    if (auto* dialog = dynamic_cast<StudioDialog*>(getPopComponent(i))) dialog->dispose();
  // The lord's own dialogs open on the system root.
  Component* root = SystemManager::getRoot();
  for (int i = root ? root->getPopComponentsCount() - 1 : -1; i >= 0; --i) {
    Component* pop = root->getPopComponent(i);
    if (auto* info = dynamic_cast<LordSceneSkillInfo*>(pop)) {
      info->dispose();
    } else if (auto* fates = dynamic_cast<LordFateLockScene*>(pop)) {
      if (auto* window = dynamic_cast<StudioWindow*>(root)) window->setNeedShadow(false);
      fates->dispose();
    }
  }
}

void LordScene::showTabByIndex(int tab) {
  switch (tab) {
    case LORD_TAB_INFO: showLordSceneInfo(); break;
    case LORD_TAB_SKILL: showLordSceneSkill(); break;
    case LORD_TAB_POSITION: showLordScenePosition(); break;
    case LORD_TAB_PALACE: showLordScenePalace(); break;
    default: break;
  }
}

void LordScene::showNotify() {
  SceneBase::showNotify();
  initDisplay(m_tab);
  if (m_tab == LORD_TAB_INFO)
    if (GuideCenter* guide = GuideCenter::sharedInstance()) guide->onLordSceneShowed();
  updateEntryState();
  zelReachMilestone("lord-shown");
}

void LordScene::hideNotify() {
  SceneBase::hideNotify();
  removePanels();
}

void LordScene::removePanels() {
  for (StudioWindow* panel :
       {static_cast<StudioWindow*>(m_info), static_cast<StudioWindow*>(m_skill), m_position, m_palace})
    if (panel && getComponentIndexOf(panel) >= 0) remove(panel);
}

StudioWindow* LordScene::shownPanel() {
  for (StudioWindow* panel :
       {static_cast<StudioWindow*>(m_info), static_cast<StudioWindow*>(m_skill), m_position, m_palace})
    if (panel && getComponentIndexOf(panel) >= 0) return panel;
  return nullptr;
}

void LordScene::updateSpriteChosen(int id) {
  for (int s : {kInfoSprite, kSkillSprite, kPalaceSprite, kPositionSprite})
    if (CSprite* tab = tabSprite(s)) {
      tab->SetSubIndex(kLordTabOther);
      tab->setFocusable(true);
    }
  if (CSprite* chosen = tabSprite(id)) {
    if (kLordTabChosen < chosen->GetActionCount()) chosen->SetSubIndex(kLordTabChosen);
    chosen->setFocusable(false);
  }
}

void LordScene::place(StudioWindow* panel) {
  const orect r = screenkit::layoutRect(this, kContentItem);
  panel->setPosition(r.iax, r.iay);
}

void LordScene::show(StudioWindow* panel, int tab) {
  m_tab = tab;
  if (panel) append(panel);
}

void LordScene::showLordSceneInfo() {
  removePanels();
  updateSpriteChosen(kInfoSprite);
  if (m_info) {
    m_info->initDisplay(false);
  } else {
    m_info = new LordSceneInfo(this);
    place(m_info);
  }
  show(m_info, LORD_TAB_INFO);
}

void LordScene::showLordSceneSkill() {
  removePanels();
  updateSpriteChosen(kSkillSprite);
  if (m_skill) {
    m_skill->initDisplay();
  } else {
    m_skill = new LordSceneSkill(this);
    place(m_skill);
  }
  show(m_skill, LORD_TAB_SKILL);
}

void LordScene::showLordScenePosition() {
  if (!lordPageGuided(TRIGGER_GUIDE_LORD_POSITION)) {
    if (CSprite* s = tabSprite(kPositionSprite)) s->setVisible(true);
    if (CSprite* s = tabSprite(kPositionGuideSprite)) s->setVisible(false);
  }
  removePanels();
  updateSpriteChosen(kPositionSprite);
  if (!m_position) {
    const LordPanelMakers& makers = lordPanelMakers();
    if (makers.position) m_position = makers.position(this);
    if (m_position) {
      place(m_position);
    } else if (!m_positionMissingLogged) {
      m_positionMissingLogged = true;
      log(kLordPageLogTag, "the positions panel is not built yet");
    }
  }
  if (m_position) m_position->showNotify();
  show(m_position, LORD_TAB_POSITION);
}

void LordScene::showLordScenePalace() {
  if (lordPageLevel() < m_palaceLevel) return;
  if (CSprite* marker = tabSprite(kPalaceMarker)) marker->setVisible(false);
  removePanels();
  updateSpriteChosen(kPalaceSprite);
  if (!m_palace) {
    const LordPanelMakers& makers = lordPanelMakers();
    if (makers.palace) m_palace = makers.palace();
    if (m_palace) {
      place(m_palace);
    } else if (!m_palaceMissingLogged) {
      m_palaceMissingLogged = true;
      log(kLordPageLogTag, "the palace panel is not built yet");
    }
  }
  if (m_palace) m_palace->showNotify();
  show(m_palace, LORD_TAB_PALACE);
}

void LordScene::updateEntryState() {
  const int level = lordPageLevel();
  CSprite* position = tabSprite(kPositionSprite);
  CSprite* positionGuide = tabSprite(kPositionGuideSprite);
  const bool positionsOpen = level >= m_positionLevel;
  const bool positionsGuided = lordPageGuided(TRIGGER_GUIDE_LORD_POSITION);
  if (position) position->setVisible(positionsOpen && positionsGuided);
  if (positionGuide) positionGuide->setVisible(positionsOpen && !positionsGuided);
  const bool palaceOpen = level >= m_palaceLevel;
  if (CSprite* palace = tabSprite(kPalaceSprite)) palace->setVisible(palaceOpen);
  if (CSprite* marker = tabSprite(kPalaceMarker))
    marker->setVisible(palaceOpen && !lordPageGuided(GuideCenter::TRIGGER_GUIDE_LORD_PALACE));
}

bool LordScene::lordInfoItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  showLordSceneInfo();
  return true;
}

bool LordScene::lordSkillItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  showLordSceneSkill();
  return true;
}

bool LordScene::lordPositionItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  showLordScenePosition();
  return true;
}

bool LordScene::lordPalaceItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  showLordScenePalace();
  return true;
}

}  // namespace zelframe
