// The official positions (18064, 18065) over the run's one player. Rules of
// this server's own:
// - kPositionCount positions; position p opens at kPrestigeStep x (p - 1)
//   prestige (the prestige the lord holds, iPrestigeCount, which the
//   ladder pays and the prestige goods spend) and gives its
//   holder buff kFirstBuff + p, an even p also kSecondBuff + p (the third
//   buff is always -1);
// - setting a hero: the position exists (INVALID_OFFICE_POSITION), is open
//   (POPULARITY_NOT_ENOUGH: the prestige it opens at), the hero is the
//   player's (NOT_HAVE_THE_GENERAL) and does not hold it already
//   (ONCE_MORE_DESIGNATE); a hero that holds another position
//   leaves it, which the reply lists as emptied beside the set one; the
//   position's former holder is the released hero (-1 when none);
// - hero -1 empties a held position (INVALID_OFFICE_POSITION when nobody
//   holds it), its holder released;
// - the holders' position buffs are group 1 of the heroes' buff map in the
//   player (the released hero loses it); a refusal changes nothing; a
//   holder that left the player (offered, say) holds nothing any more.
#pragma once
#include <map>

#include "client/Protocol/Messages.h"
#include "client/Protocol/GameSvrClientProto.h"

namespace zeltest {

class RunServices;

class GameTestServer;
class PlayerWorld;

class LordPositionService {
 public:
  static constexpr int kPositionCount = 18;
  static constexpr int kPrestigeStep = 50;
  static constexpr int kFirstBuff = 300, kSecondBuff = 400;
  static constexpr int kBuffGroup = 1;
  static constexpr int kHeldState = 1, kEmptyState = 0;

  struct Options {
    std::map<int, int> holders;  // position id -> hero id at the start
  };

  // The starting holders take their buffs in the world's player now.
  LordPositionService(PlayerWorld& world, const Options& options);
  explicit LordPositionService(PlayerWorld& world) : LordPositionService(world, Options()) {}
  // In a run: the demo player's second hero (1002) holds the first position.
  explicit LordPositionService(RunServices& run);
  void install(GameTestServer& server);

  GameSvrClientProto::TOfficialPositionShowMsgRsp show(const GameSvrClientProto::TGameLoginUserInfo& u);
  GameSvrClientProto::TOfficialPositionDesignatedRsp designate(GameSvrClientProto::TGameLoginUserInfo& u,
                                                               int positionId, int heroId);
  // The position as it stands (held or not).
  GameSvrClientProto::TOfficialPositionInfo position(int positionId) const;

 private:
  // The rules of its requests.
  msg::OfficialPositions::Reply officialPositions(const msg::OfficialPositions::Request&,
                                                  GameSvrClientProto::TGameLoginUserInfo& u);
  msg::OfficialPositionDesignate::Reply officialPositionDesignate(
      const msg::OfficialPositionDesignate::Request& req, GameSvrClientProto::TGameLoginUserInfo& u);

  void forgetGoneHolders(const GameSvrClientProto::TGameLoginUserInfo& u);

  PlayerWorld& m_world;
  std::map<int, int> m_holders;  // held positions only; changed under the world's lock
};

}  // namespace zeltest
