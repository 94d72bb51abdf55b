// The row cache of one configuration table: rows by key, each with the
// stamp of its last access, bounded by a capacity.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace zelframe {

// Access stamps are only ever compared with each other, so they come from
// a counter of accesses rather than the processor clock: a hit costs no
// clock reading and two accesses never share a stamp. Tests may install
// their own source to set stamps.
using RuntimeCacheStampSource = long (*)();
extern RuntimeCacheStampSource g_runtimeCacheStampSource;
extern long g_runtimeCacheStampCounter;

inline long runtimeCacheStamp() {
  return g_runtimeCacheStampSource ? g_runtimeCacheStampSource() : ++g_runtimeCacheStampCounter;
}

template <typename K, typename T>
class RuntimeCache {
 public:
  static const uint32_t kDefaultCapacity = 10000;

  struct tagValueEntry {
    tagValueEntry(const T& r, long s) : row(r), stamp(s) {}
    tagValueEntry(T&& r, long s) : row(std::move(r)), stamp(s) {}
    T row;
    long stamp;
  };

  explicit RuntimeCache(uint32_t capacity = kDefaultCapacity) : m_capacity(capacity) {}
  // A copy indexes its own entries; a move keeps the nodes and so the index.
  RuntimeCache(const RuntimeCache& other) : m_entries(other.m_entries), m_capacity(other.m_capacity) {
    reindex();
  }
  RuntimeCache& operator=(const RuntimeCache& other) {
    if (this != &other) {
      m_entries = other.m_entries;
      m_capacity = other.m_capacity;
      reindex();
    }
    return *this;
  }
  RuntimeCache(RuntimeCache&&) = default;
  RuntimeCache& operator=(RuntimeCache&&) = default;

  // The cached row, or null; a hit refreshes the entry's stamp. Found by
  // the hash index: a walk down the ordered tree of a large table misses
  // the processor's cache at every level.
  T* Get(const K& key) {
    auto it = m_index.find(key);
    if (it == m_index.end()) return nullptr;
    it->second->second.stamp = runtimeCacheStamp();
    return &it->second->second.row;
  }

  // Inserts a copy of the row; a key already present keeps its row and
  // stamp. A full cache evicts one entry first, even for a present key.
  void Put(const K& key, const T& row) {
    makeRoom();
    auto it = m_entries.lower_bound(key);
    if (it == m_entries.end() || it->first != key)
      m_index.emplace(key, m_entries.emplace_hint(it, std::piecewise_construct, std::forward_as_tuple(key),
                                                  std::forward_as_tuple(row, runtimeCacheStamp())));
  }
  // The same, taking over a row the caller no longer needs.
  void Put(const K& key, T&& row) {
    makeRoom();
    // Rows of a file arrive in ascending key order: most go at the end.
    auto it =
        !m_entries.empty() && m_entries.rbegin()->first < key ? m_entries.end() : m_entries.lower_bound(key);
    if (it == m_entries.end() || it->first != key)
      m_index.emplace(key,
                      m_entries.emplace_hint(it, std::piecewise_construct, std::forward_as_tuple(key),
                                             std::forward_as_tuple(std::move(row), runtimeCacheStamp())));
  }

  // Evicts one entry: the last one in key order whose stamp is earlier
  // than that of the lowest key, or the lowest key itself when none is.
  void removeRencentlyLeastAccess() {
    if (m_entries.empty()) return;
    auto candidate = m_entries.begin();
    const long first = candidate->second.stamp;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
      if (it->second.stamp < first) candidate = it;
    m_index.erase(candidate->first);
    m_entries.erase(candidate);
  }

  uint32_t capacity() const { return m_capacity; }
  void setCapacity(uint32_t capacity) { m_capacity = capacity; }
  size_t size() const { return m_entries.size(); }
  bool empty() const { return m_entries.empty(); }
  const std::map<K, tagValueEntry>& entries() const { return m_entries; }

 private:
  void makeRoom() {
    if (m_entries.size() >= size_t(m_capacity)) removeRencentlyLeastAccess();
  }

  void reindex() {
    m_index.clear();
    m_index.reserve(m_entries.size());
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) m_index.emplace(it->first, it);
  }

  // Eviction walks the entries in key order; look-ups go by the index.
  std::map<K, tagValueEntry> m_entries;
  std::unordered_map<K, typename std::map<K, tagValueEntry>::iterator> m_index;
  uint32_t m_capacity;
};

}  // namespace zelframe
