// The row cache of one configuration table: rows by key, each with the
// stamp of its last access, bounded by a capacity.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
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
  // A copy indexes its own rows; a move keeps the nodes and so the index.
  RuntimeCache(const RuntimeCache& other)
      : m_blocks(other.m_blocks), m_size(other.m_size), m_capacity(other.m_capacity) {
    reindex(other);
  }
  RuntimeCache& operator=(const RuntimeCache& other) {
    if (this != &other) {
      m_blocks = other.m_blocks;
      m_size = other.m_size;
      m_capacity = other.m_capacity;
      reindex(other);
    }
    return *this;
  }
  RuntimeCache(RuntimeCache&& other) noexcept
      : m_blocks(std::move(other.m_blocks)),
        m_index(std::move(other.m_index)),
        m_size(other.m_size),
        m_capacity(other.m_capacity) {
    other.forget();
  }
  RuntimeCache& operator=(RuntimeCache&& other) noexcept {
    if (this != &other) {
      m_blocks = std::move(other.m_blocks);
      m_index = std::move(other.m_index);
      m_size = other.m_size;
      m_capacity = other.m_capacity;
      other.forget();
    }
    return *this;
  }

  // The cached row, or null; a hit refreshes the entry's stamp. Found by
  // the index: a walk down an ordered tree misses the processor's cache
  // at every level.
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
    if (!m_index.find(key))
      add(key, [&](Rows& rows, typename Rows::iterator hint) { return rows.emplace_hint(hint, key, row); });
  }
  // The same, taking over a row the caller no longer needs.
  void Put(const K& key, T&& row) {
    makeRoom();
    if (!m_index.find(key))
      add(key, [&](Rows& rows, typename Rows::iterator hint) {
        return rows.emplace_hint(hint, key, std::move(row));
      });
  }
  // Put of every row, in key order, taking over the rows themselves: a
  // decoded file's rows become the cache's without a copy or a new node.
  // Rows whose keys were present stay behind in `rows`. A file whose key
  // range meets no cached row and that fits is kept whole as a block of
  // its own, so its rows are not moved one by one.
  void take(Rows& rows) {
    if (rows.empty()) return;
    m_index.reserve(std::min(m_size + rows.size(), size_t(m_capacity)));
    if (m_size + rows.size() <= size_t(m_capacity) && adopt(rows)) return;
    for (auto next = rows.begin(); next != rows.end();) {
      auto row = next++;
      makeRoom();
      if (m_index.find(row->first)) continue;
      add(row->first,
          [&](Rows& into, typename Rows::iterator hint) { return into.insert(hint, rows.extract(row)); });
    }
  }

  // Evicts one entry: the last one in key order whose stamp is earlier
  // than that of the lowest key, or the lowest key itself when none is.
  void removeRencentlyLeastAccess() {
    if (m_size == 0) return;
    auto block = m_blocks.begin();
    Entry candidate = block->second.begin();
    const long first = m_index.find(candidate->first)->stamp;
    for (auto b = m_blocks.begin(); b != m_blocks.end(); ++b)
      for (Entry e = b->second.begin(); e != b->second.end(); ++e)
        if (m_index.find(e->first)->stamp < first) {
          block = b;
          candidate = e;
        }
    m_index.erase(candidate->first);
    block->second.erase(candidate);
    if (block->second.empty()) m_blocks.erase(block);
    --m_size;
  }

  // The stamp of a cached key's last access; 0 for a key not cached.
  long stampOf(const K& key) const {
    const Slot* slot = m_index.find(key);
    return slot ? slot->stamp : 0;
  }
  // The cached row, leaving its stamp as it was; null for a key not cached.
  const T* find(const K& key) const {
    const Slot* slot = m_index.find(key);
    return slot ? &slot->entry->second : nullptr;
  }
  // f(key, row) for the cached rows with keys of `low` or more, in key
  // order, while f returns true.
  template <typename F>
  void visitFrom(const K& low, F f) const {
    auto b = m_blocks.upper_bound(low);
    if (b != m_blocks.begin()) --b;
    for (bool first = true; b != m_blocks.end(); ++b, first = false)
      for (auto e = first ? b->second.lower_bound(low) : b->second.begin(); e != b->second.end(); ++e)
        if (!f(e->first, static_cast<const T&>(e->second))) return;
  }
  // f(key, row) for every cached row, in key order.
  template <typename F>
  void visit(F f) const {
    for (const auto& b : m_blocks)
      for (const auto& e : b.second) f(e.first, e.second);
  }

  // Room in the index for n rows, so that adding them does not grow it
  // again and again.
  void reserve(size_t n) { m_index.reserve(std::min(n, size_t(m_capacity))); }

  uint32_t capacity() const { return m_capacity; }
  void setCapacity(uint32_t capacity) { m_capacity = capacity; }
  size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }

 private:
  using Entry = typename Rows::iterator;
  struct Slot {
    Entry entry;
    long stamp;
  };

  void makeRoom() {
    if (m_size >= size_t(m_capacity)) removeRencentlyLeastAccess();
  }

  // Rows lie in blocks, each with an anchor key: a block holds the rows
  // from its anchor up to the next block's, so the blocks in anchor order
  // give the rows in key order. A key below every anchor lowers the first
  // block's.
  template <typename Insert>
  void add(const K& key, Insert insert) {
    auto b = m_blocks.upper_bound(key);
    if (b == m_blocks.begin()) {
      if (b == m_blocks.end()) {
        b = m_blocks.emplace(key, Rows()).first;
      } else {
        auto node = m_blocks.extract(b);
        node.key() = key;
        b = m_blocks.insert(std::move(node)).position;
      }
    } else {
      --b;
    }
    Rows& rows = b->second;
    Entry hint = !rows.empty() && rows.rbegin()->first < key ? rows.end() : rows.lower_bound(key);
    index(insert(rows, hint));
  }

  // Keeps the rows whole as a new block when their keys, from the lowest
  // to the highest, fall between the cached rows without meeting one.
  bool adopt(Rows& rows) {
    const K low = rows.begin()->first;
    const K high = rows.rbegin()->first;
    auto next = m_blocks.upper_bound(low);
    if (next != m_blocks.end() && !(high < next->first)) return false;
    if (next != m_blocks.begin() && !(std::prev(next)->second.rbegin()->first < low)) return false;
    Rows& block = m_blocks.emplace_hint(next, low, std::move(rows))->second;
    rows.clear();
    for (Entry e = block.begin(); e != block.end(); ++e) index(e);
    return true;
  }

  void index(Entry e) {
    m_index.insert(e->first, Slot{e, runtimeCacheStamp()});
    ++m_size;
  }

  void reindex(const RuntimeCache& other) {
    m_index.clear();
    m_index.reserve(m_size);
    for (auto& b : m_blocks)
      for (Entry e = b.second.begin(); e != b.second.end(); ++e)
        m_index.insert(e->first, Slot{e, other.stampOf(e->first)});
  }

  void forget() {
    m_blocks.clear();
    m_index.clear();
    m_size = 0;
  }

  // Eviction walks the rows in key order; look-ups and stamps go by the
  // index. Blocks are never empty.
  std::map<K, Rows> m_blocks;
  KeyIndex<K, Slot> m_index;
  size_t m_size = 0;
  uint32_t m_capacity;
};

}  // namespace zelframe
