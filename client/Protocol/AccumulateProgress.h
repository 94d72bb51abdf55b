// How far an accumulation activity has come over its reward steps.
#pragma once

namespace GameSvrClientProto {

struct TGetAccumulateInfoRsp;

// Progress 0 to 1 of the reply's count over its steps in list order: 0 up
// to the first step's count, 1 from the last one's, and between two steps
// the share of the way from one to the next, each step pair weighing the
// same. An empty list gives 0.
float accumulateProgress(const TGetAccumulateInfoRsp& reply);

}  // namespace GameSvrClientProto
