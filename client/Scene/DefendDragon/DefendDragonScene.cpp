#include "client/Scene/DefendDragon/DefendDragonScene.h"

#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "base/util/zelLog.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DefendDragon/DefendDragonPages.h"
#include "client/Scene/DefendDragon/DragonParts.h"
#include "client/Scene/DefendDragon/DragonResultScenes.h"
#include "client/Scene/DefendDragon/model/DefendDragonModel.h"
#include "client/Scene/Fight/GameItem/CallFuncManager.h"
#include "client/Scene/Fight/Gauge/FightGaugeScene.h"
#include "client/Scene/MainScene/RootScene.h"

namespace zelframe {

namespace {
const int kDragonBackKey = 4;
const int kAbovePages = 10;

template <class Page>
void deletePage(StudioWindow* container, Page*& page) {
  if (!page) return;
  container->remove(page);
  delete page;
  page = nullptr;
}
}  // namespace

constexpr const char* DefendDragonScene::kCallBacks[3];

DefendDragonScene::DefendDragonScene() {
  CProject* p = m_kit.loadPackage(dragonparts::kPackage);
  setProject(p);
  if (p) loadMapScene(kScene);
  m_area = screenkit::layoutRect(this, kContainerItem);
  if (m_area.getw() <= 0) m_area = orect(opoint(0, 0), osize(getWidth(), getHeight()));
  m_kit.observeModel<DefendDragonModel>(this);
  m_kit.listenReconnection(this);
  m_container = new StudioWindow();
  m_container->initBound(m_area.iax, m_area.iay, m_area.getw(), m_area.geth());
  append(m_container);
  // The pages fill the container and take its taps: the back button has a
  // strip of its own above them, on the place the screen's scene gives it.
  if (p && getBaseInLayout(0, kBackItem)) {
    m_backBar = new StudioWindow();
    m_backBar->setProject(p);
    m_backBar->loadMapScene(kBackScene);
    const orect at = screenkit::layoutRect(this, kBackItem);
    m_backBar->setPosition(at.iax, at.iay);
    m_backBar->setSize(at.getw(), at.geth());
    m_backBar->setShowPriority(kAbovePages);
    m_backBar->setFocusable(true);
    if (CSprite* back = screenkit::sceneSprite(m_backBar, kBackSprite))
      back->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&DefendDragonScene::onBack));
    append(m_backBar);
    addToRecycleList(m_backBar);
  }
  m_control.requestBloodyBattleInitReq();
}

DefendDragonScene::~DefendDragonScene() {
  m_animation.releaseOverlay();
  if (m_container) {
    deletePage(m_container, m_start);
    deletePage(m_container, m_enemies);
    deletePage(m_container, m_winReward);
    deletePage(m_container, m_startReward);
    remove(m_container);
    delete m_container;
  }
  removeAll();
}

void DefendDragonScene::switchTo(DragonPage* page, PageId id, bool prepared) {
  m_previous = m_currentId;
  m_currentId = id;
  m_container->setClipRectSetting(id != PAGE_START);
  const int x = id == PAGE_START ? -m_area.iax : 0, y = id == PAGE_START ? -m_area.iay : 0;
  if (prepared) {
    m_pending = page;
    page->setPosition(x, y);
    page->setFocusable(true);
    if (id == PAGE_START) page->setAlpha(1.0f);
    return;
  }
  page->initDisplay();
  if (m_current) m_container->remove(m_current);
  m_container->remove(page);
  m_container->append(page);
  page->setPosition(x, y);
  page->setFocusable(true);
  m_current = page;
  if (id == PAGE_START) m_container->setAlpha(1.0f);
  if (id == PAGE_START_REWARD || id == PAGE_ENEMY_SELECT) page->setVisible(true);
}

void DefendDragonScene::showStartScene(bool prepared) {
  if (!m_start) m_start = new DefendDragonStartScene();
  switchTo(m_start, PAGE_START, prepared);
}

void DefendDragonScene::showStartRewardScene() {
  if (!m_startReward) m_startReward = new DefendDragonStartRewardScene();
  switchTo(m_startReward, PAGE_START_REWARD, false);
}

void DefendDragonScene::showEnemySelectScene(bool prepared) {
  if (!m_enemies) m_enemies = new EnemySelectScene();
  switchTo(m_enemies, PAGE_ENEMY_SELECT, prepared);
}

void DefendDragonScene::showWinRewardScene(bool prepared) {
  if (!m_winReward) m_winReward = new DefendDragonWinRewardScene();
  switchTo(m_winReward, PAGE_WIN_REWARD, prepared);
}

void DefendDragonScene::updateSelf(void* param) {
  auto* p = static_cast<ObserverParam*>(param);
  DefendDragonModel* m = DefendDragonModel::sharedModel();
  if (!p || !m) return;
  switch (p->id) {
    case Blood_Battle_Init_Update:
      switch (m->iClientPageStatus) {
        case DefendDragonModel::PAGE_START_REWARD: showStartRewardScene(); break;
        case DefendDragonModel::PAGE_ENEMY_SELECT: showEnemySelectScene(false); break;
        case DefendDragonModel::PAGE_WIN_REWARD: showWinRewardScene(false); break;
        default: showStartScene(false); break;
      }
      break;
    case Blood_YD_Special_Reward_Page_Update:
      if (m_currentId == PAGE_START && m_current) {
        m_previous = m_currentId;
        m_currentId = PAGE_START_REWARD;
        runDragonAnimation(m_current, DRAGON_ANIMATION_FADE_IN);
      } else {
        showStartRewardScene();
      }
      break;
    case Blood_Chapter_Info_Update:
      if (m_current && m_currentId == PAGE_START) {
        m_previous = m_currentId;
        m_currentId = PAGE_ENEMY_SELECT;
        runDragonAnimation(m_current, DRAGON_ANIMATION_FADE_IN);
      } else if (m_current && (m_currentId == PAGE_START_REWARD || m_currentId == PAGE_WIN_REWARD)) {
        m_previous = m_currentId;
        m_currentId = PAGE_ENEMY_SELECT;
        runDragonAnimation(m_current, DRAGON_ANIMATION_OUT);
      } else {
        showEnemySelectScene(false);
      }
      break;
    case Blood_Battle_Fight_Update:
      startDefendDragonBattle();
      if (m->stBloodBattleFightInfo.stFightSequence.iWin != 0)
        showStartScene(true);
      else if (m->stBloodBattleFightInfo.iParam8 != 0)
        showWinRewardScene(true);
      else
        showEnemySelectScene(true);
      break;
    default: break;
  }
}

void DefendDragonScene::runDragonAnimation(Component* page, DragonAnimationType type) {
  page->setFocusable(false);
  m_param.page = page;
  m_param.type = type;
  m_param.target = this;
  m_param.callback = static_cast<SEL_DragonCallBack>(&DefendDragonScene::onEntryAnimationCallBack);
  CallFuncManager* calls = CallFuncManager::sharedInstance();
  for (const char* name : kCallBacks) {
    if (!calls || calls->isExist(name)) continue;
    ScudCallFuncAction* call = ScudCallFuncAction::create(
        0, name, ZCCallFunc::create(this, callfunc_selector(DefendDragonScene::animationEnded)), nullptr);
    if (!m_kit.namedCall<CallFuncManager>(name, this, call)) zcDiscardUnowned(call);
  }
  bool running = false;
  switch (type) {
    case DRAGON_ANIMATION_ENTRY: running = m_animation.createDragonEntryAnimation(&m_param); break;
    case DRAGON_ANIMATION_OUT: running = m_animation.createDragonOutAnimation(&m_param); break;
    case DRAGON_ANIMATION_FADE_IN: running = m_animation.createDragonFadeInAnimation(&m_param); break;
  }
  // Without the package's animation the chain goes on at once rather than
  // leave the page moved and unfocusable.
  if (!running) onEntryAnimationCallBack(page, nullptr);
}

void DefendDragonScene::animationEnded() { onEntryAnimationCallBack(m_param.page, nullptr); }

void DefendDragonScene::onEntryAnimationCallBack(Component*, void*) {
  if (m_param.page) m_param.page->setFocusable(true);
  if (m_previous == PAGE_START && m_currentId == PAGE_START_REWARD) {
    showStartRewardScene();
    m_startReward->setVisible(false);
    runDragonAnimation(m_startReward, DRAGON_ANIMATION_ENTRY);
  } else if ((m_previous == PAGE_START || m_previous == PAGE_START_REWARD || m_previous == PAGE_WIN_REWARD) &&
             m_currentId == PAGE_ENEMY_SELECT) {
    showEnemySelectScene(false);
    m_enemies->setVisible(false);
    runDragonAnimation(m_enemies, DRAGON_ANIMATION_ENTRY);
  } else if (m_current) {
    // The entry ended: the page rests where its container shows it.
    const bool start = m_currentId == PAGE_START;
    m_current->setPosition(start ? -m_area.iax : 0, start ? -m_area.iay : 0);
    m_current->setVisible(true);
  }
}

void DefendDragonScene::startDefendDragonBattle() {
  DefendDragonModel* m = DefendDragonModel::sharedModel();
  LumoGameSystem* game = LumoGameSystem::getSystemInstance();
  if (!m || !game) return;
  auto* gauge = new FightGaugeScene(nullptr, &m->stBloodBattleFightInfo.stFightSequence, DRAGON_FIGHT_TYPE,
                                    false, false);
  gauge->setBackUI(RootScene::shareRootScene());
  gauge->show(game);
}

void DefendDragonScene::showNotify() {
  StudioWindow::showNotify();
  if (m_pending) {
    DragonPage* page = m_pending;
    m_pending = nullptr;
    if (page == m_start) {
      page->setPosition(-m_area.iax, -m_area.iay);
      page->initDisplay();
    } else {
      page->setPosition(0, 0);
      page->initDisplay();
    }
    if (m_current) m_container->remove(m_current);
    m_container->remove(page);
    m_container->append(page);
    m_current = page;
    if (page == m_start) showRewardDetailWindow();
    DataCenter* dc = DataCenter::sharedDataCenter();
    DefendDragonModel* m = DefendDragonModel::sharedModel();
    if (dc && m) {
      dc->mainCityDataSource.getData().iSilverBalance = m->stBloodBattleFightInfo.iParam3;
      dc->mainCityDataSource.notifyObservers(nullptr);
    }
  }
  if (m_current) m_current->setFocusable(true);
}

void DefendDragonScene::showRewardDetailWindow() {
  DefendDragonModel* m = DefendDragonModel::sharedModel();
  if (!m) return;
  if (m->isNeedShowRewardDetail()) {
    auto* detail = new DragonRewardDetailScene();
    if (Component* root = SystemManager::getRoot()) {
      detail->setPosition((root->getWidth() - detail->getWidth()) / 2,
                          (root->getHeight() - detail->getHeight()) / 2);
      detail->show(root);
    } else {
      delete detail;
    }
  }
  m->setShowRewardDetailFlag(false);
}

void DefendDragonScene::handle(float dt) {
  StudioWindow::handle(dt);
  if (!m_reconnected) return;
  m_reconnected = false;
  m_control.requestBloodyBattleInitReq();
}

bool DefendDragonScene::keyPressed(int key) {
  if (StudioWindow::keyPressed(key)) return true;
  // The back key, as the back button, goes to the main screen.
  if (key != kDragonBackKey) return false;
  leave();
  return true;
}

bool DefendDragonScene::onBack(ZelNode*, ZelNode*) {
  screenkit::playPress();
  leave();
  return true;
}

void DefendDragonScene::leave() {
  if (RootScene* root = RootScene::shareRootScene()) root->gotoMainScene();
}

}  // namespace zelframe
