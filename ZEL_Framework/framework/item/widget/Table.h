// A scroll panel whose cells are children on a grid of equal cells, with
// focus moves between cells and a tap on the focused cell as item action.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/item/widget/ScrollPanel.h"

namespace zelframe {

class Table : public ScrollPanel {
 public:
  Table();
  ~Table() override;

  bool touchEventUp(int x, int y) override;
  // By cell pointer as Component does; it comes back here by index.
  using Component::setFocusItem;
  void setFocusItem(int index) override;
  int scrollAction(int key) override;

  void setTable(const std::vector<std::vector<Component*>>& rows);
  void setSelectedFocus(int column, int row);
  int getFocusIndexX() const { return m_focusX; }
  int getFocusIndexY() const { return m_focusY; }
  Component* getFocusCell() const;
  int getLineCount() const { return m_cells.empty() ? 0 : (int)m_cells[0].size(); }
  int getRowCount() const { return (int)m_cells.size(); }
  void setFixedGap(bool on) { m_fixedGap = on; }
  void setColumnGap(int g) { m_columnGap = g; }
  void setRowGap(int g) { m_rowGap = g; }
  int getGap() const { return m_gap; }
  int getCellWidth() const { return m_cellWidth; }
  int getCellHeight() const { return m_cellHeight; }

  int getUpFocusableItemIndex(int column, int row) const;
  int getDownFocusableItemIndex(int column, int row) const;
  int getLeftFocusableItemIndex(int column, int row) const;
  int getRightFocusableItemIndex(int column, int row) const;

 protected:
  void init();
  Component* cell(int column, int row) const;
  bool focusable(int column, int row) const;
  int stepAcross(int column, int row, int dir) const;
  int stepDown(int column, int row, int dir) const;

  bool m_fixedGap = false;
  std::vector<std::vector<Component*>> m_cells;
  int m_focusX = 0, m_focusY = 0;
  int m_columnGap = -1;
  int m_rowGap = 0;
  int m_cellWidth = 0, m_cellHeight = 0;
  int m_gap = 0;
};

}  // namespace zelframe
