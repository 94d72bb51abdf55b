// Small helpers for the parts a component owns and the package objects it
// shows.
#pragma once
#include "ZEL_Framework/framework/item/core/Component.h"

namespace zelframe {

class CProject;
class CSprite;

// Takes `child` off `parent` and deletes it; a null child stays null.
template <typename T>
void removeAndDelete(Component* parent, T*& child) {
  if (!child) return;
  parent->remove(child);
  delete child;
  child = nullptr;
}

// The rectangle a package object covers; empty for none.
orect boundsOf(Component* object);

// The sprite object `id` of a package; null without either.
CSprite* packageSprite(CProject* project, int id);
// A copy of it that the caller owns (null without it).
CSprite* copyPackageSprite(CProject* project, int id);

}  // namespace zelframe
