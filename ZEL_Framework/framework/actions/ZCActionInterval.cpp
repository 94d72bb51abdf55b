#include "ZEL_Framework/framework/actions/ZCActionInterval.h"

#include <cmath>
#include <vector>

#include "ZEL_Framework/framework/actions/ZCActionInstant.h"
#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/object/ZCArray.h"
#include "ZEL_Framework/framework/item/object/ZCAssert.h"
#include "base/util/zel_ifstream.h"

namespace zelframe {

namespace {

float durationRule(float d) { return d == 0.0f ? kZCMinimumDuration : d; }

template <class T>
T* copyOf(T* action) {
  return action ? static_cast<T*>(action->copy()) : nullptr;
}

// Builds a child of a tree node; anything that is not the kind the
// composite takes is dropped.
template <class T>
T* buildChild(ZCAction* child) {
  return zcKeepAs<T>(child ? child->newZCActionFromChilds() : nullptr);
}

std::vector<ZCFiniteTimeAction*> buildFiniteChilds(const std::vector<ZCAction*>& childs) {
  std::vector<ZCFiniteTimeAction*> built;
  for (ZCAction* child : childs) {
    if (ZCFiniteTimeAction* action = buildChild<ZCFiniteTimeAction>(child)) built.push_back(action);
  }
  return built;
}

// Nests a list into pairs from the left; a lone action is paired with a no-op.
template <class Pair>
Pair* chainPairs(const std::vector<ZCFiniteTimeAction*>& list) {
  if (list.empty()) return nullptr;
  if (list.size() == 1) return Pair::createWithTwoActions(list[0], ExtraAction::create());
  Pair* prev = Pair::createWithTwoActions(list[0], list[1]);
  for (size_t i = 2; i < list.size(); ++i) prev = Pair::createWithTwoActions(prev, list[i]);
  return prev;
}

// The actions up to the terminating null.
std::vector<ZCFiniteTimeAction*> argumentList(ZCFiniteTimeAction* first, va_list args) {
  std::vector<ZCFiniteTimeAction*> list;
  if (!first) return list;
  list.push_back(first);
  while (ZCFiniteTimeAction* now = va_arg(args, ZCFiniteTimeAction*)) list.push_back(now);
  return list;
}

// The array's finite-time actions; anything else in it is passed over.
std::vector<ZCFiniteTimeAction*> arrayList(ZCArray* actions) {
  std::vector<ZCFiniteTimeAction*> list;
  if (!actions) return list;
  for (unsigned int i = 0; i < actions->count(); ++i) {
    if (auto* action = dynamic_cast<ZCFiniteTimeAction*>(actions->objectAtIndex(i))) list.push_back(action);
  }
  return list;
}

// Copies both halves into copy; when either fails, neither is used.
template <class Pair>
void copyHalvesInto(Pair* copy, ZCFiniteTimeAction* first, ZCFiniteTimeAction* second) {
  ZCFiniteTimeAction* one = copyOf(first);
  ZCFiniteTimeAction* two = copyOf(second);
  if (one && two) {
    copy->initWithTwoActions(one, two);
  } else {
    zcDiscardUnowned(one);
    zcDiscardUnowned(two);
  }
}

// A new pair of the two halves reversed (first reversed first); null when
// either has no reverse.
template <class Pair>
Pair* pairOfReversed(ZCFiniteTimeAction* first, ZCFiniteTimeAction* second) {
  if (!first || !second) return nullptr;
  ZCFiniteTimeAction* one = first->reverse();
  ZCFiniteTimeAction* two = second->reverse();
  if (!one || !two) {
    zcDiscardUnowned(one);
    zcDiscardUnowned(two);
    return nullptr;
  }
  return Pair::createWithTwoActions(one, two);
}

void retainSet(ZCFiniteTimeAction*& slot, ZCFiniteTimeAction* action) {
  if (action == slot) return;
  if (action) action->retain();
  if (slot) slot->release();
  slot = action;
}

void releaseSlot(ZCFiniteTimeAction*& slot) {
  if (slot) slot->release();
  slot = nullptr;
}

}  // namespace

// ---- ZCActionInterval

ZCActionInterval* ZCActionInterval::create(float duration) {
  ZCActionInterval* action = new ZCActionInterval();
  action->initWithDuration(duration);
  return action;
}

bool ZCActionInterval::initWithDuration(float duration) {
  m_fDuration = durationRule(duration);
  m_elapsed = 0;
  m_bFirstTick = true;
  return true;
}

ZelObject* ZCActionInterval::copyWithZone(ZCZone* zone) {
  ZCZone* newZone = nullptr;
  ZCActionInterval* copy = zcCopyTarget<ZCActionInterval>(zone, newZone);
  ZCFiniteTimeAction::copyWithZone(zone);
  copy->initWithDuration(m_fDuration);
  delete newZone;
  return copy;
}

bool ZCActionInterval::isDone() { return m_elapsed >= m_fDuration; }

void ZCActionInterval::startWithTarget(Component* target) {
  ZCFiniteTimeAction::startWithTarget(target);
  m_elapsed = 0;
  m_bFirstTick = true;
}

void ZCActionInterval::step(float dt) {
  if (m_bFirstTick) {
    m_bFirstTick = false;
    m_elapsed = 0;
  } else {
    m_elapsed += dt;
  }
  float t = m_elapsed / (m_fDuration > kZCMinimumDuration ? m_fDuration : kZCMinimumDuration);
  update(t < 0 ? 0 : (t > 1 ? 1 : t));
}

ZCFiniteTimeAction* ZCActionInterval::reverse() { return nullptr; }

// ---- ExtraAction

ExtraAction* ExtraAction::create() { return new ExtraAction(); }

ZelObject* ExtraAction::copyWithZone(ZCZone*) { return new ExtraAction(); }

ZCFiniteTimeAction* ExtraAction::reverse() { return new ExtraAction(); }

// ---- ZCSequence

ZCSequence::ZCSequence() : m_split(0), m_last(-1) { m_pActions[0] = m_pActions[1] = nullptr; }

ZCSequence::~ZCSequence() {
  releaseSlot(m_pActions[0]);
  releaseSlot(m_pActions[1]);
}

ZCSequence* ZCSequence::createWithTwoActions(ZCFiniteTimeAction* one, ZCFiniteTimeAction* two) {
  ZCSequence* sequence = new ZCSequence();
  if (!sequence->initWithTwoActions(one, two)) {
    delete sequence;
    return nullptr;
  }
  return sequence;
}

bool ZCSequence::initWithTwoActions(ZCFiniteTimeAction* one, ZCFiniteTimeAction* two) {
  if (!ZC_ASSERT("ZCActionInterval", one != nullptr, "pActionOne != NULL")) return false;
  if (!ZC_ASSERT("ZCActionInterval", two != nullptr, "pActionTwo != NULL")) return false;
  initWithDuration(one->getDuration() + two->getDuration());
  retainSet(m_pActions[0], one);
  retainSet(m_pActions[1], two);
  return true;
}

ZCSequence* ZCSequence::create(ZCFiniteTimeAction* first, ...) {
  va_list args;
  va_start(args, first);
  ZCSequence* result = createWithVariableList(first, args);
  va_end(args);
  return result;
}

ZCSequence* ZCSequence::createWithVariableList(ZCFiniteTimeAction* first, va_list args) {
  return chainPairs<ZCSequence>(argumentList(first, args));
}

ZCSequence* ZCSequence::create(ZCArray* actions) { return chainPairs<ZCSequence>(arrayList(actions)); }

ZelObject* ZCSequence::copyWithZone(ZCZone* zone) {
  ZCZone* newZone = nullptr;
  ZCSequence* copy = zcCopyTarget<ZCSequence>(zone, newZone);
  ZCActionInterval::copyWithZone(zone);
  copyHalvesInto(copy, m_pActions[0], m_pActions[1]);
  delete newZone;
  return copy;
}

void ZCSequence::startWithTarget(Component* target) {
  ZCActionInterval::startWithTarget(target);
  m_split = m_pActions[0] ? m_pActions[0]->getDuration() / m_fDuration : 0;
  m_last = -1;
}

void ZCSequence::stop() {
  if (m_last != -1 && m_pActions[m_last]) m_pActions[m_last]->stop();
  ZCActionInterval::stop();
}

void ZCSequence::dropTarget() {
  ZCActionInterval::dropTarget();
  if (m_pActions[0]) m_pActions[0]->dropTarget();
  if (m_pActions[1]) m_pActions[1]->dropTarget();
}

void ZCSequence::update(float t) {
  if (!m_pActions[0] || !m_pActions[1]) return;
  int found;
  float newT;
  if (t < m_split) {
    found = 0;
    newT = m_split != 0 ? t / m_split : 1;
  } else {
    found = 1;
    newT = m_split == 1 ? 1 : (t - m_split) / (1 - m_split);
    if (m_last == -1) {
      // The first action was jumped over: run it whole.
      m_pActions[0]->startWithTarget(m_pTarget);
      m_pActions[0]->update(1.0f);
      m_pActions[0]->stop();
    } else if (m_last == 0) {
      m_pActions[0]->update(1.0f);
      m_pActions[0]->stop();
    }
    // The first action may have freed the target.
    if (!m_pTarget) return;
  }
  if (found == m_last && m_pActions[found]->isDone()) return;
  if (found != m_last) m_pActions[found]->startWithTarget(m_pTarget);
  m_pActions[found]->update(newT);
  m_last = found;
}

// The second action reversed runs first.
ZCFiniteTimeAction* ZCSequence::reverse() { return pairOfReversed<ZCSequence>(m_pActions[1], m_pActions[0]); }

ZCAction* ZCSequence::newZCActionFromChilds() { return chainPairs<ZCSequence>(buildFiniteChilds(m_childs)); }

ZCAction* ZCSequence::getCopyChilds() {
  ZCSequence* dup = createWithTwoActions(ZCFiniteTimeAction::create(), ZCFiniteTimeAction::create());
  return asTreeCopy(dup);
}

// ---- ZCSpawn

ZCSpawn::ZCSpawn() : m_pOne(nullptr), m_pTwo(nullptr) {}

ZCSpawn::~ZCSpawn() {
  releaseSlot(m_pOne);
  releaseSlot(m_pTwo);
}

ZCSpawn* ZCSpawn::createWithTwoActions(ZCFiniteTimeAction* one, ZCFiniteTimeAction* two) {
  ZCSpawn* spawn = new ZCSpawn();
  if (!spawn->initWithTwoActions(one, two)) {
    delete spawn;
    return nullptr;
  }
  return spawn;
}

bool ZCSpawn::initWithTwoActions(ZCFiniteTimeAction* one, ZCFiniteTimeAction* two) {
  if (!ZC_ASSERT("ZCActionInterval", one != nullptr, "pAction1 != NULL")) return false;
  if (!ZC_ASSERT("ZCActionInterval", two != nullptr, "pAction2 != NULL")) return false;
  float d1 = one->getDuration();
  float d2 = two->getDuration();
  initWithDuration(d1 > d2 ? d1 : d2);
  if (d2 < d1)
    two = ZCSequence::createWithTwoActions(two, ZCDelayTime::create(d1 - d2));
  else if (d2 > d1)
    one = ZCSequence::createWithTwoActions(one, ZCDelayTime::create(d2 - d1));
  retainSet(m_pOne, one);
  retainSet(m_pTwo, two);
  return true;
}

ZCSpawn* ZCSpawn::create(ZCFiniteTimeAction* first, ...) {
  va_list args;
  va_start(args, first);
  ZCSpawn* result = createWithVariableList(first, args);
  va_end(args);
  return result;
}

ZCSpawn* ZCSpawn::createWithVariableList(ZCFiniteTimeAction* first, va_list args) {
  return chainPairs<ZCSpawn>(argumentList(first, args));
}

ZCSpawn* ZCSpawn::create(ZCArray* actions) { return chainPairs<ZCSpawn>(arrayList(actions)); }

ZelObject* ZCSpawn::copyWithZone(ZCZone* zone) {
  ZCZone* newZone = nullptr;
  ZCSpawn* copy = zcCopyTarget<ZCSpawn>(zone, newZone);
  ZCActionInterval::copyWithZone(zone);
  copyHalvesInto(copy, m_pOne, m_pTwo);
  delete newZone;
  return copy;
}

void ZCSpawn::startWithTarget(Component* target) {
  ZCActionInterval::startWithTarget(target);
  if (m_pOne) m_pOne->startWithTarget(target);
  if (m_pTwo) m_pTwo->startWithTarget(target);
}

void ZCSpawn::stop() {
  if (m_pOne) m_pOne->stop();
  if (m_pTwo) m_pTwo->stop();
  ZCActionInterval::stop();
}

void ZCSpawn::dropTarget() {
  ZCActionInterval::dropTarget();
  if (m_pOne) m_pOne->dropTarget();
  if (m_pTwo) m_pTwo->dropTarget();
}

void ZCSpawn::update(float t) {
  if (m_pOne) m_pOne->update(t);
  if (m_pTwo) m_pTwo->update(t);
}

ZCFiniteTimeAction* ZCSpawn::reverse() { return pairOfReversed<ZCSpawn>(m_pOne, m_pTwo); }

ZCAction* ZCSpawn::newZCActionFromChilds() { return chainPairs<ZCSpawn>(buildFiniteChilds(m_childs)); }

ZCAction* ZCSpawn::getCopyChilds() {
  ZCSpawn* dup = createWithTwoActions(ZCFiniteTimeAction::create(), ZCFiniteTimeAction::create());
  return asTreeCopy(dup);
}

// ---- ZCRepeat

ZCRepeat::ZCRepeat()
    : m_uTimes(0), m_uTotal(0), m_fNextDt(0), m_bActionInstant(false), m_pInnerAction(nullptr) {}

ZCRepeat::~ZCRepeat() { releaseSlot(m_pInnerAction); }

ZCRepeat* ZCRepeat::create(ZCFiniteTimeAction* action, unsigned int times) {
  ZCRepeat* repeat = new ZCRepeat();
  if (!repeat->initWithAction(action, times)) {
    delete repeat;
    return nullptr;
  }
  return repeat;
}

bool ZCRepeat::initWithAction(ZCFiniteTimeAction* action, unsigned int times) {
  if (!ZC_ASSERT("ZCActionInterval", action != nullptr, "pAction != NULL")) return false;
  initWithDuration(action->getDuration() * times);
  m_uTimes = times;
  retainSet(m_pInnerAction, action);
  m_bActionInstant = dynamic_cast<ZCActionInstant*>(action) != nullptr;
  // An instant repeated n times runs n - 1 times; a count of 0 stays 0
  // rather than wrapping round to billions of runs.
  if (m_bActionInstant && m_uTimes > 0) m_uTimes -= 1;
  m_uTotal = 0;
  return true;
}

ZelObject* ZCRepeat::copyWithZone(ZCZone* zone) {
  ZCZone* newZone = nullptr;
  ZCRepeat* copy = zcCopyTarget<ZCRepeat>(zone, newZone);
  ZCActionInterval::copyWithZone(zone);
  if (ZCFiniteTimeAction* inner = copyOf(m_pInnerAction)) {
    copy->initWithAction(inner, m_uTimes);
    // The instant reduction was applied to this repeat already.
    copy->m_uTimes = m_uTimes;
  }
  delete newZone;
  return copy;
}

void ZCRepeat::startWithTarget(Component* target) {
  m_uTotal = 0;
  m_fNextDt = m_pInnerAction ? m_pInnerAction->getDuration() / m_fDuration : 1;
  ZCActionInterval::startWithTarget(target);
  if (m_pInnerAction) m_pInnerAction->startWithTarget(target);
}

void ZCRepeat::stop() {
  if (m_pInnerAction) m_pInnerAction->stop();
  ZCActionInterval::stop();
}

void ZCRepeat::dropTarget() {
  ZCActionInterval::dropTarget();
  if (m_pInnerAction) m_pInnerAction->dropTarget();
}

void ZCRepeat::update(float t) {
  if (!m_pInnerAction) return;
  float share = m_pInnerAction->getDuration() / m_fDuration;
  if (t < m_fNextDt) {
    m_pInnerAction->update(std::fmod(t * m_uTimes, 1.0f));
    return;
  }
  while (t > m_fNextDt && m_uTotal < m_uTimes) {
    m_pInnerAction->update(1.0f);
    m_uTotal++;
    m_pInnerAction->stop();
    // The run that just ended may have freed the target.
    if (!m_pTarget) return;
    m_pInnerAction->startWithTarget(m_pTarget);
    m_fNextDt += share;
  }
  if (t >= 1.0f && m_uTotal < m_uTimes) m_uTotal++;
  if (!m_bActionInstant) {
    if (m_uTotal == m_uTimes) {
      m_pInnerAction->update(1.0f);
      m_pInnerAction->stop();
    } else {
      // Progress within the current run, on the same scale as the
      // fmod path above (an unscaled value would jerk the inner
      // action back on every frame that crosses a run boundary).
      m_pInnerAction->update(share > 0 ? (t - (m_fNextDt - share)) / share : 1.0f);
    }
  }
}

bool ZCRepeat::isDone() { return m_uTotal == m_uTimes; }

ZCFiniteTimeAction* ZCRepeat::reverse() {
  if (!m_pInnerAction) return nullptr;
  ZCFiniteTimeAction* inner = m_pInnerAction->reverse();
  if (!inner) return nullptr;
  return create(inner, m_uTimes);
}

void ZCRepeat::InputStream(zel_ifstream& stream, int version, CProject* project) {
  ZCAction::InputStream(stream, version, project);
  int times = static_cast<int>(m_uTimes);
  stream >> times;
  // A negative count in a package is malformed: it would wrap to billions.
  m_uTimes = times < 0 ? 0u : static_cast<unsigned int>(times);
}

ZCAction* ZCRepeat::newZCActionFromChilds() {
  if (m_childs.empty()) return nullptr;
  ZCFiniteTimeAction* inner = buildChild<ZCFiniteTimeAction>(m_childs.front());
  if (!inner) return nullptr;
  return create(inner, m_uTimes);
}

ZCAction* ZCRepeat::getCopyChilds() {
  ZCRepeat* dup = create(ZCFiniteTimeAction::create(), 1);
  dup->m_uTimes = m_uTimes;
  return asTreeCopy(dup);
}

// ---- ZCRepeatForever

ZCRepeatForever::ZCRepeatForever() : m_pInnerAction(nullptr) {}

ZCRepeatForever::~ZCRepeatForever() {
  if (m_pInnerAction) m_pInnerAction->release();
}

ZCRepeatForever* ZCRepeatForever::create(ZCActionInterval* action) {
  ZCRepeatForever* forever = new ZCRepeatForever();
  if (!forever->initWithAction(action)) {
    delete forever;
    return nullptr;
  }
  return forever;
}

bool ZCRepeatForever::initWithAction(ZCActionInterval* action) {
  if (!ZC_ASSERT("ZCActionInterval", action != nullptr, "pAction != NULL")) return false;
  if (action != m_pInnerAction) {
    action->retain();
    if (m_pInnerAction) m_pInnerAction->release();
    m_pInnerAction = action;
  }
  return true;
}

ZelObject* ZCRepeatForever::copyWithZone(ZCZone* zone) {
  ZCZone* newZone = nullptr;
  ZCRepeatForever* copy = zcCopyTarget<ZCRepeatForever>(zone, newZone);
  ZCActionInterval::copyWithZone(zone);
  if (ZCActionInterval* inner = copyOf(m_pInnerAction)) copy->initWithAction(inner);
  delete newZone;
  return copy;
}

void ZCRepeatForever::startWithTarget(Component* target) {
  ZCActionInterval::startWithTarget(target);
  if (m_pInnerAction) m_pInnerAction->startWithTarget(target);
}

void ZCRepeatForever::dropTarget() {
  ZCActionInterval::dropTarget();
  if (m_pInnerAction) m_pInnerAction->dropTarget();
}

void ZCRepeatForever::step(float dt) {
  if (!m_pInnerAction) return;
  m_pInnerAction->step(dt);
  // The run may have freed the target.
  if (m_pInnerAction->isDone() && m_pTarget) {
    float diff = m_pInnerAction->getElapsed() - m_pInnerAction->getDuration();
    m_pInnerAction->startWithTarget(m_pTarget);
    // Its first tick, then the overshoot of the run that just ended.
    m_pInnerAction->step(0.0f);
    m_pInnerAction->step(diff);
  }
}

bool ZCRepeatForever::isDone() { return false; }

ZCFiniteTimeAction* ZCRepeatForever::reverse() {
  if (!m_pInnerAction) return nullptr;
  ZCActionInterval* interval = zcKeepAs<ZCActionInterval>(m_pInnerAction->reverse());
  if (!interval) return nullptr;
  return create(interval);
}

ZCAction* ZCRepeatForever::newZCActionFromChilds() {
  if (m_childs.empty()) return nullptr;
  ZCActionInterval* inner = buildChild<ZCActionInterval>(m_childs.front());
  return inner ? create(inner) : nullptr;
}

ZCAction* ZCRepeatForever::getCopyChilds() {
  ZCRepeatForever* dup = create(ZCActionInterval::create(0));
  return asTreeCopy(dup);
}

// ---- ZCDelayTime

ZCDelayTime* ZCDelayTime::create(float duration) {
  ZCDelayTime* delay = new ZCDelayTime();
  delay->initWithDuration(duration);
  return delay;
}

ZelObject* ZCDelayTime::copyWithZone(ZCZone* zone) {
  return zcCopyPlain<ZCDelayTime, ZCActionInterval>(this, zone);
}

void ZCDelayTime::update(float) {}

ZCFiniteTimeAction* ZCDelayTime::reverse() { return create(m_fDuration); }

void ZCDelayTime::InputStream(zel_ifstream& stream, int, CProject*) {
  int ms = static_cast<int>(std::lround(m_fDuration * kZCRecordUnitsPerUnit));
  stream >> ms;
  initWithDuration(intDecreaseToFloat(ms));
}

// ---- ZCReverseTime

ZCReverseTime::ZCReverseTime() : m_pOther(nullptr) {}

ZCReverseTime::~ZCReverseTime() { releaseSlot(m_pOther); }

ZCReverseTime* ZCReverseTime::create(ZCFiniteTimeAction* action) {
  ZCReverseTime* reverse = new ZCReverseTime();
  if (!reverse->initWithAction(action)) {
    delete reverse;
    return nullptr;
  }
  return reverse;
}

bool ZCReverseTime::initWithAction(ZCFiniteTimeAction* action) {
  if (!ZC_ASSERT("ZCActionInterval", action != nullptr, "pAction != NULL")) return false;
  if (!ZC_ASSERT("ZCActionInterval", action != m_pOther, "pAction != m_pOther")) return false;
  initWithDuration(action->getDuration());
  retainSet(m_pOther, action);
  return true;
}

ZelObject* ZCReverseTime::copyWithZone(ZCZone* zone) {
  ZCZone* newZone = nullptr;
  ZCReverseTime* copy = zcCopyTarget<ZCReverseTime>(zone, newZone);
  ZCActionInterval::copyWithZone(zone);
  if (ZCFiniteTimeAction* inner = copyOf(m_pOther)) copy->initWithAction(inner);
  delete newZone;
  return copy;
}

void ZCReverseTime::startWithTarget(Component* target) {
  ZCActionInterval::startWithTarget(target);
  if (m_pOther) m_pOther->startWithTarget(target);
}

void ZCReverseTime::stop() {
  if (m_pOther) m_pOther->stop();
  ZCActionInterval::stop();
}

void ZCReverseTime::dropTarget() {
  ZCActionInterval::dropTarget();
  if (m_pOther) m_pOther->dropTarget();
}

void ZCReverseTime::update(float t) {
  if (m_pOther) m_pOther->update(1 - t);
}

ZCFiniteTimeAction* ZCReverseTime::reverse() { return copyOf(m_pOther); }

ZCAction* ZCReverseTime::newZCActionFromChilds() {
  if (m_childs.empty()) return nullptr;
  ZCFiniteTimeAction* inner = buildChild<ZCFiniteTimeAction>(m_childs.front());
  return inner ? create(inner) : nullptr;
}

ZCAction* ZCReverseTime::getCopyChilds() {
  ZCReverseTime* dup = create(ZCFiniteTimeAction::create());
  return asTreeCopy(dup);
}

// ---- ZCTargetedAction

ZCTargetedAction::ZCTargetedAction() : m_pForcedTarget(nullptr), m_pAction(nullptr) {}

ZCTargetedAction::~ZCTargetedAction() {
  if (m_pForcedTarget) static_cast<ZelObject*>(m_pForcedTarget)->release();
  releaseSlot(m_pAction);
}

ZCTargetedAction* ZCTargetedAction::create(Component* target, ZCFiniteTimeAction* action) {
  ZCTargetedAction* targeted = new ZCTargetedAction();
  if (!targeted->initWithTarget(target, action)) {
    delete targeted;
    return nullptr;
  }
  return targeted;
}

bool ZCTargetedAction::initWithTarget(Component* target, ZCFiniteTimeAction* action) {
  if (!ZC_ASSERT("ZCActionInterval", action != nullptr, "pAction != NULL")) return false;
  initWithDuration(action->getDuration());
  setForcedTarget(target);
  retainSet(m_pAction, action);
  return true;
}

void ZCTargetedAction::setForcedTarget(Component* target) {
  if (target == m_pForcedTarget) return;
  if (target) static_cast<ZelObject*>(target)->retain();
  if (m_pForcedTarget) static_cast<ZelObject*>(m_pForcedTarget)->release();
  m_pForcedTarget = target;
}

ZelObject* ZCTargetedAction::copyWithZone(ZCZone* zone) {
  ZCZone* newZone = nullptr;
  ZCTargetedAction* copy = zcCopyTarget<ZCTargetedAction>(zone, newZone);
  ZCActionInterval::copyWithZone(zone);
  if (ZCFiniteTimeAction* inner = copyOf(m_pAction)) copy->initWithTarget(m_pForcedTarget, inner);
  delete newZone;
  return copy;
}

void ZCTargetedAction::startWithTarget(Component* target) {
  ZCActionInterval::startWithTarget(target);
  if (m_pAction) m_pAction->startWithTarget(m_pForcedTarget);
}

void ZCTargetedAction::stop() {
  if (m_pAction) m_pAction->stop();
}

void ZCTargetedAction::update(float t) {
  if (m_pAction) m_pAction->update(t);
}

}  // namespace zelframe
