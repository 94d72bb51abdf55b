// The run's goods records number their kinds 0 hero ... 2 equipment; the
// drop records the result screens show number them 0 equipment ... 2
// hero. This is the one place that turns one into the other.
#pragma once

namespace zelframe {
namespace dragongoods {

enum GoodsType { kHero = 0, kSoul = 1, kEquip = 2, kSkill = 3, kItem = 4, kCurrency = 5 };

// The drop record's type of a goods type; -1 for a kind the drops lack.
inline int dropTypeOf(int goodsType) {
  switch (goodsType) {
    case kHero: return 2;
    case kEquip: return 0;
    case kSoul:
    case kSkill:
    case kItem:
    case kCurrency: return goodsType;
    default: return -1;
  }
}

}  // namespace dragongoods
}  // namespace zelframe
