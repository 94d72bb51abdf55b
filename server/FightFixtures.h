// The fixture fights (client/Protocol/desc/FightFixtures.json, built into
// the program): the local server answers a campaign fight request (PveFight),
// and a ladder battle request (PvpBattle) when the fixture has a ladder part,
// with the one `--fight NAME` names, and the replay's tests play them.
#pragma once
#include <string>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"

namespace zeltest {

class GameTestServer;
class PlayerWorld;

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
// Answers every campaign fight request with that fixture's reply, and with
// `ladder` every ladder battle request too when the fixture has a ladder
// part.
bool serveFightFixture(GameTestServer& server, const std::string& name, std::string* error = nullptr,
                       bool ladder = true);

}  // namespace zeltest

namespace zeltest {

// The campaign fight of a fixture fought by the world's player: the
// fixture's fight, stage and reward bag, the forage it costs spent and the
// rewards given, and the reply's figures (level, experience, silver, the
// goods) the player's own after them, never the fixture's. Rules of this
// server's own:
// - a fight costs kForagePerFight forage, and is refused with
//   kTooLittleForage (nothing changes) when the player has less;
// - the currencies go to the wallet by kind: kCoins silver (never below
//   0), kIngots, kForage, kOrders military orders, kExperience the lord's
//   experience, kPrestige; the lord's level stays (no level table here);
// - pieces, generals and skills join the player under the next free
//   instance ids of their kind (the reply's bag carries those), unworn;
//   souls, items and fragments add to the held counts;
// - the fixture's heroes after the fight are none of the player's: the
//   reply names none;
// - a fixture with a non-zero result is its own reply, and changes nothing.
namespace campaign {
constexpr int kForagePerFight = 1;
constexpr int kTooLittleForage = 5;
constexpr int kCoins = 1, kIngots = 2, kForage = 3, kOrders = 4, kExperience = 5, kPrestige = 6;
}  // namespace campaign
GameSvrClientProto::TPVERsp campaignFight(PlayerWorld& world, const GameSvrClientProto::TPVERsp& fixture);
// Answers every campaign fight request with that fixture fought by the
// world's player; false for an unknown name (with the reason).
bool serveCampaignFight(GameTestServer& server, PlayerWorld& world, const std::string& name,
                        std::string* error = nullptr);

}  // namespace zeltest
