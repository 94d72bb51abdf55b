#include "client/Scene/Util/PreLoadRes.h"

#include <algorithm>

#include "client/Protocol/GameSvrClientProto.h"

namespace zelframe {

PreLoadRes* PreLoadRes::sharedInstance() {
  static PreLoadRes instance;
  return &instance;
}

void PreLoadRes::getIdsFromWyzData(std::vector<unsigned>& ids,
                                   const GameSvrClientProto::TFightSequence& fight) {
  ids.clear();
  for (const auto& round : fight.vecRounds)
    for (const auto& turn : round.vecFightTurns) ids.push_back(static_cast<unsigned>(turn.iEffectID));
  sortIdVector(ids);
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

void PreLoadRes::sortIdVector(std::vector<unsigned>& ids) { std::sort(ids.begin(), ids.end()); }

}  // namespace zelframe
