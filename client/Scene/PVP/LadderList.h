// The ladder's list: rows laid along the slanted line through two ascent
// points instead of a straight column.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/item/widget/List.h"
#include "base/util/Geometry.h"

namespace zelframe {

class LadderList : public List {
 public:
  // The horizontal offset of a row from the line.
  static const int kRowIndent = 63;

  LadderList() = default;
  ~LadderList() override = default;

  void setAscentPoint(const opoint& first, const opoint& second);
  // Where a row whose top is at the point's y goes. Points with equal x, or
  // a slope truncating to 0, stand every row at x1 (logged once).
  opoint calcPositionByAscent(const opoint& point);
  void setLadderList(int choiceType, const std::vector<Component*>& rows);
  void updateView() override;
  void setItemFocusChangedCom(Component* receiver) { m_focusReceiver = receiver; }
  void itemFocusChangedListener(Component* oldFocus, Component* newFocus) override;

  float slope() const { return m_k; }
  float offset() const { return m_b; }

 protected:
  void placeRow(Component* row, int x, int y) override;

 private:
  opoint m_first;
  opoint m_second;
  float m_k = 0.0f;
  float m_b = 0.0f;
  bool m_flatLogged = false;
  Component* m_focusReceiver = nullptr;
};

}  // namespace zelframe
