#include "ZEL_Framework/framework/item/widget/ScrollPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "ZEL_Framework/framework/studio/CABase.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "ZEL_Platform/platform/zelKeyboard.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "base/system/zelTime.h"

namespace zelframe {

int ScrollPanel::ScrollBar_Width = 1;
ScrollBarRender* ScrollPanel::scrollBarRender = nullptr;

namespace {

// nearest(v): halves away from zero.
int nearest(float v) { return (int)(2.0f * v - (float)(int)v); }

VelocityTracker* g_pooledTracker = new VelocityTracker();

// The system object keeps one tracker fed with every touch point.
struct TrackerHooks {
  TrackerHooks() {
    SystemManagerHooks& h = SystemManager::hooks();
    h.obtainVelocityTracker = []() -> TouchVelocityTracker* { return VelocityTracker::obtain(); };
    h.deleteVelocityTracker = [](TouchVelocityTracker* t) {
      if (t != g_pooledTracker) delete static_cast<VelocityTracker*>(t);
    };
  }
} g_trackerHooks;

}  // namespace

// ---- Scroller ---------------------------------------------------------------

Scroller::Scroller(float friction) : m_deceleration(friction * kDecelerationPerFriction) {}

float Scroller::viscousFluid(float x) const {
  x *= m_viscousFluidScale;
  if (x < 1.0f)
    x -= 1.0f - std::exp(-x);
  else
    x = 0.36787945f + (1.0f - std::exp(1.0f - x)) * 0.63212055f;
  return x * m_viscousFluidNormalize;
}

void Scroller::startScroll(int sx, int sy, int dx, int dy, int durationMs) {
  m_mode = 0;
  m_finished = false;
  m_duration = durationMs;
  m_startTime = (int64_t)zelGetCurTime();
  m_startX = sx, m_startY = sy;
  m_finalX = sx + dx, m_finalY = sy + dy;
  m_currX = sx, m_currY = sy;
  m_deltaX = (float)dx, m_deltaY = (float)dy;
  m_durationReciprocal = durationMs > 0 ? 1.0f / (float)durationMs : 0.0f;
  m_viscousFluidScale = kViscousFluidScale;
  m_viscousFluidNormalize = 1.0f;
  m_viscousFluidNormalize = 1.0f / viscousFluid(1.0f);
}

void Scroller::fling(int sx, int sy, int vx, int vy, int minX, int maxX, int minY, int maxY) {
  m_mode = 1;
  m_finished = false;
  const float velocity = (float)std::hypot((double)vx, (double)vy);
  m_velocity = velocity;
  m_duration = (int)(kMsPerSecond * velocity / m_deceleration);
  m_startTime = (int64_t)zelGetCurTime();
  m_startX = sx, m_startY = sy;
  m_currX = sx, m_currY = sy;
  m_coeffX = velocity == 0.0f ? 1.0f : (float)vx / velocity;
  m_coeffY = velocity == 0.0f ? 1.0f : (float)vy / velocity;
  const int total = (int)(velocity * velocity / (2.0f * m_deceleration));
  m_minX = minX, m_maxX = maxX, m_minY = minY, m_maxY = maxY;
  // Summed in 64 bits: starts near INT_MAX fling back towards 0.
  m_finalX =
      (int)std::min<int64_t>(std::max<int64_t>((int64_t)sx + nearest((float)total * m_coeffX), minX), maxX);
  m_finalY =
      (int)std::min<int64_t>(std::max<int64_t>((int64_t)sy + nearest((float)total * m_coeffY), minY), maxY);
}

bool Scroller::computeScrollOffset() {
  if (m_finished) return false;
  const int64_t t = (int64_t)zelGetCurTime() - m_startTime;
  if (t >= m_duration) {
    m_currX = m_finalX, m_currY = m_finalY;
    m_finished = true;
    return true;
  }
  if (m_mode == 0) {
    const float f = viscousFluid((float)t * m_durationReciprocal);
    m_currX = m_startX + nearest(f * m_deltaX);
    m_currY = m_startY + nearest(f * m_deltaY);
  } else {
    const float s = (float)t / kMsPerSecond;
    const float distance = m_velocity * s - m_deceleration * s * s / 2.0f;
    const int64_t cx = (int64_t)m_startX + nearest(distance * m_coeffX);
    const int64_t cy = (int64_t)m_startY + nearest(distance * m_coeffY);
    m_currX = (int)std::min<int64_t>(std::max<int64_t>(cx, m_minX), m_maxX);
    m_currY = (int)std::min<int64_t>(std::max<int64_t>(cy, m_minY), m_maxY);
    if (m_currX == m_finalX && m_currY == m_finalY) m_finished = true;
  }
  return true;
}

void Scroller::abortAnimation() {
  m_currX = m_finalX, m_currY = m_finalY;
  m_finished = true;
}

// ---- VelocityTracker --------------------------------------------------------

VelocityTracker* VelocityTracker::obtain() {
  if (g_pooledTracker) {
    VelocityTracker* t = g_pooledTracker;
    t->clear();
    return t;
  }
  return new VelocityTracker();
}

void VelocityTracker::recycle() {
  if (g_pooledTracker != this) delete g_pooledTracker;
  g_pooledTracker = this;
}

void VelocityTracker::clear() {
  for (int i = 0; i < kSamples; i++) m_x[i] = m_y[i] = 0, m_time[i] = 0;
  m_xVelocity = m_yVelocity = 0;
}

int VelocityTracker::sampleCount() const {
  int n = 0;
  while (n < kSamples && m_time[n] != 0) n++;
  return n;
}

void VelocityTracker::addPoint(float x, float y, int64_t timeMs) {
  int drop = -1;
  int i = 0;
  for (; i < kSamples && m_time[i] != 0; i++) {
    if (m_time[i] < timeMs - kHorizonMs) drop = i;
  }
  int firstEmpty = i;
  if (firstEmpty == kSamples && drop < 0) drop = 0;
  if (drop >= 0 && drop == firstEmpty) drop--;
  if (drop >= 0) {
    const int removed = drop + 1;
    for (int j = removed; j < kSamples; j++) {
      m_x[j - removed] = m_x[j], m_y[j - removed] = m_y[j], m_time[j - removed] = m_time[j];
    }
    for (int j = kSamples - removed; j < kSamples; j++) m_time[j] = 0;
    firstEmpty -= removed;
  }
  m_x[firstEmpty] = x, m_y[firstEmpty] = y, m_time[firstEmpty] = timeMs;
  if (firstEmpty + 1 < kSamples) m_time[firstEmpty + 1] = 0;
}

void VelocityTracker::computeCurrentVelocity(int units) {
  int n = sampleCount();
  if (n > 3) n--;
  float vx = 0, vy = 0;
  bool first = true;
  for (int i = 1; i < n; i++) {
    const int64_t dt = m_time[i] - m_time[0];
    if (dt == 0) continue;
    const float ux = (m_x[i] - m_x[0]) / (float)dt * (float)units;
    const float uy = (m_y[i] - m_y[0]) / (float)dt * (float)units;
    if (first) {
      vx = ux, vy = uy, first = false;
    } else {
      vx = (vx + ux) * 0.5f, vy = (vy + uy) * 0.5f;
    }
  }
  m_xVelocity = vx, m_yVelocity = vy;
}

// ---- ScrollBarRender --------------------------------------------------------

void ScrollBarRender::draw(bool overSlip, int x, int y, int width, int viewHeight, int viewPortY,
                           int contentHeight) {
  (void)width;
  if (!m_sprite || contentHeight <= 0 || viewHeight >= contentHeight) return;
  CABase* topCap = m_sprite->GetAction(0);
  CABase* middle = m_sprite->GetAction(1);
  CABase* bottomCap = m_sprite->GetAction(2);
  if (!topCap || !middle || !bottomCap) return;
  int top = viewHeight * viewPortY / contentHeight;
  int length = (contentHeight + viewHeight * viewHeight - 1) / contentHeight;
  if (overSlip && top < 0) {
    length -= (-viewHeight * viewPortY) / contentHeight;
    top = y;
  } else {
    top += y;
  }
  length = std::min(length, y + viewHeight - top);
  if (overSlip) length = std::max(length, topCap->GetActHeight() + middle->GetActHeight());
  if (length <= 0) return;
  auto drawAt = [](CABase* a, int px, int py) {
    zelGlTranslate(px, py);
    a->draw();
    zelGlTranslate(-px, -py);
  };
  drawAt(topCap, x, top);
  int cy = top + topCap->GetActHeight();
  const int middleLength = length - topCap->GetActHeight() - bottomCap->GetActHeight();
  if (middleLength >= 1 && middle->GetActHeight() > 0) {
    const int pieces = (middleLength - 1) / middle->GetActHeight();
    for (int i = 0; i < pieces; i++) {
      drawAt(middle, x, cy);
      cy += middle->GetActHeight();
    }
  }
  drawAt(bottomCap, x, cy);
}

// ---- ScrollPanel ------------------------------------------------------------

ScrollPanel::ScrollPanel() : m_scrollBarWidth(ScrollBar_Width), m_scroller(1.0f) {
  // The window sized itself before this class's setSize could run.
  setSize(getWidth(), getHeight());
}

ScrollPanel::~ScrollPanel() {
  if (ZCScheduler* s = ZelNode::sharedScheduler())
    s->unscheduleSelector(schedule_selector(ScrollPanel::delayTouchCallBack), this);
  m_scroller.abortAnimation();
}

int ScrollPanel::maxY() const { return std::max(m_contentHeight - m_workHeight, 0); }
int ScrollPanel::maxX() const { return std::max(m_contentWidth - m_workWidth, 0); }
bool ScrollPanel::outOfRangeY(int y) const { return isShowScrolBarV() && (y < 0 || y > maxY()); }
bool ScrollPanel::outOfRangeX(int x) const { return isShowScrolBarH() && (x < 0 || x > maxX()); }

void ScrollPanel::setViewPortY(int y) {
  if (!m_canScrollV) return;
  if (y < 0 && !m_overSlip) y = 0;
  if (y != m_viewPortY) addToFreshRect(0, 0, m_width, m_height);
  m_viewPortY = y;
  updateView();
}

void ScrollPanel::setViewPortX(int x) {
  if (!m_canScrollH) return;
  if (x < 0 && !m_overSlip) x = 0;
  if (x != m_viewPortX) addToFreshRect(0, 0, m_width, m_height);
  m_viewPortX = x;
  updateView();
}

void ScrollPanel::setSize(int w, int h) {
  Window::setSize(w, h);
  m_scrollBarX = w - m_scrollBarWidth;
  m_scrollBarY = m_workY;
  m_viewHeight = m_workHeight;
  m_viewWidth = m_workWidth;
}

void ScrollPanel::setTouchMode(Touch_Mode mode) {
  if (mode == m_touchMode) return;
  const bool bar = isShowScrolBarV() && !m_hideScrollBar;
  if (bar && mode == TOUCH_MODE_DOWN) m_barCountdown = kBarWhileTouchedFrames, m_barAlpha = 1.0f;
  if (bar && mode == TOUCH_MODE_REST) m_barCountdown = kBarRestFrames, m_barAlpha = 1.0f;
  m_touchMode = mode;
}

void ScrollPanel::setScrollBarAutoHideDeylay(int frames) {
  if (isShowScrolBarV() && !m_hideScrollBar) m_barCountdown = frames, m_barAlpha = 1.0f;
}

void ScrollPanel::stopScroll() {
  m_pendingDX = m_pendingDY = 0;
  m_scroller.abortAnimation();
  setTouchMode(TOUCH_MODE_REST);
}

void ScrollPanel::slideHorizontal(int distance, int durationMs) {
  m_pendingDX = m_pendingDY = 0;
  m_lastScrollX = m_lastScrollY = 0;
  m_scroller.abortAnimation();
  m_touchMode = TOUCH_MODE_SLIDE;
  m_scroller.startScroll(0, 0, distance, 0, durationMs);
}

void ScrollPanel::hideNotify() {
  Component::hideNotify();
  m_barCountdown = 0;
}

void ScrollPanel::delayTouchCallBack(float) {
  if (ZCScheduler* s = ZelNode::sharedScheduler())
    s->unscheduleSelector(schedule_selector(ScrollPanel::delayTouchCallBack), this);
  Component::touchEventUp(m_lastTouchX, m_lastTouchY);
  m_touchPassedDown = false;
}

// ---- touch ------------------------------------------------------------------

bool ScrollPanel::touchEventDown(int x, int y) {
  m_touchPassedDown = false;
  if (ZCScheduler* s = ZelNode::sharedScheduler())
    s->unscheduleSelector(schedule_selector(ScrollPanel::delayTouchCallBack), this);
  m_scroller.abortAnimation();
  m_lastScrollX = m_lastScrollY = 0;
  if (m_viewPortY < 0) m_viewPortY = 0;
  if (m_viewPortY > maxY()) m_viewPortY = maxY();
  if (m_viewPortX < 0) m_viewPortX = 0;
  if (m_viewPortX > maxX()) m_viewPortX = maxX();
  if (m_touchMode == TOUCH_MODE_FLING) {
    initScroll();
  } else {
    m_edgeReached = false;
    setTouchMode(TOUCH_MODE_DOWN);
    m_pressTime = (int64_t)zelGetCurTime();
  }
  m_lastTouchX = x, m_lastTouchY = y;
  return true;
}

void ScrollPanel::initScroll() {
  if (m_overSlip && (outOfRangeY(m_viewPortY + m_pendingDY) || outOfRangeX(m_viewPortX + m_pendingDX))) {
    m_pendingDY /= 3, m_pendingDX /= 3;
  } else {
    m_pendingDY = m_pendingDX = 0;
  }
  m_touchMode = TOUCH_MODE_SCROLL;
  // Once dragging, the press is no longer pending: a late press delay would
  // otherwise turn a bounce-back into DONE_WAITING and leave the content
  // out of range.
  m_pressTime = -1;
  cancelSelectedComponentTouch(this);
}

bool ScrollPanel::touchEventMoved(int x, int y) {
  m_pendingDY = m_lastTouchY - y;
  m_pendingDX = m_lastTouchX - x;
  if (m_touchMode == TOUCH_MODE_SCROLL) {
    m_lastTouchX = x, m_lastTouchY = y;
    if (m_overSlip && (outOfRangeY(m_viewPortY + m_pendingDY) || outOfRangeX(m_viewPortX + m_pendingDX))) {
      m_pendingDY /= 3, m_pendingDX /= 3;
    }
    cancelSelectedComponentTouch(this);
  } else if (m_touchMode == TOUCH_MODE_DOWN || m_touchMode == TOUCH_MODE_TAP ||
             m_touchMode == TOUCH_MODE_DONE_WAITING) {
    const int ax = std::abs(m_pendingDX), ay = std::abs(m_pendingDY);
    if (std::max(ax, ay) > m_touchSlop) initScroll();
  }
  Component::touchEventMoved(x, y);
  return true;
}

void ScrollPanel::startBounceBack() {
  m_touchMode = TOUCH_MODE_OVERSCROLL;
  m_lastScrollX = m_lastScrollY = 0;
  int dx = 0, dy = 0;
  if (outOfRangeY(m_viewPortY)) dy = m_viewPortY > maxY() ? maxY() - m_viewPortY : -m_viewPortY;
  if (outOfRangeX(m_viewPortX)) dx = m_viewPortX > maxX() ? maxX() - m_viewPortX : -m_viewPortX;
  m_scroller.startScroll(0, 0, dx, dy, kBounceBackMs);
}

void ScrollPanel::startFling(int vx, int vy) {
  m_lastFlingY = vy < 0 ? 0x7FFFFFFF : 0;
  m_lastFlingX = vx < 0 ? 0x7FFFFFFF : 0;
  m_scroller.fling(m_lastFlingX, m_lastFlingY, vx, vy, 0, 0x7FFFFFFF, 0, 0x7FFFFFFF);
  m_touchMode = TOUCH_MODE_FLING;
}

bool ScrollPanel::touchEventUp(int x, int y) {
  switch (m_touchMode) {
    case TOUCH_MODE_DOWN:
    case TOUCH_MODE_TAP: {
      setTouchMode(TOUCH_MODE_REST);
      if (outOfRangeY(m_viewPortY) || outOfRangeX(m_viewPortX)) {
        cancelSelectedComponentTouch(this);
        return true;
      }
      if (m_touchPassedDown) return Component::touchEventUp(x, y);
      m_touchPassedDown = true;
      if (ZCScheduler* s = ZelNode::sharedScheduler())
        s->scheduleSelector(schedule_selector(ScrollPanel::delayTouchCallBack), this, 0.0f, 0u, 0.0f, false);
      return Component::touchEventDown(x, y);
    }
    case TOUCH_MODE_DONE_WAITING: cancelSelectedComponentTouch(this); return true;
    case TOUCH_MODE_SCROLL: {
      if (m_overSlip && (outOfRangeY(m_viewPortY) || outOfRangeX(m_viewPortX))) {
        startBounceBack();
        return true;
      }
      float vx = 0, vy = 0;
      SystemManager* sys = SystemManager::getSystemInstance();
      if (sys && sys->getVelocityTracker()) {
        auto* t = static_cast<VelocityTracker*>(sys->getVelocityTracker());
        t->computeCurrentVelocity(m_pixelPerSecond);
        vx = t->getXVelocity(), vy = t->getYVelocity();
      }
      const float minV = (float)m_minFlingVelocity;
      if (std::fabs(vy) > minV)
        startFling(std::fabs(vx) > minV ? (int)-vx : 0, (int)-vy);
      else if (std::fabs(vx) > minV)
        startFling((int)-vx, 0);
      else
        setTouchMode(TOUCH_MODE_REST);
      return true;
    }
    default: return true;
  }
}

bool ScrollPanel::touchEventDownComponents(int x, int y) {
  x += m_viewPortX, y += m_viewPortY;
  if (Component::touchEventDownComponents(x, y)) return true;
  return touchEventDownScrolPanel(x, y) != 0;
}

bool ScrollPanel::touchEventMoveComponents(int x, int y) {
  x += m_viewPortX, y += m_viewPortY;
  if (Component::touchEventMoveComponents(x, y)) return true;
  return touchEventMoveScrolPanel(x, y) != 0;
}

bool ScrollPanel::touchEventUpComponents(int x, int y) {
  x += m_viewPortX, y += m_viewPortY;
  if (Component::touchEventUpComponents(x, y)) return true;
  return touchEventUpScrolPanel(x, y) != 0;
}

// ---- frame ------------------------------------------------------------------

void ScrollPanel::pressDelay() {
  if (m_pressTime < 0 || (int64_t)zelGetCurTime() - m_pressTime <= kPressDelayMs) return;
  m_pressTime = -1;
  if (m_touchMode == TOUCH_MODE_DONE_WAITING || m_touchMode == TOUCH_MODE_SCROLL ||
      m_touchMode == TOUCH_MODE_FLING)
    return;
  if (m_touchMode == TOUCH_MODE_DOWN) {
    m_touchPassedDown = true;
    Component::touchEventDown(m_lastTouchX, m_lastTouchY);
    m_touchMode = TOUCH_MODE_TAP;
  } else {
    m_touchMode = TOUCH_MODE_DONE_WAITING;
  }
}

void ScrollPanel::handleDragged(Touch_Mode mode) {
  int y = m_viewPortY + m_pendingDY;
  int x = m_viewPortX + m_pendingDX;
  if (!m_overSlip && (mode == TOUCH_MODE_SCROLL || mode == TOUCH_MODE_FLING)) {
    const bool offY = isShowScrolBarV() && (y < 0 || y > m_contentHeight - m_workHeight);
    const bool offX = isShowScrolBarH() && (x < 0 || x > m_contentWidth - getScrollFieldWidth());
    if (offY || offX) {
      setTouchMode(TOUCH_MODE_REST);
      m_scroller.abortAnimation();
    }
  }
  if (!m_overSlip) {
    const int my = std::max(m_contentHeight - m_workHeight, 0);
    const int mx = std::max(m_contentWidth - getScrollFieldWidth(), 0);
    if (y < 0) y = 0, m_edgeReached = true;
    if (y > my) y = my, m_edgeReached = true;
    if (x < 0) x = 0, m_edgeReached = true;
    if (x > mx) x = mx, m_edgeReached = true;
  } else {
    if (y < 0 || y > maxY() || x < 0 || x > maxX()) m_edgeReached = true;
    // Content that fits never moves on that axis.
    if (!isShowScrolBarV()) y = std::max(0, std::min(y, maxY()));
    if (!isShowScrolBarH()) x = std::max(0, std::min(x, maxX()));
  }
  setViewPortY(y);
  setViewPortX(x);
}

void ScrollPanel::handle(float dt) {
  Component::handle(dt);
  if (m_barCountdown > 0) {
    m_barCountdown--;
    addToFreshRect(m_scrollBarX, m_scrollBarY, m_scrollBarWidth, m_viewHeight);
  }
  pressDelay();
  switch (m_touchMode) {
    case TOUCH_MODE_SCROLL:
      handleDragged(m_touchMode);
      m_pendingDX = m_pendingDY = 0;
      break;
    case TOUCH_MODE_FLING: {
      bool spent = false;
      if (m_scroller.computeScrollOffset()) {
        const int64_t dy = (int64_t)m_scroller.getCurrY() - m_lastFlingY;
        const int64_t dx = (int64_t)m_scroller.getCurrX() - m_lastFlingX;
        const int64_t limY = std::max(m_height - 1, 0), limX = std::max(m_width - 1, 0);
        m_pendingDY = (int)std::max(-limY, std::min(limY, dy));
        m_pendingDX = (int)std::max(-limX, std::min(limX, dx));
        m_lastFlingY = m_scroller.getCurrY();
        m_lastFlingX = m_scroller.getCurrX();
        if (m_overSlip && (outOfRangeY(m_viewPortY) || outOfRangeX(m_viewPortX))) {
          if ((isShowScrolBarV() && std::abs(m_pendingDY) < kSpentFlingStep) ||
              (isShowScrolBarH() && std::abs(m_pendingDX) < kSpentFlingStep))
            spent = true;
        }
      }
      if (m_scroller.isFinished()) {
        m_pendingDX = m_pendingDY = 0;
        m_scroller.abortAnimation();
        setTouchMode(TOUCH_MODE_REST);
        spent = true;
      }
      if (!m_overSlip) {
        handleDragged(TOUCH_MODE_FLING);
        break;
      }
      if (m_overscrollLimit == -1)
        m_overscrollLimit = isShowScrolBarV() || !m_canScrollH ? m_workHeight / 4 : getScrollFieldWidth() / 4;
      // Judged on where this step would land, so the band is never passed.
      const int lim = spent ? 0 : m_overscrollLimit;
      const int ty = m_viewPortY + m_pendingDY, tx = m_viewPortX + m_pendingDX;
      const bool yOk = !isShowScrolBarV() || (ty >= -lim && ty <= maxY() + lim);
      const bool xOk = !isShowScrolBarH() || (tx >= -lim && tx <= maxX() + lim);
      if (yOk && xOk) {
        handleDragged(TOUCH_MODE_FLING);
        break;
      }
      const int L = m_overscrollLimit;
      if (isShowScrolBarV()) setViewPortY(std::max(-L, std::min(maxY() + L, ty)));
      if (isShowScrolBarH()) setViewPortX(std::max(-L, std::min(maxX() + L, tx)));
      m_pendingDX = m_pendingDY = 0;
      startBounceBack();
      handleDragged(m_touchMode);
      break;
    }
    case TOUCH_MODE_OVERSCROLL:
    case TOUCH_MODE_SLIDE:
      // The call that reaches the end still reports a step, so the last
      // stretch is applied before the next frame rests.
      if (!m_scroller.computeScrollOffset()) {
        m_pendingDX = m_pendingDY = 0;
        setTouchMode(TOUCH_MODE_REST);
        m_scroller.abortAnimation();
        m_lastScrollX = m_lastScrollY = 0;
      } else {
        m_pendingDX = m_scroller.getCurrX() - m_lastScrollX;
        m_pendingDY = m_scroller.getCurrY() - m_lastScrollY;
        m_lastScrollX = m_scroller.getCurrX();
        m_lastScrollY = m_scroller.getCurrY();
      }
      handleDragged(m_touchMode);
      m_pendingDX = m_pendingDY = 0;
      break;
    default: break;
  }
}

bool ScrollPanel::keyPressed(int key) {
  if (Component::keyPressed(key)) return true;
  return key >= KEY_DPAD_UP && key <= KEY_DPAD_CENTER && scrollAction(key) != 0;
}

int ScrollPanel::scrollAction(int key) {
  const int before = key == KEY_DPAD_UP || key == KEY_DPAD_DOWN ? m_viewPortY : m_viewPortX;
  const int H = m_contentHeight, W = m_contentWidth;
  switch (key) {
    case KEY_DPAD_UP:
      if (isShowScrolBarV() && m_viewPortY > 0) setViewPortY(std::max(m_viewPortY - m_scrollStepY, 0));
      break;
    case KEY_DPAD_DOWN:
      if (isShowScrolBarV() && m_viewPortY + m_workHeight < H)
        setViewPortY(std::min(m_viewPortY + m_scrollStepY, H - m_workHeight));
      break;
    case KEY_DPAD_LEFT:
      if (isShowScrolBarH() && m_viewPortX > 0) setViewPortX(std::max(m_viewPortX - m_scrollStepX, 0));
      break;
    case KEY_DPAD_RIGHT:
      if (isShowScrolBarH() && m_viewPortX + getScrollFieldWidth() < W)
        setViewPortX(std::min(m_viewPortX + m_scrollStepX, W - getScrollFieldWidth()));
      break;
    default: return 0;
  }
  const int after = key == KEY_DPAD_UP || key == KEY_DPAD_DOWN ? m_viewPortY : m_viewPortX;
  return after != before ? 1 : 0;
}

// ---- drawing ----------------------------------------------------------------

void ScrollPanel::paint() {
  Component::paint();
  zelBeginScissor(0, m_workY, m_width, m_workHeight, m_scissorSave);
  zelGlTranslate(-m_viewPortX, -m_viewPortY);
  paintPanel();
  zelGlTranslate(m_viewPortX, m_viewPortY);
  zelEndScissor(m_scissorSave);
  drawScrollBar();
}

void ScrollPanel::paintPanel() {
  for (int i = 0; i < getComponentsCount(); i++) {
    Component* c = getComponent(i);
    if (!c) continue;
    if (Component::collidesWithRect(c->getX(), c->getY(), c->getWidth(), c->getHeight(), m_viewPortX,
                                    m_viewPortY, m_width, m_height))
      paintItem(c);
  }
}

void ScrollPanel::paintItem(Component* c) { c->draw(); }

void ScrollPanel::drawScrollBar() {
  if (m_barCountdown <= 0 || !isShowScrolBarV() || m_hideScrollBar || m_scrollBarWidth <= 0 ||
      !scrollBarRender)
    return;
  const bool fade = m_barCountdown < kBarFadeFrames;
  if (fade) zelBeginAlpha((float)m_barCountdown / (float)kBarFadeFrames);
  scrollBarRender->draw(m_overSlip, m_scrollBarX, m_scrollBarY, m_scrollBarWidth, m_viewHeight, m_viewPortY,
                        m_contentHeight);
  if (fade) zelEndAlpha();
}

}  // namespace zelframe
