// The fixture fights (client/Protocol/desc/FightFixtures.json, built into
// the program): the local server answers a campaign fight request (18010),
// and a ladder battle request (18025) when the fixture has a ladder part,
// with the one `--fight NAME` names, and the replay's tests play them.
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
// Answers every campaign fight request with that fixture's reply, and every
// ladder battle request too when the fixture has a ladder part.
bool serveFightFixture(GameTestServer& server, const std::string& name, std::string* error = nullptr);

}  // namespace zeltest
