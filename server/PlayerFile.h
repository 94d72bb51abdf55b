// A player's heroes, souls, skills and equipment from a login reply file
// (a TUserLoginRsp as the game server writes it, like the demo login).
#pragma once
#include <string>

#include "server/HeroService.h"

namespace zeltest {

bool readPlayerFile(const std::string& path, HeroService::Player& out);
// The whole login reply of such a file.
bool readLoginReplyFile(const std::string& path, GameSvrClientProto::TUserLoginRsp& out);

}  // namespace zeltest
