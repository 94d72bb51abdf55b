// A table from ids to small values, rebuilt with a model's records: its
// slots are one array that a reset keeps, so a rebuild of as many records
// as the last allocates nothing and frees nothing, where a node-based map
// allocates and frees one node per id.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zelframe {

template <typename V>
class IdTable {
 public:
  // Empties the table, sized for `ids` ids. Slots of the last round are
  // told from this round's by the round's number, so they are not wiped;
  // the array is made again only to grow, or to shrink a lot.
  void reset(size_t ids) {
    const size_t want = slotsFor(ids);
    if (++round_ == 0 || want > slots_.size() || want * 8 < slots_.size()) place(want);
    size_ = 0;
  }

  // The value of `id`, made as V() when absent (second: whether it was).
  // Valid until the next insert or reset.
  std::pair<V*, bool> insert(int id) {
    if (2 * (size_ + 1) > slots_.size()) grow();
    for (size_t i = home(id);; i = (i + 1) & (slots_.size() - 1)) {
      Slot& s = slots_[i];
      if (s.round != round_) {
        s.round = round_;
        s.id = id;
        s.value = V();
        ++size_;
        return {&s.value, true};
      }
      if (s.id == id) return {&s.value, false};
    }
  }

  // The value of `id`, or null.
  const V* find(int id) const {
    if (slots_.empty()) return nullptr;
    for (size_t i = home(id);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& s = slots_[i];
      if (s.round != round_) return nullptr;
      if (s.id == id) return &s.value;
    }
  }

  size_t size() const { return size_; }

 private:
  struct Slot {
    uint32_t round = 0;
    int id = 0;
    V value{};
  };

  static size_t slotsFor(size_t ids) {
    size_t n = 16;
    while (n < 2 * ids) n *= 2;
    return n;
  }

  void place(size_t slots) {
    slots_.assign(slots, Slot());
    round_ = 1;
    shift_ = 32;
    for (size_t n = slots; n > 1; n /= 2) --shift_;
  }

  // More ids than the reset was sized for: the live ones move to an array
  // twice the size.
  void grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    const uint32_t live = round_;
    place(slotsFor(size_ + 1) < 2 * old.size() ? 2 * old.size() : slotsFor(size_ + 1));
    size_ = 0;
    for (Slot& s : old)
      if (s.round == live) *insert(s.id).first = std::move(s.value);
  }

  // Fibonacci hashing: ids that follow each other spread over the slots.
  size_t home(int id) const { return size_t((uint32_t(id) * 0x9E3779B1u) >> shift_) & (slots_.size() - 1); }

  std::vector<Slot> slots_;
  uint32_t round_ = 0;
  unsigned shift_ = 32;
  size_t size_ = 0;
};

}  // namespace zelframe
