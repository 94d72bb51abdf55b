#include "client/Scene/Fight/Actions/ShootAction.h"

#include <cmath>
#include <cstdarg>

#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/item/core/ComponentLife.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "client/Scene/Fight/Card/CardItem.h"
#include "client/Scene/Fight/Card/HeroCard.h"

namespace zelframe {

namespace {

const double kPi = 3.1415926;

opoint centreOf(Component* c) {
  return opoint(c->getX() + c->getWidth() / 2, c->getY() + c->getHeight() / 2);
}

}  // namespace

ShootAction* ShootAction::create(float duration, Component* layer, HeroCard* attacker, CAction* projectile,
                                 HeroCard* target, ...) {
  if (!layer || !projectile || !target || !attacker || !attacker->cardItem) return nullptr;
  std::vector<HeroCard*> targets{target};
  va_list args;
  va_start(args, target);
  while (HeroCard* next = va_arg(args, HeroCard*)) targets.push_back(next);
  va_end(args);
  ShootAction* a = new ShootAction();
  a->initWithDuration(duration, layer, attacker, projectile, targets);
  return a;
}

double ShootAction::facingDegrees(opoint from, opoint to) {
  double vx = to.ix - from.ix, vy = to.iy - from.iy;
  double length = std::sqrt(vx * vx + vy * vy);
  // A target on the attacker's own centre gives no direction: upward.
  double angle = length > 0 ? std::acos(-vy / length) : 0;
  double s = from.ix < to.ix ? -1 : 1;
  return s * 180 * angle / kPi;
}

opoint ShootAction::endPoint(opoint to, double degrees, int w, int h) {
  double a = degrees * kPi / 180;
  return opoint(static_cast<int>(to.ix + (h / 2) * std::sin(a) - w / 2),
                static_cast<int>(to.iy + (h / 2) * std::cos(a) - h / 2));
}

bool ShootAction::initWithDuration(float duration, Component* layer, HeroCard* attacker, CAction* projectile,
                                   std::vector<HeroCard*>& targets) {
  ZCActionInterval::initWithDuration(duration);
  m_layer = layer;
  m_layerID = layer ? layer->getObjectID() : 0;
  if (!attacker || !attacker->cardItem || !projectile) return false;
  opoint from = centreOf(attacker->cardItem);
  for (HeroCard* t : targets) {
    if (!t || !t->cardItem) continue;
    m_targets.push_back(t->cardItem);
    CAction* copy = new CAction(projectile->getProject());
    copy->CopyFrom(projectile);
    int w = copy->getWidth(), h = copy->getHeight();
    opoint to = centreOf(t->cardItem);
    double degrees = facingDegrees(from, to);
    m_ends.push_back(endPoint(to, degrees, w, h));
    copy->setPosition(from.ix - w / 2, from.iy - h / 2);
    copy->setRotateCenter(w / 2, h / 2);
    copy->setRotateAngle(static_cast<int>(degrees));
    m_copies.push_back(copy);
  }
  return true;
}

ShootAction::~ShootAction() {
  for (ZCAction* m : m_moves) m->release();
  // A layer whose teardown began drops its children itself.
  const bool layerLive = zcComponentIsLive(m_layer, m_layerID);
  for (CAction* c : m_copies) {
    if (layerLive) m_layer->remove(c);
    delete c;
  }
}

void ShootAction::startWithTarget(Component* target) {
  ZCActionInterval::startWithTarget(target);
  for (ZCAction* m : m_moves) m->release();
  m_moves.clear();
  for (size_t i = 0; i < m_copies.size(); ++i) {
    CAction* c = m_copies[i];
    if (m_layer && m_layer->getComponentIndexOf(c) < 0) m_layer->append(c);
    c->resetAction();
    c->StartAnim(true);
    ZCAction* move = ZCMoveTo::create(getDuration(), m_ends[i]);
    move->retain();
    move->startWithTarget(c);
    m_moves.push_back(move);
  }
}

void ShootAction::update(float t) {
  for (ZCAction* m : m_moves) m->update(t);
}

void ShootAction::stop() {
  for (ZCAction* m : m_moves) m->stop();
  ZCActionInterval::stop();
}

}  // namespace zelframe
