#include "base/util/zelEnds.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "base/util/zelLog.h"

namespace zelframe {

namespace {

struct Ends {
  std::mutex lock;
  std::vector<EndFunction> list;
};

// Never destroyed: ends may be registered from destructors at exit.
Ends& ends() {
  static Ends* e = new Ends;
  return *e;
}

// Singletons that keep making each other in their destructors would never
// stop; no real chain is this long.
const int kMaxEndRuns = 10000;

}  // namespace

void zelAddEnd(EndFunction end) {
  if (!end) return;
  Ends& e = ends();
  std::lock_guard<std::mutex> guard(e.lock);
  e.list.erase(std::remove(e.list.begin(), e.list.end(), end), e.list.end());
  e.list.push_back(end);
}

void zelRunEnds() {
  Ends& e = ends();
  for (int runs = 0;; ++runs) {
    EndFunction end;
    {
      std::lock_guard<std::mutex> guard(e.lock);
      if (e.list.empty()) return;
      if (runs >= kMaxEndRuns) {
        log("zelEnds", "singletons still making each other after %d ends: %zu left undone", runs,
            e.list.size());
        e.list.clear();
        return;
      }
      end = e.list.back();
      e.list.pop_back();
    }
    end();
  }
}

int zelPendingEnds() {
  Ends& e = ends();
  std::lock_guard<std::mutex> guard(e.lock);
  return static_cast<int>(e.list.size());
}

}  // namespace zelframe
