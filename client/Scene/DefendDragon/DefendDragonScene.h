// The dragon-defence screen: one of its four pages at a time in its
// container, the dragon's transitions between them, and the replay of each
// fight; the page due after a fight shows when the screen shows again.
#pragma once
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/DefendDragon/DefendDragonPages.h"
#include "client/Scene/DefendDragon/DragonAnimation/DragonAnimation.h"
#include "client/Scene/DefendDragon/DragonControler.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class DefendDragonScene : public StudioWindow, public Observer, public ReconnectionListener {
 public:
  static constexpr int kScene = 4, kContainerItem = 1;
  // The back button: sprite 0 of its own strip (scene 13), over every page
  // on the place of item 2 of the screen's scene.
  static constexpr int kBackScene = 13, kBackSprite = 0, kBackItem = 2;
  enum PageId {
    PAGE_NONE = 0,
    PAGE_START = 1,
    PAGE_START_REWARD = 2,
    PAGE_ENEMY_SELECT = 3,
    PAGE_WIN_REWARD = 4
  };
  static constexpr const char* kCallBacks[3] = {"donghuahuidiao", "donghuahuidiao2", "donghuahuidiao3"};

  DefendDragonScene();
  ~DefendDragonScene() override;

  void updateSelf(void* param) override;
  void showNotify() override;
  void handle(float dt) override;
  bool keyPressed(int key) override;
  // The back button: as the back key, to the main city.
  bool onBack(ZelNode* sender, ZelNode* other);
  StudioWindow* getBackBar() const { return m_backBar; }
  void replayStart() override {}
  void replaySuccess() override { m_reconnected = true; }

  void showStartScene(bool prepared);
  void showStartRewardScene();
  void showEnemySelectScene(bool prepared);
  void showWinRewardScene(bool prepared);
  void showRewardDetailWindow();
  void runDragonAnimation(Component* page, DragonAnimationType type);
  void onEntryAnimationCallBack(Component*, void*);
  void startDefendDragonBattle();

  int previousPage() const { return m_previous; }
  int currentPageId() const { return m_currentId; }
  DragonPage* currentPage() const { return m_current; }
  DragonPage* pendingPage() const { return m_pending; }
  DefendDragonStartScene* startPage() const { return m_start; }
  EnemySelectScene* enemyPage() const { return m_enemies; }
  DefendDragonStartRewardScene* startRewardPage() const { return m_startReward; }
  DefendDragonWinRewardScene* winRewardPage() const { return m_winReward; }
  DragonAnimation& animation() { return m_animation; }

 private:
  // To the main city: the back key's way and the back button's.
  void leave();
  void switchTo(DragonPage* page, PageId id, bool prepared);
  void animationEnded();

  ScreenKit m_kit;  // first: it goes last
  DragonAnimation m_animation;
  DragonControler m_control;
  DefendDragonStartScene* m_start = nullptr;  // owned
  DefendDragonStartRewardScene* m_startReward = nullptr;
  DefendDragonWinRewardScene* m_winReward = nullptr;
  EnemySelectScene* m_enemies = nullptr;
  StudioWindow* m_container = nullptr;
  StudioWindow* m_backBar = nullptr;  // over the pages; recycled with the screen
  DragonPage* m_current = nullptr;
  DragonPage* m_pending = nullptr;
  int m_previous = PAGE_NONE;
  int m_currentId = PAGE_NONE;
  orect m_area;
  DragonAnimationParam m_param;
  bool m_reconnected = false;
};

}  // namespace zelframe
