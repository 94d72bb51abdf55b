#include "client/Scene/PVEScene/PVEScene.h"

#include <algorithm>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/PVEScene/ChapterScene.h"
#include "client/Scene/PVEScene/PVEController.h"
#include "client/Scene/PVEScene/StageIcon.h"
#include "client/Scene/Story/StoryCenter.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/Page.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {
namespace pve {

namespace {

const char* const kCampaignLog = "PVEScene";
const int kCampaignLayoutLayer = 0;

int& demoStageId() {
  static int id = 0;
  return id;
}

bool& demoEntryTaken() {
  static bool taken = false;
  return taken;
}

CSprite* campaignSprite(CProject* project, int id) {
  CABase* source = project ? project->GetObject(id, ATYPE_SPRITE) : nullptr;
  if (!source) return nullptr;
  CSprite* copy = new CSprite(project);
  copy->CopyFrom(source);
  return copy;
}

// The map scene a chapter shows, as its map will choose it.
int chapterScene(CProject* project, const ChapterModel* chapter) {
  std::vector<CABase*>* scenes = project ? project->GetObjectList(ATYPE_SCENE) : nullptr;
  const int count = scenes ? static_cast<int>(scenes->size()) : 0;
  return chapter->chapterSceneId < count ? chapter->chapterSceneId : count - 1;
}

void buttonState(CSprite* button, bool on) {
  if (!button) return;
  button->setClickAction(on);
  button->setClickAni(on);
  button->SetSubIndex(on ? PVEScene::kButtonOn : PVEScene::kButtonOff);
}

}  // namespace

void PVEScene::setDemoStage(int stageId) { demoStageId() = stageId; }

bool PVEScene::takeDemoEntry() {
  if (demoEntryTaken()) return false;
  demoEntryTaken() = true;
  return true;
}

void PVEScene::rearmDemoEntry() { demoEntryTaken() = false; }

PVEScene::PVEScene() : m_refreshTimer(kRefreshHour) {
  m_project = m_kit.loadPackage(kPackage);
  m_controller = new PVEController();
  m_controller->setNetMsgNotify(this, static_cast<PVEController::NetMsgNotify>(&PVEScene::pveNetMsgCallback));
  m_kit.listenReconnection(this);
  if (!m_loaded) {
    WaitingAnimation::notifyShow();
    PVEController::sendUpdatePVEMsg();
  }
}

PVEScene::~PVEScene() {
  m_cancel = true;
  joinWorker();
  m_refreshTimer.setListener(nullptr);
  remvoveAllActions();
  if (m_inputLocked)
    if (RootScene* root = RootScene::shareRootScene()) root->setFocusable(true);
  if (m_controller && m_controller->getPVEModel())
    m_controller->getPVEModel()->setStageUnlockListener(nullptr);
  if (m_page) {
    remove(m_page);
    m_page->deleteAllPageItem();
  }
  m_chapterScenes.clear();
  removeAll();
  delete m_page;
  delete m_bannerSprite;
  delete m_titleSprite;
  delete m_priorButton;
  delete m_nextButton;
  delete m_helpButton;
  delete m_controller;
}

// ---- loading ----------------------------------------------------------------

void PVEScene::pveNetMsgCallback() {
  if (!m_loaded) {
    build();
    return;
  }
  m_replayPending = false;
  WaitingAnimation::notifyDispose();
}

// The screen opens in the frame of the reply: only the map it opens on
// decodes now; the others are built holding their images, which the worker
// decodes after the first paint, nearest first, as a swipe reaches them.
void PVEScene::build() {
  PVEModel* model = m_controller->getPVEModel();
  model->setStageUnlockListener(this);
  std::vector<ChapterModel*> open;
  for (int i = 0; i < model->getChapterSize(); ++i) {
    ChapterModel* c = model->getChapter(i);
    if (c && !c->isLock) open.push_back(c);
  }
  m_heldScenes.clear();
  const int current = model->getCurrentChapterId();
  const size_t shown = current >= 0 && current < static_cast<int>(open.size()) ? size_t(current) : 0;
  const int shownScene = open.empty() ? -1 : chapterScene(m_project, open[shown]);
  // Kept decoded while the screen lives, as the worker keeps the others:
  // the maps free theirs when hidden and take them again when shown.
  if (CABase* scene = m_project ? m_project->GetObject(shownScene, ATYPE_SCENE) : nullptr)
    CProject::InitFileRes(scene);
  auto hold = [&](size_t k) {
    const int scene = chapterScene(m_project, open[k]);
    if (scene != shownScene &&
        std::find(m_heldScenes.begin(), m_heldScenes.end(), scene) == m_heldScenes.end())
      m_heldScenes.push_back(scene);
  };
  for (size_t d = 1; d < open.size(); ++d) {
    if (shown + d < open.size()) hold(shown + d);
    if (d <= shown) hold(shown - d);
  }
  for (ChapterModel* c : open) {
    const int scene = chapterScene(m_project, c);
    makeChapter(c, std::find(m_heldScenes.begin(), m_heldScenes.end(), scene) != m_heldScenes.end());
  }
  m_heldDue = !m_heldScenes.empty();
  m_paintedBuilt = false;
  init();
  WaitingAnimation::notifyDispose();
  if (mayGuide())
    if (GuideCenter* g = GuideCenter::shareInstance()) g->onPVESceneShowed();
  if (RootScene* root = RootScene::shareRootScene()) root->sceneLoadedNotify();
  zelReachMilestone("campaign-screen");
  openDemoStage();
}

void PVEScene::asynStart(void*) {
  if (m_worker.joinable()) return;
  // The worker reads neither the model nor the screen: what it decodes is
  // chosen here.
  m_decodeScenes = m_heldScenes;
  m_cancel = false;
  m_decoded = false;
  m_worker = std::thread([this] {
    asyncLoading(nullptr);
    m_decoded = true;
  });
  m_kit.schedule(this, &PVEScene::checkLoaded, 0);
}

void PVEScene::asyncLoading(void*) {
  if (!m_project) return;
  for (int id : m_decodeScenes) {
    if (m_cancel) return;
    if (CABase* scene = m_project->GetObject(id, ATYPE_SCENE)) CProject::InitFileRes(scene);
  }
}

void PVEScene::checkLoaded(float) {
  if (!m_decoded || !m_worker.joinable()) return;
  m_kit.unschedule(this, &PVEScene::checkLoaded);
  joinWorker();
  asyncLoadedNotify(nullptr);
}

void PVEScene::joinWorker() {
  if (m_worker.joinable()) m_worker.join();
}

ChapterScene* PVEScene::makeChapter(ChapterModel* chapter, bool holdImages) {
  ChapterScene* map = new ChapterScene(chapter, holdImages);
  map->setOwnerScene(this);
  m_controller->registerModelListener(map);
  m_chapterScenes.push_back(map);
  return map;
}

// The held maps' images are decoded: the maps take them.
void PVEScene::asyncLoadedNotify(void*) {
  for (ChapterScene* map : m_chapterScenes) map->holdSceneImages(false);
}

void PVEScene::init() {
  if (m_project) setProject(m_project);
  loadMapScene(kScene);
  m_refreshTimer.setListener(this);
  initPage();
  initStageTitle();
  initSwitchBtn();
  m_loaded = true;
}

void PVEScene::initPage() {
  m_page = new Page(static_cast<SliderDir>(0), orect(0, 0, getWidth(), getHeight()));
  m_page->setPageAutoEdgeBack(false);
  m_page->setItemMoveSpeed(kItemMoveSpeed);
  m_page->setStartPointAndItemSize(opoint(0, 0), osize(getWidth(), getHeight()));
  m_page->setLRAndTBDis(0, 0, 0, 0);
  m_page->setLineNumAndPageMaxSHowNum(1, 1);
  m_page->setMoveEndCallBack(this, static_cast<Page::MoveEndCallback>(&PVEScene::callBackSwitchPage));
  for (ChapterScene* map : m_chapterScenes) m_page->addComponent(map, -1);
  PVEModel* model = m_controller->getPVEModel();
  if (model->getCurrentChapterId() != -1) m_page->setCurPageIndex(model->getCurrentChapterId());
  append(m_page);
}

void PVEScene::initStageTitle() {
  orect r = screenkit::layoutRect(this, kBannerElement);
  if ((m_bannerSprite = campaignSprite(m_project, kBannerSprite))) {
    m_bannerSprite->setPosition(r.iax, r.iay);
    m_bannerSprite->setFocusable(false);
    append(m_bannerSprite);
  }
  r = screenkit::layoutRect(this, kTitleElement);
  if ((m_titleSprite = campaignSprite(m_project, kTitleSprite))) {
    m_titleSprite->setPosition(r.iax, r.iay);
    m_titleSprite->setClickAction(false);
    m_titleSprite->setClickAni(false);
    m_titleSprite->setFocusable(false);
    append(m_titleSprite);
  }
}

void PVEScene::initSwitchBtn() {
  orect r = screenkit::layoutRect(this, kPriorElement);
  if ((m_priorButton = campaignSprite(m_project, kPriorSprite))) {
    m_priorButton->setPosition(r.iax, r.iay);
    m_priorButton->registerItemActionCallback(this,
                                              static_cast<SEL_ComponentAction>(&PVEScene::priorChapter));
    append(m_priorButton);
  }
  r = screenkit::layoutRect(this, kNextElement);
  if ((m_nextButton = campaignSprite(m_project, kNextSprite))) {
    m_nextButton->setPosition(r.iax, r.iay);
    m_nextButton->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&PVEScene::nextChapter));
    append(m_nextButton);
  }
  CABase* help = getBaseInChipSet(kHelpChipLayer, kHelpChip);
  if (help) {
    m_helpButton = new CSprite(m_project);
    m_helpButton->CopyFrom(help);
    r = screenkit::layoutRect(this, kHelpElement);
    m_helpButton->setPosition(r.iax, r.iay);
    m_helpButton->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&PVEScene::onHelpGuide));
    append(m_helpButton);
  }
  setSwitchBtnState();
}

void PVEScene::setSwitchBtnState() {
  const int page = m_page ? m_page->getCurPageIndex() : -1;
  const int count = m_page ? m_page->getPageCount() : -1;
  buttonState(m_nextButton, page >= 0 && page < count - 1);
  buttonState(m_priorButton, page >= 1);
  if (m_titleSprite && page >= 0) m_titleSprite->SetSubIndex(page);
}

void PVEScene::callBackSwitchPage(Page*) { setSwitchBtnState(); }

bool PVEScene::priorChapter(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (m_page && m_page->isCanPagePrev())
    m_page->pagePre();
  else
    Toast::show(screenkit::gbk("主公，这已是第一章"));
  return true;
}

bool PVEScene::nextChapter(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (m_page && m_page->isCanPageNext())
    m_page->pageNext();
  else
    Toast::show(screenkit::gbk("主公，下一章尚未开启"));
  return true;
}

bool PVEScene::onHelpGuide(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (GuideCenter* g = GuideCenter::shareInstance()) g->startHelpGuide(kPackage, kScene);
  return true;
}

ChapterScene* PVEScene::mapOf(const ChapterModel* chapter) const {
  for (ChapterScene* m : m_chapterScenes)
    if (m->getChapterModel() == chapter) return m;
  return nullptr;
}

void PVEScene::addChapter(int index) {
  PVEModel* model = m_controller->getPVEModel();
  ChapterModel* c = index < model->getChapterSize() ? model->getChapter(index) : nullptr;
  if (c && !c->isLock && !mapOf(c) && m_page) m_page->addComponent(makeChapter(c), -1);
  setSwitchBtnState();
}

// ---- what the model reports ---------------------------------------------------

void PVEScene::notifyStageUnlock(StageModel* stage) {
  if (stage) m_unlockedStages.push_back(stage);
}
void PVEScene::notifyRewardStageUnlock(StageModel* stage) { m_unlockedRewardStage = stage; }
void PVEScene::notifySpecialBossStageUnlock(StageModel*) {}
void PVEScene::notifyChapterClearance(ChapterModel* chapter) { m_clearedChapter = chapter; }

// ---- showing again ----------------------------------------------------------------

bool PVEScene::mayGuide() {
  RootScene* root = RootScene::shareRootScene();
  const bool pop = getPopComponentsCount() > 0 || (root && root->getPopComponentsCount() > 0);
  return !pop && getScene() != nullptr;
}

void PVEScene::showNotify() {
  SceneBase::showNotify();
  if (!m_loaded) return;
  for (StageModel* s : m_unlockedStages) {
    ChapterModel* c = s->chapter_ptr;
    ChapterScene* map = c ? mapOf(c) : nullptr;
    if (!map) {
      if (c) addChapter(c->number);
      continue;
    }
    if (s->isSpecialBossStage() && m_clearedChapter) continue;
    map->createStageUnlockAnimation(s->number);
  }
  if (m_clearedChapter)
    if (ChapterScene* map = mapOf(m_clearedChapter)) {
      if (StageIcon* boss = map->getSpecialBossStageIcon()) boss->setVisible(false);
      if (StageIcon* reward = map->getRewardStageIcon()) reward->setVisible(false);
    }
  showGuideAndStory();
}

void PVEScene::showGuideAndStory() {
  if (StoryCenter::shareInstance()->onPVESceneShowed(
          this, static_cast<SEL_OnStoryEnd>(&PVEScene::callBackStoryEnd)))
    return;
  if (mayGuide())
    if (GuideCenter* g = GuideCenter::shareInstance()) g->onPVESceneShowed();
}

void PVEScene::hideNotify() {
  SceneBase::hideNotify();
  if (GuideCenter* g = GuideCenter::existingInstance()) g->onPVESceneHided();
}

// ---- the after-win sequence ----------------------------------------------------------

void PVEScene::callBackStoryEnd(StoryScene* story, int, void*) {
  if (!m_loaded) return;
  RootScene* root = RootScene::shareRootScene();
  if (root) root->setFocusable(false);
  m_inputLocked = true;
  m_kit.schedule(this, &PVEScene::callBackUnLockScreen, 0, 0, kInputLockSeconds);
  if (m_clearedChapter) {
    PLAY_EFFECT(kClearedSound);
    if (CAction* effect = screenkit::copyFirstAction(m_project, kClearedSprite)) {
      effect->resetAction();
      effect->StartAnim(false);
      effect->setFocusable(false);
      addToRecycleList(effect);
      opoint at(0, 0);
      runAction(ZCSpawn::create(
          TimeAction::create(effect->GetActionTotalTimeOfSecond(), this, effect, &at, nullptr, false, false,
                             false),
          ZCSequence::create(ZCDelayTime::create(kShakeDelay),
                             ZCCallFunc::create(this, callfunc_selector(PVEScene::callBackShakeScreen)),
                             nullptr),
          nullptr));
    }
    if (m_nextButton) m_nextButton->SetSubIndex(kNextNewChapter);
  }
  // Run on this page, not the main screen: the page's actions go with it.
  ZCFiniteTimeAction* icons =
      ZCCallFunc::create(this, callfunc_selector(PVEScene::showRewardAndSpecialStageIconAnimation));
  ZCFiniteTimeAction* boss = ZCCallFunc::create(this, callfunc_selector(PVEScene::showBossAnimation));
  ZCFiniteTimeAction* end = ZCCallFunc::create(this, callfunc_selector(PVEScene::callBackShowAnimationEnd));
  if (m_clearedChapter)
    runAction(ZCSequence::create(icons, ZCDelayTime::create(kBossDelay), boss, end, nullptr));
  else
    runAction(ZCSequence::create(icons, boss, end, nullptr));
  bool bossUnlocked = false;
  for (StageModel* s : m_unlockedStages)
    if (s->isSpecialBossStage()) bossUnlocked = true;
  if (!bossUnlocked && story && mayGuide())
    if (GuideCenter* g = GuideCenter::shareInstance()) g->onPVESceneShowed();
}

void PVEScene::callBackUnLockScreen(float) {
  m_kit.unschedule(this, &PVEScene::callBackUnLockScreen);
  m_inputLocked = false;
  if (RootScene* root = RootScene::shareRootScene()) root->setFocusable(true);
}

void PVEScene::callBackShakeScreen() {
  SystemManager* sys = SystemManager::getSystemInstance();
  Component* root = sys ? sys->getRoot() : nullptr;
  CCombiner* c =
      m_project ? dynamic_cast<CCombiner*>(m_project->GetObject(kShakeCombiner, ATYPE_COMBINER)) : nullptr;
  ZCAction* tree = c && c->getBaseZCActionTree() ? c->getBaseZCActionTree()->getCopyChilds() : nullptr;
  if (!tree || !root) {
    if (tree) zcDiscardUnowned(tree);
    return;
  }
  ZCFiniteTimeAction* shake = zcKeepAs<ZCFiniteTimeAction>(tree->newZCActionFromChilds());
  zcDiscardUnowned(tree);
  if (shake) root->runAction(shake);
}

void PVEScene::showRewardAndSpecialStageIconAnimation() {
  if (m_unlockedRewardStage && m_unlockedRewardStage->chapter_ptr)
    if (ChapterScene* map = mapOf(m_unlockedRewardStage->chapter_ptr))
      map->createStageUnlockAnimation(m_unlockedRewardStage->number);
  if (m_clearedChapter)
    if (ChapterScene* map = mapOf(m_clearedChapter)) map->showBossStageIconShowAnimation();
}

void PVEScene::showBossAnimation() {
  for (StageModel* s : m_unlockedStages) {
    if (!s->isSpecialBossStage()) continue;
    StudioDialog* dialog = ChapterScene::makeStageDialog(s);
    if (!dialog) return;
    dialog->setPosition((getWidth() - dialog->getWidth()) / 2, (getHeight() - dialog->getHeight()) / 2);
    dialog->setModuleDialog(false);
    RootScene* root = RootScene::shareRootScene();
    dialog->show(root ? static_cast<Component*>(root) : this);
    return;
  }
}

void PVEScene::callBackShowAnimationEnd() {
  if (RootScene* root = RootScene::shareRootScene()) root->setFocusable(true);
  const bool opened = !m_unlockedStages.empty() || m_unlockedRewardStage;
  const bool rewardOpened = m_unlockedRewardStage != nullptr;
  m_unlockedStages.clear();
  m_clearedChapter = nullptr;
  m_unlockedRewardStage = nullptr;
  if (opened) zelReachMilestone("campaign-unlocked");
  if (rewardOpened) zelReachMilestone("campaign-reward-unlocked");
}

// ---- refreshing -------------------------------------------------------------------------

void PVEScene::handle(float dt) {
  SceneBase::handle(dt);
  if (m_heldDue && m_paintedBuilt) {
    m_heldDue = false;
    asynStart(nullptr);
  }
  if (m_refreshTimer.canRefresh()) m_refreshTimer.doRefresh();
  if (m_replayPending) {
    m_replayPending = false;
    PVEController::sendUpdatePVEMsg();
    WaitingAnimation::notifyShow();
  }
}

void PVEScene::paint() {
  SceneBase::paint();
  if (m_loaded) m_paintedBuilt = true;
}

void PVEScene::notifyRefresh() { PVEController::sendUpdatePVEMsg(); }

void PVEScene::replayStart() {
  if (m_page) m_page->setCurPageIndex(m_page->getCurPageIndex());
}

void PVEScene::replaySuccess() { m_replayPending = true; }

// ---- the development entry ---------------------------------------------------------------

void PVEScene::openDemoStage() {
  const int id = demoStageId();
  if (id <= 0) return;
  demoStageId() = 0;
  StageModel* stage = m_controller->getPVEModel()->searchStageById(id);
  if (!stage) {
    log(kCampaignLog, "the demo stage %d is no stage of the campaign", id);
    return;
  }
  StudioDialog* dialog = ChapterScene::makeStageDialog(stage);
  if (!dialog) return;
  dialog->setPosition((getWidth() - dialog->getWidth()) / 2, (getHeight() - dialog->getHeight()) / 2);
  dialog->setModuleDialog(false);
  RootScene* root = RootScene::shareRootScene();
  dialog->show(root ? static_cast<Component*>(root) : this);
  log(kCampaignLog, "demo fight of stage %d from its stage dialog", id);
  ChapterScene::startStageFight(dialog);
}

}  // namespace pve
}  // namespace zelframe
