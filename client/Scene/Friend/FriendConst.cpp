#include "client/Scene/Friend/FriendConst.h"

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

void FriendConst::getRectByResId(StudioWindow* window, orect& rect, int id) {
  if (!window) return;
  rect = screenkit::layoutRect(window, id);
}

}  // namespace zelframe
