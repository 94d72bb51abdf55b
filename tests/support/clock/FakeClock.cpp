#include "support/clock/FakeClock.h"

#include "base/system/zelTime.h"

namespace zeltest {

using namespace zelframe;

FakeClock::FakeClock(uint64_t startMs) {
  TestClock::setFake(startMs);
  TestClock::setSleepAdvances(true);
  TestClock::setRealSleep(false);
  TestClock::resetSlept();
}
FakeClock::~FakeClock() { TestClock::useReal(); }
uint64_t FakeClock::now() const { return zelGetCurTime(); }
void FakeClock::set(uint64_t ms) { TestClock::setFake(ms); }
void FakeClock::advance(int64_t ms) { TestClock::advance(ms); }
void FakeClock::sleepAdvances(bool on) { TestClock::setSleepAdvances(on); }
void FakeClock::realSleep(bool on) { TestClock::setRealSleep(on); }
int64_t FakeClock::takeSlept() {
  int64_t s = TestClock::sleptTotal();
  TestClock::resetSlept();
  return s;
}

}  // namespace zeltest
