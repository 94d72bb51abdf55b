// The effect ids a fight needs before it is shown.
#pragma once
#include <vector>

namespace GameSvrClientProto {
struct TFightSequence;
}

namespace zelframe {

class PreLoadRes {
 public:
  static PreLoadRes* sharedInstance();
  // Every turn's effect id, sorted ascending without repeats.
  void getIdsFromWyzData(std::vector<unsigned>& ids, const GameSvrClientProto::TFightSequence& fight);
  void sortIdVector(std::vector<unsigned>& ids);
};

}  // namespace zelframe
