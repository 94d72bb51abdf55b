#include "client/Scene/Util/HorizontalGallery.h"

namespace zelframe {

// A gallery scrolls sideways only.
HorizontalGallery::HorizontalGallery() {
  setCanScrollH(true);
  setCanScrollV(false);
}

void HorizontalGallery::setGallery(std::vector<Component*>* items) {
  if (!items) return;
  setTable(std::vector<std::vector<Component*>>{*items});
}

void HorizontalGallery::selectItem(int index) {
  if (index < 0 || index >= itemCount()) return;
  slideToItem(m_cells[0][index]);
}

int HorizontalGallery::selectNextItem(int index) {
  if (index + 1 < 0 || index + 1 >= itemCount()) return -1;
  selectItem(index + 1);
  return index + 1;
}

int HorizontalGallery::selectPreviousItem(int index) {
  if (index <= 0 || index - 1 >= itemCount()) return -1;
  selectItem(index - 1);
  return index - 1;
}

void HorizontalGallery::slideToItem(Component* item) {
  if (!item) return;
  const int o = getViewPortX(), f = getScrollFieldWidth();
  const int before = item->getX() - o;
  const int after = item->getX() + item->getWidth() - o - f;
  if (before < 0)
    slideHorizontal(before, kSlideMs);
  else if (after > 0)
    slideHorizontal(after, kSlideMs);
}

}  // namespace zelframe
