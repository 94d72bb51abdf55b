#include "client/Scene/Fight/Melee/Melee.h"

#include <algorithm>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Fight/ActionFactory/ActionFactory.h"
#include "client/Scene/Fight/Card/CardItem.h"
#include "client/Scene/Fight/Card/CardManager.h"
#include "client/Scene/Fight/Card/HeroCard.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace {
const char* const kMeleeCharacterPackage = "Character.pakx";
const char* const kMeleeFightResPackage = "FightRes.pakx";
enum { kMyFrameBar = 0, kMyBackBar, kMyFrontBar, kEnemyFrameBar, kEnemyBackBar, kEnemyFrontBar };
}  // namespace

Melee::Melee(CardManager* manager)
    : m_manager(manager),
      m_characterHeld(kMeleeCharacterPackage),
      m_fightResHeld(kMeleeFightResPackage),
      m_character(m_characterHeld.project()),
      m_fightRes(m_fightResHeld.project()) {
  init(m_fightRes);
}

Melee::~Melee() {
  for (CSprite*& s : m_bars) {
    if (!s) continue;
    s->remvoveAllActions();
    remove(s);
    delete s;
    s = nullptr;
  }
  for (HeroCard* lord : {m_myLord, m_enemyLord}) {
    if (!lord) continue;
    lord->remvoveAllActions();
    lord->cardItem->remvoveAllActions();
    delete lord;  // takes its picture off this window
  }
  if (m_animation) {
    m_animation->remvoveAllActions();
    remove(m_animation);
  }
  setProject(nullptr);
}

void Melee::init(CProject* project) {
  SystemManager* sys = SystemManager::getSystemInstance();
  setSize(sys ? sys->getWidth() : 0, sys ? sys->getHeight() : 0);
  if (!project) return;
  setProject(project);
  loadMapScene(kScene);
  CardManager* m = m_manager;
  int q = m->getMeMainLordQuality(), p = m->getOpponentMainLordQuality();
  if (m->getMeMainLordRank() > 0) q = std::max(0, q - 1);
  if (m->checkEnemyIsHuman() && m->getOpponentMainLordRank() > 0) p = std::max(0, p - 1);
  _E_Fight_Type type = m->getFightType();
  m_myLord = new HeroCard(this, m_character, 0, 0, m->getMeMainLord(), q, m->getMeMainLordRank(),
                          professionOf(m->getMeMainLordJob()), true, type, true,
                          static_cast<_E_ADDITIONAL_BUFF>(m->getMeMainLordBeautyBufferType()));
  m_enemyLord =
      new HeroCard(this, m_character, 0, 0, m->getOpponentMainLord(), p, m->getOpponentMainLordRank(),
                   professionOf(m->getOpponentMainLordJob()), false, type, m->checkEnemyIsHuman(),
                   static_cast<_E_ADDITIONAL_BUFF>(m->getOpponentMainLordBeautyBufferType()));
  for (auto lordAt : {std::make_pair(m_myLord, kMyLordBase), std::make_pair(m_enemyLord, kEnemyLordBase)}) {
    CABase* base = getBaseInLayout(0, lordAt.second);
    if (base) lordAt.first->cardItem->setPosition(base->getX(), base->getY());
    lordAt.first->cardItem->setVisible(true);
    lordAt.first->cardItem->showCardBorderLight();
  }
  if (CSprite* s = packageSprite(project, kAnimationSprite)) {
    m_animation = dynamic_cast<CAction*>(s->GetAction(0));
    if (m_animation) {
      m_animation = fightfx::freshCopy(this, m_animation);
      m_animation->setVisible(false);
      append(m_animation);
    }
  }
}

float Melee::barScale(int winnerLeft, int sideLeft) {
  int most = std::max(sideLeft, winnerLeft);
  if (most <= 0) return 0;  // 0 / 0: nothing left to show
  return std::max(0.0f, static_cast<float>(winnerLeft) / static_cast<float>(most));
}

void Melee::runMeleeAction(MeleeDataPara* para) {
  PLAY_EFFECT("Effect/hunzhan.ogg");
  if (para) m_para = *para;
  MeleeActionFactory::createCardAction(this, m_manager, &m_para);
}

void Melee::showAnimationEndCallBack(Component*, void*) { MeleeActionFactory::cardMove(&m_para); }

CSprite* Melee::barCopy(int sprite, int base, bool frame) {
  CSprite* own = packageSprite(m_fightRes, sprite);
  if (!own) return nullptr;
  own->setVisible(false);
  CSprite* copy = new CSprite(m_fightRes);
  copy->CopyFrom(own);
  copy->setVisible(true);
  CABase* b = getBaseInLayout(0, base);
  int x = b ? b->getX() : 0, y = b ? b->getY() : 0;
  if (frame)
    copy->setPosition(x - kFrameOffsetX, y - kFrameOffsetY);
  else
    copy->setPosition(x, y);
  copy->setScaleCenter(0, copy->getHeight() / 2);
  return copy;
}

void Melee::showBloodAction(ZelObject* target, SEL_CallFuncND callback, void* data) {
  const auto& s = m_manager->getSequence();
  int f = s.iWinSideLeaveSoliders, g = s.iMeLeftHPAfterTurn, h = s.iEnemyLeftHPAfterTurn;
  float t = m_animation ? m_animation->GetActionTotalTimeOfSecond() : 0;
  // An animation shorter than the bars' second waits no negative time.
  float after = std::max(0.0f, t - kBarSeconds);
  m_won = s.iWin == E_F_SELF_SIDE;
  float l = m_won ? barScale(f, g) : 0, m = m_won ? 0 : barScale(f, h);
  m_bars[kMyFrameBar] = barCopy(kMyFrame, kMyBarBase, true);
  m_bars[kMyBackBar] = barCopy(kMyBack, kMyBarBase, false);
  m_bars[kMyFrontBar] = barCopy(kMyFront, kMyBarBase, false);
  m_bars[kEnemyFrameBar] = barCopy(kEnemyFrame, kEnemyBarBase, true);
  m_bars[kEnemyBackBar] = barCopy(kEnemyBack, kEnemyBarBase, false);
  m_bars[kEnemyFrontBar] = barCopy(kEnemyFront, kEnemyBarBase, false);
  for (CSprite* b : m_bars)
    if (b) append(b);
  ZCFiniteTimeAction* end =
      target && callback ? static_cast<ZCFiniteTimeAction*>(ZCCallFuncND::create(target, callback, data))
                         : ExtraAction::create();
  ZCFiniteTimeAction* ending = ZCSequence::create(
      ZCScaleTo::create(kBarSeconds, l, 1),
      ZCCallFuncND::create(m_manager, callfuncND_selector(CardManager::cardEnterCreateScreenViberate),
                           CardManager::strongShake()),
      ZCCallFuncND::create(this, callfuncND_selector(Melee::showCardDie), nullptr),
      ZCDelayTime::create(after), end, nullptr);
  // The end rides on the bar when there is one, else on the window itself.
  if (m_bars[kMyFrontBar])
    m_bars[kMyFrontBar]->runAction(ending);
  else
    runAction(ending);
  if (m_bars[kMyBackBar])
    m_bars[kMyBackBar]->runAction(ZCSequence::create(ZCDelayTime::create(kBackBarDelay),
                                                     ZCScaleTo::create(kBarSeconds, l, 1),
                                                     ZCDelayTime::create(after), nullptr));
  if (m_bars[kEnemyFrontBar]) m_bars[kEnemyFrontBar]->runAction(ZCScaleTo::create(kBarSeconds, m, 1));
  if (m_bars[kEnemyBackBar])
    m_bars[kEnemyBackBar]->runAction(ZCSequence::create(ZCDelayTime::create(kBackBarDelay),
                                                        ZCScaleTo::create(kBarSeconds, m, 1), nullptr));
  if (m_animation) {
    m_animation->resetAction();
    m_animation->StartAnim(false);
    m_animation->setVisible(true);
  }
}

void Melee::showCardDie(Component*, void*) {
  CSprite* frame = m_won ? m_bars[kEnemyFrameBar] : m_bars[kMyFrameBar];
  if (frame) frame->setVisible(false);
  HeroCard* loser = m_won ? m_enemyLord : m_myLord;
  m_manager->trace(m_won ? "melee won" : "melee lost");
  if (loser) loser->die(m_manager, static_cast<SEL_CardCallback>(&CardManager::dieAnimationEndCallBack));
}

}  // namespace zelframe
