#include "client/Protocol/AccumulateProgress.h"

#include "client/Protocol/GameSvrClientProto.h"

namespace GameSvrClientProto {

float accumulateProgress(const TGetAccumulateInfoRsp& reply) {
  const std::vector<TAccumulateInfo>& steps = reply.vecAccumulateInfo;
  if (steps.empty()) return 0.0f;
  const double count = reply.iAccumulateCount;
  const size_t n = steps.size();
  if (count <= steps.front().iAccumulateCount) return 0.0f;
  if (count >= steps.back().iAccumulateCount) return 1.0f;
  for (size_t i = 0; i + 1 < n; ++i) {
    double from = steps[i].iAccumulateCount;
    double to = steps[i + 1].iAccumulateCount;
    if (from <= count && count <= to) {
      // Two steps of equal count: the count that lies on them has reached both.
      double within = to > from ? (count - from) / (to - from) : 1.0;
      return float((double(i) + within) / double(n - 1));
    }
  }
  // Not reached: a count above the first step and below the last one lies
  // between some neighbouring pair.
  return 0.0f;
}

}  // namespace GameSvrClientProto
