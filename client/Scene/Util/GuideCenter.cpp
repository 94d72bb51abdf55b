#include "client/Scene/Util/GuideCenter.h"

#include <memory>
#include <set>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "base/util/zelEnds.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/zelEditBox.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelTime.h"
#include "client/AppEntry/ResManager.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/Config/ErrorText.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DataCenter/GameConfig.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/Toast.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

const char* const kNewerGuidePackage = "NewerGuide.pakx";
const char* const kLevelGuidePackage = "LevelGuide.pakx";
const char* const kHelpGuidePackage = "HelpGuide.pakx";
// What a help button of a screen without a help page says.
const char* const kNoHelpText = "主公，这里暂无帮助";

// shop, PVP, adventure, territory
const GuideFeatureUnlock kGuideFeatureUnlocks[4] = {
    {21, 4, 5, 33, 32, 570, 972},
    {20, 9, 3, 31, 30, 365, 972},
    {22, 4, 4, 29, 28, 469, 972},
    {59, 21, 2, 91, 27, 265, 972},
};

namespace {

const char* const kLogTag = "GuideCenter";
const char* const kLoadErrorText = "新手引导数据加载异常!";
const char* const kVideoFile = "Video/donghua.mp4";
const char* const kSkipNormalImage = "Picture/tiaoguo_1.png";
const char* const kSkipPressedImage = "Picture/tiaoguo_2.png";
const char* const kMenuMusic = "Music/menu.mp3";
const int kSkipRightOffset = 66;
const int kSkipBottomOffset = 186;
const int kNaturalSize = -2;  // the image's own size
const int kBlack = static_cast<int>(0xFF000000u);
const int kUnlockSprite = 15;
const int kResourceCopyRequest = 1;
const float kUnlockStartDelay = 0.2f;
const int kTerritoryMapX = 260, kTerritoryMapY = 391;
// Video end codes that end the film: 0, error, finished.
const int kVideoEndCode = 0;

// The tutorial nodes: the indices each admits, its statistics value.
struct NodeRule {
  int allowed[3];
  int count;
  int report;  // 0: none
};
const NodeRule kNodeRules[GuideCenter::kNodeLast + 1] = {
    {{0}, 0, 0},       {{0, 1}, 2, 0},  // 1
    {{1, 2}, 2, 2},                     // 2
    {{1, 2, 3}, 3, 3},                  // 3
    {{3, 4}, 2, 4},                     // 4
    {{4, 5}, 2, 5},                     // 5
    {{5, 6}, 2, 6},                     // 6
    {{7}, 1, 6},                        // 7
    {{8}, 1, 6},                        // 8
    {{9}, 1, 6},                        // 9
    {{10}, 1, 6},                       // 10
    {{11}, 1, 7},                       // 11
};

// Pages of "NewerGuide.pakx".
const int kVideoEndPage = 0;
const int kCampaignPages[] = {2, 5, 8, 13, 14};
const int kMainCityNodes[][2] = {{4, 0}, {7, 8}, {10, 17}};
const int kLordPage = 24;
const int kEquipPage = 31;
const int kLordPositionPage = 43;
const int kMainCityLordPage = 23;
const int kStagePage101 = 3, kStagePage102 = 6;
const int kResultPage101 = 4, kResultPage102 = 7;
const int kShopHireNodes[][2] = {{9, 15}, {10, 16}};
const int kStage101 = 101, kStage102 = 102, kStage103 = 103;
// Territory tutorial pages.
const int kTerritoryPages[] = {47, 55, 62};
const int kTerritoryWinPage2 = 53, kTerritoryWinPage3 = 60;
const int kTerritoryLastPage = 66;
const int kCampaignChapter = 0;
const int kFormationRow = 0, kFormationColumn = 1;

// The controllers alive now: the platform's film end carries a raw pointer
// and may arrive after its controller went. Never destroyed, so that a
// controller going late still finds it.
std::set<const GuideCenter*>& liveControllers() {
  static auto* live = new std::set<const GuideCenter*>;
  return *live;
}

// Ended by zelRunEnds, never by the exit handlers.
GuideCenter*& instanceSlot() {
  static GuideCenter* slot = nullptr;
  return slot;
}

// A hook that no screen fills yet: the step goes on without it.
void logMissingHook(const char* what) {
  log(kLogTag, "%s: no screen fills this yet, the step goes on", what);
}

// The video window swallows the back key and does nothing else.
class VideoWindow : public StudioWindow {
 public:
  bool keyPressed(int key) override {
    if (key == kBackKey) return true;
    return StudioWindow::keyPressed(key);
  }
};

bool isInTree(Component* root, Component* c) {
  if (!root) return false;
  if (root == c) return true;
  for (Component* pop : root->getPopComponents())
    if (isInTree(pop, c)) return true;
  for (Component* child : root->getChildren())
    if (isInTree(child, c)) return true;
  return false;
}

}  // namespace

GuideCenter* GuideCenter::shareInstance() {
  if (!instanceSlot()) {
    instanceSlot() = new GuideCenter();
    zelAddEnd(&GuideCenter::destroyInstance);
  }
  return instanceSlot();
}

void GuideCenter::destroyInstance() {
  GuideCenter* g = instanceSlot();
  instanceSlot() = nullptr;
  delete g;
}

GuideCenter* GuideCenter::existingInstance() { return instanceSlot(); }

GuideFeatureHooks& GuideCenter::featureHooks() {
  static GuideFeatureHooks hooks;
  return hooks;
}

GuideCenter::GuideCenter() : KitComponent(m_kit) {
  liveControllers().insert(this);
  loadGlobalVariables();
  m_kit.observe(this, []() -> Observable* { return GameConfig::shareInstance(); });
  m_kit.loadPackage(kNewerGuidePackage);
  m_kit.onReply<msg::ActionStat>(this, [](const GameSvrClientProto::TActionStatRsp* rsp) {
    if (rsp && rsp->iReturn != 0) Toast::show(serverErrorText(rsp->iReturn));
  });
}

GuideCenter::~GuideCenter() {
  liveControllers().erase(this);
  stopEnabledAnimations();
  GuideScene::destroyPagesOf(this);
  destroyVideoComponent();
  if (m_unlockAniPackage) ResManager::sharedInstance()->releaseRes(kNewerGuidePackage);
}

int GuideCenter::lordLevel() const {
  ModelManager* mm = ModelManager::existingInstance();
  LordModel* lord = mm ? mm->getLordModel() : nullptr;
  return lord ? lord->getLordParam().iLevel : 0;
}

GuideScene* GuideCenter::showPage(int page, const char* package, SEL_ShouldShowNextGuideScene next,
                                  SEL_OnGuideSceneEnd end, bool focus) {
  SystemManager* sys = SystemManager::getSystemInstance();
  if (!sys) return nullptr;
  GuideScene* g = new GuideScene(sys, page, package);
  if (next) g->setShouldShowNextGuideSceneCallback(this, next);
  if (end) g->setOnGuideSceneEndCallback(this, end);
  sys->append(g);
  if (focus) {
    sys->setFocusItem(g);
  } else if (Component* f = sys->getFocusItem()) {
    f->setFocus(false);
  }
  return g;
}

bool GuideCenter::isShowingGuide() {
  SystemManager* sys = SystemManager::getSystemInstance();
  Component* last = sys ? sys->getLastComponent() : nullptr;
  return last && dynamic_cast<GuideScene*>(last) != nullptr;
}

bool GuideCenter::storyOnTop() {
  SystemManager* sys = SystemManager::getSystemInstance();
  Component* last = sys ? sys->getLastComponent() : nullptr;
  if (!last) return false;
  if (!featureHooks().isStoryScene) return false;
  return featureHooks().isStoryScene(last);
}

void GuideCenter::stopAllTimers() {
  m_kit.unschedule(this, &GuideCenter::onVideoEndCallback);
  m_kit.unschedule(this, &GuideCenter::scheduleMainIdleTips);
  m_kit.unschedule(this, &GuideCenter::scheduleMainGuiding);
}

void GuideCenter::forgetIdlePage() { m_idlePage = 0; }

GuideScene* GuideCenter::getIdlePage() const {
  return m_idlePage ? GuideScene::findLive(m_idlePage) : nullptr;
}

// ---- guide data -------------------------------------------------------------

void GuideCenter::loadGlobalVariables() {
  for (int f = 0; f < 4; ++f) {
    const GuideFeatureUnlock& u = kGuideFeatureUnlocks[f];
    GameDBConfigProto::TGlobalVariable* row =
        DBSearcher::sharedInstance()->searchGlobalVariable(u.globalVariable);
    m_unlockLevel[f] = row ? globalVariableValue(row->sParam) : u.defaultLevel;
  }
}

void GuideCenter::updateSelf(void*) { loadNewerGuideData(); }

void GuideCenter::loadNewerGuideData() {
  GameConfig* cfg = GameConfig::shareInstance();
  if (m_loaded || !cfg->hasInited()) {
    Toast::show(ZAduzev::G_CodeConverter::toGbk(kLoadErrorText));
  } else {
    m_loaded = true;
    const GameSvrClientProto::TNewerGuideData& d = cfg->getNewerGuideData();
    m_keyNodeId = d.iKeyNodeId == 0 ? kNodeFirst : d.iKeyNodeId;
    m_guidedBits = d.iGuidedBits;
    m_nodeValues = d.vecExtraGuideNode;
  }
  if (lordLevel() > kTutorialMaxLordLevel) m_keyNodeId = kIndexFinished;
}

void GuideCenter::saveNewerGuideData() {
  GameConfig* cfg = GameConfig::shareInstance();
  if (!cfg->hasInited()) return;
  GameSvrClientProto::TNewerGuideData d = cfg->getNewerGuideData();
  d.iKeyNodeId = m_keyNodeId;
  d.iGuidedBits = m_guidedBits;
  d.vecExtraGuideNode = m_nodeValues;
  cfg->saveNewerGuideData(d);
}

void GuideCenter::onLogout() {
  m_guideEnabled = true;
  for (bool& u : m_unlocked) u = true;
  m_loaded = false;
  m_videoHandle = 0;
  m_pendingLevel = kNoPendingLevel;
  SystemManager* sys = SystemManager::getSystemInstance();
  if (GuideScene* g = sys ? dynamic_cast<GuideScene*>(sys->getLastComponent()) : nullptr) g->destroySelf();
}

bool GuideCenter::shouldShowActivity() {
  if (!m_guideEnabled) return false;
  if (m_keyNodeId >= 0) return m_keyNodeId != 4 && m_keyNodeId != 7 && m_keyNodeId != 10;
  return hasGuided(TRIGGER_GUIDE_LORD) || lordLevel() < kLordPageLevel;
}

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

void GuideCenter::setIndexAndSave(int index) {
  if (index == m_keyNodeId) return;
  m_keyNodeId = index;
  saveNewerGuideData();
}

// ---- the new-player tutorial ------------------------------------------------

bool GuideCenter::nodeAllowed(int node) const {
  if (node < kNodeFirst || node > kNodeLast) return false;
  const NodeRule& r = kNodeRules[node];
  for (int i = 0; i < r.count; ++i)
    if (r.allowed[i] == m_keyNodeId) return true;
  return false;
}

bool GuideCenter::enterNewerGuideNode(int node, int page) {
  if (!m_guideEnabled || m_keyNodeId < 0 || lordLevel() > kTutorialMaxLordLevel || !nodeAllowed(node))
    return false;
  if (kNodeRules[node].report) reportStatNode(kNodeRules[node].report);
  if (node == 3) playCGVideoOnStart();
  if (node == kNodeLast) {
    m_keyNodeId = kIndexFinished;
    saveNewerGuideData();
    if (m_host) m_host->showActivityLogined();
  } else if (m_keyNodeId != node) {
    m_keyNodeId = node;
    saveNewerGuideData();
  }
  if (page >= 0 && !isShowingGuide())
    showPage(page, kNewerGuidePackage,
             static_cast<SEL_ShouldShowNextGuideScene>(&GuideCenter::onNewerGuiding),
             static_cast<SEL_OnGuideSceneEnd>(&GuideCenter::onNewerGuideEnd), true);
  return true;
}

bool GuideCenter::onNewerGuiding(GuideScene*, int, GuideScene*, int nextIndex) {
  if (nextIndex == kShopUnlockNextPage && !isShopEnabled()) playShopEnabledAnimation();
  return true;
}

void GuideCenter::onNewerGuideEnd(GuideScene*, int index) {
  if (index != kLastTutorialPage) return;
  m_keyNodeId = kNodeLast;
  saveNewerGuideData();
  enterNewerGuideNode(kNodeLast, -1);
}

void GuideCenter::startSimpleGuide(eTriggerGuideMask mask, int page, const char* package) {
  if (!m_guideEnabled || hasGuided(mask)) return;
  m_guidedBits |= mask;
  saveNewerGuideData();
  showPage(page, package ? package : kNewerGuidePackage, nullptr, nullptr, true);
}

void GuideCenter::onMainSceneShowed() {
  updatePVPButtonEnabled();
  updateAdventureButtonEnabled();
  updateShopButtonEnabled();
  updateTerritoryButtonEnabled();
  if (!m_guideEnabled) return;
  if (m_keyNodeId >= 0) {
    for (const auto& n : kMainCityNodes)
      if (enterNewerGuideNode(n[0], n[1])) return;
    armMainIdleTips();
    return;
  }
  if (hasGuided(TRIGGER_GUIDE_LORD) || lordLevel() < kLordPageLevel) {
    armMainIdleTips();
    return;
  }
  m_guidedBits |= TRIGGER_GUIDE_LORD;
  saveNewerGuideData();
  showPage(kMainCityLordPage, kNewerGuidePackage, nullptr, nullptr, true);
}

void GuideCenter::onPVESceneShowed() {
  updatePVPButtonEnabled();
  updateAdventureButtonEnabled();
  updateShopButtonEnabled();
  updateTerritoryButtonEnabled();
  if (!m_guideEnabled) return;
  if (m_pendingLevel > 0) {
    startLevelGuideAfterResult(m_pendingLevel);
    m_pendingLevel = kNoPendingLevel;
  }
  const std::map<int, GameSvrClientProto::TBigGapPVEInfo>& chapters =
      DataCenter::sharedDataCenter()->pveDataSource.getData().pveProgress;
  int index;
  if (chapters.empty()) {
    index = 5;
  } else {
    auto it = chapters.find(kCampaignChapter);
    size_t records = it == chapters.end() ? 0 : it->second.mapPVEMonsterInfo.size();
    GuideFeatureHooks& h = featureHooks();
    if (records == 0) {
      index = 5;
    } else if (records == 1) {
      index = 6;
    } else if (records == 2) {
      bool weapon = false;
      if (h.formationHasWeapon)
        weapon = h.formationHasWeapon();
      else
        logMissingHook("formation weapons");
      index = weapon ? 8 : 7;
    } else {
      bool hero = true;
      if (records == 3) {
        if (h.formationHasHeroAt)
          hero = h.formationHasHeroAt(kFormationRow, kFormationColumn);
        else
          logMissingHook("formation slot heroes");
      }
      if (records == 3 && !hero) {
        index = 9;
      } else {
        setIndexAndSave(kIndexFinished);
        return;
      }
    }
  }
  setIndexAndSave(index);
  for (int node = 5; node <= 9; ++node)
    if (enterNewerGuideNode(node, kCampaignPages[node - 5])) return;
}

void GuideCenter::onPVESceneHided() { stopAllTimers(); }
void GuideCenter::onPVPSceneHided() { stopAllTimers(); }

void GuideCenter::onStageDialogShowed(int stageId) {
  if (!m_guideEnabled || m_keyNodeId < 0 || isShowingGuide()) return;
  int page = -1;
  if (m_keyNodeId == 5 && stageId == kStage101) page = kStagePage101;
  if (m_keyNodeId == 6 && stageId == kStage102) page = kStagePage102;
  if (page >= 0) showPage(page, kNewerGuidePackage, nullptr, nullptr, true);
}

void GuideCenter::onFightShowed(_E_Fight_Type type, int stageId, bool won) {
  if (!m_guideEnabled) return;
  if (type == PVE_FIGHT_TYPE) {
    if (m_keyNodeId == 5 && stageId == kStage101)
      setIndexAndSave(6);
    else if (m_keyNodeId == 6 && stageId == kStage102)
      setIndexAndSave(7);
    else if (m_keyNodeId == 8 && stageId == kStage103)
      setIndexAndSave(9);
  } else if (type == TERRITORY_FIGHT_TYPE && won) {
    int node = getNodeValue(NODE_INDEX_TERRITORY);
    if (node == 1)
      setTerritoryNodeAndSave(2);
    else if (node == 2)
      setTerritoryNodeAndSave(3);
  }
}

void GuideCenter::onFightResultShowed(_E_Fight_Type type, int stageId, int newLevel, bool won) {
  if (!m_guideEnabled) return;
  onFightResultLevelGuide(type, newLevel, won);
  if (type == TERRITORY_FIGHT_TYPE) {
    if (won && getNodeValue(NODE_INDEX_TERRITORY) >= 0) {
      if (!enterTerritoryNode(2, kTerritoryWinPage2)) enterTerritoryNode(3, kTerritoryWinPage3);
    }
    return;
  }
  if (type != PVE_FIGHT_TYPE || m_keyNodeId < 0) return;
  if (m_keyNodeId == 7 && stageId == kStage102)
    showPage(kResultPage102, kNewerGuidePackage, nullptr, nullptr, true);
  else if (m_keyNodeId == 6 && stageId == kStage101)
    showPage(kResultPage101, kNewerGuidePackage, nullptr, nullptr, true);
}

void GuideCenter::onGroupUpdated() {
  if (!m_guideEnabled) return;
  if (m_keyNodeId == 7) setIndexAndSave(8);
}

void GuideCenter::onShopHireShowed() {
  if (!m_guideEnabled) return;
  for (const auto& n : kShopHireNodes)
    if (enterNewerGuideNode(n[0], n[1])) return;
}

void GuideCenter::onHireAnimationShowed() {
  if (!m_guideEnabled) return;
  if (m_keyNodeId == 9) setIndexAndSave(10);
}

void GuideCenter::onLordSceneShowed() {
  if (!m_guideEnabled || hasGuided(TRIGGER_GUIDE_LORD)) return;
  m_guidedBits |= TRIGGER_GUIDE_LORD;
  saveNewerGuideData();
  showPage(kLordPage, kNewerGuidePackage, nullptr, nullptr, true);
}

void GuideCenter::onLordPositionShowed() {
  if (!m_guideEnabled || hasGuided(TRIGGER_GUIDE_LORD_POSITION)) return;
  m_guidedBits |= TRIGGER_GUIDE_LORD_POSITION;
  saveNewerGuideData();
  showPage(kLordPositionPage, kNewerGuidePackage, nullptr, nullptr, true);
}

void GuideCenter::onLordPalaceShowed() {
  if (!m_guideEnabled || hasGuided(TRIGGER_GUIDE_LORD_PALACE)) return;
  m_guidedBits |= TRIGGER_GUIDE_LORD_PALACE;
  saveNewerGuideData();
}

void GuideCenter::onEquipSceneShowed() {
  if (!m_guideEnabled || hasGuided(TRIGGER_GUIDE_EQUIP_UPGRADE)) return;
  if (!m_host || !m_host->isEquipEntry()) return;
  m_guidedBits |= TRIGGER_GUIDE_EQUIP_UPGRADE;
  saveNewerGuideData();
  showPage(kEquipPage, kNewerGuidePackage,
           static_cast<SEL_ShouldShowNextGuideScene>(&GuideCenter::onNewerGuiding), nullptr, true);
}

// ---- the territory tutorial -------------------------------------------------

void GuideCenter::setTerritoryNodeAndSave(int node) {
  if (getNodeValue(NODE_INDEX_TERRITORY) == node) return;
  setNodeValue(NODE_INDEX_TERRITORY, node);
  saveNewerGuideData();
}

void GuideCenter::setTerritoryScene(StudioWindow* scene) { m_territoryScene = scene; }

void GuideCenter::scrollTerritoryMap() {
  if (!m_territoryScene) return;
  // The screen does not report its end: it is used only while it is on screen.
  if (!isInTree(SystemManager::getRoot(), m_territoryScene)) {
    m_territoryScene = nullptr;
    return;
  }
  if (featureHooks().setTerritoryMapPosition)
    featureHooks().setTerritoryMapPosition(m_territoryScene, kTerritoryMapX, kTerritoryMapY);
  else
    logMissingHook("territory map position");
}

void GuideCenter::onTerritorySceneShowed() {
  updatePVPButtonEnabled();
  updateAdventureButtonEnabled();
  updateShopButtonEnabled();
  updateTerritoryButtonEnabled();
  if (!m_guideEnabled) return;
  int node = getNodeValue(NODE_INDEX_TERRITORY);
  if (node < 0) return;
  int cities = 0;
  if (featureHooks().mineCityCount)
    cities = featureHooks().mineCityCount();
  else
    logMissingHook("owned cities");
  if (cities <= 0) {
    if (node < 1) setTerritoryNodeAndSave(1);
  } else if (cities == 1) {
    if (node < 2) setTerritoryNodeAndSave(2);
  } else if (cities == 2) {
    if (node <= 2) setTerritoryNodeAndSave(3);
  } else {
    setTerritoryNodeAndSave(kIndexFinished);
    return;
  }
  scrollTerritoryMap();
  for (int n = 1; n <= 3; ++n)
    if (enterTerritoryNode(n, kTerritoryPages[n - 1])) return;
}

bool GuideCenter::enterTerritoryNode(int node, int page) {
  int current = getNodeValue(NODE_INDEX_TERRITORY);
  if (!m_guideEnabled || current < 0) return false;
  bool allowed = (node == 1 && (current == 0 || current == 1)) || (node == 2 && current == 2) ||
                 (node == 3 && current == 3);
  if (!allowed) return false;
  setTerritoryNodeAndSave(node);
  if (page >= 0 && !isShowingGuide())
    showPage(page, kNewerGuidePackage,
             static_cast<SEL_ShouldShowNextGuideScene>(&GuideCenter::onTerritoryGuiding), nullptr, true);
  return true;
}

bool GuideCenter::onTerritoryGuiding(GuideScene*, int index, GuideScene*, int nextIndex) {
  if (nextIndex == kTerritoryLastPage) setTerritoryNodeAndSave(kIndexFinished);
  if (index == kTerritoryPages[0] || index == kTerritoryPages[1] || index == kTerritoryPages[2])
    scrollTerritoryMap();
  return true;
}

// ---- statistics -------------------------------------------------------------

void GuideCenter::reportStatNode(int value) {
  MsgEncoder e;
  e.encodeActionStatReq(kStatReportType, std::to_string(value));
  ScreenKit::send<msg::ActionStat>(e);
}

// ---- feature unlocks --------------------------------------------------------

void GuideCenter::setFeatureSprite(eGuideFeature feature, int spriteId) {
  CProject* p = m_host ? m_host->getRootProject() : nullptr;
  CSprite* sprite = packageSprite(p, spriteId);
  if (!sprite) {
    log(kLogTag, "warning: the root screen has no sprite %d for function item %d", spriteId,
        kGuideFeatureUnlocks[feature].functionItem);
    return;
  }
  m_host->setFunctionItemSprite(kGuideFeatureUnlocks[feature].functionItem, sprite);
}

void GuideCenter::updateFeatureButton(eGuideFeature feature) {
  if (!m_host || !m_host->hasFunctionBar()) return;
  if (lordLevel() < m_unlockLevel[feature]) {
    m_unlocked[feature] = false;
    setFeatureSprite(feature, kGuideFeatureUnlocks[feature].lockedSprite);
  } else if (!m_unlocked[feature]) {
    m_unlocked[feature] = true;
    playEnabledAnimation(feature);
  }
}

void GuideCenter::updateShopButtonEnabled() { updateFeatureButton(GUIDE_FEATURE_SHOP); }
void GuideCenter::updatePVPButtonEnabled() { updateFeatureButton(GUIDE_FEATURE_PVP); }
void GuideCenter::updateAdventureButtonEnabled() { updateFeatureButton(GUIDE_FEATURE_ADVENTURE); }
void GuideCenter::updateTerritoryButtonEnabled() { updateFeatureButton(GUIDE_FEATURE_TERRITORY); }

void GuideCenter::playEnabledAnimation(eGuideFeature feature) {
  static const SEL_CallFuncN kStarted[4] = {
      callfuncN_selector(GuideCenter::onShopEnabledAniStarted),
      callfuncN_selector(GuideCenter::onPVPEnabledAniStarted),
      callfuncN_selector(GuideCenter::onAdventureEnabledAniStarted),
      callfuncN_selector(GuideCenter::onTerritoryEnabledAniStarted),
  };
  static const SEL_CallFuncN kEnded[4] = {
      callfuncN_selector(GuideCenter::onShopEnabledAniEnd),
      callfuncN_selector(GuideCenter::onPVPEnabledAniEnd),
      callfuncN_selector(GuideCenter::onAdventureEnabledAniEnd),
      callfuncN_selector(GuideCenter::onTerritoryEnabledAniEnd),
  };
  CProject* p = ResManager::sharedInstance()->loadRes(kNewerGuidePackage);
  if (!m_unlockAniPackage)
    m_unlockAniPackage = p;
  else if (p)
    ResManager::sharedInstance()->releaseRes(kNewerGuidePackage);
  CSprite* sprite = packageSprite(p, kUnlockSprite);
  CAction* source = sprite ? dynamic_cast<CAction*>(sprite->GetAction(0)) : nullptr;
  Component* root = m_host ? m_host->getRootScreen() : nullptr;
  if (!source || !root) {
    // Nothing to wait for: the item opens at once.
    log(kLogTag,
        "warning: %s has no unlock animation (sprite %d) or no root screen; function item %d opens at once",
        kNewerGuidePackage, kUnlockSprite, kGuideFeatureUnlocks[feature].functionItem);
    onEnabledAniStarted(feature);
    onEnabledAniEnd(feature, nullptr);
    return;
  }
  CAction* ani = new CAction(p);
  ani->CopyFrom(source);
  ani->StartAnim(false);
  opoint at(kGuideFeatureUnlocks[feature].aniX, kGuideFeatureUnlocks[feature].aniY);
  float duration = ani->GetActionTotalTimeOfSecond();
  m_unlockAnis.push_back({feature, ani, ani, root, false});
  ani->runAction(ZCSpawn::create(
      ZCSequence::create(TimeAction::create(duration, root, ani, &at, nullptr, false, false, false),
                         ZCCallFuncN::create(this, kEnded[feature]), nullptr),
      ZCSequence::create(ZCDelayTime::create(kUnlockStartDelay), ZCCallFuncN::create(this, kStarted[feature]),
                         nullptr),
      nullptr));
}

void GuideCenter::onEnabledAniStarted(eGuideFeature feature) {
  for (RunningUnlock& r : m_unlockAnis)
    if (r.feature == feature && !r.started) {
      r.started = true;
      break;
    }
  setFeatureSprite(feature, kGuideFeatureUnlocks[feature].unlockedSprite);
}

void GuideCenter::onEnabledAniEnd(eGuideFeature, Component* ani) {
  for (auto it = m_unlockAnis.begin(); it != m_unlockAnis.end(); ++it)
    if (it->ani == ani) {
      m_unlockAnis.erase(it);
      break;
    }
  if (m_unlockAniPackage) {
    m_unlockAniPackage = nullptr;
    ResManager::sharedInstance()->releaseRes(kNewerGuidePackage);
  }
  if (ani) SystemManager::deleteGC(ani);
}

void GuideCenter::stopEnabledAnimations(Component* root) {
  std::vector<RunningUnlock> going;
  for (auto it = m_unlockAnis.begin(); it != m_unlockAnis.end();) {
    if (!root || it->root == root) {
      going.push_back(*it);
      it = m_unlockAnis.erase(it);
    } else {
      ++it;
    }
  }
  for (const RunningUnlock& r : going) {
    // A copy deleted with its screen took its actions along; only the
    // package is left to give back.
    if (ZelNode::sharedActionManager()->numberOfRunningActionsInTarget(r.node) == 0) {
      onEnabledAniEnd(r.feature, nullptr);
      continue;
    }
    // Dropping the actions takes the copy off the root screen and keeps
    // their end from calling back later.
    r.ani->remvoveAllActions();
    if (r.root->getComponentIndexOf(r.ani) >= 0) r.root->remove(r.ani);
    if (!r.started) onEnabledAniStarted(r.feature);
    onEnabledAniEnd(r.feature, r.ani);
  }
}

void GuideCenter::playShopEnabledAnimation() { playEnabledAnimation(GUIDE_FEATURE_SHOP); }
void GuideCenter::playPVPEnabledAnimation() { playEnabledAnimation(GUIDE_FEATURE_PVP); }
void GuideCenter::playAdventureEnabledAnimation() { playEnabledAnimation(GUIDE_FEATURE_ADVENTURE); }
void GuideCenter::playTerritoryEnabledAnimation() { playEnabledAnimation(GUIDE_FEATURE_TERRITORY); }
void GuideCenter::onShopEnabledAniStarted(Component*) { onEnabledAniStarted(GUIDE_FEATURE_SHOP); }
void GuideCenter::onShopEnabledAniEnd(Component* a) { onEnabledAniEnd(GUIDE_FEATURE_SHOP, a); }
void GuideCenter::onPVPEnabledAniStarted(Component*) { onEnabledAniStarted(GUIDE_FEATURE_PVP); }
void GuideCenter::onPVPEnabledAniEnd(Component* a) { onEnabledAniEnd(GUIDE_FEATURE_PVP, a); }
void GuideCenter::onAdventureEnabledAniStarted(Component*) { onEnabledAniStarted(GUIDE_FEATURE_ADVENTURE); }
void GuideCenter::onAdventureEnabledAniEnd(Component* a) { onEnabledAniEnd(GUIDE_FEATURE_ADVENTURE, a); }
void GuideCenter::onTerritoryEnabledAniStarted(Component*) { onEnabledAniStarted(GUIDE_FEATURE_TERRITORY); }
void GuideCenter::onTerritoryEnabledAniEnd(Component* a) { onEnabledAniEnd(GUIDE_FEATURE_TERRITORY, a); }

// ---- the opening video ------------------------------------------------------

bool GuideCenter::playCGVideoOnStart() {
  SystemManager* sys = SystemManager::getSystemInstance();
  if (!m_videoWindow) {
    m_videoWindow = new VideoWindow();
    if (sys) m_videoWindow->setSize(sys->getPhysicalWidth(), sys->getPhysicalHeight());
    m_videoWindow->setBackColor(kBlack);
    SystemManager::show(m_videoWindow);
  }
  SoundEngine::sharedInstance()->stopBackgroundMusic();
  playCGVideo(::zelframe::onVideoEndCallback, this);
  std::string base = zelGetResRoot() + (sys ? sys->getResPath() : std::string());
  int w = sys ? sys->getPhysicalWidth() : kDesignWidth;
  int h = sys ? sys->getPhysicalHeight() : kDesignHeight;
  if (!m_skipButtonId.empty()) removeView(m_skipButtonId);
  m_skipButtonId = createImageButton(w - kSkipRightOffset, h - kSkipBottomOffset, kNaturalSize, kNaturalSize,
                                     0, base + kSkipNormalImage, base + kSkipPressedImage,
                                     ::zelframe::onJumpActionCallback, this);
  if (featureHooks().resourceCopyDone)
    zelGeneralPlatformRequest(kResourceCopyRequest, nullptr, 0, featureHooks().resourceCopyDone);
  else
    logMissingHook("first-run resource copy");
  return true;
}

void GuideCenter::playCGVideo(zelVideoPlayCallBack callback, void* userData) {
  SystemManager* sys = SystemManager::getSystemInstance();
  std::string path = zelGetResRoot() + (sys ? sys->getResPath() : std::string()) + kVideoFile;
  m_videoHandle = zelVideoPlay(path, callback, userData, false, 1.0f);
}

void GuideCenter::destroyVideoComponent() {
  if (m_videoWindow) {
    if (SystemManager* sys = SystemManager::getSystemInstance()) sys->remove(m_videoWindow);
    SystemManager::deleteGC(m_videoWindow);
    m_videoWindow = nullptr;
  }
  if (!m_skipButtonId.empty()) {
    removeView(m_skipButtonId);
    m_skipButtonId.clear();
  }
  m_videoHandle = 0;
}

void GuideCenter::onVideoEndCallback(float) {
  // The skip stops the film, whose own end is reported after: one end only.
  if (!m_videoWindow) return;
  destroyVideoComponent();
  if (m_host)
    m_host->showRootScene();
  else
    log(kLogTag, "the opening video ended without a main screen to show");
  updateShopButtonEnabled();
  updateAdventureButtonEnabled();
  updatePVPButtonEnabled();
  updateTerritoryButtonEnabled();
  if (Setting::sharedInstance()->getCanPlayBackSound())
    SoundEngine::sharedInstance()->playBackgroundMusic(kMenuMusic, true, false);
  enterNewerGuideNode(4, kVideoEndPage);
}

void GuideCenter::scheduleVideoEnd() { m_kit.schedule(this, &GuideCenter::onVideoEndCallback, 0, 0); }

void onVideoEndCallback(zelVideoHandle handle, int code, void* userData) {
  GuideCenter* g = static_cast<GuideCenter*>(userData);
  // A controller made where a gone one lived shares its address: only the
  // end of its own film counts.
  if (!g || !liveControllers().count(g) || g->getVideoHandle() != handle) return;
  if (code != kVideoEndCode && code != VIDEO_PLAY_ERROR && code != VIDEO_PLAY_FINISHED) return;
  g->scheduleVideoEnd();
}

void onJumpActionCallback(int action, void* userData) {
  GuideCenter* g = static_cast<GuideCenter*>(userData);
  if (!g || action != BUTTON_CLICK || !g->getVideoHandle()) return;
  zelVideoStop(g->getVideoHandle());
  g->scheduleVideoEnd();
  g->forgetVideoHandle();
}

// ---- idle tips --------------------------------------------------------------

void GuideCenter::armMainIdleTips() {
  m_kit.unschedule(this, &GuideCenter::scheduleMainIdleTips);
  m_kit.schedule(this, &GuideCenter::scheduleMainIdleTips, kIdleCheckInterval);
  m_idleStart = zelGetCurTime();
}

void GuideCenter::scheduleMainIdleTips(float) {
  if (!m_host) return;
  // A page destroyed by the sequence moving on is forgotten, never touched.
  if (m_idlePage && !getIdlePage()) forgetIdlePage();
  if (!m_host->isMainCityShown()) {
    stopAllTimers();
    return;
  }
  if (m_host->hasMainPopUp() || isShowingGuide() || storyOnTop()) {
    // The player is busy there: the city counts as left alone only from
    // when it is bare again, so no tip jumps up as a dialog closes.
    m_idleStart = zelGetCurTime();
    return;
  }
  if (!m_idlePage && zelGetCurTime() - m_idleStart > kIdleDelayMs) {
    int page = -1;
    if (m_host->getForage() >= 1) {
      page = kIdleForagePage;
    } else if (featureHooks().hasFreeRecruitWaiting) {
      if (featureHooks().hasFreeRecruitWaiting()) page = kIdleRecruitPage;
    }
    if (page >= 0) {
      GuideScene* g = showPage(page, kNewerGuidePackage, nullptr,
                               static_cast<SEL_OnGuideSceneEnd>(&GuideCenter::onMainGuideEnd), false);
      m_idlePage = g ? g->getSerial() : 0;
    }
  }
  if (m_idlePage) {
    stopAllTimers();
    m_kit.schedule(this, &GuideCenter::scheduleMainGuiding, kIdleGuidingInterval);
  }
}

void GuideCenter::scheduleMainGuiding(float) {
  if (!m_host) return;
  if (m_idlePage && !getIdlePage()) forgetIdlePage();
  if (m_host->isMainCityShown() && m_host->hasMainPopUp()) {
    if (GuideScene* g = getIdlePage()) g->destroySelf();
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
  if (GuideScene* g = getIdlePage()) g->destroySelf();
  forgetIdlePage();
}

// ---- level guides -----------------------------------------------------------

CProject* GuideCenter::levelGuide() {
  if (!m_levelGuide) m_levelGuide = m_kit.loadPackage(kLevelGuidePackage);
  return m_levelGuide;
}

CProject* GuideCenter::helpGuide() {
  if (!m_helpGuide) m_helpGuide = m_kit.loadPackage(kHelpGuidePackage);
  return m_helpGuide;
}

void GuideCenter::showLevelPage(int level, int column) {
  CProject* p = levelGuide();
  if (!TableDataSearcher::table(p, kGuideTable)) {
    log(kLogTag, "%s has no table %d, no level guide", kLevelGuidePackage, kGuideTable);
    return;
  }
  int page = -1;
  if (!TableDataSearcher::searchValue(p, kGuideTable, kLevelColumn, level, column, DTYPE_INT, page)) return;
  if (page < 0) return;
  showPage(page, kLevelGuidePackage, nullptr, nullptr, true);
}

void GuideCenter::onFightResultLevelGuide(_E_Fight_Type type, int newLevel, bool won) {
  if (!m_guideEnabled || newLevel <= 0 || !won) return;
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

void GuideCenter::onTerritoryWinAniHided() {
  if (!m_guideEnabled || m_pendingLevel <= 0) return;
  startLevelGuideAfterResult(m_pendingLevel);
  m_pendingLevel = kNoPendingLevel;
}

void GuideCenter::onTerritoryCloudAnimationEnd() {
  if (m_guidedBits & TRIGGER_GUIDE_TERRITORY_CLOUD) return;
  m_guidedBits |= TRIGGER_GUIDE_TERRITORY_CLOUD;
  saveNewerGuideData();
  levelGuide();
  showPage(kTerritoryCloudPage, kLevelGuidePackage, nullptr, nullptr, true);
}

// ---- help pages -------------------------------------------------------------

void GuideCenter::startHelpGuide(std::string projectPath, int sceneId) {
  if (isShowingGuide()) return;
  std::string::size_type slash = projectPath.rfind('/');
  std::string file = slash == std::string::npos ? projectPath : projectPath.substr(slash + 1);
  CProject* p = helpGuide();
  CTableData* t = TableDataSearcher::table(p, kGuideTable);
  if (!t) {
    log(kLogTag, "%s has no table %d, no help page", kHelpGuidePackage, kGuideTable);
    Toast::show(ZAduzev::G_CodeConverter::toGbk(kNoHelpText));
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
  if (page >= 0) {
    showPage(page, kHelpGuidePackage, nullptr, nullptr, true);
    return;
  }
  // A help button never answers with nothing.
  Toast::show(ZAduzev::G_CodeConverter::toGbk(kNoHelpText));
}

void GuideCenter::attachHelpButton(Component* help) {
  GuideCenter* guide = help ? shareInstance() : nullptr;
  if (guide)
    help->registerItemActionCallback(guide, static_cast<SEL_ComponentAction>(&GuideCenter::onHelpGuide));
}

bool GuideCenter::onHelpGuide(ZelNode*, ZelNode* window) {
  PLAY_EFFECT(Press_EFFECT);
  StudioWindow* w = dynamic_cast<StudioWindow*>(static_cast<ZelObject*>(window));
  if (w && w->getProject() && w->getScene()) startHelpGuide(w->getPath(), w->getScene()->GetID());
  return true;
}

}  // namespace zelframe
