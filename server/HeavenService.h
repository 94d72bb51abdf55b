// Heaven worship (18012) over the run's one player. Rules of this server's
// own:
// - one to kMaxOffered heroes, each once, are offered (PARA_ERROR for
//   none or too many, GENERAL_REPEAT for a repeat); each must be the
//   player's (NOT_HAVE_THE_GENERAL) and outside the formation (AT_BATTLES);
//   a refused offering changes nothing;
// - the offered heroes leave the player; the bag holds kSilverPerLevel
//   silver a level of each hero (to the wallet) and one item kOfferingItem
//   a hero (to the items); the reply names the offered ids.
#pragma once
#include <vector>

#include "client/Protocol/Messages.h"
#include "client/Protocol/GameSvrClientProto.h"

namespace zeltest {

class GameTestServer;
class PlayerWorld;

class HeavenService {
 public:
  static constexpr int kMaxOffered = 6;
  static constexpr int kSilverPerLevel = 50;
  static constexpr int kOfferingItem = 60212;

  explicit HeavenService(PlayerWorld& world) : m_world(world) {}
  void install(GameTestServer& server);

  static GameSvrClientProto::TOfferingRsp offer(GameSvrClientProto::TGameLoginUserInfo& u,
                                                const std::vector<int>& ids);

 private:
  // The rules of its requests.
  static msg::Offering::Reply offering(const msg::Offering::Request& req,
                                       GameSvrClientProto::TGameLoginUserInfo& u);

  PlayerWorld& m_world;
};

}  // namespace zeltest
