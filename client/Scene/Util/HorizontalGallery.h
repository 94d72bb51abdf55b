// A one-row table in a scroll panel that slides a chosen item into view.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/item/widget/Table.h"

namespace zelframe {

class HorizontalGallery : public Table {
 public:
  static constexpr int kSlideMs = 400;

  HorizontalGallery();

  void setGallery(std::vector<Component*>* items);
  void selectItem(int index);
  int selectNextItem(int index);
  int selectPreviousItem(int index);
  void slideToItem(Component* item);

 private:
  int itemCount() const { return m_cells.empty() ? 0 : (int)m_cells[0].size(); }
};

}  // namespace zelframe
