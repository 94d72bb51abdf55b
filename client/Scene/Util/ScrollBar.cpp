#include "client/Scene/Util/ScrollBar.h"

#include <algorithm>
#include <cstdlib>

#include "base/system/zelTime.h"
#include "client/Scene/Util/WidgetScriptHooks.h"
#include "base/util/MemberCall.h"

namespace zelframe {

namespace {
// A finger resting this long on an item means the touch is for the item.
constexpr uint64_t kRestOnItemMs = 100;
// Pixels per frame of an animated settle.
constexpr int kSettleSpeed = 30;
// A horizontal drag past an end is damped away over this many pixels.
constexpr int kOvershootLimit = 80;
constexpr double kDampScale = 6400.0;
}  // namespace

ScrollBar::ScrollBar(ScrollBarSliderDir direction, orect rect) : m_dir(direction) {
  initBound(rect.iax, rect.iay, rect.getw(), rect.geth());
  m_view = rect;
  m_touchRect = orect(0, 0, rect.getw(), rect.geth());
  setClipRectSetting(true);
}

ScrollBar::~ScrollBar() {
  removeScriptHandlerMoveEnd();
  removeAll();
  for (Component* c : m_items) delete c;
}

int ScrollBar::step() const { return horizontal() ? m_itemSize.iw + m_gapX : m_itemSize.ih + m_gapY; }

int ScrollBar::maxIndex() const { return std::max(0, (int)m_items.size() - m_lineNum); }

Component* ScrollBar::getItemByIndex(int index) {
  if (index < 0 || index >= (int)m_items.size()) return nullptr;
  return m_items[index];
}

void ScrollBar::layoutItems() {
  const int st = step();
  for (size_t i = 0; i < m_items.size(); i++) {
    const int along = m_offset + (int)i * st;
    if (horizontal())
      m_items[i]->setPosition(m_start.ix + along, 0);
    else
      m_items[i]->setPosition(m_start.ix, along);
    m_items[i]->setSize(m_itemSize.iw, m_itemSize.ih);
  }
  const int span = (int)m_items.size() * st;
  m_content = horizontal() ? orect(m_offset, 0, m_offset + span, m_height)
                           : orect(0, m_offset, m_width, m_offset + span);
  addToFreshRect(0, 0, m_width, m_height);
}

void ScrollBar::addComponent(Component* item, int index) {
  if (!item) return;
  if (index < 0 || index >= (int)m_items.size())
    m_items.push_back(item);
  else
    m_items.insert(m_items.begin() + index, item);
  removeAll();
  for (Component* c : m_items) append(c);
  m_first = 0, m_lastChild = (int)m_items.size() - 1;
  layoutItems();
}

void ScrollBar::deleteScrollBarItemtByIndex(int index) {
  if (index < 0 || index >= (int)m_items.size()) return;
  Component* item = m_items[index];
  if (item == m_touched) m_touched = nullptr;
  remove(item);
  m_items.erase(m_items.begin() + index);
  if (index < m_index) m_index--;
  m_index = std::min(m_index, maxIndex());
  m_lastChild = (int)m_items.size() - 1;
  m_offset = -m_index * step();
  layoutItems();
  delete item;
}

void ScrollBar::deleteScrollBarItem(Component* item) {
  auto it = std::find(m_items.begin(), m_items.end(), item);
  if (it != m_items.end()) deleteScrollBarItemtByIndex((int)(it - m_items.begin()));
}

void ScrollBar::deleteAllScrollBarItem() {
  removeAll();
  std::vector<Component*> items;
  items.swap(m_items);
  m_touched = nullptr;
  m_index = 0, m_offset = 0, m_lastChild = -1;
  layoutItems();
  for (Component* c : items) delete c;
}

void ScrollBar::setCallBackTargetComponent(Component* target, MoveEndCallback callback) {
  m_moveEndTarget = target;
  m_moveEnd = callback;
}

void ScrollBar::setStartPointAndItemSize(opoint start, osize itemSize) {
  m_start = start;
  m_itemSize = itemSize;
}

void ScrollBar::setLineNum(int visible) { m_lineNum = visible; }
void ScrollBar::setLRAndTBDis(int gapX, int gapY) { m_gapX = gapX, m_gapY = gapY; }

void ScrollBar::setScriptHandlerMoveEnd(int handler) {
  removeScriptHandlerMoveEnd();
  m_scriptMoveEnd = handler;
}

void ScrollBar::removeScriptHandlerMoveEnd() { removeHandler(m_scriptMoveEnd); }

void ScrollBar::settleTo(int index, bool animate) {
  m_index = index;
  m_animate = animate;
  m_state = Page::kSettling;
}

void ScrollBar::tableListPre(bool animate) {
  if (m_state == Page::kIdle && m_index >= 1) settleTo(m_index - 1, animate);
}

void ScrollBar::tableListNext(bool animate) {
  if (m_state == Page::kIdle && m_index + m_lineNum < (int)m_items.size()) settleTo(m_index + 1, animate);
}

void ScrollBar::tableListTo(int index, bool animate) {
  if (m_state != Page::kIdle || index == m_index || index < 0 || index >= (int)m_items.size()) return;
  settleTo(std::min(index, maxIndex()), animate);
}

Component* ScrollBar::itemAt(int x, int y) {
  for (Component* c : m_items) {
    if (x >= c->getX() && x < c->getX() + c->getWidth() && y >= c->getY() && y < c->getY() + c->getHeight())
      return c;
  }
  return nullptr;
}

void ScrollBar::pointerMoveLogic(int x, int y) {
  const int len = horizontal() ? m_width : m_height;
  x = std::max(0, std::min(x, m_width));
  y = std::max(0, std::min(y, m_height));
  int d = axisOf(x, y) - axisOf(m_lastPt.ix, m_lastPt.iy);
  d = std::max(-len, std::min(d, len));
  m_lastPt.setxy(x, y);
  const int st = step();
  if (horizontal()) {
    const int far = -((int)m_items.size() - m_lineNum) * st;
    int over = 0;
    if (m_offset > 0)
      over = m_offset;
    else if (m_offset < far)
      over = -(m_offset + ((int)m_items.size() - m_lineNum) * st);
    const int r = kOvershootLimit - over;
    d = over >= kOvershootLimit ? 0 : (int)(d * r * r / kDampScale);
  }
  m_offset += d;
  layoutItems();
  if (st > 0) m_index = std::max(0, std::min((int)((st / 2 - m_offset) / st), maxIndex()));
}

void ScrollBar::startForwarding() {
  m_queue.push_back({m_refPt.ix, m_refPt.iy, QueuedTouch::kDown});
  m_state = Page::kForwarding;
}

bool ScrollBar::touchEventDown(int x, int y) {
  if (isStatic()) {
    m_state = Page::kForwarding;
    m_queue.push_back({x, y, QueuedTouch::kDown});
    return true;
  }
  const bool inside =
      x >= m_touchRect.iax && x < m_touchRect.ibx && y >= m_touchRect.iay && y < m_touchRect.iby;
  if (!inside || m_state != Page::kIdle) return Component::touchEventDown(x, y);
  m_down = true;
  m_lastPt.setxy(x, y);
  m_refPt.setxy(x, y);
  m_downTime = zelGetCurTime();
  m_touched = itemAt(x, y);
  return true;
}

bool ScrollBar::touchEventMoved(int x, int y) {
  if (isStatic()) {
    m_queue.push_back({x, y, QueuedTouch::kMoved});
    return true;
  }
  if (!m_down) return Component::touchEventMoved(x, y);
  if (m_state == Page::kIdle && m_touched && zelGetCurTime() - m_downTime > kRestOnItemMs) startForwarding();
  if (m_state == Page::kForwarding) {
    Component* t = m_touched;
    if (t && x >= t->getX() && x < t->getX() + t->getWidth() && y >= t->getY() &&
        y < t->getY() + t->getHeight()) {
      m_queue.push_back({x, y, QueuedTouch::kMoved});
    } else {
      m_queue.clear();
      Component* selected = getTouchSelectedComponent();
      cancelSelectedComponentTouch(this);
      if (selected) selected->setHavaTouchFocus(false);
      m_touched = nullptr;
      m_lastPt.setxy(x, y);
      m_refPt.setxy(x, y);
      m_downTime = zelGetCurTime();
      m_state = Page::kIdle;
    }
    return true;
  }
  if (std::abs(x - m_lastPt.ix) <= kListTapSlop && std::abs(y - m_lastPt.iy) <= kListTapSlop) return true;
  m_state = Page::kDragging;
  m_touched = nullptr;
  pointerMoveLogic(x, y);
  return true;
}

bool ScrollBar::touchEventUp(int x, int y) {
  if (isStatic()) {
    m_queue.push_back({x, y, QueuedTouch::kUp});
    m_state = Page::kIdle;
    Component::touchEventUp(x, y);
    return true;
  }
  if (!m_down) return Component::touchEventUp(x, y);
  m_down = false;
  if (m_state == Page::kDragging) {
    settleTo(m_index, true);
  } else if (m_touched) {
    m_touched = nullptr;
    if (m_state != Page::kForwarding) m_queue.push_back({m_lastPt.ix, m_lastPt.iy, QueuedTouch::kDown});
    m_queue.push_back({x, y, QueuedTouch::kUp});
    m_state = Page::kIdle;
  }
  return true;
}

void ScrollBar::finishSettling() {
  m_state = Page::kIdle;
  m_animate = true;
  if (m_moveEndTarget && m_moveEnd) callMember(m_moveEndTarget, m_moveEnd, this);
  if (m_scriptMoveEnd != 0 && widgetScriptHooks().scrollBarMoveEnd)
    widgetScriptHooks().scrollBarMoveEnd(this);
}

void ScrollBar::handle(float dt) {
  Component::handle(dt);
  if (m_state == Page::kSettling && !isStatic()) {
    const int target = -m_index * step();
    const int delta = target - m_offset;
    m_offset += m_animate ? std::max(-kSettleSpeed, std::min(delta, kSettleSpeed)) : delta;
    layoutItems();
    if (m_offset == target) finishSettling();
    return;
  }
  if (m_queue.empty()) {
    if (m_down && m_touched && m_state == Page::kIdle && zelGetCurTime() - m_downTime > kRestOnItemMs)
      startForwarding();
    else
      return;
  }
  replayNextTouch(m_queue, *this);
}

}  // namespace zelframe
