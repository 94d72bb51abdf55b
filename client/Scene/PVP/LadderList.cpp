#include "client/Scene/PVP/LadderList.h"

#include "base/util/zelLog.h"

namespace zelframe {

namespace {
const char* const kLadderLogTag = "LadderList";
}  // namespace

void LadderList::setAscentPoint(const opoint& first, const opoint& second) {
  m_first = first;
  m_second = second;
}

opoint LadderList::calcPositionByAscent(const opoint& point) {
  const int dx = m_second.ix - m_first.ix;
  const int dy = m_second.iy - m_first.iy;
  // The slope is an integer division, as the rows' places were laid out.
  const int k = dx != 0 ? dy / dx : 0;
  if (k == 0) {
    // No slanted line through the points: the rows stand in a column.
    if (!m_flatLogged) {
      log(kLadderLogTag, "ascent points (%d, %d) and (%d, %d) give no slope: rows stand at x %d", m_first.ix,
          m_first.iy, m_second.ix, m_second.iy, m_first.ix);
      m_flatLogged = true;
    }
    m_k = 0.0f;
    m_b = static_cast<float>(m_first.iy);
    return opoint(m_first.ix, point.iy);
  }
  m_k = static_cast<float>(k);
  m_b = static_cast<float>(m_first.iy) - static_cast<float>(m_first.ix) * m_k;
  const float x = (static_cast<float>(point.iy) - m_b) / m_k - static_cast<float>(kRowIndent);
  return opoint(static_cast<int>(x), point.iy);
}

void LadderList::setLadderList(int choiceType, const std::vector<Component*>& rows) {
  clear();
  setList(choiceType, rows);
  resetList();
}

void LadderList::placeRow(Component* row, int, int y) {
  const opoint place = calcPositionByAscent(opoint(0, y));
  row->setPosition(place.ix, place.iy);
}

void LadderList::updateView() {
  if (hasRowSource()) {
    List::updateView();
    return;
  }
  setSize(m_width, m_height);
  int s = 0;
  for (Component* r : m_rows) {
    if (!r || !r->isVisible()) continue;
    const opoint place = calcPositionByAscent(opoint(0, m_workY - m_viewPortY + s));
    r->setPosition(place.ix, place.iy);
    s += r->getHeight();
  }
  m_contentHeight = s;
}

void LadderList::itemFocusChangedListener(Component* oldFocus, Component* newFocus) {
  if (m_focusReceiver) m_focusReceiver->itemFocusChangedListener(oldFocus, newFocus);
}

}  // namespace zelframe
