// The layout helper of the friend pages.
#pragma once
#include "base/util/Geometry.h"

namespace zelframe {

class StudioWindow;

class FriendConst {
 public:
  // The bounds of element `id` of the window's layout 0; nothing for a null
  // window, an empty rectangle without the element.
  static void getRectByResId(StudioWindow* window, orect& rect, int id);
};

}  // namespace zelframe
