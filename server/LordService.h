// The lord's own requests over the run's one player. Rules of this server's
// own, so far for the fate locks (18062):
// - a fate is one of the lord's (its sFateId ids; kNoSuchFate else);
// - locking takes one fate-lock item kFateLockItem (kNoLockItem without),
//   at most kLockCap fates are locked (kLockCapReached), a locked fate is
//   not locked again (kAlreadyLocked); unlocking a fate not locked is
//   kNotLocked and gives no item back; another operation is kBadOperation;
// - the reply lists the locked fates and the items left; a refusal changes
//   nothing.
#pragma once
#include "client/Protocol/GameSvrClientProto.h"

namespace zeltest {

class GameTestServer;
class PlayerWorld;

class LordService {
 public:
  static constexpr int kFateLockItem = 60621;
  static constexpr int kLockCap = 3;
  static constexpr int kNoSuchFate = 41, kNoLockItem = 42, kLockCapReached = 43, kAlreadyLocked = 44,
                       kNotLocked = 45, kBadOperation = 46;

  explicit LordService(PlayerWorld& world) : m_world(world) {}
  void install(GameTestServer& server);

  static GameSvrClientProto::TOperateFateRsp operateFate(GameSvrClientProto::TGameLoginUserInfo& u, int op,
                                                         int fateId);

 private:
  PlayerWorld& m_world;
};

}  // namespace zeltest
