#include "compat/foundation/Clock.h"

#include "base/system/zelTime.h"
#include "compat/foundation/Wakeups.h"

namespace fnd {

uint64_t Clock::nowMs() { return zelGetCurTime(); }
double Clock::now() { return double(zelGetCurTime()) / 1000.0; }
bool Clock::isFake() { return zelframe::TestClock::isFake(); }

void Clock::advance(int64_t ms) {
  zelframe::TestClock::advance(ms);
  detail::wakeAllWaiters();
}

}  // namespace fnd
