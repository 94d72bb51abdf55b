#include "client/Protocol/AccumulateProgress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"

namespace {

using GameSvrClientProto::TGetAccumulateInfoRsp;

float progress(std::vector<int> steps, int count) {
  TGetAccumulateInfoRsp rsp;
  rsp.iAccumulateCount = count;
  for (int s : steps) {
    GameSvrClientProto::TAccumulateInfo step;
    step.iAccumulateCount = s;
    rsp.vecAccumulateInfo.push_back(step);
  }
  return GameSvrClientProto::accumulateProgress(rsp);
}

TEST(AccumulateProgress, ShareOverTheSteps) {
  struct Case {
    std::vector<int> steps;
    int count;
    float expected;
  } cases[] = {
      {{}, 5, 0.0f},
      {{10}, 10, 0.0f},  // one step: 0 up to and including its count
      {{10}, 11, 1.0f},
      {{10, 20, 40}, 5, 0.0f},
      {{10, 20, 40}, 15, 0.25f},
      {{10, 20, 40}, 20, 0.5f},
      {{10, 20, 40}, 30, 0.75f},
      {{10, 20, 40}, 40, 1.0f},
      {{10, 20, 40}, 99, 1.0f},
      // Two steps of equal count: never a division by their zero distance.
      {{10, 10}, 10, 0.0f},
      {{10, 10}, 11, 1.0f},
      {{0, 10, 10, 20}, 10, 1.0f / 3},
      {{0, 10, 10, 20}, 15, 2.5f / 3},
      {{0, 10, 10, 10, 20}, 10, 0.25f},
      {{5, 5, 5}, 5, 0.0f},
      {{5, 5, 5}, 6, 1.0f},
  };
  for (const Case& c : cases) {
    float p = progress(c.steps, c.count);
    EXPECT_TRUE(std::isfinite(p)) << c.count;
    EXPECT_FLOAT_EQ(p, c.expected) << c.count << " over " << c.steps.size() << " steps";
  }
}

}  // namespace
