// A list guarded by one CThreadSync: filled from any thread, drained by one.
#pragma once
#include <list>
#include <mutex>

#include "ZEL_Platform/platform/zelTask.h"

namespace zelframe {

template <typename T>
class LockList {
 public:
  void push_back(T const& value) {
    std::lock_guard<CThreadSync> guard(m_sync);
    m_list.push_back(value);
  }
  bool pop_front(T& out) {
    std::lock_guard<CThreadSync> guard(m_sync);
    if (m_list.empty()) return false;
    out = m_list.front();
    m_list.pop_front();
    return true;
  }
  bool empty() {
    std::lock_guard<CThreadSync> guard(m_sync);
    return m_list.empty();
  }
  size_t size() {
    std::lock_guard<CThreadSync> guard(m_sync);
    return m_list.size();
  }

 private:
  CThreadSync m_sync;
  std::list<T> m_list;
};

}  // namespace zelframe
