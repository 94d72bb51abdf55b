// Small helpers for the parts a component owns.
#pragma once
#include "ZEL_Framework/framework/item/core/Component.h"

namespace zelframe {

// Takes `child` off `parent` and deletes it; a null child stays null.
template <typename T>
void removeAndDelete(Component* parent, T*& child) {
  if (!child) return;
  parent->remove(child);
  delete child;
  child = nullptr;
}

}  // namespace zelframe
