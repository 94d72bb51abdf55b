#include "client/Protocol/AccumulateProgress.h"

#include "client/Protocol/GameSvrClientProto.h"

namespace GameSvrClientProto {

float thresholdProgress(const std::vector<int>& thresholds, int value) {
  if (thresholds.empty()) return 0.0f;
  const double count = value;
  const size_t n = thresholds.size();
  if (count <= thresholds.front()) return 0.0f;
  if (count >= thresholds.back()) return 1.0f;
  for (size_t i = 0; i + 1 < n; ++i) {
    double from = thresholds[i];
    double to = thresholds[i + 1];
    if (from <= count && count <= to) {
      // Two thresholds of equal count: the count that lies on them has reached both.
      double within = to > from ? (count - from) / (to - from) : 1.0;
      return float((double(i) + within) / double(n - 1));
    }
  }
  // Not reached: a count above the first threshold and below the last one
  // lies between some neighbouring pair.
  return 0.0f;
}

float accumulateProgress(const TGetAccumulateInfoRsp& reply) {
  std::vector<int> steps;
  steps.reserve(reply.vecAccumulateInfo.size());
  for (const TAccumulateInfo& s : reply.vecAccumulateInfo) steps.push_back(s.iAccumulateCount);
  return thresholdProgress(steps, reply.iAccumulateCount);
}

}  // namespace GameSvrClientProto
