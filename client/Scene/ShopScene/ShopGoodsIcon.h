// Goods records and the icon builder number their kinds differently; this
// is the one way from one to the other.
#pragma once

namespace zelframe {

// The icon builder's simple-icon kind of a goods kind, or -1 for a kind
// that has no icon.
int simpleIconTypeOfGoods(int goodsKind);

}  // namespace zelframe
