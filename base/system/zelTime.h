// The engine clock: every reading of the time in the engine goes through
// these functions, so that tests can run on a fake clock.
#pragma once
#include <cstdint>
#include <ctime>

// Milliseconds since 1970-01-01 UTC. Thread-safe, no allocation.
uint64_t zelGetCurTime();
// Suspends the calling thread (on the fake clock: advances it instead).
void zelSleep(int milliseconds);
// Local date with the full year in tm_year and a 1-based tm_mon; the
// offset-from-UTC is 0 and the zone name null.
struct tm zelGetCurDate();
struct tm zelGetCurDate(uint64_t seconds);

namespace zelframe {
namespace TestClock {

// Switches every clock reading to a fake time of `ms` milliseconds since
// 1970. While fake, zelSleep advances the fake time instead of sleeping
// (unless setSleepAdvances(false), then it returns at once).
void setFake(uint64_t ms);
void advance(int64_t ms);
bool isFake();
// Back to the real clock and real sleeps.
void useReal();
void setSleepAdvances(bool advances);
// While fake: zelSleep really sleeps and leaves the fake time alone (for
// worker loops that pace themselves with zelSleep). Off by default.
void setRealSleep(bool real);
// Sum of all milliseconds asked of zelSleep since the last reset.
int64_t sleptTotal();
void resetSlept();

}  // namespace TestClock
}  // namespace zelframe
