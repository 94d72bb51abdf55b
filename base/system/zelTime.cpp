#include "base/system/zelTime.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::atomic<bool> g_fake{false};
std::atomic<uint64_t> g_fakeMs{0};
std::atomic<bool> g_sleepAdvances{true};
std::atomic<bool> g_realSleep{false};
std::atomic<int64_t> g_slept{0};

struct tm toEngineDate(time_t t) {
  struct tm r {};
  localtime_r(&t, &r);
  r.tm_year += 1900;
  r.tm_mon += 1;
  r.tm_gmtoff = 0;
  r.tm_zone = nullptr;
  return r;
}

}  // namespace

uint64_t zelGetCurTime() {
  if (g_fake.load(std::memory_order_acquire)) return g_fakeMs.load(std::memory_order_acquire);
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec / 1000) / 1000u;
}

void zelSleep(int milliseconds) {
  if (milliseconds < 0) milliseconds = 0;
  g_slept.fetch_add(milliseconds);
  if (g_fake.load(std::memory_order_acquire) && !g_realSleep.load()) {
    if (g_sleepAdvances.load()) g_fakeMs.fetch_add(uint64_t(milliseconds));
    return;
  }
  std::this_thread::sleep_for(std::chrono::microseconds(int64_t(milliseconds) * 1000));
}

struct tm zelGetCurDate() {
  return toEngineDate(time_t(zelGetCurTime() / 1000u));
}

struct tm zelGetCurDate(uint64_t seconds) {
  return toEngineDate(time_t(seconds));
}

namespace zelframe {
namespace TestClock {

void setFake(uint64_t ms) {
  g_fakeMs.store(ms);
  g_fake.store(true, std::memory_order_release);
}
void advance(int64_t ms) { g_fakeMs.fetch_add(uint64_t(ms)); }
bool isFake() { return g_fake.load(); }
void useReal() {
  g_fake.store(false);
  g_sleepAdvances.store(true);
  g_realSleep.store(false);
}
void setSleepAdvances(bool advances) { g_sleepAdvances.store(advances); }
void setRealSleep(bool real) { g_realSleep.store(real); }
int64_t sleptTotal() { return g_slept.load(); }
void resetSlept() { g_slept.store(0); }

}  // namespace TestClock
}  // namespace zelframe
