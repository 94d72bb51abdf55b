// The guidance that does not follow the tutorial's node order: idle tips on
// the main city, level guides after fights and the screens' help pages.
// The pages themselves and the screens it asks about lie above this
// library; they fill GuideHost.
#pragma once
#include <cstdint>
#include <string>

#include "ZEL_Framework/framework/item/object/ZelNode.h"

namespace zelframe {

class CProject;
class GuideScene;

enum _E_Fight_Type {
  PVE_FIGHT_TYPE = 0,
  PVP_FIGHT_TYPE = 1,
  DRAGON_FIGHT_TYPE = 2,
  FRIEND_FIGHT_TYPE = 3,
  TERRITORY_FIGHT_TYPE = 4,
};

extern const char* const kNewerGuidePackage;  // "NewerGuide.pakx"
extern const char* const kLevelGuidePackage;  // "LevelGuide.pakx"
extern const char* const kHelpGuidePackage;   // "HelpGuide.pakx"

// A page shown is known by a token; pages do not report their end of life,
// so the controller asks whether a token's page still exists before it
// touches it.
class GuideHost {
 public:
  using PageToken = int;
  static constexpr PageToken kNoPage = 0;
  virtual ~GuideHost() {}
  // The root screen's current page is the main city.
  virtual bool isMainCityShown() = 0;
  // The main city or the root screen has a pop-up.
  virtual bool hasMainPopUp() = 0;
  // The system object's last child is a guide page or a story scene.
  virtual bool isGuideOrStoryOnTop() = 0;
  // A guide page is up (help pages wait for it).
  virtual bool isGuideUp() = 0;
  virtual int getForage() = 0;
  // Some recruit entry has free recruits and no running count-down.
  virtual bool hasFreeRecruitWaiting() = 0;
  virtual bool isGuideEnabled() = 0;
  virtual int getGuidedBits() = 0;
  virtual void saveGuidedBits(int bits) = 0;
  // Shows `page` of `project` (named `package`) over the system object.
  // With `idle`, onMainGuideEnd is its end callback and the system
  // object's focus item is cleared; otherwise it takes the focus.
  virtual PageToken showPage(const char* package, CProject* project, int page, bool idle) = 0;
  virtual bool pageExists(PageToken page) = 0;
  virtual void destroyPage(PageToken page) = 0;
};

class GuideCenter : public ZelNode {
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

  static GuideCenter* sharedInstance();
  static void destroyInstance();
  // Not owned; null leaves every operation a no-op.
  void setHost(GuideHost* host) { m_host = host; }

  GuideCenter();
  ~GuideCenter() override;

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

  int getPendingLevel() const { return m_pendingLevel; }
  bool hasIdlePage() const { return m_idlePage != GuideHost::kNoPage; }
  GuideHost::PageToken getIdlePage() const { return m_idlePage; }

 private:
  void stopAllTimers();
  void forgetIdlePage();
  void showLevelPage(int level, int column);
  CProject* levelGuide();
  CProject* helpGuide();

  GuideHost* m_host = nullptr;
  GuideHost::PageToken m_idlePage = GuideHost::kNoPage;
  uint64_t m_idleStart = 0;
  int m_pendingLevel = kNoPendingLevel;
  CProject* m_levelGuide = nullptr;
  CProject* m_helpGuide = nullptr;
};

}  // namespace zelframe
