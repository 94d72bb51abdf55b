// Puts heaven worship among the adventure screens and the lord page on the
// main city's lord entry.
#include "client/Scene/LordScene/HeavenScene.h"
#include "client/Scene/LordScene/LordScene.h"
#include "client/Scene/MainScene/MainPages.h"

namespace zelframe {

namespace {

const char* const kHeavenScreenName = "祭天";
const int kHeavenPlace = 1;  // below the dragon defence

bool installLord() {
  MainPages::registerAdventureScreen(
      kHeavenScreenName, []() -> Component* { return new HeavenScene(); }, kHeavenPlace);
  MainPages::registerPage(ENTRY_SELF, []() -> StudioWindow* { return new LordScene(LORD_TAB_INFO); });
  return true;
}

}  // namespace

}  // namespace zelframe

extern const int client_lord_installed;
const int client_lord_installed = (zelframe::installLord(), 1);
