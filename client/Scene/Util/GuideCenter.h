// Every kind of player guidance: the new-player and territory tutorials
// with their progress kept in the server-stored client settings, one-time
// guides, idle tips on the main city, level guides after fights, the
// screens' help pages, the level-gated feature buttons of the function bar
// and the opening video. The screens it asks about lie above this library;
// they fill GuideHost.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/Protocol/ReplyRouter.h"
#include "ZEL_Platform/platform/zelResourceCopy.h"
#include "ZEL_Platform/platform/zelVideoPlay.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/NewerGuide/GuideScene.h"
#include "client/Scene/Util/FightType.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Protocol/Messages.h"

namespace zelframe {

class CAction;
class CProject;
class CSprite;
class StudioWindow;

enum eTriggerGuideMask {
  TRIGGER_GUIDE_LORD = 1,
  TRIGGER_GUIDE_EQUIP_UPGRADE = 2,
  TRIGGER_GUIDE_LORD_POSITION = 4,
  TRIGGER_GUIDE_TERRITORY = 8,
  TRIGGER_GUIDE_HORSE_RACE = 16,
  TRIGGER_GUIDE_TERRITORY_TOUR = 32,
};

enum eNodeIndex {
  NODE_INDEX_TERRITORY = 0,
};

extern const char* const kNewerGuidePackage;  // "NewerGuide.pakx"
extern const char* const kLevelGuidePackage;  // "LevelGuide.pakx"
extern const char* const kHelpGuidePackage;   // "HelpGuide.pakx"

// What the tutorial needs of the main screen; the main layer fills it.
// Without it the queries answer "nothing there".
class GuideHost {
 public:
  virtual ~GuideHost() {}
  // The root screen's current page is the main city.
  virtual bool isMainCityShown() { return false; }
  // The main city or the root screen has a pop-up.
  virtual bool hasMainPopUp() { return false; }
  // The player's forage (main model).
  virtual int getForage() { return 0; }
  // The root screen has its function bar.
  virtual bool hasFunctionBar() { return false; }
  // Puts a copy of the sprite on the function-bar item.
  virtual void setFunctionItemSprite(int, CSprite*) {}
  // The root screen: its project holds the function-bar sprites, and the
  // unlock animations play on it.
  virtual Component* getRootScreen() { return nullptr; }
  virtual CProject* getRootProject() { return nullptr; }
  // The main screen's entry is the equipment page.
  virtual bool isEquipEntry() { return false; }
  // The root screen's login activity list.
  virtual void showActivityLogined() {}
  // Creates the root screen and shows it (end of the opening video).
  virtual void showRootScene() {}
};

// What the tutorial asks of the feature screens of later subsystems; each
// fills its own. An empty hook is logged and the step goes on as if the
// screen had nothing to report.
struct GuideFeatureHooks {
  // Some recruit entry has free recruits and no running count-down.
  std::function<bool()> hasFreeRecruitWaiting;
  // Some formation slot has a weapon.
  std::function<bool()> formationHasWeapon;
  // The formation slot at (row, column) exists and holds a hero.
  std::function<bool(int row, int column)> formationHasHeroAt;
  // The number of cities the player owns.
  std::function<int()> mineCityCount;
  // Scrolls the territory screen's map so that the point is in view.
  std::function<void(StudioWindow* scene, int x, int y)> setTerritoryMapPosition;
  // The component is a campaign story scene.
  std::function<bool(Component*)> isStoryScene;
  // The start-up flow's completion of the first-run resource copy, which
  // runs (platform request 1) while the opening video plays.
  zelGeneralPlatformRequestFunc resourceCopyDone = nullptr;
};

// The four level-gated features of the function bar.
enum eGuideFeature {
  GUIDE_FEATURE_SHOP,
  GUIDE_FEATURE_PVP,
  GUIDE_FEATURE_ADVENTURE,
  GUIDE_FEATURE_TERRITORY
};

struct GuideFeatureUnlock {
  int globalVariable;  // row of the global-variable table holding the level
  int defaultLevel;    // when that row is missing
  int functionItem;    // index in the function bar
  int lockedSprite;    // sprite ids of the root screen's project
  int unlockedSprite;
  int aniX, aniY;  // where the unlock animation plays on the root screen
};
extern const GuideFeatureUnlock kGuideFeatureUnlocks[4];

class GuideCenter : public KitComponent<Component>, public Observer {
 public:
  static constexpr int kIdleForagePage = 28;
  static constexpr int kIdleRecruitPage = 29;
  static constexpr int kIdleLastPage = 34;
  static constexpr uint64_t kIdleDelayMs = 30000;
  static constexpr float kIdleCheckInterval = 1.0f;
  static constexpr float kIdleGuidingInterval = 0.3f;
  static constexpr int kGuideTable = 3;
  static constexpr int kLevelColumn = 0;
  static constexpr int kAfterResultColumn = 1;
  static constexpr int kCampaignResultColumn = 2;
  static constexpr int kTerritoryResultColumn = 3;
  static constexpr int kHelpFileColumn = 0;
  static constexpr int kHelpSceneColumn = 1;
  static constexpr int kHelpPageColumn = 2;
  static constexpr int kTerritoryCloudPage = 21;
  static constexpr int TRIGGER_GUIDE_TERRITORY_CLOUD = 64;
  static constexpr int kNoPendingLevel = -1;

  static constexpr int kNodeFirst = 1;
  static constexpr int kNodeLast = 11;
  static constexpr int kIndexFinished = -1;
  static constexpr int kTutorialMaxLordLevel = 5;
  static constexpr int kLordPageLevel = 13;
  static constexpr int kLastTutorialPage = 22;
  static constexpr int kShopUnlockNextPage = 14;
  static constexpr int kStatReportType = 10;
  static constexpr int TRIGGER_GUIDE_LORD_PALACE = 128;

  static GuideCenter* shareInstance();
  static GuideCenter* sharedInstance() { return shareInstance(); }
  static void destroyInstance();
  // The controller if one was made; never makes one.
  static GuideCenter* existingInstance();
  // Not owned; null leaves every operation a no-op.
  void setHost(GuideHost* host) { m_host = host; }
  GuideHost* getHost() const { return m_host; }

  GuideCenter();
  ~GuideCenter() override;

  // Life cycle and queries.
  void updateSelf(void* param) override;
  void onLogout();
  void saveNewerGuideData();
  void setGuideEnabled(bool on) { m_guideEnabled = on; }
  bool isGuideEnabled() const { return m_guideEnabled; }
  bool isShopEnabled() const { return m_unlocked[GUIDE_FEATURE_SHOP]; }
  bool isPVPEnabled() const { return m_unlocked[GUIDE_FEATURE_PVP]; }
  bool isAdventureEnabled() const { return m_unlocked[GUIDE_FEATURE_ADVENTURE]; }
  bool isTerritoryEnabled() const { return m_unlocked[GUIDE_FEATURE_TERRITORY]; }
  int getShopEnabledLevel() const { return m_unlockLevel[GUIDE_FEATURE_SHOP]; }
  int getPVPEnabledLevel() const { return m_unlockLevel[GUIDE_FEATURE_PVP]; }
  int getAdventureEnabledLevel() const { return m_unlockLevel[GUIDE_FEATURE_ADVENTURE]; }
  int getTerritoryEnabledLevel() const { return m_unlockLevel[GUIDE_FEATURE_TERRITORY]; }
  static bool isShowingGuide();
  bool shouldShowActivity();
  bool hasGuided(int mask) const { return (m_guidedBits & mask) != 0; }
  void setGuidedAndSave(int mask);
  int getNodeValue(int index) const;
  void setNodeValue(int index, int value);
  int getKeyNodeId() const { return m_keyNodeId; }
  int getGuidedBits() const { return m_guidedBits; }
  bool isLoaded() const { return m_loaded; }

  // Tutorial steps.
  bool enterNewerGuideNode(int node, int page);
  bool enterTerritoryNode(int node, int page);
  void startSimpleGuide(eTriggerGuideMask mask, int page, const char* package);

  // Hooks the screens call.
  void onMainSceneShowed();
  void onPVESceneHided();
  void onPVPSceneShowed() {}
  void onPVPSceneHided();
  void onStageDialogShowed(int stageId);
  void onFightShowed(_E_Fight_Type type, int stageId, bool won);
  void onFightResultShowed(_E_Fight_Type type, int stageId, int newLevel, bool won);
  void onGroupUpdated();
  void onShopHireShowed();
  void onHireAnimationShowed();
  void onHireAnimationEnd(Component*) {}
  void onLordSceneShowed();
  void onLordPositionShowed();
  void onLordPalaceShowed();
  void onEquipSceneShowed();
  void onTerritorySceneShowed();
  void setTerritoryScene(StudioWindow* scene);

  // Page callbacks.
  bool onNewerGuiding(GuideScene* page, int index, GuideScene* next, int nextIndex);
  void onNewerGuideEnd(GuideScene* page, int index);
  bool onTerritoryGuiding(GuideScene* page, int index, GuideScene* next, int nextIndex);

  // Reply msg::ActionStat.

  // Feature unlocks.
  void updateShopButtonEnabled();
  void updatePVPButtonEnabled();
  void updateAdventureButtonEnabled();
  void updateTerritoryButtonEnabled();
  void playShopEnabledAnimation();
  void playPVPEnabledAnimation();
  void playAdventureEnabledAnimation();
  void playTerritoryEnabledAnimation();
  void onShopEnabledAniStarted(Component* ani);
  void onShopEnabledAniEnd(Component* ani);
  void onPVPEnabledAniStarted(Component* ani);
  void onPVPEnabledAniEnd(Component* ani);
  void onAdventureEnabledAniStarted(Component* ani);
  void onAdventureEnabledAniEnd(Component* ani);
  void onTerritoryEnabledAniStarted(Component* ani);
  void onTerritoryEnabledAniEnd(Component* ani);
  // A root screen goes: the unlock animations running on it (null: all)
  // stop and leave it before it is deleted, each feature taking its open
  // state at once.
  void stopEnabledAnimations(Component* root = nullptr);

  // The opening video.
  bool playCGVideoOnStart();
  void playCGVideo(zelVideoPlayCallBack callback, void* userData);
  void destroyVideoComponent();
  void onVideoEndCallback(float dt);
  // onVideoEndCallback(float) once, at the next scheduler update.
  void scheduleVideoEnd();
  zelVideoHandle getVideoHandle() const { return m_videoHandle; }
  void forgetVideoHandle() { m_videoHandle = 0; }
  Component* getVideoWindow() const { return m_videoWindow; }
  const std::string& getSkipButtonId() const { return m_skipButtonId; }

  // Internal steps, open to the tests.
  void reportStatNode(int value);
  void loadGlobalVariables();
  void loadNewerGuideData();

  // Idle tips.
  void armMainIdleTips();
  void scheduleMainIdleTips(float dt);
  void scheduleMainGuiding(float dt);
  void onMainGuideEnd(GuideScene* page, int index);
  void onMainSceneHided();

  // Level guides.
  void onFightResultLevelGuide(_E_Fight_Type type, int newLevel, bool won);
  void startLevelGuideOnResult(int level, _E_Fight_Type type);
  void startLevelGuideAfterResult(int level);
  // The pending level's guide, shown once by the campaign screen.
  void onPVESceneShowed();
  void onTerritoryWinAniHided();
  void onTerritoryCloudAnimationEnd();

  // Help pages.
  void startHelpGuide(std::string projectPath, int sceneId);
  bool onHelpGuide(ZelNode* sender, ZelNode* window);
  // A page's help button opens the help guide of the page it sits on.
  static void attachHelpButton(Component* help);

  int getPendingLevel() const { return m_pendingLevel; }
  StudioWindow* getTerritoryScene() const { return m_territoryScene; }
  // The idle page while it exists.
  GuideScene* getIdlePage() const;
  bool hasIdlePage() const { return getIdlePage() != nullptr; }

  static GuideFeatureHooks& featureHooks();
  // Shows a page of a package (null: "NewerGuide.pakx") over the system
  // object with the callbacks given; with focus it becomes the system
  // object's focus item, else the focus item is cleared.
  GuideScene* showPage(int page, const char* package, SEL_ShouldShowNextGuideScene next,
                       SEL_OnGuideSceneEnd end, bool focus);

 private:
  void stopAllTimers();
  void forgetIdlePage();
  void showLevelPage(int level, int column);
  CProject* levelGuide();
  CProject* helpGuide();
  int lordLevel() const;
  void updateFeatureButton(eGuideFeature feature);
  void playEnabledAnimation(eGuideFeature feature);
  void onEnabledAniStarted(eGuideFeature feature);
  void onEnabledAniEnd(eGuideFeature feature, Component* ani);
  void setFeatureSprite(eGuideFeature feature, int spriteId);
  bool nodeAllowed(int node) const;
  void setIndexAndSave(int index);
  void setTerritoryNodeAndSave(int node);
  void scrollTerritoryMap();
  bool storyOnTop();

  ScreenKit m_kit;  // first: it goes last
  GuideHost* m_host = nullptr;
  int m_keyNodeId = 0;
  int m_guidedBits = 0;
  std::vector<int> m_nodeValues;
  bool m_loaded = false;
  bool m_guideEnabled = true;
  bool m_unlocked[4] = {true, true, true, true};
  int m_unlockLevel[4] = {4, 9, 4, 21};
  Component* m_videoWindow = nullptr;
  zelVideoHandle m_videoHandle = 0;
  std::string m_skipButtonId;
  CProject* m_unlockAniPackage = nullptr;
  // The unlock animations playing on the root screen; their actions hold
  // the root screen and call back into this controller.
  struct RunningUnlock {
    eGuideFeature feature;
    CAction* ani;
    ZelNode* node;    // the copy as the action manager keys it
    Component* root;  // where it plays
    bool started;
  };
  std::vector<RunningUnlock> m_unlockAnis;
  StudioWindow* m_territoryScene = nullptr;
  uint32_t m_idlePage = 0;  // the serial of the idle page
  uint64_t m_idleStart = 0;
  int m_pendingLevel = kNoPendingLevel;
  CProject* m_levelGuide = nullptr;
  CProject* m_helpGuide = nullptr;

 private:
};

// The platform's call-backs of the opening video and its skip button; the
// user data is the controller.
void onVideoEndCallback(zelVideoHandle handle, int code, void* userData);
void onJumpActionCallback(int action, void* userData);

}  // namespace zelframe
