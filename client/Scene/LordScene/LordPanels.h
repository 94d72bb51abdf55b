// Where the lord page finds its positions and palace panels. Each panel's own
// file fills its maker at start-up, so the page builds without them; while a
// maker is empty that tab shows nothing.
#pragma once
#include <functional>

namespace zelframe {

class LordScene;
class StudioWindow;

struct LordPanelMakers {
  std::function<StudioWindow*(LordScene*)> position;
  std::function<StudioWindow*()> palace;
};

// The one set of makers of the running client.
inline LordPanelMakers& lordPanelMakers() {
  static LordPanelMakers makers;
  return makers;
}

}  // namespace zelframe
