#include "compat/foundation/Wakeups.h"

#include <mutex>
#include <utility>
#include <vector>

namespace fnd {
namespace detail {

namespace {

struct Wakers {
  std::mutex lock;
  std::vector<std::pair<const void*, std::function<void()>>> list;
};

Wakers& wakers() {
  static Wakers* w = new Wakers;  // outlives threads still running at exit
  return *w;
}

}  // namespace

void addWaker(const void* owner, std::function<void()> wake) {
  Wakers& w = wakers();
  std::lock_guard<std::mutex> g(w.lock);
  w.list.emplace_back(owner, std::move(wake));
}

void removeWaker(const void* owner) {
  Wakers& w = wakers();
  std::lock_guard<std::mutex> g(w.lock);
  for (auto it = w.list.begin(); it != w.list.end(); ++it) {
    if (it->first == owner) {
      w.list.erase(it);
      return;
    }
  }
}

// Called under the lock, so that no waiter is woken after it removed
// itself; a wake-up only notifies and takes no lock of this list.
void wakeAllWaiters() {
  Wakers& w = wakers();
  std::lock_guard<std::mutex> g(w.lock);
  for (auto& e : w.list) e.second();
}

}  // namespace detail
}  // namespace fnd
