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
  // A decoded file's rows, in key order with no key twice as a file's
  // are; rows in another order are taken one by one.
  using Run = std::vector<std::pair<K, T>>;

  explicit RuntimeCache(uint32_t capacity = kDefaultCapacity) : m_capacity(capacity) {}
  // A copy indexes its own rows; a move keeps the rows where they are and
  // so the index.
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
    return slot->row;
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
  // The same for rows in one array: kept as they lie, the array itself
  // becoming the block, when the file fits between the cached rows and
  // its keys ascend; else moved in one by one, and the rows of present
  // keys (the later of a key twice) are dropped. The array is empty
  // afterwards.
  void take(Run& run) {
    if (run.empty()) return;
    m_index.reserve(std::min(m_size + run.size(), size_t(m_capacity)));
    if (m_size + run.size() <= size_t(m_capacity) && adopt(run)) return;
    for (auto& row : run) {
      makeRoom();
      if (m_index.find(row.first)) continue;
      add(row.first, [&](Rows& into, typename Rows::iterator hint) {
        return into.emplace_hint(hint, row.first, std::move(row.second));
      });
    }
    run.clear();
  }

  // Evicts one entry: the last one in key order whose stamp is earlier
  // than that of the lowest key, or the lowest key itself when none is.
  void removeRencentlyLeastAccess() {
    if (m_size == 0) return;
    auto block = m_blocks.begin();
    K candidate{};
    long first = 0;
    bool seen = false;
    for (auto b = m_blocks.begin(); b != m_blocks.end(); ++b)
      walk(b->second, nullptr, [&](const K& key, const T&) {
        const long stamp = m_index.find(key)->stamp;
        if (!seen || stamp < first) {
          if (!seen) first = stamp;
          seen = true;
          block = b;
          candidate = key;
        }
        return true;
      });
    m_index.erase(candidate);
    drop(block->second, candidate);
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
    return slot ? slot->row : nullptr;
  }
  // f(key, row) for the cached rows with keys of `low` or more, in key
  // order, while f returns true.
  template <typename F>
  void visitFrom(const K& low, F f) const {
    auto b = m_blocks.upper_bound(low);
    if (b != m_blocks.begin()) --b;
    for (bool first = true; b != m_blocks.end(); ++b, first = false)
      if (!walk(b->second, first ? &low : nullptr,
                [&](const K& key, const T& row) { return bool(f(key, row)); }))
        return;
  }
  // f(key, row) for every cached row, in key order.
  template <typename F>
  void visit(F f) const {
    for (const auto& b : m_blocks)
      walk(b.second, nullptr, [&](const K& key, const T& row) {
        f(key, row);
        return true;
      });
  }

  // Room in the index for n rows, so that adding them does not grow it
  // again and again.
  void reserve(size_t n) { m_index.reserve(std::min(n, size_t(m_capacity))); }

  uint32_t capacity() const { return m_capacity; }
  void setCapacity(uint32_t capacity) { m_capacity = capacity; }
  size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }

 private:
  struct Slot {
    T* row;
    long stamp;
  };

  // The rows of one key range: a taken array, left where it lies (an
  // evicted row is marked and emptied, never moved, so that the rows
  // handed out stay where they are), and the rows added one by one
  // between its rows, each in a node of its own.
  struct Block {
    Run run;
    std::vector<bool> evicted;  // of the run's rows; empty while none is
    size_t liveInRun = 0;
    Rows rows;
    bool empty() const { return liveInRun == 0 && rows.empty(); }
  };

  void makeRoom() {
    if (m_size >= size_t(m_capacity)) removeRencentlyLeastAccess();
  }

  static bool lessKey(const std::pair<K, T>& row, const K& key) { return row.first < key; }

  // f(key, row) over the block's rows of keys from *low on (every row
  // without a low), in key order, while f returns true; false when f
  // stopped the walk.
  template <typename B, typename F>
  static bool walk(B& block, const K* low, F f) {
    size_t i =
        low ? size_t(std::lower_bound(block.run.begin(), block.run.end(), *low, lessKey) - block.run.begin())
            : 0;
    auto e = low ? block.rows.lower_bound(*low) : block.rows.begin();
    const bool marks = !block.evicted.empty();
    for (;;) {
      while (marks && i < block.run.size() && block.evicted[i]) ++i;
      const bool inRun = i < block.run.size();
      if (!inRun && e == block.rows.end()) return true;
      if (inRun && (e == block.rows.end() || block.run[i].first < e->first)) {
        if (!f(block.run[i].first, block.run[i].second)) return false;
        ++i;
      } else {
        if (!f(e->first, e->second)) return false;
        ++e;
      }
    }
  }

  // Takes a cached key's row out of its block.
  static void drop(Block& block, const K& key) {
    auto e = block.rows.find(key);
    if (e != block.rows.end()) {
      block.rows.erase(e);
      return;
    }
    size_t i = size_t(std::lower_bound(block.run.begin(), block.run.end(), key, lessKey) - block.run.begin());
    if (block.evicted.empty()) block.evicted.assign(block.run.size(), false);
    block.evicted[i] = true;
    block.run[i].second = T();  // what the row holds goes now, its place with the array
    if (--block.liveInRun == 0) {
      Run().swap(block.run);
      std::vector<bool>().swap(block.evicted);
    }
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
        b = m_blocks.emplace(key, Block()).first;
      } else {
        auto node = m_blocks.extract(b);
        node.key() = key;
        b = m_blocks.insert(std::move(node)).position;
      }
    } else {
      --b;
    }
    Rows& rows = b->second.rows;
    auto hint = !rows.empty() && rows.rbegin()->first < key ? rows.end() : rows.lower_bound(key);
    auto e = insert(rows, hint);
    index(e->first, &e->second);
  }

  // Whether rows of keys low .. high fall between the cached rows without
  // meeting one; `next` is then the block they go before.
  bool fitsBetween(const K& low, const K& high, typename std::map<K, Block>::iterator& next) {
    next = m_blocks.upper_bound(low);
    if (next != m_blocks.end() && !(high < next->first)) return false;
    if (next == m_blocks.begin()) return true;
    bool below = true;
    walk(std::prev(next)->second, &low, [&](const K&, const T&) { return below = false; });
    return below;
  }

  // Keeps the rows whole as a new block when their keys, from the lowest
  // to the highest, fall between the cached rows without meeting one.
  bool adopt(Rows& rows) {
    typename std::map<K, Block>::iterator next;
    if (!fitsBetween(rows.begin()->first, rows.rbegin()->first, next)) return false;
    Block& block = m_blocks.emplace_hint(next, rows.begin()->first, Block())->second;
    block.rows = std::move(rows);
    rows.clear();
    for (auto& e : block.rows) index(e.first, &e.second);
    return true;
  }
  bool adopt(Run& run) {
    for (size_t i = 1; i < run.size(); ++i)
      if (!(run[i - 1].first < run[i].first)) return false;
    typename std::map<K, Block>::iterator next;
    if (!fitsBetween(run.front().first, run.back().first, next)) return false;
    Block& block = m_blocks.emplace_hint(next, run.front().first, Block())->second;
    block.run.swap(run);
    block.liveInRun = block.run.size();
    for (auto& e : block.run) index(e.first, &e.second);
    return true;
  }

  void index(const K& key, T* row) {
    m_index.insert(key, Slot{row, runtimeCacheStamp()});
    ++m_size;
  }

  void reindex(const RuntimeCache& other) {
    m_index.clear();
    m_index.reserve(m_size);
    for (auto& b : m_blocks)
      walk(b.second, nullptr, [&](const K& key, T& row) {
        m_index.insert(key, Slot{&row, other.stampOf(key)});
        return true;
      });
  }

  void forget() {
    m_blocks.clear();
    m_index.clear();
    m_size = 0;
  }

  // Eviction walks the rows in key order; look-ups and stamps go by the
  // index. Blocks are never empty.
  std::map<K, Block> m_blocks;
  KeyIndex<K, Slot> m_index;
  size_t m_size = 0;
  uint32_t m_capacity;
};

}  // namespace zelframe
