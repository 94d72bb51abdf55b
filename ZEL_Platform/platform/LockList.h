// A list guarded by one CThreadSync: filled from any thread, drained by one.
#pragma once
#include <list>

#include "ZEL_Platform/platform/zelTask.h"

namespace zelframe {

template <typename T>
class LockList {
 public:
  void push_back(T const& value) {
    m_sync.lock();
    m_list.push_back(value);
    m_sync.unlock();
  }
  bool pop_front(T& out) {
    m_sync.lock();
    if (m_list.empty()) {
      m_sync.unlock();
      return false;
    }
    out = m_list.front();
    m_list.pop_front();
    m_sync.unlock();
    return true;
  }
  bool empty() {
    m_sync.lock();
    bool e = m_list.empty();
    m_sync.unlock();
    return e;
  }
  size_t size() {
    m_sync.lock();
    size_t n = m_list.size();
    m_sync.unlock();
    return n;
  }

 private:
  CThreadSync m_sync;
  std::list<T> m_list;
};

}  // namespace zelframe
