// What a ladder fight brought, as its result dialog shows it: the outcome,
// the two rewards of the battle reply and the ranks before and after.
#pragma once
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/ModelManager/Model.h"

namespace zelframe {

class PVPFightResultModel : public Model {
 public:
  PVPFightResultModel();
  virtual ~PVPFightResultModel() = default;

  void updateSelf(void*) override {}
  void* convertWyz2UiData(void* data) override;

  // The ladder's record of the battle reply: outcome, rewards (its tags 6
  // and 7) and fight, with the ranks the ladder gives; the replay takes the
  // fight from it.
  static void storeBattle(const GameSvrClientProto::TPVPBattleRsp& rsp, int lastRank, int currentRank);
  // The stored ladder fight, or null before any.
  static const GameSvrClientProto::TFightSequence* lastFightSequence();

  int rewardA = 0;
  int rewardB = 0;
  int lastRank = 0;
  int currentRank = 0;
  bool isWin = false;
  // The icon of the player's lord (the lord record's custom hero).
  int lordIconId = 0;
};

}  // namespace zelframe
