#include "ZEL_Framework/framework/actions/ZCActionEase.h"

#include <cmath>

#include "base/util/zel_ifstream.h"

namespace zelframe {

namespace {

// The float nearest pi, for the sine and elastic curves; orbits use their own
// (kOrbitPi in ZCActionMotion.cpp).
const float kElasticPi = 3.1415927f;

// The inner action reversed, when it reverses into an interval.
ZCActionInterval* reversedInner(ZCActionInterval* inner) {
  if (!inner) return nullptr;
  return zcKeepAs<ZCActionInterval>(inner->reverse());
}

// The eased action of a tree node: its first child, built.
ZCActionInterval* builtFirstChild(const std::vector<ZCAction*>& childs) {
  if (childs.empty()) return nullptr;
  return zcKeepAs<ZCActionInterval>(childs.front()->newZCActionFromChilds());
}

template <class T>
T* makeEase(ZCActionInterval* action) {
  if (!action) return nullptr;
  T* ease = new T();
  ease->initWithAction(action);
  return ease;
}

}  // namespace

// ---- curves

namespace ease {

float in(float t, float r) { return std::pow(t, r); }

float out(float t, float r) { return std::pow(t, 1 / r); }

float inOut(float t, float r) {
  float u = t * 2;
  if (u < 1) return 0.5f * std::pow(u, r);
  return 1.0f - 0.5f * std::pow(2 - u, r);
}

float exponentialIn(float t) { return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1)) - 0.001f; }

float exponentialOut(float t) { return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }

float exponentialInOut(float t) {
  float u = t * 2;
  if (u < 1) return 0.5f * std::pow(2.0f, 10 * (u - 1));
  return 0.5f * (2 - std::pow(2.0f, -10 * (u - 1)));
}

float sineIn(float t) { return 1 - std::cos(t * 1.5707964f); }

float sineOut(float t) { return std::sin(t * 1.5707964f); }

float sineInOut(float t) { return -0.5f * (std::cos(t * kElasticPi) - 1); }

float elasticIn(float t, float p) {
  if (t == 0 || t == 1) return t;
  float s = p / 4;
  float u = t - 1;
  return -std::pow(2.0f, 10 * u) * std::sin((u - s) * kElasticPi * 2 / p);
}

float elasticOut(float t, float p) {
  if (t == 0 || t == 1) return t;
  float s = p / 4;
  return std::pow(2.0f, -10 * t) * std::sin((t - s) * kElasticPi * 2 / p) + 1;
}

float elasticInOut(float t, float& p) {
  if (t == 0 || t == 1) return t;
  if (p == 0) p = 0.3f * 1.5f;
  float s = p / 4;
  float u = t * 2 - 1;
  if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * std::sin((u - s) * kElasticPi * 2 / p);
  return std::pow(2.0f, -10 * u) * std::sin((u - s) * kElasticPi * 2 / p) * 0.5f + 1;
}

float bounce(float t) {
  if (t < 1 / 2.75) return 7.5625f * t * t;
  if (t < 2 / 2.75) {
    float u = t - 0.54545456f;
    return 7.5625f * u * u + 0.75f;
  }
  if (t < 2.5 / 2.75) {
    float u = t - 0.8181818f;
    return 7.5625f * u * u + 0.9375f;
  }
  float u = t - 0.95454544f;
  return 7.5625f * u * u + 0.984375f;
}

float bounceIn(float t) { return 1 - bounce(1 - t); }

float bounceOut(float t) { return bounce(t); }

float bounceInOut(float t) {
  if (t < 0.5f) return (1 - bounce(1 - t * 2)) * 0.5f;
  return bounce(t * 2 - 1) * 0.5f + 0.5f;
}

float backIn(float t) { return t * t * (2.70158f * t - 1.70158f); }

float backOut(float t) {
  float u = t - 1;
  return u * u * (2.70158f * u + 1.70158f) + 1;
}

float backInOut(float t) {
  float u = t * 2;
  if (u < 1) return u * u * (3.5949094f * u - 2.5949094f) / 2;
  float v = u - 2;
  return v * v * (3.5949094f * v + 2.5949094f) / 2 + 1;
}

}  // namespace ease

// ---- ZCActionEase

ZCActionEase::~ZCActionEase() {
  if (m_pInner) m_pInner->release();
}

ZCActionEase* ZCActionEase::create(ZCActionInterval* action) { return makeEase<ZCActionEase>(action); }

bool ZCActionEase::initWithAction(ZCActionInterval* action) {
  if (!action) return false;
  initWithDuration(action->getDuration());
  if (action != m_pInner) {
    action->retain();
    if (m_pInner) m_pInner->release();
    m_pInner = action;
  }
  return true;
}

ZelObject* ZCActionEase::copyWithZone(ZCZone* zone) {
  ZCZone* newZone = nullptr;
  ZCActionEase* copy = zcCopyTarget<ZCActionEase>(zone, newZone);
  ZCActionInterval::copyWithZone(zone);
  if (m_pInner) copy->initWithAction(static_cast<ZCActionInterval*>(m_pInner->copy()));
  delete newZone;
  return copy;
}

void ZCActionEase::update(float t) {
  if (m_pInner) m_pInner->update(t);
}

void ZCActionEase::startWithTarget(Component* target) {
  ZCActionInterval::startWithTarget(target);
  if (m_pInner) m_pInner->startWithTarget(target);
}

void ZCActionEase::dropTarget() {
  ZCActionInterval::dropTarget();
  if (m_pInner) m_pInner->dropTarget();
}

void ZCActionEase::stop() {
  if (m_pInner) m_pInner->stop();
  ZCActionInterval::stop();
}

ZCFiniteTimeAction* ZCActionEase::reverse() { return create(reversedInner(m_pInner)); }

// ---- ZCEaseRateAction

ZCEaseRateAction* ZCEaseRateAction::create(ZCActionInterval* action, float rate) {
  ZCEaseRateAction* ease = makeEase<ZCEaseRateAction>(action);
  if (ease) ease->m_fRate = rate;
  return ease;
}

bool ZCEaseRateAction::initWithAction(ZCActionInterval* action, float rate) {
  if (!ZCActionEase::initWithAction(action)) return false;
  m_fRate = rate;
  return true;
}

ZelObject* ZCEaseRateAction::copyWithZone(ZCZone* zone) {
  ZCZone* newZone = nullptr;
  ZCEaseRateAction* copy = zcCopyTarget<ZCEaseRateAction>(zone, newZone);
  ZCActionEase::copyWithZone(zone);
  copy->m_fRate = m_fRate;
  delete newZone;
  return copy;
}

ZCFiniteTimeAction* ZCEaseRateAction::reverse() { return create(reversedInner(m_pInner), 1 / m_fRate); }

void ZCEaseRateAction::InputStream(zel_ifstream& stream, int version, CProject* project) {
  ZCAction::InputStream(stream, version, project);
  int rate = static_cast<int>(std::lround(m_fRate * kZCRecordUnitsPerUnit));
  stream >> rate;
  m_fRate = intDecreaseToFloat(rate);
}

// ---- ZCEaseElastic

ZCEaseElastic* ZCEaseElastic::create(ZCActionInterval* action, float period) {
  ZCEaseElastic* ease = makeEase<ZCEaseElastic>(action);
  if (ease) ease->m_fPeriod = period;
  return ease;
}

bool ZCEaseElastic::initWithAction(ZCActionInterval* action, float period) {
  if (!ZCActionEase::initWithAction(action)) return false;
  m_fPeriod = period;
  return true;
}

ZelObject* ZCEaseElastic::copyWithZone(ZCZone* zone) {
  ZCZone* newZone = nullptr;
  ZCEaseElastic* copy = zcCopyTarget<ZCEaseElastic>(zone, newZone);
  ZCActionEase::copyWithZone(zone);
  copy->m_fPeriod = m_fPeriod;
  delete newZone;
  return copy;
}

ZCFiniteTimeAction* ZCEaseElastic::reverse() { return nullptr; }

void ZCEaseElastic::InputStream(zel_ifstream& stream, int version, CProject* project) {
  ZCAction::InputStream(stream, version, project);
  int period = static_cast<int>(std::lround(m_fPeriod * kZCRecordUnitsPerUnit));
  stream >> period;
  m_fPeriod = intDecreaseToFloat(period);
}

// ---- ZCEaseBounce

ZCEaseBounce* ZCEaseBounce::create(ZCActionInterval* action) { return makeEase<ZCEaseBounce>(action); }

float ZCEaseBounce::bounceTime(float t) { return ease::bounce(t); }

ZelObject* ZCEaseBounce::copyWithZone(ZCZone* zone) {
  return zcCopyPlain<ZCEaseBounce, ZCActionEase>(this, zone);
}

ZCFiniteTimeAction* ZCEaseBounce::reverse() { return create(reversedInner(m_pInner)); }

// ---- ZCEaseIn

ZCEaseIn* ZCEaseIn::create(ZCActionInterval* action, float rate) {
  ZCEaseIn* ease = makeEase<ZCEaseIn>(action);
  if (ease) ease->m_fRate = rate;
  return ease;
}

ZelObject* ZCEaseIn::copyWithZone(ZCZone* zone) {
  return zcCopyPlain<ZCEaseIn, ZCEaseRateAction>(this, zone);
}

void ZCEaseIn::update(float t) {
  if (m_pInner) m_pInner->update(ease::in(t, m_fRate));
}

ZCFiniteTimeAction* ZCEaseIn::reverse() { return ZCEaseIn::create(reversedInner(m_pInner), 1 / m_fRate); }

ZCAction* ZCEaseIn::newZCActionFromChilds() { return ZCEaseIn::create(builtFirstChild(m_childs), m_fRate); }

ZCAction* ZCEaseIn::getCopyChilds() {
  ZCEaseIn* dup = ZCEaseIn::create(ZCActionInterval::create(0), 0.5f);
  dup->m_fRate = m_fRate;
  return asTreeCopy(dup);
}

// ---- ZCEaseOut

ZCEaseOut* ZCEaseOut::create(ZCActionInterval* action, float rate) {
  ZCEaseOut* ease = makeEase<ZCEaseOut>(action);
  if (ease) ease->m_fRate = rate;
  return ease;
}

ZelObject* ZCEaseOut::copyWithZone(ZCZone* zone) {
  return zcCopyPlain<ZCEaseOut, ZCEaseRateAction>(this, zone);
}

void ZCEaseOut::update(float t) {
  if (m_pInner) m_pInner->update(ease::out(t, m_fRate));
}

ZCFiniteTimeAction* ZCEaseOut::reverse() { return ZCEaseOut::create(reversedInner(m_pInner), 1 / m_fRate); }

ZCAction* ZCEaseOut::newZCActionFromChilds() { return ZCEaseOut::create(builtFirstChild(m_childs), m_fRate); }

ZCAction* ZCEaseOut::getCopyChilds() {
  ZCEaseOut* dup = ZCEaseOut::create(ZCActionInterval::create(0), 0.5f);
  dup->m_fRate = m_fRate;
  return asTreeCopy(dup);
}

// ---- ZCEaseInOut

ZCEaseInOut* ZCEaseInOut::create(ZCActionInterval* action, float rate) {
  ZCEaseInOut* ease = makeEase<ZCEaseInOut>(action);
  if (ease) ease->m_fRate = rate;
  return ease;
}

ZelObject* ZCEaseInOut::copyWithZone(ZCZone* zone) {
  return zcCopyPlain<ZCEaseInOut, ZCEaseRateAction>(this, zone);
}

void ZCEaseInOut::update(float t) {
  if (m_pInner) m_pInner->update(ease::inOut(t, m_fRate));
}

ZCFiniteTimeAction* ZCEaseInOut::reverse() { return ZCEaseInOut::create(reversedInner(m_pInner), m_fRate); }

ZCAction* ZCEaseInOut::newZCActionFromChilds() {
  return ZCEaseInOut::create(builtFirstChild(m_childs), m_fRate);
}

ZCAction* ZCEaseInOut::getCopyChilds() {
  ZCEaseInOut* dup = ZCEaseInOut::create(ZCActionInterval::create(0), 0.5f);
  dup->m_fRate = m_fRate;
  return asTreeCopy(dup);
}

// ---- ZCEaseElasticIn

ZCEaseElasticIn* ZCEaseElasticIn::create(ZCActionInterval* action, float period) {
  ZCEaseElasticIn* ease = makeEase<ZCEaseElasticIn>(action);
  if (ease) ease->m_fPeriod = period;
  return ease;
}

ZelObject* ZCEaseElasticIn::copyWithZone(ZCZone* zone) {
  return zcCopyPlain<ZCEaseElasticIn, ZCEaseElastic>(this, zone);
}

void ZCEaseElasticIn::update(float t) {
  if (m_pInner) m_pInner->update(ease::elasticIn(t, m_fPeriod));
}

ZCFiniteTimeAction* ZCEaseElasticIn::reverse() {
  return ZCEaseElasticOut::create(reversedInner(m_pInner), m_fPeriod);
}

ZCAction* ZCEaseElasticIn::newZCActionFromChilds() {
  return ZCEaseElasticIn::create(builtFirstChild(m_childs), m_fPeriod);
}

ZCAction* ZCEaseElasticIn::getCopyChilds() {
  ZCEaseElasticIn* dup = ZCEaseElasticIn::create(ZCActionInterval::create(0), 0.3f);
  dup->m_fPeriod = m_fPeriod;
  return asTreeCopy(dup);
}

// ---- ZCEaseElasticOut

ZCEaseElasticOut* ZCEaseElasticOut::create(ZCActionInterval* action, float period) {
  ZCEaseElasticOut* ease = makeEase<ZCEaseElasticOut>(action);
  if (ease) ease->m_fPeriod = period;
  return ease;
}

ZelObject* ZCEaseElasticOut::copyWithZone(ZCZone* zone) {
  return zcCopyPlain<ZCEaseElasticOut, ZCEaseElastic>(this, zone);
}

void ZCEaseElasticOut::update(float t) {
  if (m_pInner) m_pInner->update(ease::elasticOut(t, m_fPeriod));
}

ZCFiniteTimeAction* ZCEaseElasticOut::reverse() {
  return ZCEaseElasticIn::create(reversedInner(m_pInner), m_fPeriod);
}

ZCAction* ZCEaseElasticOut::newZCActionFromChilds() {
  return ZCEaseElasticOut::create(builtFirstChild(m_childs), m_fPeriod);
}

ZCAction* ZCEaseElasticOut::getCopyChilds() {
  ZCEaseElasticOut* dup = ZCEaseElasticOut::create(ZCActionInterval::create(0), 0.3f);
  dup->m_fPeriod = m_fPeriod;
  return asTreeCopy(dup);
}

// ---- ZCEaseElasticInOut

ZCEaseElasticInOut* ZCEaseElasticInOut::create(ZCActionInterval* action, float period) {
  ZCEaseElasticInOut* ease = makeEase<ZCEaseElasticInOut>(action);
  if (ease) ease->m_fPeriod = period;
  return ease;
}

ZelObject* ZCEaseElasticInOut::copyWithZone(ZCZone* zone) {
  return zcCopyPlain<ZCEaseElasticInOut, ZCEaseElastic>(this, zone);
}

void ZCEaseElasticInOut::update(float t) {
  if (m_pInner) m_pInner->update(ease::elasticInOut(t, m_fPeriod));
}

ZCFiniteTimeAction* ZCEaseElasticInOut::reverse() {
  return ZCEaseElasticInOut::create(reversedInner(m_pInner), m_fPeriod);
}

ZCAction* ZCEaseElasticInOut::newZCActionFromChilds() {
  return ZCEaseElasticInOut::create(builtFirstChild(m_childs), m_fPeriod);
}

ZCAction* ZCEaseElasticInOut::getCopyChilds() {
  ZCEaseElasticInOut* dup = ZCEaseElasticInOut::create(ZCActionInterval::create(0), 0.3f);
  dup->m_fPeriod = m_fPeriod;
  return asTreeCopy(dup);
}

// ---- ZCEaseExponentialIn

ZCEaseExponentialIn* ZCEaseExponentialIn::create(ZCActionInterval* action) {
  return makeEase<ZCEaseExponentialIn>(action);
}

ZelObject* ZCEaseExponentialIn::copyWithZone(ZCZone* zone) {
  return zcCopyPlain<ZCEaseExponentialIn, ZCActionEase>(this, zone);
}

void ZCEaseExponentialIn::update(float t) {
  if (m_pInner) m_pInner->update(ease::exponentialIn(t));
}

ZCFiniteTimeAction* ZCEaseExponentialIn::reverse() {
  return ZCEaseExponentialOut::create(reversedInner(m_pInner));
}

ZCAction* ZCEaseExponentialIn::newZCActionFromChilds() {
  return ZCEaseExponentialIn::create(builtFirstChild(m_childs));
}

ZCAction* ZCEaseExponentialIn::getCopyChilds() {
  ZCEaseExponentialIn* dup = ZCEaseExponentialIn::create(ZCActionInterval::create(0));
  return asTreeCopy(dup);
}

// ---- ZCEaseExponentialOut

ZCEaseExponentialOut* ZCEaseExponentialOut::create(ZCActionInterval* action) {
  return makeEase<ZCEaseExponentialOut>(action);
}

ZelObject* ZCEaseExponentialOut::copyWithZone(ZCZone* zone) {
  return zcCopyPlain<ZCEaseExponentialOut, ZCActionEase>(this, zone);
}

void ZCEaseExponentialOut::update(float t) {
  if (m_pInner) m_pInner->update(ease::exponentialOut(t));
}

ZCFiniteTimeAction* ZCEaseExponentialOut::reverse() {
  return ZCEaseExponentialIn::create(reversedInner(m_pInner));
}

ZCAction* ZCEaseExponentialOut::newZCActionFromChilds() {
  return ZCEaseExponentialOut::create(builtFirstChild(m_childs));
}

ZCAction* ZCEaseExponentialOut::getCopyChilds() {
  ZCEaseExponentialOut* dup = ZCEaseExponentialOut::create(ZCActionInterval::create(0));
  return asTreeCopy(dup);
}

// ---- ZCEaseExponentialInOut

ZCEaseExponentialInOut* ZCEaseExponentialInOut::create(ZCActionInterval* action) {
  return makeEase<ZCEaseExponentialInOut>(action);
}

ZelObject* ZCEaseExponentialInOut::copyWithZone(ZCZone* zone) {
  return zcCopyPlain<ZCEaseExponentialInOut, ZCActionEase>(this, zone);
}

void ZCEaseExponentialInOut::update(float t) {
  if (m_pInner) m_pInner->update(ease::exponentialInOut(t));
}

ZCFiniteTimeAction* ZCEaseExponentialInOut::reverse() {
  return ZCEaseExponentialInOut::create(reversedInner(m_pInner));
}

ZCAction* ZCEaseExponentialInOut::newZCActionFromChilds() {
  return ZCEaseExponentialInOut::create(builtFirstChild(m_childs));
}

ZCAction* ZCEaseExponentialInOut::getCopyChilds() {
  ZCEaseExponentialInOut* dup = ZCEaseExponentialInOut::create(ZCActionInterval::create(0));
  return asTreeCopy(dup);
}

// ---- ZCEaseSineIn

ZCEaseSineIn* ZCEaseSineIn::create(ZCActionInterval* action) { return makeEase<ZCEaseSineIn>(action); }

ZelObject* ZCEaseSineIn::copyWithZone(ZCZone* zone) {
  return zcCopyPlain<ZCEaseSineIn, ZCActionEase>(this, zone);
}

void ZCEaseSineIn::update(float t) {
  if (m_pInner) m_pInner->update(ease::sineIn(t));
}

ZCFiniteTimeAction* ZCEaseSineIn::reverse() { return ZCEaseSineOut::create(reversedInner(m_pInner)); }

ZCAction* ZCEaseSineIn::newZCActionFromChilds() { return ZCEaseSineIn::create(builtFirstChild(m_childs)); }

ZCAction* ZCEaseSineIn::getCopyChilds() {
  ZCEaseSineIn* dup = ZCEaseSineIn::create(ZCActionInterval::create(0));
  return asTreeCopy(dup);
}

// ---- ZCEaseSineOut

ZCEaseSineOut* ZCEaseSineOut::create(ZCActionInterval* action) { return makeEase<ZCEaseSineOut>(action); }

ZelObject* ZCEaseSineOut::copyWithZone(ZCZone* zone) {
  return zcCopyPlain<ZCEaseSineOut, ZCActionEase>(this, zone);
}

void ZCEaseSineOut::update(float t) {
  if (m_pInner) m_pInner->update(ease::sineOut(t));
}

ZCFiniteTimeAction* ZCEaseSineOut::reverse() { return ZCEaseSineIn::create(reversedInner(m_pInner)); }

ZCAction* ZCEaseSineOut::newZCActionFromChilds() { return ZCEaseSineOut::create(builtFirstChild(m_childs)); }

ZCAction* ZCEaseSineOut::getCopyChilds() {
  ZCEaseSineOut* dup = ZCEaseSineOut::create(ZCActionInterval::create(0));
  return asTreeCopy(dup);
}

// ---- ZCEaseSineInOut

ZCEaseSineInOut* ZCEaseSineInOut::create(ZCActionInterval* action) {
  return makeEase<ZCEaseSineInOut>(action);
}

ZelObject* ZCEaseSineInOut::copyWithZone(ZCZone* zone) {
  return zcCopyPlain<ZCEaseSineInOut, ZCActionEase>(this, zone);
}

void ZCEaseSineInOut::update(float t) {
  if (m_pInner) m_pInner->update(ease::sineInOut(t));
}

ZCFiniteTimeAction* ZCEaseSineInOut::reverse() { return ZCEaseSineInOut::create(reversedInner(m_pInner)); }

ZCAction* ZCEaseSineInOut::newZCActionFromChilds() {
  return ZCEaseSineInOut::create(builtFirstChild(m_childs));
}

ZCAction* ZCEaseSineInOut::getCopyChilds() {
  ZCEaseSineInOut* dup = ZCEaseSineInOut::create(ZCActionInterval::create(0));
  return asTreeCopy(dup);
}

// ---- ZCEaseBounceIn

ZCEaseBounceIn* ZCEaseBounceIn::create(ZCActionInterval* action) { return makeEase<ZCEaseBounceIn>(action); }

ZelObject* ZCEaseBounceIn::copyWithZone(ZCZone* zone) {
  return zcCopyPlain<ZCEaseBounceIn, ZCEaseBounce>(this, zone);
}

void ZCEaseBounceIn::update(float t) {
  if (m_pInner) m_pInner->update(ease::bounceIn(t));
}

ZCFiniteTimeAction* ZCEaseBounceIn::reverse() { return ZCEaseBounceOut::create(reversedInner(m_pInner)); }

ZCAction* ZCEaseBounceIn::newZCActionFromChilds() {
  return ZCEaseBounceIn::create(builtFirstChild(m_childs));
}

ZCAction* ZCEaseBounceIn::getCopyChilds() {
  ZCEaseBounceIn* dup = ZCEaseBounceIn::create(ZCActionInterval::create(0));
  return asTreeCopy(dup);
}

// ---- ZCEaseBounceOut

ZCEaseBounceOut* ZCEaseBounceOut::create(ZCActionInterval* action) {
  return makeEase<ZCEaseBounceOut>(action);
}

ZelObject* ZCEaseBounceOut::copyWithZone(ZCZone* zone) {
  return zcCopyPlain<ZCEaseBounceOut, ZCEaseBounce>(this, zone);
}

void ZCEaseBounceOut::update(float t) {
  if (m_pInner) m_pInner->update(ease::bounceOut(t));
}

ZCFiniteTimeAction* ZCEaseBounceOut::reverse() { return ZCEaseBounceIn::create(reversedInner(m_pInner)); }

ZCAction* ZCEaseBounceOut::newZCActionFromChilds() {
  return ZCEaseBounceOut::create(builtFirstChild(m_childs));
}

ZCAction* ZCEaseBounceOut::getCopyChilds() {
  ZCEaseBounceOut* dup = ZCEaseBounceOut::create(ZCActionInterval::create(0));
  return asTreeCopy(dup);
}

// ---- ZCEaseBounceInOut

ZCEaseBounceInOut* ZCEaseBounceInOut::create(ZCActionInterval* action) {
  return makeEase<ZCEaseBounceInOut>(action);
}

ZelObject* ZCEaseBounceInOut::copyWithZone(ZCZone* zone) {
  return zcCopyPlain<ZCEaseBounceInOut, ZCEaseBounce>(this, zone);
}

void ZCEaseBounceInOut::update(float t) {
  if (m_pInner) m_pInner->update(ease::bounceInOut(t));
}

ZCFiniteTimeAction* ZCEaseBounceInOut::reverse() {
  return ZCEaseBounceInOut::create(reversedInner(m_pInner));
}

ZCAction* ZCEaseBounceInOut::newZCActionFromChilds() {
  return ZCEaseBounceInOut::create(builtFirstChild(m_childs));
}

ZCAction* ZCEaseBounceInOut::getCopyChilds() {
  ZCEaseBounceInOut* dup = ZCEaseBounceInOut::create(ZCActionInterval::create(0));
  return asTreeCopy(dup);
}

// ---- ZCEaseBackIn

ZCEaseBackIn* ZCEaseBackIn::create(ZCActionInterval* action) { return makeEase<ZCEaseBackIn>(action); }

ZelObject* ZCEaseBackIn::copyWithZone(ZCZone* zone) {
  return zcCopyPlain<ZCEaseBackIn, ZCActionEase>(this, zone);
}

void ZCEaseBackIn::update(float t) {
  if (m_pInner) m_pInner->update(ease::backIn(t));
}

ZCFiniteTimeAction* ZCEaseBackIn::reverse() { return ZCEaseBackOut::create(reversedInner(m_pInner)); }

ZCAction* ZCEaseBackIn::newZCActionFromChilds() { return ZCEaseBackIn::create(builtFirstChild(m_childs)); }

ZCAction* ZCEaseBackIn::getCopyChilds() {
  ZCEaseBackIn* dup = ZCEaseBackIn::create(ZCActionInterval::create(0));
  return asTreeCopy(dup);
}

// ---- ZCEaseBackOut

ZCEaseBackOut* ZCEaseBackOut::create(ZCActionInterval* action) { return makeEase<ZCEaseBackOut>(action); }

ZelObject* ZCEaseBackOut::copyWithZone(ZCZone* zone) {
  return zcCopyPlain<ZCEaseBackOut, ZCActionEase>(this, zone);
}

void ZCEaseBackOut::update(float t) {
  if (m_pInner) m_pInner->update(ease::backOut(t));
}

ZCFiniteTimeAction* ZCEaseBackOut::reverse() { return ZCEaseBackIn::create(reversedInner(m_pInner)); }

ZCAction* ZCEaseBackOut::newZCActionFromChilds() { return ZCEaseBackOut::create(builtFirstChild(m_childs)); }

ZCAction* ZCEaseBackOut::getCopyChilds() {
  ZCEaseBackOut* dup = ZCEaseBackOut::create(ZCActionInterval::create(0));
  return asTreeCopy(dup);
}

// ---- ZCEaseBackInOut

ZCEaseBackInOut* ZCEaseBackInOut::create(ZCActionInterval* action) {
  return makeEase<ZCEaseBackInOut>(action);
}

ZelObject* ZCEaseBackInOut::copyWithZone(ZCZone* zone) {
  return zcCopyPlain<ZCEaseBackInOut, ZCActionEase>(this, zone);
}

void ZCEaseBackInOut::update(float t) {
  if (m_pInner) m_pInner->update(ease::backInOut(t));
}

ZCFiniteTimeAction* ZCEaseBackInOut::reverse() { return ZCEaseBackInOut::create(reversedInner(m_pInner)); }

ZCAction* ZCEaseBackInOut::newZCActionFromChilds() {
  return ZCEaseBackInOut::create(builtFirstChild(m_childs));
}

ZCAction* ZCEaseBackInOut::getCopyChilds() {
  ZCEaseBackInOut* dup = ZCEaseBackInOut::create(ZCActionInterval::create(0));
  return asTreeCopy(dup);
}

}  // namespace zelframe
