#include "client/Scene/TerritoryScene/EnemyTerritory/EncounterEnemyAnimation.h"

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "base/util/zelLog.h"
#include "client/Scene/Fight/GameItem/CallFuncManager.h"
#include "client/Scene/Fight/Gauge/FightGaugeScene.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace {

const char* const kEncounterPackage = "Territory.pakx";
const char* const kEncounterHeroPackage = "Character.pakx";
const char* const kEncounterSound = "Effect/sanxingboss.ogg";
const char* const kEncounterDoneCall = "callBackDoneEnd";
const char* const kEncounterShakeCall = "Territory_zhenping";
const char* const kEncounterTag = "Territory";
const int kHeadTable = 0, kHeadKeyColumn = 0, kHeadValueColumn = 3;
const int kFrameTable = 5, kFrameKeyColumn = 3, kFrameValueColumn = 0;

}  // namespace

constexpr int EncounterEnemyAnimation::kHeadNodes[6];

EncounterEnemyAnimation::EncounterEnemyAnimation(GameSvrClientProto::TFightSequence* sequence,
                                                 Component* parent,
                                                 GameSvrClientProto::TGuardFriendInfo* guard)
    : m_parentScreen(parent), m_fightSequence(sequence) {
  if (guard) m_guard = *guard;
  setProject(m_kit.loadPackage(kEncounterPackage));
  m_characterProject = m_kit.loadPackage(kEncounterHeroPackage);
  // Over the whole screen, taking no touch of its own.
  if (SystemManager* sys = SystemManager::getSystemInstance()) setSize(sys->getWidth(), sys->getHeight());
  setFocusable(false);
  createEnemyOutAnimation();
}

EncounterEnemyAnimation::~EncounterEnemyAnimation() {
  if (m_animationHolder) m_animationHolder->remvoveAllActions();
  remvoveAllActions();
  m_parts.clear();
  // The kit removes the two named calls this dialog registered, no others.
  m_kit.releaseAll();
}

StringItem* EncounterEnemyAnimation::createFriendName(const char* name) {
  auto* s = new StringItem(false);
  s->setFocusable(false);
  s->setFontHeight(kNameHeight);
  s->setFrontColor(static_cast<int>(kNameColour));
  s->setStrokeEffect(static_cast<int>(kNameStroke), 1);
  s->setString(name ? name : "");
  s->setSize(StringItem::getGBKStringWidth(name ? name : "", kNameHeight), kNameHeight + 2);
  return s;
}

Component* EncounterEnemyAnimation::createEnemyHead(int headKey, int frameKey) {
  CAction* picture = TableDataSearcher::searchAndCopyComponent<CAction>(
      m_characterProject, kHeadTable, kHeadKeyColumn, headKey, kHeadValueColumn, ATYPE_ACTION);
  CAction* frame = TableDataSearcher::searchAndCopyComponent<CAction>(
      m_characterProject, kFrameTable, kFrameKeyColumn, frameKey, kFrameValueColumn, ATYPE_ACTION);
  if (!picture || !frame) {
    delete picture;
    delete frame;
    return nullptr;
  }
  auto* head = new Component();
  head->setSize(frame->getWidth(), frame->getHeight());
  frame->setFocusable(false);
  picture->setFocusable(false);
  picture->setPosition((frame->getWidth() - picture->getWidth()) / 2,
                       (frame->getHeight() - picture->getHeight()) / 2);
  head->append(frame);
  head->append(picture);
  head->addToRecycleList(frame);
  head->addToRecycleList(picture);
  return head;
}

void EncounterEnemyAnimation::createEnemyOutAnimation() {
  if (!m_animationHolder) {
    m_animationHolder = new Component();
    append(m_animationHolder);
    addToRecycleList(m_animationHolder);
  }
  ZCFiniteTimeAction* action =
      fightresult::combinerAction(getProject(), kEncounterCombiner, [this](ZCAction* tree) {
        for (int node : kHeadNodes) {
          Component* head = createEnemyHead(m_guard.iParam1, m_guard.iParam3);
          if (!head) continue;
          ++m_heads;
          m_parts.own(head, m_animationHolder);
          fightresult::bindNode(tree, node, head, true);
        }
        m_friendName = m_parts.own(createFriendName(m_guard.sName.c_str()), m_animationHolder);
        fightresult::bindNode(tree, kNameNode, m_friendName, false);
      });
  CallFuncManager* calls = CallFuncManager::sharedInstance();
  auto named = [this, calls](const char* name, SEL_CallFunc selector) {
    if (!calls || calls->isExist(name)) return;
    ScudCallFuncAction* call =
        ScudCallFuncAction::create(0, name, ZCCallFunc::create(this, selector), nullptr);
    if (!m_kit.namedCall<CallFuncManager>(name, this, call)) zcDiscardUnowned(call);
  };
  named(kEncounterDoneCall, callfunc_selector(EncounterEnemyAnimation::startFight));
  named(kEncounterShakeCall, callfunc_selector(EncounterEnemyAnimation::callBackShakeScreen));
  if (!action) {
    // Without its combiner the encounter never reaches the fight: it goes
    // straight to it.
    log(kEncounterTag, "no encounter combiner %d: the fight starts at once", kEncounterCombiner);
    startFight();
    return;
  }
  m_running = true;
  m_animationHolder->runAction(m_parts.keep(action));
  PLAY_EFFECT(kEncounterSound);
}

void EncounterEnemyAnimation::cancel() {
  m_kit.unschedule(this, &EncounterEnemyAnimation::notifyStartFight);
  if (m_animationHolder) m_animationHolder->remvoveAllActions();
  remvoveAllActions();
  m_started = true;
  m_running = false;
  dispose();
}

void EncounterEnemyAnimation::callBackShakeScreen() {
  Component* root = SystemManager::getRoot();
  ZCFiniteTimeAction* shake = fightresult::combinerAction(getProject(), kShakeCombiner);
  if (root && shake) root->runAction(shake);
}

void EncounterEnemyAnimation::startFight() {
  if (m_started) return;
  m_started = true;
  m_kit.schedule(this, &EncounterEnemyAnimation::notifyStartFight, 0, 0, kStartDelay);
}

void EncounterEnemyAnimation::notifyStartFight(float) {
  m_kit.unschedule(this, &EncounterEnemyAnimation::notifyStartFight);
  ZCFiniteTimeAction* close = fightresult::combinerAction(getProject(), kCloseCombiner);
  ZCFiniteTimeAction* start =
      ZCCallFunc::create(this, callfunc_selector(EncounterEnemyAnimation::callBackStartFight));
  if (!close) {
    // Without its closing action the fight still starts.
    log(kEncounterTag, "no closing combiner %d: the fight starts at once", kCloseCombiner);
    callBackStartFight();
    zcDiscardUnowned(start);
    return;
  }
  runAction(ZCSequence::create(close, start, nullptr));
}

void EncounterEnemyAnimation::callBackStartFight() {
  m_running = false;
  auto* gauge = new FightGaugeScene(nullptr, m_fightSequence, ENEMY_TERRITORY_FIGHT_TYPE, false, false);
  gauge->setBackUI(m_parentScreen);
  gauge->show(m_parentScreen);
  dispose();
}

}  // namespace zelframe
