// The application factory. Linked into the host as an object file, so this
// definition takes the place of the host's weak stand-in.
#include "ZEL_Platform/platform/zelApp.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "client/AppEntry/GameServices.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/PlatformServices.h"

namespace zelframe {

EventFace* ZEL() {
  setViewWidth(kDesignWidth);
  setViewHeight(kDesignHeight);
  LumoGameSystem* game = new LumoGameSystem();
  game->setResPath(kGameResPath);
  game->setSoundResPath(kGameSoundPath);
  game->setGameVersion(kGameVersion);
  game->setGameId(kGameId);
  game->setGameNameEN(kGameName);
  game->setOrientation(0);
  installGameServices(game);
  installPlatformServices(game);
  return game;
}

}  // namespace zelframe
