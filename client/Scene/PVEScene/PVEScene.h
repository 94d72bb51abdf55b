// The campaign page of the main screen: one chapter map a page, the
// previous and next buttons, the chapter's title and the help. It asks for
// the progress when made behind the waiting animation, opens at the reply
// on the chapter reached (the other maps' images decoded after the first
// paint), refreshes at hour 0 and after a reconnection, and, shown again
// after a win, plays what the win opened and the stage's after-win story.
#pragma once
#include <atomic>
#include <thread>
#include <vector>

#include "ZEL_Platform/platform/zelTask.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/MainScene/SceneBase.h"
#include "client/Scene/PVEScene/PVEModel.h"
#include "client/Scene/Util/RefreshTimer.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CProject;
class CSprite;
class Page;
class StoryScene;

namespace pve {

class ChapterScene;
class PVEController;

class PVEScene : public SceneBase,
                 public StageEventTrigger,
                 public AsyncLoader,
                 public ReconnectionListener,
                 public RefreshTimerListener {
 public:
  static constexpr const char* kPackage = "PVESceneRes.pakx";
  static constexpr int kScene = 0;
  static constexpr int kBannerSprite = 6, kTitleSprite = 7, kPriorSprite = 8, kNextSprite = 9;
  static constexpr int kClearedSprite = 30, kShakeCombiner = 1;
  // Layout elements of layer 0 and the help's template (layer 1, chip 7).
  static constexpr int kPriorElement = 0, kNextElement = 1, kTitleElement = 2, kBannerElement = 3;
  static constexpr int kHelpElement = 6, kHelpChipLayer = 1, kHelpChip = 7;
  // Button looks: on, off, and next's "a chapter opened".
  static constexpr int kButtonOn = 0, kButtonOff = 2, kNextNewChapter = 3;
  static constexpr int kRefreshHour = 0;
  static constexpr int kItemMoveSpeed = 100;
  static constexpr float kInputLockSeconds = 3.0f;
  static constexpr float kShakeDelay = 0.17f;
  static constexpr float kBossDelay = 1.0f;
  static constexpr const char* kClearedSound = "Effect/guoguan.ogg";

  PVEScene();
  ~PVEScene() override;

  void handle(float dt) override;
  void paint() override;
  void showNotify() override;
  void hideNotify() override;

  void notifyStageUnlock(StageModel* stage) override;
  void notifyRewardStageUnlock(StageModel* stage) override;
  void notifySpecialBossStageUnlock(StageModel* stage) override;
  void notifyChapterClearance(ChapterModel* chapter) override;

  // The screen is built at the first reply with the map it opens on; the
  // worker decodes the other maps' images after the first paint and they
  // take them on the main thread.
  void asynStart(void* data) override;
  void asyncLoading(void* data) override;
  void asyncLoadedNotify(void* data) override;

  void replayStart() override;
  void replaySuccess() override;
  void notifyRefresh() override;

  void pveNetMsgCallback();
  void callBackSwitchPage(Page* page);
  bool priorChapter(ZelNode*, ZelNode*);
  bool nextChapter(ZelNode*, ZelNode*);
  bool onHelpGuide(ZelNode*, ZelNode*);
  void callBackStoryEnd(StoryScene* story, int value, void* data);
  void callBackUnLockScreen(float dt);
  void callBackShakeScreen();
  void showRewardAndSpecialStageIconAnimation();
  void showBossAnimation();
  void callBackShowAnimationEnd();
  void addChapter(int index);
  void setSwitchBtnState();

  PVEController* getController() const { return m_controller; }
  Page* getPage() const { return m_page; }
  const std::vector<ChapterScene*>& getChapterScenes() const { return m_chapterScenes; }
  CSprite* getPriorButton() const { return m_priorButton; }
  CSprite* getNextButton() const { return m_nextButton; }
  CSprite* getTitleSprite() const { return m_titleSprite; }
  bool isLoaded() const { return m_loaded; }
  // The worker is decoding the held maps' images.
  bool isLoading() const { return m_worker.joinable(); }
  bool isReplayPending() const { return m_replayPending; }
  const std::vector<StageModel*>& getUnlockedStages() const { return m_unlockedStages; }
  ChapterModel* getClearedChapter() const { return m_clearedChapter; }
  StageModel* getUnlockedRewardStage() const { return m_unlockedRewardStage; }
  RefreshTimer& getRefreshTimer() { return m_refreshTimer; }
  ChapterScene* mapOf(const ChapterModel* chapter) const;

  // The development entry: once built, the screen opens this stage's
  // dialog and starts its fight (0: none).
  static void setDemoStage(int stageId);
  // True the first time of a run: the development entry fights once; a
  // test rearms it.
  static bool takeDemoEntry();
  static void rearmDemoEntry();

 private:
  void init();
  void initPage();
  void initStageTitle();
  void initSwitchBtn();
  void showGuideAndStory();
  bool mayGuide();
  void checkLoaded(float dt);
  void build();
  void joinWorker();
  ChapterScene* makeChapter(ChapterModel* chapter, bool holdImages = false);
  void openDemoStage();

  ScreenKit m_kit;  // first: it goes last
  Page* m_page = nullptr;
  CSprite* m_bannerSprite = nullptr;
  CSprite* m_titleSprite = nullptr;
  CSprite* m_priorButton = nullptr;
  CSprite* m_nextButton = nullptr;
  CSprite* m_helpButton = nullptr;
  PVEController* m_controller = nullptr;
  std::vector<ChapterScene*> m_chapterScenes;
  std::vector<StageModel*> m_unlockedStages;
  StageModel* m_unlockedRewardStage = nullptr;
  ChapterModel* m_clearedChapter = nullptr;
  bool m_replayPending = false;
  bool m_loaded = false;
  bool m_inputLocked = false;
  RefreshTimer m_refreshTimer;
  CProject* m_project = nullptr;
  // The worker: the map scenes it decodes, chosen before it starts (the
  // held maps' scenes); due once the built screen has painted.
  std::thread m_worker;
  std::vector<int> m_decodeScenes;
  std::vector<int> m_heldScenes;
  bool m_heldDue = false;
  bool m_paintedBuilt = false;
  std::atomic<bool> m_cancel{false};
  std::atomic<bool> m_decoded{false};
};

}  // namespace pve
}  // namespace zelframe
