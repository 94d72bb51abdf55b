// The explicit ends of singletons: newest first, once each, and ends that
// destructors register while the others run.
#include "base/util/zelEnds.h"

#include <gtest/gtest.h>

#include <string>

using namespace zelframe;

namespace {

std::string g_ran;

void endA() { g_ran += "A"; }
void endB() { g_ran += "B"; }
void endC() { g_ran += "C"; }
// A destructor that makes another singleton on its way out.
void endMakingC() {
  g_ran += "M";
  zelAddEnd(&endC);
}

class EndsTest : public ::testing::Test {
 protected:
  // Whatever the program registered so far is not these tests' business.
  void SetUp() override {
    zelRunEnds();
    g_ran.clear();
  }
};

TEST_F(EndsTest, NewestFirstAndEachOnce) {
  zelAddEnd(&endA);
  zelAddEnd(&endB);
  zelAddEnd(&endC);
  zelAddEnd(nullptr);
  EXPECT_EQ(3, zelPendingEnds());
  zelRunEnds();
  EXPECT_EQ("CBA", g_ran);
  EXPECT_EQ(0, zelPendingEnds());
  zelRunEnds();
  EXPECT_EQ("CBA", g_ran);
}

TEST_F(EndsTest, MadeAgainMovesToNewest) {
  zelAddEnd(&endA);
  zelAddEnd(&endB);
  zelAddEnd(&endA);  // destroyed and made again after B
  EXPECT_EQ(2, zelPendingEnds());
  zelRunEnds();
  EXPECT_EQ("AB", g_ran);
}

TEST_F(EndsTest, EndsRegisteredWhileEndingRunToo) {
  zelAddEnd(&endA);
  zelAddEnd(&endMakingC);
  zelRunEnds();
  EXPECT_EQ("MCA", g_ran);
  EXPECT_EQ(0, zelPendingEnds());
}

}  // namespace
