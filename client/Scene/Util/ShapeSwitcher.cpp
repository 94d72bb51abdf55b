#include "client/Scene/Util/ShapeSwitcher.h"

#include <algorithm>
#include <cmath>

#include "ZEL_Framework/framework/actions/ZCActionEase.h"
#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/ScrollPanel.h"
#include "base/util/MemberCall.h"

namespace zelframe {

namespace {
constexpr double kPi = 3.1415926;
constexpr int kDragStart = 30;
constexpr int kFlingUnitMs = 500;
constexpr int kSlowRelease = 101;
constexpr int kExtraTurnFrom = 1000;
constexpr float kFirstSnap = 1.0f, kSnap = 0.5f;
constexpr float kPoemFadeIn = 0.8f, kPoemFadeOut = 0.2f;
constexpr float kPoemStartAlpha = 0.3f;
constexpr int kTintRange = 170;
constexpr unsigned char kOpaque = 255;

void stopActionsOf(ZelNode* n) {
  if (n)
    if (ZCActionManager* m = n->getActionManager()) m->removeAllActionsFromTarget(n);
}
}  // namespace

double ShapeSwitcher::normalise(double a) {
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360.0 : a;
}

ShapeSwitcher::ShapeSwitcher() = default;

ShapeSwitcher::~ShapeSwitcher() {
  stopActionsOf(this);
  for (ShapeSwitcherItem& it : m_items) {
    if (it.figure) {
      it.figure->setTexColor((int)0xFFFFFFFF);
      it.figure->setTexColorEnabled(true);
    }
    stopActionsOf(it.poem);
  }
  removeAll();
}

void ShapeSwitcher::setStopCallBack(Component* target, StopCallback callback) {
  m_stopTarget = target;
  m_stop = callback;
}

opoint ShapeSwitcher::getRunningPoint(double angle) const {
  const int w = m_view.getw(), h = m_view.geth();
  const double cx = m_view.iax + w / 2, cy = m_view.iay + h / 2;
  const double a = w / 2, b = h / 2;
  const double th = angle * kPi / 180;
  const double r = a * b / std::sqrt(std::pow(a * std::sin(th), 2) + std::pow(b * std::cos(th), 2));
  return opoint((int)(cx + r * std::cos(th)), (int)(cy + r * std::sin(th)));
}

void ShapeSwitcher::resetCharacterAfterAngleChanged(ShapeSwitcherItem& item) {
  item.position = getRunningPoint(item.angle);
  if (!item.figure) return;
  item.figure->setPosition(item.position.ix, item.position.iy);
  item.figure->setShowPriority(item.position.iy);
  const double span = m_frontY - m_backY;
  const double t = span == 0 ? 0 : (m_frontY - item.position.iy) / span;
  const float scale = (float)(1 - (1 - m_minScale) * t);
  item.figure->setScaleX(scale);
  item.figure->setScaleY(scale);
  const unsigned g = (unsigned)(int)(255 - t * kTintRange);
  item.figure->setTexColor((int)(0xFF000000u | g << 16 | g << 8 | g));
  item.figure->setTexColorEnabled(true);
  item.figure->setAlpha((float)(1 - (1 - m_minAlpha) * t));
}

void ShapeSwitcher::sortByPriority() { sortSubComponent(); }

void ShapeSwitcher::setCharacter(std::vector<ShapeSwitcherItem>& items, orect view, orect poem) {
  m_view = view;
  m_poemRect = poem;
  if (items.empty()) return;
  m_items = items;
  m_step = (double)(360 / (int)m_items.size());
  init();
}

void ShapeSwitcher::init() {
  m_backY = getRunningPoint(kBackAngle).iy;
  m_frontY = getRunningPoint(kFrontAngle).iy;
  for (size_t i = 0; i < m_items.size(); i++) {
    m_items[i].angle = normalise(kFirstAngle + (double)i * m_step);
    resetCharacterAfterAngleChanged(m_items[i]);
    if (m_items[i].figure) append(m_items[i].figure);
  }
  for (ShapeSwitcherItem& it : m_items) {
    if (!it.poem) continue;
    append(it.poem);
    it.poem->setPosition(m_poemRect.iax, m_poemRect.iay);
    it.poem->setVisible(false);
    it.poem->setShowPriority(m_height);
  }
  sortByPriority();
  returnCharacterState();
}

ShapeSwitcherItem* ShapeSwitcher::getCurCharacter() {
  ShapeSwitcherItem* best = nullptr;
  for (ShapeSwitcherItem& it : m_items)
    if (!best || std::fabs(it.angle - kFrontAngle) < std::fabs(best->angle - kFrontAngle)) best = &it;
  return best;
}

void ShapeSwitcher::endStep() {
  m_state = kIdle;
  if (m_stopTarget && m_stop) callMember(m_stopTarget, m_stop);
}

void ShapeSwitcher::poemFadeIn() {
  ShapeSwitcherItem* front = getCurCharacter();
  for (ShapeSwitcherItem& it : m_items) {
    if (!it.poem) continue;
    if (&it != front) {
      it.poem->setVisible(false);
      continue;
    }
    stopActionsOf(it.poem);
    it.poem->setVisible(true);
    it.poem->setAlpha(kPoemStartAlpha);
    it.poem->runAction(ZCFadeTo::create(kPoemFadeIn, kOpaque));
  }
}

void ShapeSwitcher::poemFadeOut() {
  if (m_poemFaded) return;
  m_poemFaded = true;
  for (ShapeSwitcherItem& it : m_items)
    if (it.poem && it.poem->isVisible())
      it.poem->runAction(ZCSequence::create(ZCFadeTo::create(kPoemFadeOut, 0), ZCHide::create(), nullptr));
}

void ShapeSwitcher::returnCharacterState() {
  m_state = kReturning;
  ShapeSwitcherItem* front = getCurCharacter();
  const double d = front ? front->angle - kFrontAngle : 0;
  const float duration = m_firstReturn ? kFirstSnap : kSnap;
  m_firstReturn = false;
  runAction(ZCSpawn::create(
      ZCSequence::create(ZCEaseExponentialOut::create(ZCAngleAction::create(duration, 0, -d)),
                         ZCCallFunc::create(this, static_cast<SEL_CallFunc>(&ShapeSwitcher::endStep)),
                         nullptr),
      ZCCallFunc::create(this, static_cast<SEL_CallFunc>(&ShapeSwitcher::poemFadeIn)), nullptr));
}

void ShapeSwitcher::fling(int v) {
  if (std::abs(v) < kSlowRelease) {
    returnCharacterState();
    return;
  }
  m_state = kFlinging;
  double g = 0;
  if (std::abs(v) >= kExtraTurnFrom)
    g = v > 0 ? (v - kExtraTurnFrom) / (double)kExtraTurnFrom * 360
              : (v + kExtraTurnFrom) / (double)kExtraTurnFrom * 360;
  const int n = (int)m_items.size();
  double h = 0;
  for (ShapeSwitcherItem& it : m_items) {
    const double a = normalise(it.angle - g);
    if (v >= 0) {
      if (a >= kFrontAngle && a <= kFrontAngle + m_step) {
        h = kFrontAngle - a;
        break;
      }
    } else {
      const double L = (double)(int)((n - 1) * m_step + kFrontAngle);
      if (a >= L || a <= kFrontAngle) {
        h = a <= kFrontAngle ? kFrontAngle - a : 450 - a;
        break;
      }
    }
  }
  const float T = (float)std::max(1.0, std::fabs(g / 180));
  runAction(ZCSpawn::create(
      ZCSequence::create(ZCEaseExponentialOut::create(ZCAngleAction::create(T, 0, h - g)),
                         ZCCallFunc::create(this, static_cast<SEL_CallFunc>(&ShapeSwitcher::endStep)),
                         nullptr),
      ZCSequence::create(ZCDelayTime::create(std::max(0.0f, T - kPoemFadeIn)),
                         ZCCallFunc::create(this, static_cast<SEL_CallFunc>(&ShapeSwitcher::poemFadeIn)),
                         nullptr),
      nullptr));
}

bool ShapeSwitcher::touchEventDown(int x, int y) {
  if (Component::touchEventDown(x, y)) return true;
  m_poemFaded = false;
  if (m_state == kReturning || m_state == kFlinging) {
    stopActionsOf(this);
    m_state = kDragging;
  }
  m_downX = m_curX = m_prevX = x;
  return true;
}

bool ShapeSwitcher::touchEventMoved(int x, int y) {
  if (Component::touchEventMoved(x, y)) return true;
  m_curX = x;
  if (m_state == kDragging) {
    const double turn = (double)(m_prevX - x) / (double)std::max(1, m_view.getw()) * 180;
    for (ShapeSwitcherItem& it : m_items) {
      it.angle = normalise(it.angle + turn);
      resetCharacterAfterAngleChanged(it);
    }
    sortByPriority();
    poemFadeOut();
  } else if (m_state == kIdle && std::abs(x - m_downX) > kDragStart) {
    m_state = kDragging;
  }
  m_prevX = x;
  return true;
}

bool ShapeSwitcher::touchEventUp(int x, int y) {
  if (Component::touchEventUp(x, y)) return true;
  if (m_state != kDragging) return true;
  int v = 0;
  SystemManager* sys = SystemManager::getSystemInstance();
  if (sys && sys->getVelocityTracker()) {
    auto* t = static_cast<VelocityTracker*>(sys->getVelocityTracker());
    t->computeCurrentVelocity(kFlingUnitMs);
    v = (int)t->getXVelocity();
  }
  fling(v);
  return true;
}

// ---- ZCAngleAction ------------------------------------------------------------

ZCAngleAction* ZCAngleAction::create(float duration, double from, double to) {
  auto* a = new ZCAngleAction();
  a->initWithDuration(duration);
  a->m_from = from;
  a->m_to = to;
  return a;
}

void ZCAngleAction::startWithTarget(Component* target) {
  ZCActionInterval::startWithTarget(target);
  m_switcher = dynamic_cast<ShapeSwitcher*>(target);
  m_started = false;
}

void ZCAngleAction::update(float t) {
  if (!m_switcher) return;
  auto& items = m_switcher->items();
  if (!m_started) {
    m_start.clear();
    for (auto& it : items) m_start.push_back(it.angle);
    m_started = true;
  }
  for (size_t i = 0; i < items.size() && i < m_start.size(); i++) {
    items[i].angle = ShapeSwitcher::normalise(m_start[i] + t * (m_to - m_from));
    m_switcher->resetCharacterAfterAngleChanged(items[i]);
  }
  m_switcher->sortSubComponent();
}

}  // namespace zelframe
