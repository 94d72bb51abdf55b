#include "ZEL_Framework/framework/actions/ZCActionMotion.h"

#include <algorithm>
#include <cmath>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "base/util/zel_ifstream.h"

namespace zelframe {

namespace {

// Orbits keep the pi their animations were tuned with, one float step below
// the float nearest pi that the ease curves use (kElasticPi): a long orbit
// would drift from its key frames with the other.
const float kOrbitPi = 3.1415925f;

// A signed 32-bit record field; 0 when the record is cut short.
int readInt(zel_ifstream& s) {
  int v = 0;
  s >> v;
  return v;
}

float readSeconds(zel_ifstream& s) { return ZCAction::intDecreaseToFloat(readInt(s)); }
int readThousandthsAsInt(zel_ifstream& s) { return (int)ZCAction::intDecreaseToFloat(readInt(s)); }
// A count that must not wrap to billions when a package holds a negative one.
unsigned int readCount(zel_ifstream& s) {
  const int v = readInt(s);
  return v < 0 ? 0u : (unsigned int)v;
}

unsigned int colourWord(int r, int g, int b) {
  return 0xFF000000u | ((unsigned)(r & 0xFF) << 16) | ((unsigned)(g & 0xFF) << 8) | (unsigned)(b & 0xFF);
}

int channel(float from, float to, float t) { return (int)(from + t * (to - from)); }

}  // namespace

// ---- ZCMoveBy ---------------------------------------------------------------

ZCMoveBy* ZCMoveBy::create(float duration, opoint const& delta) {
  ZCMoveBy* a = new ZCMoveBy();
  a->initWithDuration(duration, delta);
  return a;
}

bool ZCMoveBy::initWithDuration(float duration, opoint const& delta) {
  ZCActionInterval::initWithDuration(duration);
  m_positionDelta = delta;
  return true;
}

ZelObject* ZCMoveBy::copyWithZone(ZCZone* zone) {
  ZCZone* made = nullptr;
  ZCMoveBy* c = zcCopyTarget<ZCMoveBy>(zone, made);
  ZCActionInterval::copyWithZone(zone);
  c->m_positionDelta = m_positionDelta;
  delete made;
  return c;
}

void ZCMoveBy::startWithTarget(Component* target) {
  ZCActionInterval::startWithTarget(target);
  m_startPosition = m_previousPosition = opoint(target->getX(), target->getY());
}

void ZCMoveBy::update(float t) {
  if (!m_pTarget) return;
  const int cx = m_pTarget->getX(), cy = m_pTarget->getY();
  m_startPosition.ix += cx - m_previousPosition.ix;
  m_startPosition.iy += cy - m_previousPosition.iy;
  const int nx = m_startPosition.ix + (int)(t * m_positionDelta.ix);
  const int ny = m_startPosition.iy + (int)(t * m_positionDelta.iy);
  m_pTarget->moveTo(nx, ny);
  m_previousPosition = opoint(nx, ny);
}

ZCFiniteTimeAction* ZCMoveBy::reverse() {
  return ZCMoveBy::create(m_fDuration, opoint(-m_positionDelta.ix, -m_positionDelta.iy));
}

void ZCMoveBy::InputStream(zel_ifstream& s, int, CProject*) {
  const float d = readSeconds(s);
  const int dx = readThousandthsAsInt(s);
  const int dy = readThousandthsAsInt(s);
  initWithDuration(d, opoint(dx, dy));
}

// ---- ZCMoveTo ---------------------------------------------------------------

ZCMoveTo* ZCMoveTo::create(float duration, opoint const& position) {
  ZCMoveTo* a = new ZCMoveTo();
  a->initWithDuration(duration, position);
  return a;
}

bool ZCMoveTo::initWithDuration(float duration, opoint const& position) {
  ZCActionInterval::initWithDuration(duration);
  m_endPosition = position;
  return true;
}

ZelObject* ZCMoveTo::copyWithZone(ZCZone* zone) {
  ZCZone* made = nullptr;
  ZCMoveTo* c = zcCopyTarget<ZCMoveTo>(zone, made);
  ZCMoveBy::copyWithZone(zone);
  c->m_endPosition = m_endPosition;
  delete made;
  return c;
}

void ZCMoveTo::startWithTarget(Component* target) {
  ZCMoveBy::startWithTarget(target);
  m_positionDelta = opoint(m_endPosition.ix - m_startPosition.ix, m_endPosition.iy - m_startPosition.iy);
}

void ZCMoveTo::InputStream(zel_ifstream& s, int, CProject*) {
  const float d = readSeconds(s);
  const int x = readThousandthsAsInt(s);
  const int y = readThousandthsAsInt(s);
  initWithDuration(d, opoint(x, y));
}

// ---- ZCJumpBy / ZCJumpTo ----------------------------------------------------

ZCJumpBy* ZCJumpBy::create(float duration, opoint const& delta, float height, unsigned int jumps) {
  ZCJumpBy* a = new ZCJumpBy();
  a->initWithDuration(duration, delta, height, jumps);
  return a;
}

bool ZCJumpBy::initWithDuration(float duration, opoint const& delta, float height, unsigned int jumps) {
  ZCActionInterval::initWithDuration(duration);
  m_positionDelta = delta;
  m_height = height;
  m_jumps = jumps;
  return true;
}

ZelObject* ZCJumpBy::copyWithZone(ZCZone* zone) {
  ZCZone* made = nullptr;
  ZCJumpBy* c = zcCopyTarget<ZCJumpBy>(zone, made);
  ZCActionInterval::copyWithZone(zone);
  c->m_positionDelta = m_positionDelta;
  c->m_height = m_height;
  c->m_jumps = m_jumps;
  delete made;
  return c;
}

void ZCJumpBy::startWithTarget(Component* target) {
  ZCActionInterval::startWithTarget(target);
  m_startPosition = m_previousPosition = opoint(target->getX(), target->getY());
}

void ZCJumpBy::offsetAt(float t, float f, float& ox, float& oy) const {
  ox = t * m_positionDelta.ix;
  oy = t * m_positionDelta.iy + 4 * m_height * f * (1 - f);
}

void ZCJumpBy::update(float t) {
  if (!m_pTarget) return;
  const float f = std::fmod(t * (float)m_jumps, 1.0f);
  float ox = 0, oy = 0;
  offsetAt(t, f, ox, oy);
  const int cx = m_pTarget->getX(), cy = m_pTarget->getY();
  m_startPosition.ix += cx - m_previousPosition.ix;
  m_startPosition.iy += cy - m_previousPosition.iy;
  const int nx = m_startPosition.ix + (int)ox;
  const int ny = m_startPosition.iy + (int)oy;
  m_pTarget->setPosition(nx, ny);
  m_previousPosition = opoint(nx, ny);
}

ZCFiniteTimeAction* ZCJumpBy::reverse() {
  return ZCJumpBy::create(m_fDuration, opoint(-m_positionDelta.ix, -m_positionDelta.iy), m_height, m_jumps);
}

void ZCJumpBy::InputStream(zel_ifstream& s, int, CProject*) {
  const float d = readSeconds(s);
  const int dx = readThousandthsAsInt(s);
  const int dy = readThousandthsAsInt(s);
  const float h = readSeconds(s);  // thousandths, like a duration
  const unsigned int jumps = readCount(s);
  initWithDuration(d, opoint(dx, dy), h, jumps);
}

ZCJumpTo* ZCJumpTo::create(float duration, opoint const& position, float height, int jumps) {
  ZCJumpTo* a = new ZCJumpTo();
  a->initWithDuration(duration, position, height, jumps < 0 ? 0u : (unsigned int)jumps);
  a->m_endPosition = position;
  return a;
}

ZelObject* ZCJumpTo::copyWithZone(ZCZone* zone) {
  ZCZone* made = nullptr;
  ZCJumpTo* c = zcCopyTarget<ZCJumpTo>(zone, made);
  ZCJumpBy::copyWithZone(zone);
  c->m_endPosition = m_endPosition;
  c->m_positionDelta = m_endPosition;
  delete made;
  return c;
}

void ZCJumpTo::startWithTarget(Component* target) {
  ZCJumpBy::startWithTarget(target);
  m_positionDelta = opoint(m_endPosition.ix - m_startPosition.ix, m_endPosition.iy - m_startPosition.iy);
}

void ZCJumpTo::InputStream(zel_ifstream& s, int version, CProject* project) {
  ZCJumpBy::InputStream(s, version, project);
  m_endPosition = m_positionDelta;
}

// ---- ZCSwingBy / ZCSwingTo --------------------------------------------------

ZCSwingBy* ZCSwingBy::create(float duration, opoint const& delta, float height, unsigned int swings) {
  ZCSwingBy* a = new ZCSwingBy();
  a->initWithDuration(duration, delta, height, swings);
  return a;
}

ZelObject* ZCSwingBy::copyWithZone(ZCZone* zone) { return zcCopyPlain<ZCSwingBy, ZCJumpBy>(this, zone); }

void ZCSwingBy::offsetAt(float t, float f, float& ox, float& oy) const {
  ox = t * m_positionDelta.ix + 4 * m_height * f * (1 - f);
  oy = t * m_positionDelta.iy;
}

ZCFiniteTimeAction* ZCSwingBy::reverse() {
  return ZCSwingBy::create(m_fDuration, opoint(-m_positionDelta.ix, -m_positionDelta.iy), m_height, m_jumps);
}

ZCSwingTo* ZCSwingTo::create(float duration, opoint const& position, float height, int swings) {
  ZCSwingTo* a = new ZCSwingTo();
  a->initWithDuration(duration, position, height, swings < 0 ? 0u : (unsigned int)swings);
  a->m_endPosition = position;
  return a;
}

ZelObject* ZCSwingTo::copyWithZone(ZCZone* zone) {
  ZCZone* made = nullptr;
  ZCSwingTo* c = zcCopyTarget<ZCSwingTo>(zone, made);
  ZCSwingBy::copyWithZone(zone);
  c->m_endPosition = m_endPosition;
  c->m_positionDelta = m_endPosition;
  delete made;
  return c;
}

void ZCSwingTo::startWithTarget(Component* target) {
  ZCSwingBy::startWithTarget(target);
  m_positionDelta = opoint(m_endPosition.ix - m_startPosition.ix, m_endPosition.iy - m_startPosition.iy);
}

// ---- rotation ---------------------------------------------------------------

ZCRotateTo* ZCRotateTo::create(float duration, float angle) {
  ZCRotateTo* a = new ZCRotateTo();
  a->initWithDuration(duration, angle);
  return a;
}

bool ZCRotateTo::initWithDuration(float duration, float angle) {
  ZCActionInterval::initWithDuration(duration);
  m_dstAngle = angle;
  return true;
}

ZelObject* ZCRotateTo::copyWithZone(ZCZone* zone) {
  ZCZone* made = nullptr;
  ZCRotateTo* c = zcCopyTarget<ZCRotateTo>(zone, made);
  ZCActionInterval::copyWithZone(zone);
  c->m_dstAngle = m_dstAngle;
  c->m_anchorX = m_anchorX;
  c->m_anchorY = m_anchorY;
  delete made;
  return c;
}

void ZCRotateTo::startWithTarget(Component* target) {
  ZCActionInterval::startWithTarget(target);
  if (m_anchorX != 0 || m_anchorY != 0)
    target->setRotateCenter((int)(m_anchorX * target->getWidth()), (int)(m_anchorY * target->getHeight()));
  const float a = (float)target->getRotateAngle();
  m_startAngle = a > 0 ? std::fmod(a, 360.0f) : std::fmod(a, -360.0f);
  m_diffAngle = m_dstAngle - m_startAngle;
  if (m_diffAngle > 180) m_diffAngle -= 360;
  if (m_diffAngle < -180) m_diffAngle += 360;
}

void ZCRotateTo::update(float t) {
  if (m_pTarget) m_pTarget->setRotateAngle((int)(m_startAngle + t * m_diffAngle));
}

void ZCRotateTo::InputStream(zel_ifstream& s, int, CProject*) {
  const float d = readSeconds(s);
  const float angle = inputStreamSwitchAngle(readSeconds(s));
  initWithDuration(d, angle);
  setAnchor(0.5f, 0.5f);
}

ZCRotateBy* ZCRotateBy::create(float duration, float angle) {
  ZCRotateBy* a = new ZCRotateBy();
  a->initWithDuration(duration, angle);
  return a;
}

bool ZCRotateBy::initWithDuration(float duration, float angle) {
  ZCActionInterval::initWithDuration(duration);
  m_angle = angle;
  return true;
}

ZelObject* ZCRotateBy::copyWithZone(ZCZone* zone) {
  ZCZone* made = nullptr;
  ZCRotateBy* c = zcCopyTarget<ZCRotateBy>(zone, made);
  ZCActionInterval::copyWithZone(zone);
  c->m_angle = m_angle;
  c->m_anchorX = m_anchorX;
  c->m_anchorY = m_anchorY;
  delete made;
  return c;
}

void ZCRotateBy::startWithTarget(Component* target) {
  ZCActionInterval::startWithTarget(target);
  if (m_anchorX != 0 || m_anchorY != 0)
    target->setRotateCenter((int)(m_anchorX * target->getWidth()), (int)(m_anchorY * target->getHeight()));
  m_startAngle = (float)target->getRotateAngle();
}

void ZCRotateBy::update(float t) {
  if (m_pTarget) m_pTarget->setRotateAngle((int)(m_startAngle + t * m_angle));
}

ZCFiniteTimeAction* ZCRotateBy::reverse() { return ZCRotateBy::create(m_fDuration, -m_angle); }

void ZCRotateBy::InputStream(zel_ifstream& s, int, CProject*) {
  const float d = readSeconds(s);
  const float angle = inputStreamSwitchAngle(readSeconds(s));
  initWithDuration(d, angle);
  setAnchor(0.5f, 0.5f);
}

// ---- scale ------------------------------------------------------------------

ZCScaleTo* ZCScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ZCScaleTo* ZCScaleTo::create(float duration, float scaleX, float scaleY) {
  ZCScaleTo* a = new ZCScaleTo();
  a->initWithDuration(duration, scaleX, scaleY);
  return a;
}

bool ZCScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
  ZCActionInterval::initWithDuration(duration);
  m_endScaleX = scaleX;
  m_endScaleY = scaleY;
  return true;
}

ZelObject* ZCScaleTo::copyWithZone(ZCZone* zone) {
  ZCZone* made = nullptr;
  ZCScaleTo* c = zcCopyTarget<ZCScaleTo>(zone, made);
  ZCActionInterval::copyWithZone(zone);
  c->m_endScaleX = m_endScaleX;
  c->m_endScaleY = m_endScaleY;
  c->m_anchorX = m_anchorX;
  c->m_anchorY = m_anchorY;
  delete made;
  return c;
}

void ZCScaleTo::startWithTarget(Component* target) {
  ZCActionInterval::startWithTarget(target);
  m_startScaleX = target->getScaleX();
  m_startScaleY = target->getScaleY();
  m_deltaX = m_endScaleX - m_startScaleX;
  m_deltaY = m_endScaleY - m_startScaleY;
  if (m_anchorX != 0 || m_anchorY != 0)
    target->setScaleCenter((int)(m_anchorX * target->getWidth()), (int)(m_anchorY * target->getHeight()));
}

void ZCScaleTo::update(float t) {
  if (!m_pTarget) return;
  m_pTarget->setScaleX(m_startScaleX + t * m_deltaX);
  m_pTarget->setScaleY(m_startScaleY + t * m_deltaY);
}

void ZCScaleTo::InputStream(zel_ifstream& s, int, CProject*) {
  const float d = readSeconds(s);
  const float sx = readSeconds(s);
  const float sy = readSeconds(s);
  initWithDuration(d, sx, sy);
  setAnchor(0.5f, 0.5f);
}

ZCScaleBy* ZCScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ZCScaleBy* ZCScaleBy::create(float duration, float scaleX, float scaleY) {
  ZCScaleBy* a = new ZCScaleBy();
  a->initWithDuration(duration, scaleX, scaleY);
  return a;
}

ZelObject* ZCScaleBy::copyWithZone(ZCZone* zone) { return zcCopyPlain<ZCScaleBy, ZCScaleTo>(this, zone); }

void ZCScaleBy::startWithTarget(Component* target) {
  ZCScaleTo::startWithTarget(target);
  m_deltaX = m_startScaleX * m_endScaleX - m_startScaleX;
  m_deltaY = m_startScaleY * m_endScaleY - m_startScaleY;
}

ZCFiniteTimeAction* ZCScaleBy::reverse() {
  return ZCScaleBy::create(m_fDuration, 1 / m_endScaleX, 1 / m_endScaleY);
}

// ---- blink and fades --------------------------------------------------------

ZCBlink* ZCBlink::create(float duration, unsigned int times) {
  ZCBlink* a = new ZCBlink();
  a->initWithDuration(duration, times);
  return a;
}

bool ZCBlink::initWithDuration(float duration, unsigned int times) {
  ZCActionInterval::initWithDuration(duration);
  m_times = times;
  return true;
}

ZelObject* ZCBlink::copyWithZone(ZCZone* zone) {
  ZCZone* made = nullptr;
  ZCBlink* c = zcCopyTarget<ZCBlink>(zone, made);
  ZCActionInterval::copyWithZone(zone);
  c->m_times = m_times;
  delete made;
  return c;
}

void ZCBlink::startWithTarget(Component* target) {
  ZCActionInterval::startWithTarget(target);
  m_originalVisible = target->isVisible();
}

void ZCBlink::update(float t) {
  if (!m_pTarget || isDone()) return;
  const float slice = 1.0f / (float)m_times;
  const float m = std::fmod(t, slice);
  m_pTarget->setVisible(m > slice / 2);
}

void ZCBlink::stop() {
  if (m_pTarget) m_pTarget->setVisible(m_originalVisible);
  ZCActionInterval::stop();
}

ZCFiniteTimeAction* ZCBlink::reverse() { return ZCBlink::create(m_fDuration, m_times); }

void ZCBlink::InputStream(zel_ifstream& s, int, CProject*) {
  const float d = readSeconds(s);
  const unsigned int times = readCount(s);
  initWithDuration(d, times);
}

ZCFadeIn* ZCFadeIn::create(float duration) {
  ZCFadeIn* a = new ZCFadeIn();
  a->initWithDuration(duration);
  return a;
}

ZelObject* ZCFadeIn::copyWithZone(ZCZone* zone) {
  return zcCopyPlain<ZCFadeIn, ZCActionInterval>(this, zone);
}

void ZCFadeIn::update(float t) {
  if (m_pTarget) m_pTarget->setAlpha(t);
}

ZCFiniteTimeAction* ZCFadeIn::reverse() { return ZCFadeOut::create(m_fDuration); }

void ZCFadeIn::InputStream(zel_ifstream& s, int, CProject*) { initWithDuration(readSeconds(s)); }

ZCFadeOut* ZCFadeOut::create(float duration) {
  ZCFadeOut* a = new ZCFadeOut();
  a->initWithDuration(duration);
  return a;
}

ZelObject* ZCFadeOut::copyWithZone(ZCZone* zone) {
  return zcCopyPlain<ZCFadeOut, ZCActionInterval>(this, zone);
}

void ZCFadeOut::update(float t) {
  if (m_pTarget) m_pTarget->setAlpha(1 - t);
}

ZCFiniteTimeAction* ZCFadeOut::reverse() { return ZCFadeIn::create(m_fDuration); }

void ZCFadeOut::InputStream(zel_ifstream& s, int, CProject*) { initWithDuration(readSeconds(s)); }

ZCFadeTo* ZCFadeTo::create(float duration, unsigned char opacity) {
  ZCFadeTo* a = new ZCFadeTo();
  a->initWithDuration(duration, opacity);
  return a;
}

bool ZCFadeTo::initWithDuration(float duration, unsigned char opacity) {
  ZCActionInterval::initWithDuration(duration);
  m_toOpacity = opacity;
  return true;
}

ZelObject* ZCFadeTo::copyWithZone(ZCZone* zone) {
  ZCZone* made = nullptr;
  ZCFadeTo* c = zcCopyTarget<ZCFadeTo>(zone, made);
  ZCActionInterval::copyWithZone(zone);
  c->m_toOpacity = m_toOpacity;
  delete made;
  return c;
}

void ZCFadeTo::startWithTarget(Component* target) {
  ZCActionInterval::startWithTarget(target);
  m_fromOpacity = (unsigned char)(int)(target->getAlpha() * 255);
}

void ZCFadeTo::update(float t) {
  if (!m_pTarget) return;
  const float from = m_fromOpacity, to = m_toOpacity;
  m_pTarget->setAlpha((from + t * (to - from)) / 255.0f);
}

void ZCFadeTo::InputStream(zel_ifstream& s, int, CProject*) {
  const float d = readSeconds(s);
  const int opacity = readInt(s);
  initWithDuration(d, (unsigned char)(opacity & 0xFF));
}

// ---- colours ----------------------------------------------------------------

ZCClolorTo* ZCClolorTo::create(float duration, int colour) {
  ZCClolorTo* a = new ZCClolorTo();
  a->initWithDuration(duration, colour);
  return a;
}

bool ZCClolorTo::initWithDuration(float duration, int colour) {
  ZCActionInterval::initWithDuration(duration);
  m_color = colour;
  m_toR = (unsigned char)((unsigned)colour >> 16);
  m_toG = (unsigned char)((unsigned)colour >> 8);
  m_toB = (unsigned char)colour;
  return true;
}

ZelObject* ZCClolorTo::copyWithZone(ZCZone* zone) {
  ZCZone* made = nullptr;
  ZCClolorTo* c = zcCopyTarget<ZCClolorTo>(zone, made);
  ZCActionInterval::copyWithZone(zone);
  c->initWithDuration(m_fDuration, m_color);
  delete made;
  return c;
}

void ZCClolorTo::startWithTarget(Component* target) {
  ZCActionInterval::startWithTarget(target);
  const unsigned c = (unsigned)target->getFrontColor();
  m_fromR = (unsigned char)(c >> 16);
  m_fromG = (unsigned char)(c >> 8);
  m_fromB = (unsigned char)c;
}

void ZCClolorTo::update(float t) {
  if (!m_pTarget) return;
  m_pTarget->setFrontColor(
      (int)colourWord(channel(m_fromR, m_toR, t), channel(m_fromG, m_toG, t), channel(m_fromB, m_toB, t)));
}

void ZCClolorTo::stop() {
  if (m_pTarget) m_pTarget->setFrontColor(m_color);
  ZCActionInterval::stop();
}

ZCTintTo* ZCTintTo::create(float duration, unsigned char r, unsigned char g, unsigned char b) {
  ZCTintTo* a = new ZCTintTo();
  a->initWithDuration(duration, r, g, b);
  return a;
}

bool ZCTintTo::initWithDuration(float duration, unsigned char r, unsigned char g, unsigned char b) {
  ZCActionInterval::initWithDuration(duration);
  m_toR = r;
  m_toG = g;
  m_toB = b;
  return true;
}

ZelObject* ZCTintTo::copyWithZone(ZCZone* zone) {
  ZCZone* made = nullptr;
  ZCTintTo* c = zcCopyTarget<ZCTintTo>(zone, made);
  ZCActionInterval::copyWithZone(zone);
  c->initWithDuration(m_fDuration, m_toR, m_toG, m_toB);
  delete made;
  return c;
}

void ZCTintTo::startWithTarget(Component* target) {
  ZCActionInterval::startWithTarget(target);
  const unsigned c = (unsigned)target->getTexColor();
  m_fromR = (unsigned char)(c >> 16);
  m_fromG = (unsigned char)(c >> 8);
  m_fromB = (unsigned char)c;
}

void ZCTintTo::update(float t) {
  if (!m_pTarget) return;
  m_pTarget->setTexColor(
      (int)colourWord(channel(m_fromR, m_toR, t), channel(m_fromG, m_toG, t), channel(m_fromB, m_toB, t)));
}

ZCTintDelay::~ZCTintDelay() { stop(); }

ZCTintDelay* ZCTintDelay::create(float duration, unsigned char r, unsigned char g, unsigned char b) {
  ZCTintDelay* a = new ZCTintDelay();
  a->initWithDuration(duration, r, g, b);
  return a;
}

bool ZCTintDelay::initWithDuration(float duration, unsigned char r, unsigned char g, unsigned char b) {
  ZCActionInterval::initWithDuration(duration);
  m_toR = r;
  m_toG = g;
  m_toB = b;
  return true;
}

ZelObject* ZCTintDelay::copyWithZone(ZCZone* zone) {
  ZCZone* made = nullptr;
  ZCTintDelay* c = zcCopyTarget<ZCTintDelay>(zone, made);
  ZCActionInterval::copyWithZone(zone);
  c->initWithDuration(m_fDuration, m_toR, m_toG, m_toB);
  delete made;
  return c;
}

void ZCTintDelay::update(float) {
  if (m_pTarget) m_pTarget->setTexColor((int)colourWord(m_toR, m_toG, m_toB));
}

void ZCTintDelay::stop() {
  if (m_pTarget) m_pTarget->setTexColor((int)0xFFFFFFFF);
  ZCActionInterval::stop();
}

ZCTintBy* ZCTintBy::create(float duration, short dr, short dg, short db) {
  ZCTintBy* a = new ZCTintBy();
  a->initWithDuration(duration, dr, dg, db);
  return a;
}

bool ZCTintBy::initWithDuration(float duration, short dr, short dg, short db) {
  ZCActionInterval::initWithDuration(duration);
  m_deltaR = dr;
  m_deltaG = dg;
  m_deltaB = db;
  return true;
}

ZelObject* ZCTintBy::copyWithZone(ZCZone* zone) {
  ZCZone* made = nullptr;
  ZCTintBy* c = zcCopyTarget<ZCTintBy>(zone, made);
  ZCActionInterval::copyWithZone(zone);
  c->initWithDuration(m_fDuration, m_deltaR, m_deltaG, m_deltaB);
  delete made;
  return c;
}

void ZCTintBy::startWithTarget(Component* target) {
  ZCActionInterval::startWithTarget(target);
  const unsigned c = (unsigned)target->getTexColor();
  m_fromR = (short)((c >> 16) & 0xFF);
  m_fromG = (short)((c >> 8) & 0xFF);
  m_fromB = (short)(c & 0xFF);
}

void ZCTintBy::update(float t) {
  if (!m_pTarget) return;
  // Clamped so that one channel never spills into its neighbour.
  auto ch = [t](short from, short delta) { return std::min(255, std::max(0, (int)(from + t * delta))); };
  m_pTarget->setTexColor(
      (int)colourWord(ch(m_fromR, m_deltaR), ch(m_fromG, m_deltaG), ch(m_fromB, m_deltaB)));
}

ZCFiniteTimeAction* ZCTintBy::reverse() {
  return ZCTintBy::create(m_fDuration, (short)-m_deltaR, (short)-m_deltaG, (short)-m_deltaB);
}

// ---- orbit ------------------------------------------------------------------

ZCRoundBy* ZCRoundBy::create(float duration, opoint const& center, float radius, float sweep, float selfSweep,
                             float radiusSpeed) {
  ZCRoundBy* a = new ZCRoundBy();
  a->initWithDuration(duration, center, radius, sweep, selfSweep, radiusSpeed);
  return a;
}

bool ZCRoundBy::initWithDuration(float duration, opoint const& center, float radius, float sweep,
                                 float selfSweep, float radiusSpeed) {
  ZCActionInterval::initWithDuration(duration);
  m_center = center;
  m_radius = radius;
  m_sweep = sweep;
  m_selfSweep = selfSweep;
  m_radiusSpeed = radiusSpeed;
  return true;
}

ZelObject* ZCRoundBy::copyWithZone(ZCZone* zone) {
  ZCZone* made = nullptr;
  ZCRoundBy* c = zcCopyTarget<ZCRoundBy>(zone, made);
  ZCActionInterval::copyWithZone(zone);
  c->initWithDuration(m_fDuration, m_center, m_radius, m_sweep, m_selfSweep, m_radiusSpeed);
  delete made;
  return c;
}

void ZCRoundBy::startWithTarget(Component* target) {
  ZCActionInterval::startWithTarget(target);
  m_startRotation = target->getRotateAngle();
  m_orbitSpeed = m_sweep / m_fDuration / 180 * kOrbitPi;
  m_selfSpeed = m_selfSweep / m_fDuration / 180 * kOrbitPi;
  m_orbitAngle = m_selfAngle = (float)m_startRotation / 180 * kOrbitPi;
  m_currentRadius = m_radius;
  // Every run measures its progress afresh; carrying the last run's end
  // into a restart would step the orbit back by a whole run.
  m_lastProgress = -1;
}

void ZCRoundBy::update(float t) {
  if (m_lastProgress == -1) m_lastProgress = t;
  const float dt = (t - m_lastProgress) * m_fDuration;
  m_lastProgress = t;
  m_lastDelta = dt;
  m_orbitAngle += m_orbitSpeed * dt;
  m_currentRadius = std::max(m_currentRadius + m_radiusSpeed * dt, 0.0f);
  const double r = m_currentRadius;
  const int x = (int)(m_center.ix - r * std::cos((double)m_orbitAngle));
  const int y = (int)(m_center.iy - r * std::sin((double)m_orbitAngle));
  if (m_pTarget) m_pTarget->setPosition(x, y);
  if (m_selfSpeed != 0) {
    m_selfAngle += m_selfSpeed * dt;
    if (m_pTarget) {
      m_pTarget->setRotateAngle((int)(m_selfAngle / kOrbitPi * 180));
      m_pTarget->setRotateCenter((int)(m_pTarget->getWidth() * 0.5), (int)(m_pTarget->getHeight() * 0.5));
    }
  }
}

void ZCRoundBy::InputStream(zel_ifstream& s, int, CProject*) {
  const float d = readSeconds(s);
  const int cx = readThousandthsAsInt(s);
  const int cy = readThousandthsAsInt(s);
  const float radius = readSeconds(s);
  const float sweep = readSeconds(s);
  const float self = inputStreamSwitchAngle(readSeconds(s));
  const float radiusSpeed = readSeconds(s);
  initWithDuration(d, opoint(cx, cy), radius, sweep, self, radiusSpeed);
}

}  // namespace zelframe
