// The fixture fights (client/Protocol/desc/FightFixtures.json, built into
// the program): the local server's campaign service fights the one
// `--fight NAME` names (server/PVEService.h), the ladder battle request
// (PvpBattle) is answered with it when it has a ladder part, and the
// replay's tests play them.
#pragma once
#include <string>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"

namespace zeltest {

class GameTestServer;

// The names of the fixtures, in the description's order.
std::vector<std::string> fightFixtureNames();
// The reply of a fixture: its result code and fight; false for an unknown
// name (with the reason).
bool fightFixtureReply(const std::string& name, GameSvrClientProto::TPVERsp& out,
                       std::string* error = nullptr);
// A fixture the ladder also serves: its battle reply (the fight, the two
// rewards and the silver balance) and the player's ranks before and after,
// which the ladder keeps. False for an unknown name or one without a ladder
// part (with the reason).
struct LadderFight {
  GameSvrClientProto::TPVPBattleRsp reply;
  int lastRank = 0;
  int currentRank = 0;
};
bool ladderFixtureReply(const std::string& name, LadderFight& out, std::string* error = nullptr);

}  // namespace zeltest
