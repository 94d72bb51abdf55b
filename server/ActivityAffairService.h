// The government-affair dispatch (18045 to 18048) over the run's one player.
// Rules of this server's own:
// - three affairs (kinds 1 reclaim, 2 fortification, 3 garrison) paying
//   silver, ingots and forage; four slots: two open, one to unlock for
//   kUnlockIngots ingots, one locked for good;
// - 18046 sends one of the player's heroes to an open slot (refused with
//   GOV_AFFAIR_NO_VALID_SLOT for no slot or one not open,
//   NOT_HAVE_THE_GENERAL, GENERAL_ALREADY_IN_SLOT for a hero sent already,
//   INVALID_GOV_AFFAIR_ACTIVITY for no such affair); the affair takes
//   kAffairSeconds on the server's clock;
// - 18048 collects a finished affair's reward (GOV_AFFAIR_NOT_END before;
//   the slot, affair and hero must match, INVALID_GOV_AFFAIR_ACTIVITY) and
//   opens the slot again;
// - 18047 unlocks a slot that can be unlocked (GOV_AFFAIR_SLOT_CANNT_UNLOCK,
//   NOT_ENOUGH_INGOT).
// - a run may start with an affair that finished before it (settle), so
//   that its reward can be collected at once.
#pragma once
#include <ctime>
#include <functional>
#include <mutex>
#include <vector>

#include "client/Protocol/Messages.h"
#include "client/Protocol/GameSvrClientProto.h"

namespace zeltest {

class RunServices;

class GameTestServer;
class PlayerWorld;

class ActivityAffairService {
 public:
  static constexpr int kSlots = 4, kAffairSeconds = 60, kUnlockIngots = 50;
  using Clock = std::function<std::time_t()>;

  explicit ActivityAffairService(
      PlayerWorld& world, Clock clock = [] { return std::time(nullptr); });
  void install(GameTestServer& server);
  // In a run the player comes back to one affair done: the second open
  // slot's reclaim, by the first hero, to collect on the adventure page.
  explicit ActivityAffairService(RunServices& run);

  GameSvrClientProto::TGetGovAffairDispatchRsp info(const GameSvrClientProto::TGameLoginUserInfo& u);
  GameSvrClientProto::TSendGeneralToGovAffairDispatchRsp send(
      int generalId, int affairId, int slotId, const GameSvrClientProto::TGameLoginUserInfo& u);
  GameSvrClientProto::TGovAffairDispatchUnlockRsp unlock(int slotId,
                                                         GameSvrClientProto::TGameLoginUserInfo& u);
  GameSvrClientProto::TGovAffairDispatchGainRsp gain(int generalId, int affairId, int slotId,
                                                     GameSvrClientProto::TGameLoginUserInfo& u);
  // The open slot `slotId` holds `affairId` of hero `generalId`, finished
  // already; false (nothing changes) for a slot not open or an unknown affair.
  bool settle(int slotId, int affairId, int generalId);

 private:
  // The rules of its requests.
  msg::GovAffairInfo::Reply govAffairInfo(const msg::GovAffairInfo::Request&,
                                          GameSvrClientProto::TGameLoginUserInfo& u);
  msg::GovAffairSetGeneral::Reply govAffairSetGeneral(const msg::GovAffairSetGeneral::Request& req,
                                                      GameSvrClientProto::TGameLoginUserInfo& u);
  msg::GovAffairUnlock::Reply govAffairUnlock(const msg::GovAffairUnlock::Request& req,
                                              GameSvrClientProto::TGameLoginUserInfo& u);
  msg::GovAffairReward::Reply govAffairReward(const msg::GovAffairReward::Request& req,
                                              GameSvrClientProto::TGameLoginUserInfo& u);

  struct Slot {
    int status;
    int affairId = 0, generalId = 0;
    std::time_t done = 0;
  };
  std::vector<GameSvrClientProto::TGovAffairDispatchSlotInfo> slots();

  PlayerWorld& m_world;
  Clock m_clock;
  std::mutex m_lock;
  std::vector<Slot> m_slots;
};

}  // namespace zeltest
