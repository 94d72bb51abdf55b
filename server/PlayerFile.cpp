#include "server/PlayerFile.h"

#include "server/FormationService.h"

namespace zeltest {

bool readPlayerFile(const std::string& path, HeroService::Player& out) {
  GameSvrClientProto::TGameLoginUserInfo login;
  if (!readLoginFile(path, login)) return false;
  out = HeroService::playerOf(login);
  return true;
}

}  // namespace zeltest
