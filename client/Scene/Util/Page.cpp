#include "client/Scene/Util/Page.h"

#include <algorithm>
#include <cstdlib>

#include "ZEL_Framework/framework/item/core/ComponentRender.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/ScrollPanel.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "base/system/zelTime.h"
#include "client/Scene/Util/WidgetScriptHooks.h"
#include "base/util/MemberCall.h"

namespace zelframe {

namespace {
// The finger speed is measured in pixels per this many milliseconds.
constexpr int kFlingUnitMs = 500;
// Finger speed beyond which a release turns the page.
constexpr float kFlingPageSpeed = 100.0f;
// Pages shown as children: the one before the current, it and the next.
constexpr int kWindowPages = 3;
// A drag turns the page once it has moved this fraction of the view.
constexpr int kTurnDivisor = 5;
// With edge back the content may be pulled this fraction of the view past an
// end.
constexpr int kEdgeDivisor = 8;
}  // namespace

Page::Page(SliderDir direction, orect rect) : m_dir(direction) {
  initBound(rect.iax, rect.iay, rect.getw(), rect.geth());
  m_view = rect;
  m_touchRect = orect(0, 0, rect.getw(), rect.geth());
  setClipRectSetting(true);
}

Page::~Page() {
  removeScriptHandlerMoveEnd();
  removeAll();
  // The items are the page's, shown or not.
  for (Component* c : m_items) delete c;
}

int Page::pageStep() const { return viewLength() + pageGap(); }

int Page::getPageCount() const { return m_items.empty() ? -1 : m_pageCount; }
int Page::getCurPageIndex() const { return m_items.empty() ? -1 : m_curPage; }

Component* Page::getItemByIndex(int index) {
  if (index < 0 || index >= (int)m_items.size()) return nullptr;
  return m_items[index];
}

void Page::recomputePages() {
  const int n = (int)m_items.size();
  m_pageCount = (n == 0 || m_perPage <= 0) ? 0 : (n + m_perPage - 1) / m_perPage;
}

void Page::recomputeContent() {
  const int span = std::max(m_pageCount, 1) * pageStep();
  if (m_dir == UPORDOWN)
    m_content = orect(0, m_offset, m_width, m_offset + span);
  else
    m_content = orect(m_offset, 0, m_offset + span, m_height);
}

void Page::layoutItems() {
  if (m_perPage <= 0 || m_perLine <= 0) return;
  const int step = pageStep();
  for (int i = m_first; i <= m_last; i++) {
    Component* c = m_items[i];
    const int q = i / m_perPage, k = i % m_perPage;
    const int line = k / m_perLine, col = k % m_perLine;
    int x = m_start.ix + col * (m_itemSize.iw + m_itemGapX);
    int y = m_start.iy + line * (m_itemSize.ih + m_itemGapY);
    if (m_dir == UPORDOWN)
      y += m_offset + q * step;
    else
      x += m_offset + q * step;
    c->setPosition(x, y);
    c->setSize(m_itemSize.iw, m_itemSize.ih);
  }
  recomputeContent();
}

void Page::rebuildWindow() {
  removeAll();
  const int n = (int)m_items.size();
  if (n == 0 || m_perPage <= 0) {
    m_first = 0, m_last = -1, m_shown = 0;
  } else {
    m_first = std::max(0, (m_curPage - 1) * m_perPage);
    m_last = std::min(n, m_first + kWindowPages * m_perPage) - 1;
    m_shown = m_last - m_first + 1;
    for (int i = m_first; i <= m_last; i++) append(m_items[i]);
    layoutItems();
    for (int i = m_first; i <= m_last; i++) m_items[i]->setFocus(false);
  }
  addToFreshRect(0, 0, m_width, m_height);
}

void Page::addComponent(Component* item, int index) {
  if (!item) return;  // a programming error; nothing to add
  if (index < 0 || index >= (int)m_items.size())
    m_items.push_back(item);
  else
    m_items.insert(m_items.begin() + index, item);
  recomputePages();
  recomputeContent();
  rebuildWindow();
}

void Page::removeAt(int index, bool destroy) {
  if (index < 0 || index >= (int)m_items.size()) return;
  Component* item = m_items[index];
  const int n = (int)m_items.size() - 1;
  m_pageCount = (n == 0 || m_perPage <= 0) ? 0 : (n + m_perPage - 1) / m_perPage;
  if (m_curPage >= m_pageCount) m_curPage = std::max(0, m_pageCount - 1);
  m_offset = -m_curPage * pageStep();
  if (item == m_touched) m_touched = nullptr;
  remove(item);
  m_items.erase(m_items.begin() + index);
  recomputeContent();
  rebuildWindow();
  if (destroy) delete item;
}

void Page::removePageItemtByIndex(int index) { removeAt(index, false); }
void Page::deletePageItemtByIndex(int index) { removeAt(index, true); }

void Page::removePageItem(Component* item) {
  auto it = std::find(m_items.begin(), m_items.end(), item);
  if (it != m_items.end()) removePageItemtByIndex((int)(it - m_items.begin()));
}

void Page::deletePageItem(Component* item) {
  auto it = std::find(m_items.begin(), m_items.end(), item);
  if (it != m_items.end()) deletePageItemtByIndex((int)(it - m_items.begin()));
}

void Page::clearItems(bool destroy) {
  removeAll();
  std::vector<Component*> items;
  items.swap(m_items);
  m_touched = nullptr;
  m_first = 0, m_last = -1, m_shown = 0;
  m_curPage = 0, m_pageCount = 0, m_offset = 0;
  recomputeContent();
  if (destroy)
    for (Component* c : items) delete c;
}

void Page::removeAllPageItem() { clearItems(false); }
void Page::deleteAllPageItem() { clearItems(true); }

void Page::setCurPageIndex(int index) {
  if (index < 0 || index >= m_pageCount) return;
  m_curPage = index;
  m_offset = -index * pageStep();
  rebuildWindow();
}

void Page::pagePre() {
  if (m_state != kIdle || m_curPage <= 0) return;
  m_curPage--;
  m_state = kSettling;
}

void Page::pageNext() {
  if (m_state != kIdle || m_curPage >= m_pageCount - 1) return;
  m_curPage++;
  m_state = kSettling;
}

void Page::setMoveEndCallBack(Component* target, MoveEndCallback callback) {
  m_moveEndTarget = target;
  m_moveEnd = callback;
}

void Page::setItemSelectedCallBack(Component* target, ItemSelectedCallback callback) {
  m_selectedTarget = target;
  m_selected = callback;
}

void Page::setStartPointAndItemSize(opoint start, osize itemSize) {
  m_start = start;
  m_itemSize = itemSize;
}

void Page::setLineNumAndPageMaxSHowNum(int perLine, int perPage) {
  m_perLine = perLine;
  m_perPage = perPage;
}

void Page::setLRAndTBDis(int itemGapX, int itemGapY, int pageGapX, int pageGapY) {
  m_itemGapX = itemGapX, m_itemGapY = itemGapY;
  m_pageGapX = pageGapX, m_pageGapY = pageGapY;
}

void Page::setTouchDisalbe(bool disabled) { m_touchDisabled = disabled; }
void Page::setItemMoveSpeed(int pixelsPerFrame) { m_moveSpeed = pixelsPerFrame; }

void Page::setScriptHandlerMoveEnd(int handler) {
  removeScriptHandlerMoveEnd();
  m_scriptMoveEnd = handler;
}

void Page::removeScriptHandlerMoveEnd() { removeHandler(m_scriptMoveEnd); }

Component* Page::itemOfCurrentPageAt(int x, int y) {
  if (m_perPage <= 0) return nullptr;
  const int from = m_curPage * m_perPage;
  const int to = std::min((int)m_items.size(), from + m_perPage);
  for (int i = from; i < to; i++) {
    Component* c = m_items[i];
    if (x >= c->getX() && x < c->getX() + c->getWidth() && y >= c->getY() && y < c->getY() + c->getHeight())
      return c;
  }
  return nullptr;
}

void Page::pointerMoveLogic(int x, int y) {
  const int len = viewLength();
  x = std::max(0, std::min(x, m_width));
  y = std::max(0, std::min(y, m_height));
  int d = axisOf(x, y) - axisOf(m_lastPt.ix, m_lastPt.iy);
  d = std::max(-len, std::min(d, len));
  m_lastPt.setxy(x, y);
  const int n = m_pageCount;
  if (m_dir == UPORDOWN && ((m_curPage == 0 && d > 0) || (m_curPage == n - 1 && d < 0))) return;
  // The far bound is the last page's rest position, so that a drag from
  // there never jumps by the accumulated page gaps.
  const int lastRest = -(std::max(n, 1) - 1) * pageStep();
  m_offset += d;
  if (m_edgeBack)
    m_offset = std::max(lastRest - len / kEdgeDivisor, std::min(m_offset, len / kEdgeDivisor + pageGap()));
  else
    m_offset = std::max(lastRest, std::min(m_offset, pageGap()));
  rebuildWindow();
  const int moved = axisOf(x, y) - axisOf(m_refPt.ix, m_refPt.iy);
  if (!m_pageTurned && std::abs(moved) > len / kTurnDivisor) {
    m_curPage += moved < 0 ? 1 : -1;
    m_pageTurned = true;
    m_refPt.setxy(x, y);
    m_curPage = std::max(0, std::min(m_curPage, n - 1));
  }
}

bool Page::touchEventDown(int x, int y) {
  if (m_touchDisabled) return Component::touchEventDown(x, y);
  if (m_dir == NOSLIDER) {
    m_state = kForwarding;
    queueTouch(x, y, QueuedTouch::kDown);
    return true;
  }
  const bool inside =
      x >= m_touchRect.iax && x < m_touchRect.ibx && y >= m_touchRect.iay && y < m_touchRect.iby;
  if (!inside || m_state != kIdle) return Component::touchEventDown(x, y);
  m_down = true;
  m_lastPt.setxy(x, y);
  m_refPt.setxy(x, y);
  m_downTime = zelGetCurTime();
  m_touched = itemOfCurrentPageAt(x, y);
  if (m_touched && m_selectedTarget && m_selected) callMember(m_selectedTarget, m_selected, m_touched);
  return true;
}

bool Page::touchEventMoved(int x, int y) {
  if (m_touchDisabled) return Component::touchEventMoved(x, y);
  if (m_dir == NOSLIDER) {
    queueTouch(x, y, QueuedTouch::kMoved);
    return true;
  }
  if (!m_down) return Component::touchEventMoved(x, y);
  if (m_state == kForwarding) {
    Component* t = m_touched;
    if (t && x >= t->getX() && x < t->getX() + t->getWidth() && y >= t->getY() &&
        y < t->getY() + t->getHeight()) {
      queueTouch(x, y, QueuedTouch::kMoved);
    } else {
      m_queue.clear();
      Component* selected = getTouchSelectedComponent();
      cancelSelectedComponentTouch(this);
      if (selected) selected->setHavaTouchFocus(false);
      m_touched = nullptr;
      m_lastPt.setxy(x, y);
      m_refPt.setxy(x, y);
      m_downTime = zelGetCurTime();
      m_state = kIdle;
    }
    return true;
  }
  if (std::abs(x - m_lastPt.ix) <= kListTapSlop && std::abs(y - m_lastPt.iy) <= kListTapSlop) return true;
  const int d = axisOf(x, y) - axisOf(m_lastPt.ix, m_lastPt.iy);
  const bool outward = (m_curPage == 0 && d > 0) || (m_curPage == m_pageCount - 1 && d < 0);
  if (m_edgeBack || m_state == kDragging || !outward) {
    m_state = kDragging;
    pointerMoveLogic(x, y);
    m_touched = nullptr;
  }
  return true;
}

bool Page::touchEventUp(int x, int y) {
  if (m_touchDisabled) return Component::touchEventUp(x, y);
  if (m_dir == NOSLIDER) {
    queueTouch(x, y, QueuedTouch::kUp);
    m_state = kIdle;
    Component::touchEventUp(x, y);
    return true;
  }
  if (!m_down) return Component::touchEventUp(x, y);
  m_down = false;
  if (m_state == kDragging) {
    if (!m_pageTurned) {
      float v = 0;
      SystemManager* sys = SystemManager::getSystemInstance();
      if (sys && sys->getVelocityTracker()) {
        auto* t = static_cast<VelocityTracker*>(sys->getVelocityTracker());
        t->computeCurrentVelocity(kFlingUnitMs);
        v = m_dir == UPORDOWN ? t->getYVelocity() : t->getXVelocity();
      }
      if (v < -kFlingPageSpeed && isCanPageNext())
        m_curPage++;
      else if (v > kFlingPageSpeed && m_curPage > 0)
        m_curPage--;
    }
    m_state = kSettling;
  } else if (m_touched) {
    m_touched = nullptr;
    if (m_state != kForwarding) queueTouch(m_lastPt.ix, m_lastPt.iy, QueuedTouch::kDown);
    queueTouch(x, y, QueuedTouch::kUp);
    m_state = kIdle;
  }
  m_pageTurned = false;
  return true;
}

void Page::finishSettling() {
  rebuildWindow();
  m_state = kIdle;
  if (m_moveEndTarget && m_moveEnd) callMember(m_moveEndTarget, m_moveEnd, this);
  if (m_scriptMoveEnd != 0 && widgetScriptHooks().pageMoveEnd) widgetScriptHooks().pageMoveEnd(this);
}

// The window holds the pages on either side of the current one; rows that lie
// wholly outside the view are clipped away anyway, so they are not drawn.
void Page::paintComponents() {
  for (int i = 0; i < getComponentsCount(); i++) {
    Component* c = getComponent(i);
    if (!c) continue;
    if (c->getX() >= m_width || c->getY() >= m_height || c->getX() + c->getWidth() <= 0 ||
        c->getY() + c->getHeight() <= 0)
      continue;
    c->draw();
  }
}

void Page::handle(float dt) {
  Component::handle(dt);
  if (m_state == kSettling && m_dir != NOSLIDER) {
    const int target = -m_curPage * pageStep();
    const int delta = target - m_offset;
    const int speed = std::max(1, m_moveSpeed);
    m_offset += std::max(-speed, std::min(delta, speed));
    layoutItems();
    addToFreshRect(0, 0, m_width, m_height);
    if (m_offset == target) finishSettling();
    return;
  }
  replayNextTouch(m_queue, *this);
}

void replayNextTouch(std::deque<QueuedTouch>& queue, Component& host) {
  if (queue.empty()) return;
  const QueuedTouch t = queue.front();
  queue.pop_front();
  switch (t.kind) {
    case QueuedTouch::kDown: host.Component::touchEventDown(t.x, t.y); break;
    case QueuedTouch::kMoved: host.Component::touchEventMoved(t.x, t.y); break;
    default: host.Component::touchEventUp(t.x, t.y); break;
  }
}

}  // namespace zelframe
