// How far a count has come over reward thresholds: the accumulation
// activities' steps and the daily tasks' reward points.
#pragma once
#include <vector>

namespace GameSvrClientProto {

struct TGetAccumulateInfoRsp;

// Progress 0 to 1 of `count` over `thresholds` in list order: 0 up to the
// first threshold, 1 from the last one, and between two thresholds the
// share of the way from one to the next, each pair weighing the same. An
// empty list gives 0.
float thresholdProgress(const std::vector<int>& thresholds, int count);

// The reply's count over its steps.
float accumulateProgress(const TGetAccumulateInfoRsp& reply);

}  // namespace GameSvrClientProto
