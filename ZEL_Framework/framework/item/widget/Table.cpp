#include "ZEL_Framework/framework/item/widget/Table.h"

#include <algorithm>

#include "ZEL_Platform/platform/zelKeyboard.h"

namespace zelframe {

Table::Table() { setFocusChgAction(-1, -1); }
Table::~Table() {}

Component* Table::cell(int column, int row) const {
  if (row < 0 || row >= (int)m_cells.size() || column < 0 || column >= (int)m_cells[row].size())
    return nullptr;
  return m_cells[row][column];
}

bool Table::focusable(int column, int row) const {
  Component* c = cell(column, row);
  return c && c->isFocusable();
}

Component* Table::getFocusCell() const { return cell(m_focusX, m_focusY); }

void Table::setTable(const std::vector<std::vector<Component*>>& rows) {
  for (auto& r : m_cells)
    for (Component* c : r)
      if (c) {
        c->setFocus(false);
        remove(c);
      }
  m_cells = rows;
  for (auto& r : m_cells)
    for (Component* c : r)
      if (c) append(c);
  m_focusX = m_focusY = 0;
  init();
}

void Table::init() {
  size_t columns = 0;
  for (auto& r : m_cells) {
    columns = std::max(columns, r.size());
    for (Component* c : r)
      if (c) {
        m_cellWidth = std::max(m_cellWidth, c->getWidth());
        m_cellHeight = std::max(m_cellHeight, c->getHeight());
      }
  }
  const int cols = (int)columns;
  if (m_canScrollH && !m_fixedGap)
    m_gap = 0;
  else if (m_columnGap >= 0)
    m_gap = m_columnGap;
  else
    m_gap = (m_workWidth - m_scrollBarWidth - cols * m_cellWidth) / (cols + 1);
  for (size_t i = 0; i < m_cells.size(); i++) {
    for (size_t j = 0; j < m_cells[i].size(); j++) {
      Component* c = m_cells[i][j];
      if (!c) continue;
      int x = m_workX + m_gap * (int)(j + 1) + (int)j * m_cellWidth;
      if (m_columnGap < 0) x += (m_cellWidth - c->getWidth()) / 2;
      c->setPosition(x, m_workY + (int)i * (m_cellHeight + m_rowGap));
      c->setPadding(m_gap, m_gap, m_rowGap, m_rowGap);
    }
  }
  m_contentHeight = (int)m_cells.size() * (m_cellHeight + m_rowGap);
  if (m_canScrollH) m_contentWidth = cols * (m_gap + m_cellWidth);
  addToFreshRect(0, 0, m_width, m_height);
}

void Table::setSelectedFocus(int column, int row) {
  if (m_cells.empty() || column < 0 || row < 0) return;
  if (row >= (int)m_cells.size() || column >= (int)m_cells[row].size()) return;
  Component* c = m_cells[row][column];
  if (!c) return;
  if (column == m_focusX && row == m_focusY && c->haveFocus()) return;
  Component::setFocusItem(c);
  if (c->haveFocus()) m_focusX = column, m_focusY = row;
}

void Table::setFocusItem(int index) {
  Component::setFocusItem(index);
  Component* f = getComponent(m_focusIndex);
  for (size_t i = 0; i < m_cells.size(); i++)
    for (size_t j = 0; j < m_cells[i].size(); j++)
      if (f && m_cells[i][j] == f) m_focusX = (int)j, m_focusY = (int)i;
}

int Table::stepDown(int column, int row, int dir) const {
  const int rows = (int)m_cells.size();
  if (rows == 0) return -1;
  int r = row;
  for (int k = 0; k < rows; k++) {
    r = ((r + dir) % rows + rows) % rows;
    if (focusable(column, r)) return r;
  }
  return -1;
}

int Table::getUpFocusableItemIndex(int column, int row) const { return stepDown(column, row, -1); }
int Table::getDownFocusableItemIndex(int column, int row) const { return stepDown(column, row, 1); }

int Table::stepAcross(int column, int row, int dir) const {
  const int rows = (int)m_cells.size();
  if (rows == 0 || row < 0 || row >= rows) return -1;
  size_t total = 0;
  for (auto& r : m_cells) total += r.size();
  int c = column, r = row;
  for (size_t k = 0; k <= total + (size_t)rows; k++) {
    c += dir;
    if (c < 0 || c >= (int)m_cells[r].size()) {
      r = ((r + dir) % rows + rows) % rows;
      c = dir < 0 ? (int)m_cells[r].size() - 1 : 0;
      if (m_cells[r].empty()) continue;
    }
    if (focusable(c, r)) return c + r * (int)m_cells[r].size();
  }
  return -1;
}

int Table::getLeftFocusableItemIndex(int column, int row) const { return stepAcross(column, row, -1); }
int Table::getRightFocusableItemIndex(int column, int row) const { return stepAcross(column, row, 1); }

int Table::scrollAction(int key) {
  switch (key) {
    case KEY_DPAD_UP:
    case KEY_DPAD_DOWN: {
      const int r = key == KEY_DPAD_UP ? getUpFocusableItemIndex(m_focusX, m_focusY)
                                       : getDownFocusableItemIndex(m_focusX, m_focusY);
      if (r < 0) return 0;
      setSelectedFocus(m_focusX, r);
      Component* c = getFocusCell();
      if (c) {
        const int top = c->getY() - m_viewPortY, bottom = top + c->getHeight();
        if (top < m_workY || bottom > m_workY + m_workHeight) {
          m_scrollStepY = c->getHeight();
          ScrollPanel::scrollAction(key);
        }
      }
      return 1;
    }
    case KEY_DPAD_LEFT:
    case KEY_DPAD_RIGHT: {
      const int lin = key == KEY_DPAD_LEFT ? getLeftFocusableItemIndex(m_focusX, m_focusY)
                                           : getRightFocusableItemIndex(m_focusX, m_focusY);
      const int n = getLineCount();
      if (lin < 0 || n <= 0) return 0;
      setSelectedFocus(lin % n, lin / n);
      return 1;
    }
    case KEY_DPAD_CENTER: {
      Component* c = getFocusCell();
      if (c && !m_cells.empty()) {
        Component* l = getActionListener() ? getActionListener() : this;
        l->itemAction(c, this);
      }
      return 1;
    }
    default: return ScrollPanel::scrollAction(key);
  }
}

bool Table::touchEventUp(int x, int y) {
  if (ScrollPanel::touchEventUp(x, y)) return true;
  Component* c = getFocusCell();
  const int s = m_slop;
  if (haveTouchFocus() && c && c->collidesWithRect(x - s, y + m_viewPortY - s, 2 * s, 2 * s)) {
    scrollAction(23);
    return true;
  }
  return false;
}

}  // namespace zelframe
