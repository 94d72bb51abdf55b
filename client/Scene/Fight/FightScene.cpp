#include "client/Scene/Fight/FightScene.h"

#include <cstdio>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "base/util/TextUtil.h"
#include "base/util/zelLog.h"
#include "base/system/zelTime.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Fight/ActionFactory/ActionFactory.h"
#include "client/Scene/Fight/Card/CardManager.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/Fight/Melee/Melee.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace {
const char* const kSceneFightResPackage = "FightRes.pakx";
const char* const kSceneFightEffectPackage = "FightEffect.pakx";
const char* const kBossMusic = "Music/boss.mp3";
const char* const kBattleMusic = "Music/battle.mp3";
const size_t kFormattedMax = 63;
const int kBackgroundKeyColumn = 1, kBackgroundValueColumn = 0;

std::string formatInt(const char* utf8Format, int value) {
  return screenkit::formatText(utf8Format, {value}, kFormattedMax);
}

}  // namespace

int FightScene::backgroundScene(CProject* fightRes, StageModel* stage, _E_Fight_Type type) {
  int scene = 0;
  int dragonStage = 0;
  if (stage)
    TableDataSearcher::searchValue(fightRes, kStageBackgroundTable, kBackgroundKeyColumn, stage->id,
                                   kBackgroundValueColumn, DTYPE_INT, scene);
  else if (type == DRAGON_FIGHT_TYPE && FightRegistry::dragonStageOf(dragonStage))
    TableDataSearcher::searchValue(fightRes, kDragonBackgroundTable, kBackgroundKeyColumn, dragonStage,
                                   kBackgroundValueColumn, DTYPE_INT, scene);
  std::vector<CABase*>* scenes = fightRes ? fightRes->GetObjectList(ATYPE_SCENE) : nullptr;
  int count = scenes ? static_cast<int>(scenes->size()) : 0;
  if (scene < 0 || scene >= count) scene = 0;
  return scene;
}

FightScene::FightScene(StageModel* stage, GameSvrClientProto::TFightSequence* sequence, bool showResult,
                       _E_Fight_Type type, bool isReplay)
    : m_showResult(showResult), m_type(type), m_stage(stage) {
  // Held first, undone last: the fight's action factory goes after the packages.
  m_kit.onRelease([] { RockActionFactory::destroyInstance(); });
  m_kit.adoptPackage(kSceneFightResPackage);  // the loading dialog's
  m_kit.adoptPackage(kSceneFightEffectPackage);
  SoundEngine* sound = SoundEngine::sharedInstance();
  sound->stopBackgroundMusic();
  if (Setting::sharedInstance()->getCanPlayBackSound())
    sound->playBackgroundMusic(
        !stage || stage->commonType == StageModel::kBossStage ? kBossMusic : kBattleMusic, true, false);
  SystemManager* sys = SystemManager::getSystemInstance();
  setSize(sys ? sys->getWidth() : 0, sys ? sys->getHeight() : 0);
  CProject* res = m_kit.loadPackage(kSceneFightResPackage);
  setProject(res);
  loadMapScene(backgroundScene(res, stage, type));
  if (sequence) m_sequence = *sequence;
  m_cards = new CardManager(m_sequence, this, type, isReplay);
  if ((m_skip = copyPackageSprite(res, kSkipSprite))) {
    m_skip->setPosition((getWidth() - m_skip->getWidth()) / 2, getHeight() - m_skip->getHeight());
    m_skip->setShowPriority(kControlPriority);
    m_skip->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&FightScene::skipActionForBtn));
    m_skip->setVisible(false);
    append(m_skip);
  }
  if ((m_speed = copyPackageSprite(res, kSpeedSprite))) {
    m_speed->setPosition(getWidth() - m_speed->getWidth(), 0);
    // A small button in the corner: its touch area reaches past the picture.
    m_speed->setPadding(kSpeedTouchMargin, kSpeedTouchMargin);
    m_speed->setShowPriority(kControlPriority);
    m_speed->registerItemActionCallback(this,
                                        static_cast<SEL_ComponentAction>(&FightScene::speedActionForBtn));
    m_speed->setClickAni(false);
    int frame = 0;
    if (checkSpeedUpIsOpen(false)) frame = Setting::sharedInstance()->getFightSpeed() == 1 ? 1 : 0;
    m_speed->SetSubIndex(frame);
    append(m_speed);
  }
  if ((m_roundFlag = copyPackageSprite(res, kRoundFlagSprite))) {
    m_roundFlag->SetSubIndex(0);
    m_roundFlag->setPosition(0, 0);
    m_roundFlag->setFocusable(false);
    append(m_roundFlag);
  }
}

FightScene::~FightScene() {
  // The opening's dialogs still up (a fight left before its end) go with
  // the scene; the melee belongs to the recycle list.
  std::vector<Component*> pops;
  for (int i = 0; i < getPopComponentsCount(); ++i) pops.push_back(getPopComponent(i));
  Component* melee = m_cards ? static_cast<Component*>(m_cards->getMelee()) : nullptr;
  for (Component* p : pops) {
    StudioDialog* d = dynamic_cast<StudioDialog*>(p);
    if (!d || p == melee) continue;
    removePopComponent(d);
    d->remvoveAllActions();
    delete d;
  }
  delete m_cards;
  m_cards = nullptr;
  for (CSprite* s : {m_skip, m_speed, m_roundFlag})
    if (s) {
      remove(s);
      delete s;
    }
  setProject(nullptr);  // the kit gives the packages back after this
}

bool FightScene::itemAction(Component* source, Component* sub) {
  return StudioWindow::itemAction(source, sub);
}

bool FightScene::touchEventUp(int x, int y) {
  bool consumed = StudioWindow::touchEventUp(x, y);
  if (consumed || !m_skip || !m_cards) return consumed;
  if (m_cards->isCanSkip())
    m_skip->setVisible(!m_skip->isVisible());
  else
    m_skip->setVisible(false);
  return consumed;
}

void FightScene::notifyActionEnd(Component*) {
  if (m_showResult) ShowFightResultWin();
}

void FightScene::ShowFightResultWin() {
  if (m_resultShown) return;
  m_resultShown = true;
  if (m_skip) m_skip->setVisible(false);
  SoundEngine::sharedInstance()->stopBackgroundMusic();
  StudioDialog* dialog = FightRegistry::makeResultDialog(m_type, m_stage);
  if (!dialog) {
    static bool logged[ENEMY_TERRITORY_FIGHT_TYPE + 1] = {};
    bool known = m_type >= 0 && m_type <= ENEMY_TERRITORY_FIGHT_TYPE;
    if (!known || !logged[m_type])
      log(kFightLogTag, "no result dialog for fight type %d yet: back to the screen the fight came from",
          m_type);
    if (known) logged[m_type] = true;
    SystemManager* sys = SystemManager::getSystemInstance();
    Component* back = getBackUI();
    if (sys && back && back != this && sys->getComponent(0) == this) {
      SystemManager::show(back);
      // Nothing else holds the scene once it is no longer shown.
      SystemManager::deleteGC(this);
    }
    return;
  }
  dialog->show(this);
  dialog->setBackUI(getBackUI());
}

void FightScene::setRoundFlag(int index) {
  if (m_roundFlag) m_roundFlag->SetSubIndex(index);
}

void FightScene::onChatAnimationEndCallBack() {
  // The engine clock: a changed wall clock neither hastens nor holds the skip.
  m_skipStartTime = static_cast<int64_t>(zelGetCurTime() / 1000);
}

bool FightScene::checkSpeedUpIsOpen(bool showToast) {
  DBSearcher* db = DBSearcher::sharedInstance();
  auto* row = db ? db->searchGlobalVariable(kSpeedUnlockVariable) : nullptr;
  if (!row) return false;
  int level = TextUtil::strToInt(row->sParam);
  ModelManager* models = ModelManager::existingInstance();
  LordModel* lord = models ? models->getLordModel() : nullptr;
  if (lord && lord->getLordParam().iLevel >= level) return true;
  if (showToast) screenkit::toast(formatInt("%d级开启速度X2", level));
  return false;
}

bool FightScene::skipActionForBtn(ZelNode*, ZelNode*) {
  PLAY_EFFECT("Effect/press.ogg");
  if (m_cards) m_cards->skip();
  return true;
}

bool FightScene::speedActionForBtn(ZelNode*, ZelNode*) {
  if (!m_cards || !checkSpeedUpIsOpen(true)) return true;
  Setting* s = Setting::sharedInstance();
  float speed;
  if (s->getFightSpeed() == 1) {
    if (m_speed) m_speed->SetSubIndex(0);
    s->setFightSpeed(0);
    speed = CardManager::kNormalSpeed;
  } else if (s->getFightSpeed() == 0) {
    if (m_speed) m_speed->SetSubIndex(1);
    s->setFightSpeed(1);
    speed = CardManager::kDoubleSpeed;
  } else {
    return true;
  }
  if (SystemManager* sys = SystemManager::getSystemInstance()) sys->setSpeed(speed);
  return true;
}

}  // namespace zelframe
