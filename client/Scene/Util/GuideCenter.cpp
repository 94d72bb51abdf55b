#include "client/Scene/Util/GuideCenter.h"

#include <cstdio>
#include <memory>

#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Platform/platform/zelTime.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

const char* const kNewerGuidePackage = "NewerGuide.pakx";
const char* const kLevelGuidePackage = "LevelGuide.pakx";
const char* const kHelpGuidePackage = "HelpGuide.pakx";

namespace {

std::unique_ptr<GuideCenter>& instanceSlot() {
  static std::unique_ptr<GuideCenter> slot;
  return slot;
}

}  // namespace

// shop, PVP, adventure, territory
const GuideFeatureUnlock kGuideFeatureUnlocks[4] = {
    {21, 4, 5, 33, 32, 570, 972},
    {20, 9, 3, 31, 30, 365, 972},
    {22, 4, 4, 29, 28, 469, 972},
    {59, 21, 2, 91, 27, 265, 972},
};

GuideCenter* GuideCenter::shareInstance() {
  if (!instanceSlot()) instanceSlot().reset(new GuideCenter());
  return instanceSlot().get();
}

void GuideCenter::destroyInstance() { instanceSlot().reset(); }

GuideCenter::GuideCenter() {
  for (int f = 0; f < 4; ++f) m_unlockLevel[f] = kGuideFeatureUnlocks[f].defaultLevel;
}

GuideCenter::~GuideCenter() {
  if (ZCScheduler* s = sharedScheduler()) s->unscheduleAllForFreedTarget(this);
  if (m_levelGuide) ResManager::sharedInstance()->releaseRes(kLevelGuidePackage);
  if (m_helpGuide) ResManager::sharedInstance()->releaseRes(kHelpGuidePackage);
}

void GuideCenter::stopAllTimers() { sharedScheduler()->unscheduleAllForTarget(this); }

void GuideCenter::forgetIdlePage() { m_idlePage = GuideHost::kNoPage; }

// ---- idle tips --------------------------------------------------------------

void GuideCenter::armMainIdleTips() {
  ZCScheduler* s = sharedScheduler();
  s->unscheduleSelector(schedule_selector(GuideCenter::scheduleMainIdleTips), this);
  s->scheduleSelector(schedule_selector(GuideCenter::scheduleMainIdleTips), this, kIdleCheckInterval, false);
  m_idleStart = zelGetCurTime();
}

void GuideCenter::scheduleMainIdleTips(float) {
  if (!m_host) return;
  // A page destroyed by the sequence moving on is forgotten, never touched.
  if (m_idlePage != GuideHost::kNoPage && !m_host->pageExists(m_idlePage)) forgetIdlePage();
  if (!m_host->isMainCityShown()) {
    stopAllTimers();
    return;
  }
  if (m_host->hasMainPopUp() || m_host->isGuideOrStoryOnTop()) return;
  if (m_idlePage == GuideHost::kNoPage && zelGetCurTime() - m_idleStart > kIdleDelayMs) {
    int page = -1;
    if (m_host->getForage() >= 1)
      page = kIdleForagePage;
    else if (m_host->hasFreeRecruitWaiting())
      page = kIdleRecruitPage;
    if (page >= 0) m_idlePage = m_host->showPage(kNewerGuidePackage, nullptr, page, true);
  }
  if (m_idlePage != GuideHost::kNoPage) {
    stopAllTimers();
    sharedScheduler()->scheduleSelector(schedule_selector(GuideCenter::scheduleMainGuiding), this,
                                        kIdleGuidingInterval, false);
  }
}

void GuideCenter::scheduleMainGuiding(float) {
  if (!m_host) return;
  if (m_idlePage != GuideHost::kNoPage && !m_host->pageExists(m_idlePage)) forgetIdlePage();
  if (m_host->isMainCityShown() && m_host->hasMainPopUp()) {
    if (m_idlePage != GuideHost::kNoPage) m_host->destroyPage(m_idlePage);
    forgetIdlePage();
    stopAllTimers();
    armMainIdleTips();
  }
}

void GuideCenter::onMainGuideEnd(GuideScene*, int index) {
  if (index != kIdleForagePage && index != kIdleRecruitPage && index != kIdleLastPage) return;
  stopAllTimers();
  forgetIdlePage();
  armMainIdleTips();
}

void GuideCenter::onMainSceneHided() {
  stopAllTimers();
  if (m_host && m_idlePage != GuideHost::kNoPage && m_host->pageExists(m_idlePage))
    m_host->destroyPage(m_idlePage);
  forgetIdlePage();
}

// ---- level guides -----------------------------------------------------------

CProject* GuideCenter::levelGuide() {
  if (!m_levelGuide) m_levelGuide = ResManager::sharedInstance()->loadRes(kLevelGuidePackage);
  return m_levelGuide;
}

CProject* GuideCenter::helpGuide() {
  if (!m_helpGuide) m_helpGuide = ResManager::sharedInstance()->loadRes(kHelpGuidePackage);
  return m_helpGuide;
}

void GuideCenter::showLevelPage(int level, int column) {
  CProject* p = levelGuide();
  if (!TableDataSearcher::table(p, kGuideTable)) {
    std::fprintf(stderr, "GuideCenter: %s has no table %d, no level guide\n", kLevelGuidePackage,
                 kGuideTable);
    return;
  }
  int page = -1;
  if (!TableDataSearcher::searchValue(p, kGuideTable, kLevelColumn, level, column, DTYPE_INT, page)) return;
  if (page < 0 || !m_host) return;
  m_host->showPage(kLevelGuidePackage, p, page, false);
}

void GuideCenter::onFightResultLevelGuide(_E_Fight_Type type, int newLevel, bool won) {
  if (!m_host || !m_host->isGuideEnabled() || newLevel <= 0 || !won) return;
  startLevelGuideOnResult(newLevel, type);
  m_pendingLevel = newLevel;
}

void GuideCenter::startLevelGuideOnResult(int level, _E_Fight_Type type) {
  if (type == PVE_FIGHT_TYPE)
    showLevelPage(level, kCampaignResultColumn);
  else if (type == TERRITORY_FIGHT_TYPE)
    showLevelPage(level, kTerritoryResultColumn);
}

void GuideCenter::startLevelGuideAfterResult(int level) { showLevelPage(level, kAfterResultColumn); }

void GuideCenter::onPVESceneShowed() {
  if (m_pendingLevel > 0) {
    startLevelGuideAfterResult(m_pendingLevel);
    m_pendingLevel = kNoPendingLevel;
  }
}

void GuideCenter::onTerritoryWinAniHided() {
  if (!m_host || !m_host->isGuideEnabled() || m_pendingLevel <= 0) return;
  startLevelGuideAfterResult(m_pendingLevel);
  m_pendingLevel = kNoPendingLevel;
}

void GuideCenter::onTerritoryCloudAnimationEnd() {
  if (!m_host) return;
  int bits = m_host->getGuidedBits();
  if (bits & TRIGGER_GUIDE_TERRITORY_CLOUD) return;
  m_host->saveGuidedBits(bits | TRIGGER_GUIDE_TERRITORY_CLOUD);
  m_host->showPage(kLevelGuidePackage, levelGuide(), kTerritoryCloudPage, false);
}

// ---- help pages -------------------------------------------------------------

void GuideCenter::startHelpGuide(std::string projectPath, int sceneId) {
  if (!m_host || m_host->isGuideUp()) return;
  std::string::size_type slash = projectPath.rfind('/');
  std::string file = slash == std::string::npos ? projectPath : projectPath.substr(slash + 1);
  CProject* p = helpGuide();
  CTableData* t = TableDataSearcher::table(p, kGuideTable);
  if (!t) {
    std::fprintf(stderr, "GuideCenter: %s has no table %d, no help page\n", kHelpGuidePackage, kGuideTable);
    return;
  }
  int page = -1;
  for (int row = 0; row < t->GetRowCount(); ++row) {
    std::string name;
    int scene = 0;
    if (!TableDataSearcher::searchValue(p, kGuideTable, row, kHelpFileColumn, DTYPE_STRING, name)) continue;
    if (!TableDataSearcher::searchValue(p, kGuideTable, row, kHelpSceneColumn, DTYPE_INT, scene)) continue;
    if (name == file && scene == sceneId) {
      TableDataSearcher::searchValue(p, kGuideTable, row, kHelpPageColumn, DTYPE_INT, page);
      break;
    }
  }
  if (page >= 0) m_host->showPage(kHelpGuidePackage, p, page, false);
}

bool GuideCenter::onHelpGuide(ZelNode*, ZelNode* window) {
  PLAY_EFFECT(Press_EFFECT);
  StudioWindow* w = dynamic_cast<StudioWindow*>(static_cast<ZelObject*>(window));
  if (w && w->getProject() && w->getScene()) startHelpGuide(w->getPath(), w->getScene()->GetID());
  return true;
}

// ---- tutorial (being built) -------------------------------------------------

void GuideCenter::updateSelf(void*) {}
void GuideCenter::onLogout() {}
void GuideCenter::saveNewerGuideData() {}

bool GuideCenter::isShowingGuide() { return false; }

bool GuideCenter::shouldShowActivity() { return m_guideEnabled; }

void GuideCenter::setGuidedAndSave(int mask) {
  if (m_guidedBits & mask) return;
  m_guidedBits |= mask;
  saveNewerGuideData();
}

int GuideCenter::getNodeValue(int index) const {
  if (index < 0 || index >= static_cast<int>(m_nodeValues.size())) return 0;
  return m_nodeValues[index];
}

void GuideCenter::setNodeValue(int index, int value) {
  if (index < 0) return;
  if (index >= static_cast<int>(m_nodeValues.size())) m_nodeValues.resize(index + 1, 0);
  m_nodeValues[index] = value;
}

bool GuideCenter::enterNewerGuideNode(int, int) { return false; }
bool GuideCenter::enterTerritoryNode(int, int) { return false; }
void GuideCenter::startSimpleGuide(eTriggerGuideMask, int, const char*) {}

void GuideCenter::onMainSceneShowed() {}
void GuideCenter::onPVESceneHided() {}
void GuideCenter::onPVPSceneHided() {}
void GuideCenter::onStageDialogShowed(int) {}
void GuideCenter::onFightShowed(_E_Fight_Type, int, bool) {}
void GuideCenter::onFightResultShowed(_E_Fight_Type type, int, int newLevel, bool won) {
  onFightResultLevelGuide(type, newLevel, won);
}
void GuideCenter::onGroupUpdated() {}
void GuideCenter::onShopHireShowed() {}
void GuideCenter::onHireAnimationShowed() {}
void GuideCenter::onLordSceneShowed() {}
void GuideCenter::onLordPositionShowed() {}
void GuideCenter::onLordPalaceShowed() {}
void GuideCenter::onEquipSceneShowed() {}
void GuideCenter::onTerritorySceneShowed() {}
void GuideCenter::setTerritoryScene(StudioWindow* scene) { m_territoryScene = scene; }

bool GuideCenter::onNewerGuiding(GuideScene*, int, GuideScene*, int) { return true; }
void GuideCenter::onNewerGuideEnd(GuideScene*, int) {}
bool GuideCenter::onTerritoryGuiding(GuideScene*, int, GuideScene*, int) { return true; }

bool GuideCenter::execute(int msgId, void*) { return msgId == kMsgIdActionStat; }

void GuideCenter::updateShopButtonEnabled() {}
void GuideCenter::updatePVPButtonEnabled() {}
void GuideCenter::updateAdventureButtonEnabled() {}
void GuideCenter::updateTerritoryButtonEnabled() {}
void GuideCenter::playShopEnabledAnimation() {}
void GuideCenter::playPVPEnabledAnimation() {}
void GuideCenter::playAdventureEnabledAnimation() {}
void GuideCenter::playTerritoryEnabledAnimation() {}
void GuideCenter::onShopEnabledAniStarted(Component*) {}
void GuideCenter::onShopEnabledAniEnd(Component*) {}
void GuideCenter::onPVPEnabledAniStarted(Component*) {}
void GuideCenter::onPVPEnabledAniEnd(Component*) {}
void GuideCenter::onAdventureEnabledAniStarted(Component*) {}
void GuideCenter::onAdventureEnabledAniEnd(Component*) {}
void GuideCenter::onTerritoryEnabledAniStarted(Component*) {}
void GuideCenter::onTerritoryEnabledAniEnd(Component*) {}

bool GuideCenter::playCGVideoOnStart() { return true; }
void GuideCenter::playCGVideo(zelVideoPlayCallBack, void*) {}
void GuideCenter::destroyVideoComponent() {}
void GuideCenter::onVideoEndCallback(float) {}

void GuideCenter::reportStatNode(int) {}
void GuideCenter::loadGlobalVariables() {}
void GuideCenter::loadNewerGuideData() {}

void onVideoEndCallback(zelVideoHandle, int, void*) {}
void onJumpActionCallback(int, void*) {}

}  // namespace zelframe
