// The player's currencies: the kinds that a reward bag's currency map, a
// currency gift and a good's price name, and the figure of a player record
// each one is. The one rule of the client's reward path and inbox and of
// the local server's bags and receipts, so that what a gift or a reward
// moves on the client is what it moved on the server. The record is the
// login's (TGameLoginUserInfo) or the data centre's main record, which
// name these fields alike but for the orders and forage.
#pragma once
#include <limits>
#include <type_traits>

namespace GameSvrClientProto {

struct TGameLoginUserInfo;

namespace wallet {

// The orders and forage of a record: the login's stAutoIncreaseGoods, the
// main record's tAutoIncreaseGoods.
template <typename Player>
auto& goodsOf(Player& p) {
  if constexpr (std::is_same<std::remove_const_t<Player>, TGameLoginUserInfo>::value)
    return p.stAutoIncreaseGoods;
  else
    return p.tAutoIncreaseGoods;
}

enum Kind { kSilver = 1, kIngots = 2, kForage = 3, kOrders = 4, kExperience = 5, kPrestige = 6 };

// Calls `f` with the figure of `kind`; false, calling nothing, for a kind
// the record holds no figure of (7, inner power, and every other).
template <typename Player, typename F>
bool figure(Player& p, int kind, F&& f) {
  switch (kind) {
    case kSilver: f(p.iSilverBalance); return true;
    case kIngots: f(p.iIngotLeftAmount); return true;
    case kForage: f(goodsOf(p).iForage); return true;
    case kOrders: f(goodsOf(p).iMilitaryOrders); return true;
    case kExperience: f(p.iExperienceValue); return true;
    case kPrestige: f(p.iPrestigeCount); return true;
    default: return false;
  }
}

// Whether a gift or a reward of `kind` moves the player's figure. Not
// experience: the lord's experience is the fight's, whose reply carries it
// whole.
constexpr bool rewarded(int kind) {
  return kind == kSilver || kind == kIngots || kind == kForage || kind == kOrders || kind == kPrestige;
}

// Whether a shop's price may be paid in `kind`.
constexpr bool paid(int kind) { return kind >= kSilver && kind <= kExperience; }

// Adds `amount` of a rewarded kind to its figure, which stays between 0 and
// its largest value; false, changing nothing, for another kind.
template <typename Player>
bool reward(Player& p, int kind, long long amount) {
  if (!rewarded(kind)) return false;
  return figure(p, kind, [amount](auto& held) {
    using T = std::decay_t<decltype(held)>;
    const long long top = static_cast<long long>(std::numeric_limits<T>::max());
    long long sum = static_cast<long long>(held) + amount;
    if (sum < 0) sum = 0;
    if (sum > top) sum = top;
    held = static_cast<T>(sum);
  });
}

// The figure a price of a paid kind is taken from; null for another kind.
template <typename Player>
int* paidFigure(Player& p, int kind) {
  int* out = nullptr;
  if (!paid(kind)) return out;
  figure(p, kind, [&out](auto& held) {
    if constexpr (std::is_same<std::decay_t<decltype(held)>, int>::value) out = &held;
  });
  return out;
}

}  // namespace wallet
}  // namespace GameSvrClientProto
