// The row cache of one configuration table: rows by key, each with the
// stamp of its last access, bounded by a capacity.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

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

// An index from integer keys to values in one array (open addressing,
// linear probing): adding a key allocates nothing until the array grows,
// and a look-up reads one or two neighbouring slots.
template <typename K, typename V>
class KeyIndex {
  static_assert(std::is_integral<K>::value, "keys are integers");

 public:
  V* find(const K& key) {
    if (m_size == 0) return nullptr;
    for (size_t i = home(key);; i = (i + 1) & m_mask) {
      Slot& s = m_slots[i];
      if (!s.used) return nullptr;
      if (s.key == key) return &s.value;
    }
  }
  const V* find(const K& key) const { return const_cast<KeyIndex*>(this)->find(key); }

  // Adds a key that is not present.
  void insert(const K& key, const V& value) {
    reserve(m_size + 1);
    size_t i = home(key);
    while (m_slots[i].used) i = (i + 1) & m_mask;
    m_slots[i] = Slot{key, true, value};
    ++m_size;
  }

  void erase(const K& key) {
    if (m_size == 0) return;
    size_t hole = home(key);
    for (;; hole = (hole + 1) & m_mask) {
      if (!m_slots[hole].used) return;
      if (m_slots[hole].key == key) break;
    }
    // Later keys of the run move back into the hole unless that would put
    // them before their own home slot, so that no probe meets a gap early.
    for (size_t j = (hole + 1) & m_mask; m_slots[j].used; j = (j + 1) & m_mask) {
      size_t from = home(m_slots[j].key);
      if (((j - from) & m_mask) >= ((j - hole) & m_mask)) {
        m_slots[hole] = m_slots[j];
        hole = j;
      }
    }
    m_slots[hole].used = false;
    --m_size;
  }

  // Room for n keys without growing again.
  void reserve(size_t n) {
    if (n * 4 <= m_slots.size() * 3) return;
    size_t slots = m_slots.empty() ? 16 : m_slots.size();
    int bits = 0;
    while ((size_t(1) << bits) < slots) ++bits;
    while (n * 4 > (size_t(1) << bits) * 3) ++bits;
    std::vector<Slot> old(size_t(1) << bits);
    old.swap(m_slots);
    m_mask = m_slots.size() - 1;
    m_shift = 64 - bits;
    m_size = 0;
    for (const Slot& s : old)
      if (s.used) insert(s.key, s.value);
  }

  void clear() {
    m_slots.clear();
    m_size = 0;
  }
  size_t size() const { return m_size; }

 private:
  struct Slot {
    K key;
    bool used;
    V value;
  };
  // Fibonacci hashing: neighbouring and strided keys alike spread over
  // the array.
  size_t home(const K& key) const { return size_t((uint64_t(key) * 0x9E3779B97F4A7C15ull) >> m_shift); }

  std::vector<Slot> m_slots;
  size_t m_mask = 0;
  int m_shift = 64;
  size_t m_size = 0;
};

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
    Slot* slot = m_index.find(key);
    if (!slot) return nullptr;
    slot->stamp = runtimeCacheStamp();
    return &slot->entry->second;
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
    m_index.reserve(std::min(m_entries.size() + rows.size(), size_t(m_capacity)));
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
    Entry candidate = m_entries.begin();
    const long first = m_index.find(candidate->first)->stamp;
    for (Entry e = m_entries.begin(); e != m_entries.end(); ++e)
      if (m_index.find(e->first)->stamp < first) candidate = e;
    m_index.erase(candidate->first);
    m_entries.erase(candidate);
  }

  // The stamp of a cached key's last access; 0 for a key not cached.
  long stampOf(const K& key) const {
    const Slot* slot = m_index.find(key);
    return slot ? slot->stamp : 0;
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
  void index(Entry e) { m_index.insert(e->first, Slot{e, runtimeCacheStamp()}); }

  void reindex(const RuntimeCache& other) {
    m_index.clear();
    m_index.reserve(m_entries.size());
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
      m_index.insert(it->first, Slot{it, other.stampOf(it->first)});
  }

  // Eviction walks the entries in key order; look-ups and stamps go by
  // the index.
  Rows m_entries;
  KeyIndex<K, Slot> m_index;
  uint32_t m_capacity;
};

}  // namespace zelframe
