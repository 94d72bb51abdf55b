#include "sources/analytics/AnaModuleSlots.h"

#include <map>
#include <mutex>

namespace vny {

namespace {

struct Slots {
  std::mutex lock;
  std::map<int, AnaModuleFactory> factories;
  std::map<int, std::shared_ptr<AnalyticsModule>> made;
  std::shared_ptr<AnaEventRecording> events;
  std::shared_ptr<AnaSpeedTracking> speed;
};

Slots& slots() {
  static Slots* s = new Slots;
  return *s;
}

}  // namespace

void setAnaModuleFactory(int moduleKey, AnaModuleFactory factory) {
  std::lock_guard<std::mutex> g(slots().lock);
  slots().factories[moduleKey] = std::move(factory);
  slots().made.erase(moduleKey);
}

std::shared_ptr<AnalyticsModule> anaModuleOfKind(int moduleKey) {
  AnaModuleFactory factory;
  {
    std::lock_guard<std::mutex> g(slots().lock);
    auto made = slots().made.find(moduleKey);
    if (made != slots().made.end()) return made->second;
    auto it = slots().factories.find(moduleKey);
    if (it == slots().factories.end() || !it->second) return nullptr;
    factory = it->second;
  }
  std::shared_ptr<AnalyticsModule> module = factory();
  std::lock_guard<std::mutex> g(slots().lock);
  auto& slot = slots().made[moduleKey];
  if (!slot) slot = module;
  return slot;
}

void setAnaEventRecording(std::shared_ptr<AnaEventRecording> recording) {
  std::lock_guard<std::mutex> g(slots().lock);
  slots().events = std::move(recording);
}

std::shared_ptr<AnaEventRecording> anaEventRecording() {
  std::lock_guard<std::mutex> g(slots().lock);
  return slots().events;
}

void setAnaSpeedTracking(std::shared_ptr<AnaSpeedTracking> tracking) {
  std::lock_guard<std::mutex> g(slots().lock);
  slots().speed = std::move(tracking);
}

std::shared_ptr<AnaSpeedTracking> anaSpeedTracking() {
  std::lock_guard<std::mutex> g(slots().lock);
  return slots().speed;
}

void resetAnaModuleSlotsForTesting() {
  std::lock_guard<std::mutex> g(slots().lock);
  slots().factories.clear();
  slots().made.clear();
  slots().events.reset();
  slots().speed.reset();
}

}  // namespace vny
