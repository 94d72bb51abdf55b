#include "compat/foundation/Notification.h"

#include <algorithm>

#include "compat/foundation/Operation.h"

namespace fnd {

NSNotificationCenter* NSNotificationCenter::defaultCenter() {
  static NSNotificationCenter* c = new NSNotificationCenter;
  return c;
}

void NSNotificationCenter::addObserver(const void* observer, const std::string& name, const void* object,
                                       Block block) {
  if (!block) return;
  std::lock_guard<std::mutex> g(lock_);
  list_.push_back(
      Observation{next_++, observer, name, object, nullptr, std::make_shared<Block>(std::move(block))});
}

NSNotificationCenter::Token NSNotificationCenter::addObserverForName(const std::string& name,
                                                                     const void* object,
                                                                     NSOperationQueue* queue, Block block) {
  if (!block) return 0;
  std::lock_guard<std::mutex> g(lock_);
  Token id = next_++;
  list_.push_back(Observation{id, nullptr, name, object, queue, std::make_shared<Block>(std::move(block))});
  return id;
}

void NSNotificationCenter::removeObserver(const void* observer) {
  if (!observer) return;
  std::lock_guard<std::mutex> g(lock_);
  list_.erase(std::remove_if(list_.begin(), list_.end(),
                             [&](const Observation& o) { return o.observer == observer; }),
              list_.end());
}

void NSNotificationCenter::removeObserver(const void* observer, const std::string& name, const void* object) {
  if (!observer) return;
  std::lock_guard<std::mutex> g(lock_);
  list_.erase(std::remove_if(list_.begin(), list_.end(),
                             [&](const Observation& o) {
                               return o.observer == observer && (name.empty() || o.name == name) &&
                                      (!object || o.object == object);
                             }),
              list_.end());
}

void NSNotificationCenter::removeObserverToken(Token token) {
  std::lock_guard<std::mutex> g(lock_);
  list_.erase(std::remove_if(list_.begin(), list_.end(), [&](const Observation& o) { return o.id == token; }),
              list_.end());
}

bool NSNotificationCenter::alive(uint64_t id) const {
  std::lock_guard<std::mutex> g(lock_);
  return std::any_of(list_.begin(), list_.end(), [&](const Observation& o) { return o.id == id; });
}

void NSNotificationCenter::postNotification(const NSNotification& n) {
  std::vector<Observation> hit;
  {
    std::lock_guard<std::mutex> g(lock_);
    for (const Observation& o : list_)
      if ((o.name.empty() || o.name == n.name) && (!o.object || o.object == n.object)) hit.push_back(o);
  }
  for (const Observation& o : hit) {
    if (!alive(o.id)) continue;
    if (o.queue) {
      auto block = o.block;
      NSNotification copy = n;
      o.queue->addOperationWithBlock([block, copy] { (*block)(copy); });
    } else {
      (*o.block)(n);
    }
  }
}

void NSNotificationCenter::postNotificationName(const std::string& name, const void* object,
                                                const Value& userInfo) {
  postNotification(NSNotification{name, object, userInfo});
}

}  // namespace fnd
