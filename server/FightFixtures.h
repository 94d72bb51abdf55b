// The fixture fights (client/Protocol/desc/FightFixtures.json, built into
// the program): the local server answers a campaign fight request (18010)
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
// Answers every campaign fight request with that fixture's reply.
bool serveFightFixture(GameTestServer& server, const std::string& name, std::string* error = nullptr);

}  // namespace zeltest
