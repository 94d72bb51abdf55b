// Measures how far a piece of work grows the peak address space, in a child
// process so that the measurement starts from the child's current size.
#pragma once
#include <functional>

namespace zeltest {

struct PeakOutcome {
  bool decoded = false;     // what the work returned
  long peakGrowthMiB = -1;  // -1 when the child did not report
};

// Runs work in a forked child and reports its result and how far the peak
// grew while it ran.
PeakOutcome measurePeakGrowth(const std::function<bool()>& work);

}  // namespace zeltest
