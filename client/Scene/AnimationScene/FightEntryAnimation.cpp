#include "client/Scene/AnimationScene/FightEntryAnimation.h"

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Fight/GameItem/CallFuncManager.h"
#include "client/Scene/FightResult/ResultParts.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace {
const char* const kStartSound = "Effect/kaizhan.ogg";
}  // namespace

FightEntryAnimation::FightEntryAnimation() : m_held(kPvpPackage), m_package(m_held.project()) {}

FightEntryAnimation::~FightEntryAnimation() {
  // Every named call of the program goes, not only the splash's own.
  CallFuncManager::sharedInstance()->removeAllScudCallFunc(nullptr);
}

void FightEntryAnimation::createPVPFightAnimation(EntryAnimationPara* para) {
  m_hasPara = para != nullptr;
  if (para) m_para = *para;
  if (!para || !para->window) return;
  Component* window = para->window;
  if (!m_layer) {
    m_layer = new Component();
    m_layer->setPosition(0, 0);
    m_layer->setSize(0, 0);
    window->append(m_layer);
    window->addToRecycleList(m_layer);
  }
  if (ZCFiniteTimeAction* a = fightresult::combinerAction(m_package, para->combinerId))
    window->runAction(ZCSequence::create(
        a, ZCCallFunc::create(this, callfunc_selector(FightEntryAnimation::animationEnded)), nullptr));
  SoundEngine::sharedInstance()->stopBackgroundMusic();
  PLAY_EFFECT(kStartSound);
}

void FightEntryAnimation::animationEnded() {
  if (m_hasPara && m_para.target && m_para.callback)
    (m_para.target->*m_para.callback)(m_para.window, nullptr);
}

}  // namespace zelframe
