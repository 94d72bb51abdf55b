#include "client/Scene/MainScene/MainCityScene.h"

#include <cstdlib>
#include <string>

#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "base/util/zelLog.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/MainCityController.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/Model.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace {

const char* const kLogTag = "MainCityScene";

MainCityFeatures& features() {
  static MainCityFeatures f;
  return f;
}

// The models the city observes, in the order it registers with them.
const ModelSlot kObservedModels[] = {kModelInbox, kModelMain, kModelFriend, kModelDailyTask, kModelGiftBag};

Observable* modelSource(ModelSlot slot) {
  ModelManager* mm = ModelManager::existingInstance();
  Model* m = mm ? mm->getModel(slot) : nullptr;
  return m ? static_cast<Observable*>(m) : nullptr;
}

int spriteId(ZelNode* sender) {
  CABase* s = dynamic_cast<CABase*>(static_cast<ZelObject*>(sender));
  return s ? s->GetID() : -1;
}

// Shows a state and plays its animation once from the first frame,
// keeping the last frame on screen.
void playStateOnce(CSprite* s, int state) {
  s->SetSubIndex(state);
  if (CAction* a = dynamic_cast<CAction*>(s->GetAction(state))) {
    a->setHideWhenFinish(false);
    a->StartAnim(false);
  }
}

// A button that has something to take shows its reward state without the
// pressed look; otherwise its idle state with it.
void showRewardState(CSprite* s, bool reward) {
  if (!s) return;
  s->SetSubIndex(reward ? MainCityScene::kRewardState : MainCityScene::kIdleState);
  s->setClickAni(!reward);
}

int globalLevel(int variable, int fallback) {
  GameDBConfigProto::TGlobalVariable* v = DBSearcher::sharedInstance()->searchGlobalVariable(variable);
  return v ? globalVariableValue(v->sParam) : fallback;
}

}  // namespace

void MainCityScene::setFeatures(const MainCityFeatures& f) { features() = f; }

MainCityFeatures& MainCityScene::featureHooks() { return features(); }

MainCityScene::MainCityScene(RootScene* root) : m_root(root) {
  setProject(m_kit.loadPackage(kMainScenePackage));
  loadMapScene(kCityMapScene);
  for (ModelSlot slot : kObservedModels) m_kit.observe(this, [slot] { return modelSource(slot); });
  if (MainModel* main = MainModel::sharedModel()) main->sendFriendStateMsg();
  loadGlobalVariables();
  lazyInit();
  initGlobalFontColor();
  m_kit.schedule(this, &MainCityScene::initUiCallback, 0.0f, 0);
}

MainCityScene::~MainCityScene() {
  delete m_controller;
  m_controller = nullptr;
  // The copies are the page's own; the map scene's sprites are the package's.
  for (CSprite* s : {m_giftIcon, m_inboxIcon, m_dailyTaskButton, m_activityButton}) {
    if (!s) continue;
    s->remvoveAllActions();
    remove(s);
    delete s;
  }
  setProject(nullptr);
}

void MainCityScene::loadGlobalVariables() {
  m_earlyLordHintLevel = globalLevel(kEarlyLordHintVariable, kDefaultEarlyLordHintLevel);
  m_lateLordHintLevel = globalLevel(kLateLordHintVariable, kDefaultLateLordHintLevel);
}

void MainCityScene::wireSprite(int id, SEL_ComponentAction handler) {
  CScene* scene = getScene();
  CABase* s = scene ? scene->GetSprite(id) : nullptr;
  if (!s) {
    log(kLogTag, "map scene %d has no sprite %d", kCityMapScene, id);
    return;
  }
  s->registerItemActionCallback(this, handler);
}

bool MainCityScene::itemPosition(int item, int& x, int& y) {
  CABase* base = getBaseInLayout(kCityLayout, item);
  if (!base) return false;
  x = base->getX();
  y = base->getY();
  return true;
}

CSprite* MainCityScene::placeObject(int object, int item) {
  CProject* p = getProject();
  CSprite* source = packageSprite(p, object);
  if (!source) {
    log(kLogTag, "%s has no sprite object %d", kMainScenePackage, object);
    return nullptr;
  }
  CSprite* s = new CSprite(p);
  s->CopyFrom(source);
  int x = 0, y = 0;
  if (item >= 0 && itemPosition(item, x, y)) s->setPosition(x, y);
  append(s);
  return s;
}

void MainCityScene::lazyInit() {
  const struct {
    int sprite;
    SEL_ComponentAction handler;
  } buildings[] = {
      {kPalaceSprite, static_cast<SEL_ComponentAction>(&MainCityScene::gotoSelf)},
      {kHeroSprite, static_cast<SEL_ComponentAction>(&MainCityScene::gotoHero)},
      {kEquipSprite, static_cast<SEL_ComponentAction>(&MainCityScene::gotoEquip)},
      {kSkillSprite, static_cast<SEL_ComponentAction>(&MainCityScene::gotoSkill)},
      {kFriendSprite, static_cast<SEL_ComponentAction>(&MainCityScene::gotoFriend)},
      {kBagSprite, static_cast<SEL_ComponentAction>(&MainCityScene::gotoBag)},
  };
  CScene* scene = getScene();
  for (const auto& b : buildings) {
    wireSprite(b.sprite, b.handler);
    CABase* s = scene ? scene->GetSprite(b.sprite) : nullptr;
    if (CABase* glow = s ? s->GetAction(0) : nullptr) glow->setVisible(false);
  }
  for (int id = kFirstNpcSprite; id <= kLastNpcSprite; ++id)
    wireSprite(id, static_cast<SEL_ComponentAction>(&MainCityScene::gotoNpcTip));
  for (int id : {kFriendMarkSprite, kLordHintSprite}) {
    if (CABase* s = scene ? scene->GetSprite(id) : nullptr) s->setFocusable(false);
  }

  m_activityButton = placeObject(kActivityButtonObject, kActivityItem);
  if (m_activityButton)
    m_activityButton->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&MainCityScene::gotoActivity));
  m_dailyTaskButton = placeObject(kDailyTaskButtonObject, kDailyTaskItem);
  if (m_dailyTaskButton)
    m_dailyTaskButton->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&MainCityScene::showDailyTaskDialog));
  m_giftIcon = placeObject(kGiftIconObject, kFirstIconItem);
  if (m_giftIcon)
    m_giftIcon->registerItemActionCallback(this,
                                           static_cast<SEL_ComponentAction>(&MainCityScene::showLoginReward));
  m_inboxIcon = placeObject(kInboxIconObject, kSecondIconItem);
  if (m_inboxIcon)
    m_inboxIcon->registerItemActionCallback(this,
                                            static_cast<SEL_ComponentAction>(&MainCityScene::showInbox));
  setInboxRewardIconVisible(false);
  setLoginRewardIconVisible(true);
  updateCityFriendState();
}

void MainCityScene::initGlobalFontColor() {
  CProject* p = getProject();
  if (!TableDataSearcher::table(p, kFontColorTable)) return;
  unsigned int* colours[] = {&DataCenter::g_Default_fontColor, &DataCenter::g_List_Attibute_Name_fontColor,
                             &DataCenter::g_List_Value_Name_fontColor,
                             &DataCenter::g_List_Owner_Name_fontColor};
  for (int row = 0; row < 4; ++row)
    screenkit::tableColour(p, kFontColorTable, row, kFontColorColumn, *colours[row]);
}

void MainCityScene::initUiCallback(float) {
  if (!m_controller) m_controller = new MainCityController();
  MainCityController::sendGiftInboxListInfoReq();
  if (m_root) m_root->getRootControler()->sendGetPVPFeedFlagReq();
}

void MainCityScene::showNotify() {
  SceneBase::showNotify();
  updateLordState();
  updateGiftBagBtnState();
}

void MainCityScene::hideNotify() {
  SceneBase::hideNotify();
  GuideCenter::sharedInstance()->onMainSceneHided();
}

void MainCityScene::handle(float dt) {
  SceneBase::handle(dt);
  if (m_friendNoticePending) {
    m_friendNoticePending = false;
    updateCityFriendState();
  }
  if (!m_root) return;
  if (DailyTaskControl* d = m_root->getDailyTaskController()) d->sendReconnectGetTaskInfo();
  if (GiftBagControl* g = m_root->getGiftBagController()) g->checkIfReSendGiftBagReq();
}

void MainCityScene::updateSelf(void* param) {
  ObserverParam* p = static_cast<ObserverParam*>(param);
  if (!p || !p->self) return;
  if (p->self == modelSource(kModelMain)) {
    setLoginRewardIconVisible(true);
  } else if (p->self == modelSource(kModelFriend)) {
    if (p->id == kFriendNotifyStateKind || p->id == kFriendFightNotifyKind) m_friendNoticePending = true;
  } else if (p->self == modelSource(kModelInbox)) {
    DataCenter* dc = DataCenter::sharedDataCenter();
    setInboxRewardIconVisible(!dc->inboxDataSource.getData().vecInboxInfo.empty());
  } else if (p->self == modelSource(kModelDailyTask)) {
    showRewardState(m_dailyTaskButton, features().dailyTaskHasReward && features().dailyTaskHasReward());
  } else if (p->self == modelSource(kModelGiftBag)) {
    updateGiftBagBtnState();
  }
}

void MainCityScene::setLoginRewardIconVisible(bool visible) {
  int x = 0, y = 0;
  if (m_giftIcon) {
    m_giftIcon->setVisible(visible);
    if (itemPosition(kFirstIconItem, x, y)) m_giftIcon->setPosition(x, y);
  }
  if (!m_inboxIcon || !m_inboxIcon->isVisible()) return;
  if (visible) {
    if (itemPosition(kSecondIconItem, x, y)) m_inboxIcon->setPosition(x, y);
  } else {
    m_inboxIcon->remvoveAllActions();
    if (itemPosition(kFirstIconItem, x, y))
      m_inboxIcon->runAction(ZCMoveTo::create(kIconMoveSecs, opoint(x, y)));
  }
}

void MainCityScene::setInboxRewardIconVisible(bool visible) {
  if (!m_inboxIcon) return;
  m_inboxIcon->setVisible(visible);
  bool giftShown = m_giftIcon && m_giftIcon->isVisible();
  int x = 0, y = 0;
  if (itemPosition(giftShown ? kSecondIconItem : kFirstIconItem, x, y)) m_inboxIcon->setPosition(x, y);
}

void MainCityScene::updateGiftBagBtnState() {
  showRewardState(m_giftIcon, features().giftBagCanReceive && features().giftBagCanReceive());
}

void MainCityScene::updateLordState() {
  CScene* scene = getScene();
  CSprite* hint = scene ? dynamic_cast<CSprite*>(scene->GetSprite(kLordHintSprite)) : nullptr;
  if (!hint) return;
  ModelManager* mm = ModelManager::existingInstance();
  LordModel* lord = mm ? mm->getLordModel() : nullptr;
  int level = lord ? lord->getLordParam().iLevel : 0;
  GuideCenter* guide = GuideCenter::sharedInstance();
  bool shown;
  if (guide->hasGuided(kLordPositionGuide))
    shown = !(guide->hasGuided(kPalaceVisitedGuide) || level < m_lateLordHintLevel);
  else
    shown = level >= m_earlyLordHintLevel;
  hint->setVisible(shown);
  if (!shown) return;
  hint->setFocusable(false);
  if (CAction* a = dynamic_cast<CAction*>(hint->GetAction(0))) {
    a->setHideWhenFinish(false);
    a->StartAnim(false);
  }
}

void MainCityScene::updateCityFriendState() {
  CScene* scene = getScene();
  CSprite* mark = scene ? dynamic_cast<CSprite*>(scene->GetSprite(kFriendMarkSprite)) : nullptr;
  if (!mark) return;
  const FriendData& f = DataCenter::sharedDataCenter()->friendDataSource.getData();
  int first = f.friendNotifyFlag, second = f.fightNotifyFlag;
  mark->setFocusable(false);
  if (first == 0 && second == 0) {
    mark->setVisible(false);
    return;
  }
  mark->setVisible(true);
  int state = mark->GetSubIndex();
  if (second == 1)
    state = 1;
  else if (first == 1)
    state = 0;
  playStateOnce(mark, state);
  PLAY_EFFECT(haojiao_EFFECT);
}

void MainCityScene::clearCityFriendState() {
  CScene* scene = getScene();
  CABase* mark = scene ? scene->GetSprite(kFriendMarkSprite) : nullptr;
  if (!mark) return;
  mark->setVisible(false);
  mark->setFocusable(false);
}

void MainCityScene::pressSound() { screenkit::playPress(); }

bool MainCityScene::gotoSelf(ZelNode*, ZelNode*) {
  pressSound();
  if (m_root) m_root->gotoSelf(LORD_TAB_INFO);
  return true;
}

bool MainCityScene::gotoHero(ZelNode*, ZelNode*) {
  pressSound();
  if (m_root) m_root->gotoHero();
  return true;
}

bool MainCityScene::gotoEquip(ZelNode*, ZelNode*) {
  pressSound();
  if (m_root) m_root->gotoEquip();
  return true;
}

bool MainCityScene::gotoSkill(ZelNode*, ZelNode*) {
  pressSound();
  if (m_root) m_root->gotoSkill();
  return true;
}

bool MainCityScene::gotoFriend(ZelNode*, ZelNode*) {
  pressSound();
  clearCityFriendState();
  if (m_root) m_root->gotoFriend();
  return true;
}

bool MainCityScene::gotoBag(ZelNode*, ZelNode*) {
  pressSound();
  if (m_root) m_root->gotoBag(STORE_TAB_ITEMS);
  return true;
}

bool MainCityScene::gotoNpcTip(ZelNode* sender, ZelNode*) {
  pressSound();
  int id = spriteId(sender);
  if (id < kFirstNpcSprite || id > kLastNpcSprite) return true;
  if (m_root) m_root->gotoNpcTip(kFirstNpcStory + (id - kFirstNpcSprite));
  return true;
}

bool MainCityScene::gotoActivity(ZelNode*, ZelNode*) {
  pressSound();
  if (m_root) m_root->gotoActivityList();
  return true;
}

bool MainCityScene::showDailyTaskDialog(ZelNode*, ZelNode*) {
  pressSound();
  showDialog(MainPages::SCREEN_DAILY_TASK);
  return true;
}

bool MainCityScene::showLoginReward(ZelNode*, ZelNode*) {
  pressSound();
  showDialog(MainPages::SCREEN_GIFT_BAG);
  return true;
}

bool MainCityScene::showInbox(ZelNode*, ZelNode*) {
  pressSound();
  if (m_root) m_root->gotoBag(STORE_TAB_GIFTS);
  return true;
}

void MainCityScene::showDialog(int screen) {
  const MainPages::Screen which = static_cast<MainPages::Screen>(screen);
  Component* d = MainPages::makeScreen(which);
  if (!d) {
    if (m_root) m_root->showStandIn(which);
    return;
  }
  d->setPosition((getWidth() - d->getWidth()) / 2, (getHeight() - d->getHeight()) / 2);
  Component* over = m_root ? static_cast<Component*>(m_root) : this;
  if (StudioDialog* dialog = dynamic_cast<StudioDialog*>(d))
    dialog->show(over);
  else
    over->addPopComponent(d);
}

}  // namespace zelframe
