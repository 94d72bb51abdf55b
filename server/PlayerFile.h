// A player's heroes, souls, skills and equipment from a login reply file
// (a TUserLoginRsp as the game server writes it, like the demo login).
#pragma once
#include <string>

#include "server/HerosService.h"

namespace zeltest {

bool readPlayerFile(const std::string& path, HerosService::Player& out);
// The whole login reply of such a file.
bool readLoginFile(const std::string& path, GameSvrClientProto::TUserLoginRsp& out);
// Its login record alone.
bool readLoginFile(const std::string& path, GameSvrClientProto::TGameLoginUserInfo& out);
// The same, with what training spends (the items and ingots).
bool readPlayerFile(const std::string& path, HerosService::Player& out, HerosService::Purse* purse);

}  // namespace zeltest
