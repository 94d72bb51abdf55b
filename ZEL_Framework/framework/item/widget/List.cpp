#include "ZEL_Framework/framework/item/widget/List.h"

#include <algorithm>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Platform/platform/zelKeyboard.h"
#include "ZEL_Platform/platform/zelRender.h"

namespace zelframe {

List::List() {}
List::~List() {
  // A subclass owning the source has cleared the rows; rows made from a
  // source still set are lost rather than handed to a source gone.
  for (Component* r : m_rows) unhold(r);
}

bool List::usable(int i) const {
  return i >= 0 && i < (int)m_rows.size() && m_rows[i] && m_rows[i]->isFocusable() && m_rows[i]->isVisible();
}

// ---- rows -------------------------------------------------------------------

void List::setList(int type, const std::vector<Component*>& rows) {
  releaseWindow();
  dropTouchedRow();
  m_selectedFlags.clear();
  std::vector<Component*> oldRows;
  oldRows.swap(m_rows);
  for (Component* r : rows) hold(r);
  for (Component* r : oldRows) unhold(r);
  if (!rows.empty() && rows[0]) m_scrollStepY = rows[0]->getHeight();
  m_markIndent = type != IMPLICIT ? 26 : 0;
  m_selectedFlags.assign(rows.size(), false);
  if (type == EXCLUSIVE && !rows.empty()) m_selectedFlags[0] = true;
  m_rows = rows;
  if (type >= 0) m_choiceType = (ECHOICE_TYPE)type;
  m_selectedFocus = -1;
  m_viewPortY = 0;
  m_viewPortX = 0;
  updateView();
  const int first = getFirstFocusableItemIndex();
  if (first >= 0)
    setSelectedFocus(first);
  else
    m_selectedFocus = 0;
  addToFreshRect(0, 0, m_width, m_height);
}

void List::setList(int type, StringItem* items, int count) {
  std::vector<Component*> rows;
  for (int i = 0; items && i < count; i++) {
    StringItem* s = &items[i];
    s->setFrontColor(m_textColor);
    s->setFocusFrontColor((int)0xFFFF0000);
    s->setAutoScroll_OnFocus(true);
    if (m_icon) s->setX(s->getX() + m_icon->getWidth() + m_borderH + 4);
    rows.push_back(s);
  }
  setList(type, rows);
}

void List::setList(int type, StringItem* items, int count, bool) { setList(type, items, count); }

void List::updateList(Component* row, int i) {
  if (i < 0 || i >= (int)m_rows.size()) return;
  if (m_rows[i] == m_touchedRow) dropTouchedRow();
  Component* old = m_rows[i];
  m_rows[i] = row;
  hold(row);
  updateView();
  unhold(old);
}

void List::insertListItem(Component* row, int i) {
  i = std::max(0, std::min(i, (int)m_rows.size()));
  m_rows.insert(m_rows.begin() + i, row);
  hold(row);
  m_selectedFlags.insert(m_selectedFlags.begin() + i, false);
  updateView();
}

void List::removeListItem(int i) {
  if (i < 0 || i >= (int)m_rows.size()) return;
  Component* row = m_rows[i];
  if (row == m_touchedRow) dropTouchedRow();
  const int h = row ? row->getHeight() : 0;
  const bool hadFocus = row && i == m_selectedFocus && row->haveFocus();
  if (hadFocus) row->setFocus(false);
  m_rows.erase(m_rows.begin() + i);
  m_selectedFlags.erase(m_selectedFlags.begin() + i);
  if (m_selectedFocus >= (int)m_rows.size()) m_selectedFocus = std::max(0, (int)m_rows.size() - 1);
  if (hadFocus && m_selectedFocus < (int)m_rows.size() && m_rows[m_selectedFocus])
    m_rows[m_selectedFocus]->setFocus(true);
  m_viewPortY = std::max(0, m_viewPortY - h);
  updateView();
  addToFreshRect(0, 0, m_width, m_height);
  unhold(row);
}

int List::removeListItem(Component* row) {
  const int i = getListItemIndex(row);
  if (i >= 0) removeListItem(i);
  return i;
}

int List::getListItemIndex(Component* row) const {
  if (!row) return -1;
  for (size_t i = 0; i < m_rows.size(); i++)
    if (m_rows[i] == row) return (int)i;
  return -1;
}

void List::removeAllListItem() { setList(NONE, std::vector<Component*>()); }

void List::destroyAllListItem() {
  for (Component* r : m_rows)
    if (r) addToRecycleList(r);
}

void List::clear() {
  dropTouchedRow();
  std::vector<Component*> oldRows;
  oldRows.swap(m_rows);
  for (Component* r : oldRows) unhold(r);
  m_selectedFlags.clear();
}

// ---- rows made on demand ------------------------------------------------------

void List::setRowSource(RowSource* source, int count, int rowHeight, const std::vector<Component*>& tail) {
  if (source && source == m_source && rowHeight > 0) {
    // The same source again: its rows wait to be bound to the new records.
    for (int i = 0; i < m_boundCount; ++i) spareRow(m_rows[i]);
    for (Component* r : m_tailRows) unhold(r);
    m_rows.clear();
    m_tailRows.clear();
    m_boundCount = 0;
    m_source = nullptr;
  }
  releaseWindow();
  if (!source || rowHeight <= 0) {
    setList(NONE, tail);
    return;
  }
  dropTouchedRow();
  for (Component* r : tail) hold(r);
  for (Component* r : m_rows) unhold(r);
  m_rows.clear();
  m_source = source;
  m_recordCount = std::max(0, count);
  m_rowHeight = rowHeight;
  m_firstRecord = 0;
  m_boundCount = 0;
  m_tailRows = tail;
  m_scrollStepY = rowHeight;
  m_markIndent = 0;
  m_selectedFocus = -1;
  m_viewPortY = 0;
  m_viewPortX = 0;
  updateView();
  addToFreshRect(0, 0, m_width, m_height);
}

void List::rebindRows() {
  if (!m_source) return;
  for (int i = 0; i < m_boundCount; ++i) m_source->bindRow(m_rows[i], m_firstRecord + i);
  addToFreshRect(0, 0, m_width, m_height);
}

void List::insertRecord(int i) {
  if (!m_source) return;
  i = std::max(0, std::min(i, m_recordCount));
  ++m_recordCount;
  if (i < m_firstRecord) {
    ++m_firstRecord;
  } else if (i <= m_firstRecord + m_boundCount) {
    Component* r = boundRow(i);
    m_rows.insert(m_rows.begin() + (i - m_firstRecord), r);
    ++m_boundCount;
  }
  updateView();
  addToFreshRect(0, 0, m_width, m_height);
}

void List::removeRecord(int i) {
  if (!m_source || i < 0 || i >= m_recordCount) return;
  --m_recordCount;
  if (i < m_firstRecord) {
    --m_firstRecord;
  } else if (i < m_firstRecord + m_boundCount) {
    Component* r = m_rows[size_t(i - m_firstRecord)];
    m_rows.erase(m_rows.begin() + (i - m_firstRecord));
    --m_boundCount;
    spareRow(r);
  }
  m_viewPortY = std::max(0, std::min(m_viewPortY, m_recordCount * m_rowHeight));
  updateView();
  addToFreshRect(0, 0, m_width, m_height);
}

Component* List::boundRow(int record) {
  Component* r = nullptr;
  if (!m_spareRows.empty()) {
    r = m_spareRows.back();
    m_spareRows.pop_back();
  } else {
    r = m_source->makeRow();
  }
  hold(r);
  m_source->bindRow(r, record);
  return r;
}

void List::spareRow(Component* r) {
  if (r == m_touchedRow) dropTouchedRow();
  if (r->haveFocus()) r->setFocus(false);
  unhold(r);
  m_source->unbindRow(r);
  m_spareRows.push_back(r);
}

void List::clearRows() { setList(NONE, std::vector<Component*>()); }

int List::recordOfRow(int i) const {
  if (!m_source || i < 0 || i >= m_boundCount) return -1;
  return m_firstRecord + i;
}

void List::releaseWindow() {
  if (!m_source) return;
  dropTouchedRow();
  RowSource* source = m_source;
  m_source = nullptr;
  std::vector<Component*> made(m_rows.begin(), m_rows.begin() + m_boundCount);
  std::vector<Component*> tail = m_tailRows;
  m_rows.clear();
  m_tailRows.clear();
  m_selectedFlags.clear();
  m_boundCount = 0;
  m_recordCount = 0;
  for (Component* r : made) {
    unhold(r);
    source->dropRow(r);
  }
  for (Component* r : m_spareRows) source->dropRow(r);
  m_spareRows.clear();
  for (Component* r : tail) unhold(r);
}

void List::windowRows() {
  const int view = std::max(m_workHeight, m_height);
  int first = std::max(0, m_viewPortY / m_rowHeight);
  int last = std::min(m_recordCount, (std::max(0, m_viewPortY) + view) / m_rowHeight + 1);
  if (first > last) first = last;
  std::vector<Component*> bound(size_t(last - first), nullptr);
  // Rows still in view keep their record; the others become spare.
  for (int i = 0; i < m_boundCount; ++i) {
    Component* r = m_rows[i];
    const int record = m_firstRecord + i;
    if (record >= first && record < last) {
      bound[size_t(record - first)] = r;
      continue;
    }
    spareRow(r);
  }
  for (int record = first; record < last; ++record) {
    Component*& r = bound[size_t(record - first)];
    if (!r) r = boundRow(record);
  }
  m_firstRecord = first;
  m_boundCount = last - first;
  m_rows = bound;
  m_rows.insert(m_rows.end(), m_tailRows.begin(), m_tailRows.end());
  m_selectedFlags.assign(m_rows.size(), false);
  if (m_selectedFocus >= (int)m_rows.size()) m_selectedFocus = -1;
}

void List::layoutWindow() {
  const int x = m_workX + m_borderH;
  const int top = m_workY - m_viewPortY;
  for (int i = 0; i < m_boundCount; ++i)
    if (m_rows[i]) placeRow(m_rows[i], x, top + (m_firstRecord + i) * m_rowHeight);
  int y = top + m_recordCount * m_rowHeight;
  for (Component* r : m_tailRows) {
    if (!r || !r->isVisible()) continue;
    placeRow(r, x, y);
    y += r->getHeight();
  }
  m_contentHeight = y - top;
}

// ---- selection and focus ----------------------------------------------------

void List::setSelectedFlag(int i, bool on) {
  if (i < 0 || i >= (int)m_selectedFlags.size()) return;
  if (on && m_choiceType != MULTIPLE) std::fill(m_selectedFlags.begin(), m_selectedFlags.end(), false);
  m_selectedFlags[i] = on;
  addToFreshRect(0, 0, m_width, m_height);
}

bool List::getSelectedFlags(int i) const {
  return i >= 0 && i < (int)m_selectedFlags.size() && m_selectedFlags[i];
}

int List::getFirstSelectedIndex() const {
  for (size_t i = 0; i < m_selectedFlags.size(); i++)
    if (m_selectedFlags[i]) return (int)i;
  return -1;
}

void List::setSelectedFocus(int i) {
  if (i < 0 || m_rows.empty()) return;
  const bool inRange = m_selectedFocus >= 0 && m_selectedFocus < (int)m_rows.size();
  Component* old = inRange ? m_rows[m_selectedFocus] : nullptr;
  if (i == m_selectedFocus && old && old->haveFocus()) return;
  if (old && old->haveFocus()) old->setFocus(false);
  m_selectedFocus = i;
  Component* now = i < (int)m_rows.size() ? m_rows[i] : nullptr;
  if (now) now->setFocus(true);
  if (old != now) itemFocusChangedListener(old, now);
  addToFreshRect(0, 0, m_width, m_height);
}

void List::setFocusItem(Component* row) {
  const int i = getListItemIndex(row);
  if (i >= 0) setSelectedFocus(i);
}

void List::setFocusItem(int index) {
  if (m_rows.empty()) return;
  index = std::max(0, std::min(index, (int)m_rows.size() - 1));
  setFocusItem(m_rows[index]);
}

Component* List::getFocusItem() {
  if (m_selectedFocus < 0 || m_selectedFocus >= (int)m_rows.size()) return nullptr;
  return m_rows[m_selectedFocus];
}

int List::getFirstFocusableItemIndex() const {
  for (int i = 0; i < (int)m_rows.size(); i++)
    if (usable(i)) return i;
  return -1;
}

int List::getLastFocusableItemIndex() const {
  for (int i = (int)m_rows.size() - 1; i >= 0; i--)
    if (usable(i)) return i;
  return -1;
}

int List::getNextFocusableItemIndex() const {
  for (int i = m_selectedFocus + 1; i < (int)m_rows.size(); i++)
    if (usable(i)) return i;
  return -1;
}

int List::getPreFocusableItemIndex() const {
  for (int i = std::min(m_selectedFocus, (int)m_rows.size()) - 1; i >= 0; i--)
    if (usable(i)) return i;
  return -1;
}

// ---- layout -----------------------------------------------------------------

void List::updateView() {
  if (m_source) {
    setSize(m_width, m_height);
    windowRows();
    layoutWindow();
    return;
  }
  setSize(m_width, m_height);
  int x = m_workX + m_borderH;
  if (m_choiceType == EXCLUSIVE || m_choiceType == MULTIPLE) x += m_markIndent;
  int s = 0;
  for (Component* r : m_rows) {
    if (!r || !r->isVisible()) continue;
    if (r->getX() > 0) x = r->getX();
    r->setPosition(x, m_workY + s - m_viewPortY);
    s += r->getHeight();
  }
  m_contentHeight = s;
}

std::vector<Component*>* List::getCurrentViewItems() {
  auto* v = new std::vector<Component*>();
  for (Component* r : m_rows)
    if (r && r->isVisible() && r->getY() >= m_workY && r->getY() < m_workY + m_workHeight) v->push_back(r);
  return v;
}

int List::getVisibleCountInViewPort() {
  int n = 0;
  for (Component* r : m_rows) {
    if (!r || !r->isVisible()) continue;
    const int top = r->getY(), bottom = r->getY() + r->getHeight();
    if ((top >= 0 && top < m_height) || (bottom >= 0 && bottom < m_height)) n++;
  }
  return n;
}

void List::bringItemToView(Component* row) {
  if (!row) return;
  const int bottom = row->getY() + row->getHeight();
  if (bottom > m_workHeight)
    setViewPortY(m_viewPortY + bottom - m_workHeight);
  else if (row->getY() < m_workY)
    setViewPortY(m_viewPortY - (m_workY - row->getY()));
}

// ---- frame and drawing ------------------------------------------------------

void List::handle(float dt) {
  ScrollPanel::handle(dt);
  // The view may have moved or changed size since the last layout.
  if (m_source) {
    windowRows();
    layoutWindow();
  }
  // Only rows in view are handled: nothing of the others shows, and a
  // frame then costs the same whatever the number of rows.
  const int fw = getScrollFieldWidth();
  for (Component* r : m_rows) {
    if (!r || !r->isVisible()) continue;
    if (!Component::collidesWithRect(r->getX(), r->getY(), r->getWidth(), r->getHeight(), m_workX, m_workY,
                                     fw, m_workHeight))
      continue;
    r->handle(dt);
    mergerSubComponentFreshRect(r);
  }
}

void List::paint() {
  ScrollPanel::paint();
  const int fw = getScrollFieldWidth();
  zelBeginScissor(m_workX, m_workY, fw, m_workHeight, m_listScissor);
  bool drawnAny = false;
  const bool listFocus = haveAbsoluteFocus();
  for (int i = 0; i < (int)m_rows.size(); i++) {
    Component* r = m_rows[i];
    if (!r || !r->isVisible()) continue;
    const bool hit = Component::collidesWithRect(r->getX(), r->getY(), r->getWidth(), r->getHeight(), m_workX,
                                                 m_workY, fw, m_workHeight);
    if (hit) {
      drawItem(r, listFocus && i == m_selectedFocus && r->haveAbsoluteFocus(), i);
      drawnAny = true;
    } else if (drawnAny) {
      break;
    }
  }
  zelEndScissor(m_listScissor);
}

void List::drawItem(Component* row, bool, int) { row->draw(); }

void List::showNotify() {
  ScrollPanel::showNotify();
  for (Component* r : m_rows)
    if (r) r->showNotify();
}

void List::hideNotify() {
  ScrollPanel::hideNotify();
  for (Component* r : m_rows)
    if (r) r->hideNotify();
}

// ---- touch ------------------------------------------------------------------

void List::dropTouchedRow() {
  if (m_touchedRow) m_touchedRow->setHavaTouchFocus(false);
  m_touchedRow = nullptr;
}

int List::touchEventDownScrolPanel(int x, int y) {
  const int ry = y - m_viewPortY;
  for (int i = 0; i < (int)m_rows.size(); i++) {
    Component* r = m_rows[i];
    if (!usable(i)) continue;
    if (ry < r->getY() || ry >= r->getY() + r->getHeight()) continue;
    setSelectedFocus(i);
    m_touchedRow = r;
    r->setHavaTouchFocus(true);
    addToFreshRect(r->getX(), r->getY(), r->getWidth(), r->getHeight());
    return r->touchEventDown(x - r->getX(), ry - r->getY()) ? 1 : 0;
  }
  return 0;
}

int List::touchEventMoveScrolPanel(int x, int y) {
  Component* r = m_touchedRow;
  if (!r) return 0;
  const int ry = y - m_viewPortY, s = m_slop;
  r->setHavaTouchFocus(r->collidesWithRect(x - s, ry - s, 2 * s, 2 * s));
  addToFreshRect(r->getX(), r->getY(), r->getWidth(), r->getHeight());
  r->touchEventMoved(x - r->getX(), ry - r->getY());
  return 0;
}

int List::touchEventUpScrolPanel(int x, int y) {
  Component* r = m_touchedRow;
  if (!r) return 0;
  const int ry = y - m_viewPortY;
  bool used = r->touchEventUp(x - r->getX(), ry - r->getY());
  if (!used && r->isFocusable() && r->haveAbsoluteFocus() && ry >= r->getY() &&
      ry < r->getY() + r->getHeight())
    used = scrollAction(23) != 0;
  if (m_touchedRow == r) {
    r->setHavaTouchFocus(false);
    addToFreshRect(r->getX(), r->getY(), r->getWidth(), r->getHeight());
    m_touchedRow = nullptr;
  }
  return used ? 1 : 0;
}

void List::cancelSelectedComponentTouch(Component* c) {
  if (List* other = dynamic_cast<List*>(c)) other->dropTouchedRow();
  Component::cancelSelectedComponentTouch(c);
  dropTouchedRow();
}

// ---- keys -------------------------------------------------------------------

int List::scrollAction(int key) {
  Component* row = getFocusItem();
  if (key == KEY_DPAD_CENTER) {
    if (m_choiceType != MULTIPLE) std::fill(m_selectedFlags.begin(), m_selectedFlags.end(), false);
    if (m_selectedFocus >= 0 && m_selectedFocus < (int)m_selectedFlags.size())
      m_selectedFlags[m_selectedFocus] = !m_selectedFlags[m_selectedFocus];
    addToFreshRect(0, 0, m_width, m_height);
    if (row && row->isFocusable()) {
      Component* l = m_selectedListener ? m_selectedListener : this;
      l->itemAction(row, this);
    }
    return 1;
  }
  if (key == KEY_DPAD_UP || key == KEY_DPAD_DOWN) {
    if (!row) return ScrollPanel::scrollAction(key);
    if (auto* inner = dynamic_cast<ScrollPanel*>(row)) {
      if (inner->isShowScrolBarV() && inner->scrollAction(key)) return 1;
    }
    const bool down = key == KEY_DPAD_DOWN;
    const bool edgeInside =
        down ? row->getY() + row->getHeight() <= m_workY + m_workHeight : row->getY() >= m_workY;
    if (!edgeInside) return ScrollPanel::scrollAction(key);
    const int next = down ? getNextFocusableItemIndex() : getPreFocusableItemIndex();
    if (next < 0) return ScrollPanel::scrollAction(key);
    setSelectedFocus(next);
    Component* n = m_rows[next];
    if (n->getY() < m_workY || n->getY() + n->getHeight() > m_workY + m_workHeight) bringItemToView(n);
    return 1;
  }
  return ScrollPanel::scrollAction(key);
}

}  // namespace zelframe
