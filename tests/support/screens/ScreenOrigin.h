// Where a component lies on the screen, for tests that tap it.
#pragma once
#include "ZEL_Framework/framework/item/core/Component.h"

namespace zeltest {

// The origin of `target`, found down from `from` (whose origin x, y hold)
// through children and pop components; false when it is not below `from`.
inline bool screenOrigin(zelframe::Component* from, zelframe::Component* target, int& x, int& y) {
  if (from == target) return true;
  const int count = from->getComponentsCount(), pops = from->getPopComponentsCount();
  for (int i = 0; i < count + pops; ++i) {
    zelframe::Component* c = i < count ? from->getComponent(i) : from->getPopComponent(i - count);
    if (!c) continue;
    int cx = x + c->getX(), cy = y + c->getY();
    if (screenOrigin(c, target, cx, cy)) {
      x = cx;
      y = cy;
      return true;
    }
  }
  return false;
}

}  // namespace zeltest
