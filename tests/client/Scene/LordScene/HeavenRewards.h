// The reward path as the store would fill it, for the worship's tests: a
// record a currency of the bag, and the lists shown kept.
#pragma once
#include <functional>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/ShopScene/model/RewardPath.h"

namespace zelframe {

// What the store would do with a bag, as far as these tests need: one
// record a currency, and the shown list kept.
struct HeavenRewardDouble {
  std::function<void(std::vector<TShopParaDetail>&, const GameSvrClientProto::TRewardBag&)> handle;
  std::vector<std::vector<TShopParaDetail>> shown;
};
inline HeavenRewardDouble*& heavenRewards() {
  static HeavenRewardDouble* d = nullptr;
  return d;
}

inline void installHeavenRewardPath() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  RewardPath path;
  path.handleBag = [](std::vector<TShopParaDetail>& out, const GameSvrClientProto::TRewardBag& bag, bool) {
    if (heavenRewards() && heavenRewards()->handle) heavenRewards()->handle(out, bag);
  };
  path.showItemList = [](const std::vector<TShopParaDetail>& goods) {
    if (heavenRewards()) heavenRewards()->shown.push_back(goods);
  };
  setRewardPath(path);
}

inline void currencyRecords(std::vector<TShopParaDetail>& out, const GameSvrClientProto::TRewardBag& bag) {
  for (const auto& c : bag.mapCurrency) {
    TShopParaDetail d;
    d.tGoodsBriefInfo.iGoods = c.first;
    d.tGoodsBriefInfo.iCount = c.second;
    out.push_back(d);
  }
}

}  // namespace zelframe
