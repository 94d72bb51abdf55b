// A ring of a fixed number of nodes for one writer and one reader on the
// same thread: a full ring refuses the value, an empty one gives nothing.
// Values are copied in and out; no reference to a node leaves it.
#pragma once
#include <cassert>
#include <vector>

namespace fund {

template <typename T>
struct CycleBufferNode {
  bool free = true;
  T value{};
};

template <typename T>
class CycleBuffer {
 public:
  explicit CycleBuffer(int MaxCount) : m_nodes(MaxCount > 0 ? size_t(MaxCount) : 0), m_maxCount(MaxCount) {
    assert(MaxCount);
  }

  bool Write(const T& value) {
    if (m_nodes.empty()) return false;
    CycleBufferNode<T>& n = m_nodes[size_t(m_write)];
    if (!n.free) return false;
    n.value = value;
    n.free = false;
    m_write = (m_write + 1) % m_maxCount;
    return true;
  }

  bool Read(T& out) {
    if (m_nodes.empty()) return false;
    CycleBufferNode<T>& n = m_nodes[size_t(m_read)];
    if (n.free) return false;
    out = n.value;
    n.value = T();
    n.free = true;
    m_read = (m_read + 1) % m_maxCount;
    return true;
  }

 private:
  std::vector<CycleBufferNode<T>> m_nodes;
  int m_maxCount;
  int m_write = 0;
  int m_read = 0;
};

}  // namespace fund
