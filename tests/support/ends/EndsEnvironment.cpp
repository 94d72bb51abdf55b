// Built into every test program: the singletons the tests leave behind end
// when the program's tests are over, the way the engine's finish ends them
// in the client, and never in the exit handlers' order.
#include <gtest/gtest.h>

#include "ZEL_Framework/framework/util/zelEnds.h"

namespace {

class EndsEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { zelframe::zelRunEnds(); }
};

const ::testing::Environment* const g_ends = ::testing::AddGlobalTestEnvironment(new EndsEnvironment);

}  // namespace
