// The row cache of one configuration table: rows by key, each with the
// stamp of its last access, bounded by a capacity.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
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
  using Rows = std::map<K, T>;

  explicit RuntimeCache(uint32_t capacity = kDefaultCapacity) : m_capacity(capacity) {}
  // A copy indexes its own entries; a move keeps the nodes and so the index.
  RuntimeCache(const RuntimeCache& other) : m_entries(other.m_entries), m_capacity(other.m_capacity) {
    reindex(other);
  }
  RuntimeCache& operator=(const RuntimeCache& other) {
    if (this != &other) {
      m_entries = other.m_entries;
      m_capacity = other.m_capacity;
      reindex(other);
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
    it->second.stamp = runtimeCacheStamp();
    return &it->second.entry->second;
  }

  // Inserts a copy of the row; a key already present keeps its row and
  // stamp. A full cache evicts one entry first, even for a present key.
  void Put(const K& key, const T& row) {
    makeRoom();
    auto it = m_entries.lower_bound(key);
    if (it == m_entries.end() || it->first != key) index(m_entries.emplace_hint(it, key, row));
  }
  // The same, taking over a row the caller no longer needs.
  void Put(const K& key, T&& row) {
    makeRoom();
    auto it = hintFor(key);
    if (it == m_entries.end() || it->first != key) index(m_entries.emplace_hint(it, key, std::move(row)));
  }
  // Put of every row, in key order, taking over the rows' own nodes: a
  // decoded file's rows become the cache's without a copy or a new node.
  // Rows whose keys were present stay behind in `rows`.
  void take(Rows& rows) {
    for (auto next = rows.begin(); next != rows.end();) {
      auto row = next++;
      makeRoom();
      auto it = hintFor(row->first);
      if (it != m_entries.end() && it->first == row->first) continue;
      index(m_entries.insert(it, rows.extract(row)));
    }
  }

  // Evicts one entry: the last one in key order whose stamp is earlier
  // than that of the lowest key, or the lowest key itself when none is.
  void removeRencentlyLeastAccess() {
    if (m_entries.empty()) return;
    auto candidate = m_index.find(m_entries.begin()->first);
    const long first = candidate->second.stamp;
    for (const auto& e : m_entries) {
      auto slot = m_index.find(e.first);
      if (slot->second.stamp < first) candidate = slot;
    }
    m_entries.erase(candidate->second.entry);
    m_index.erase(candidate);
  }

  // The stamp of a cached key's last access; 0 for a key not cached.
  long stampOf(const K& key) const {
    auto it = m_index.find(key);
    return it == m_index.end() ? 0 : it->second.stamp;
  }

  uint32_t capacity() const { return m_capacity; }
  void setCapacity(uint32_t capacity) { m_capacity = capacity; }
  size_t size() const { return m_entries.size(); }
  bool empty() const { return m_entries.empty(); }
  const Rows& entries() const { return m_entries; }

 private:
  using Entry = typename Rows::iterator;
  struct Slot {
    Entry entry;
    long stamp;
  };

  void makeRoom() {
    if (m_entries.size() >= size_t(m_capacity)) removeRencentlyLeastAccess();
  }
  // Rows of a file arrive in ascending key order: most go at the end.
  Entry hintFor(const K& key) {
    return !m_entries.empty() && m_entries.rbegin()->first < key ? m_entries.end()
                                                                 : m_entries.lower_bound(key);
  }
  void index(Entry e) { m_index.emplace(e->first, Slot{e, runtimeCacheStamp()}); }

  void reindex(const RuntimeCache& other) {
    m_index.clear();
    m_index.reserve(m_entries.size());
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
      m_index.emplace(it->first, Slot{it, other.stampOf(it->first)});
  }

  // Eviction walks the entries in key order; look-ups and stamps go by
  // the index.
  Rows m_entries;
  std::unordered_map<K, Slot> m_index;
  uint32_t m_capacity;
};

}  // namespace zelframe
