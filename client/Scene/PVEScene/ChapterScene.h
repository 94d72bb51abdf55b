// One chapter of the campaign screen: the chapter's map from the campaign
// package with an icon for each stage on it. A tap on an icon opens that
// stage's dialog; the campaign screen asks it for the animations a win
// plays.
#pragma once
#include <string>
#include <vector>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CProject;
class StudioDialog;

namespace pve {

class ChapterModel;
class StageIcon;
class StageModel;

class ChapterScene : public StudioWindow, public Observer {
 public:
  static constexpr const char* kPackage = "PVESceneRes.pakx";
  static constexpr const char* kCommonPackage = "CommonScene.pakx";
  static constexpr int kIconTemplateScene = 3;
  // Combiner of the special boss icon's entrance and its icons' nodes.
  static constexpr int kBossEntranceCombiner = 5, kBossEntranceFirstNode = 6, kBossEntranceSecondNode = 11;
  // Table 4: the tips' texts (row: kind); table 3: each stage's tips number.
  static constexpr int kTipsTable = 4, kTipsTextColumn = 1;
  static constexpr int kStageTable = 3, kStageKeyColumn = 0, kStageTipsColumn = 2;
  static constexpr int kTipsLocked = 0, kTipsCooling = 1;
  static constexpr const char* kMissionPage = ".html";
  // The setting naming the game web site's mission pages (read through
  // Settings), and its default.
  static constexpr const char* kMissionBaseSetting = "campaign.mission_base_url";
  static constexpr const char* kDefaultMissionBase = "https://www.varnok.invalid/g/mission/";

  // `holdImages`: the map is built (its layout and icons) without decoding
  // its images; they are taken when the screen lets go (holdSceneImages).
  explicit ChapterScene(ChapterModel* chapter, bool holdImages = false);
  ~ChapterScene() override;

  void updateSelf(void* param) override;
  ChapterModel* getChapterModel() const { return m_chapter; }
  void setOwnerScene(Component* owner) { m_owner = owner; }
  Component* getOwnerScene() const { return m_owner; }

  void createStageUnlockAnimation(int stageIndex);
  void showBossStageIconShowAnimation();
  StageIcon* getSpecialBossStageIcon() const;
  StageIcon* getRewardStageIcon() const;
  const std::vector<StageIcon*>& getStageIcons() const { return m_icons; }
  StudioWindow* getIconTemplateWindow() const { return m_template; }

  // An icon's tap: the stage's dialog, the reward, the mission page or a tip.
  bool showStageDialog(ZelNode* icon, ZelNode* sender);
  // The tips text of kind `kind` followed by the stage's number (GBK).
  std::string createStageTips(int kind, int stageId);
  // The mission page of the stage in a web view over the system object.
  void goToChapterHistory(StageModel* stage);
  // The mission page's address: "" when the base is not https (or a
  // loopback http for development, logged once).
  static std::string missionUrl(int stageId);
  // A stage's dialog: the special boss stage's or the stage dialog.
  static StudioDialog* makeStageDialog(StageModel* stage);
  // Presses the fight button of a dialog makeStageDialog made.
  static void startStageFight(StudioDialog* dialog);
  // The dialog the last tap opened (tests).
  StudioDialog* getLastDialog() const { return m_lastDialog; }

 private:
  void initStageIcon();
  void updateStageIcon();
  void showOnMain(StudioDialog* dialog);

  ScreenKit m_kit;  // first: it goes last
  Component* m_owner = nullptr;
  ChapterModel* m_chapter = nullptr;
  std::vector<StageIcon*> m_icons;
  std::vector<StageIcon*> m_entranceIcons;
  StudioWindow* m_template = nullptr;
  CProject* m_commonProject = nullptr;
  StudioDialog* m_lastDialog = nullptr;
};

}  // namespace pve
}  // namespace zelframe
