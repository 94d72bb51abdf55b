// The one reward path: a server reward bag turned into goods display
// records (and, when asked, added to the player's data), and what was
// obtained shown to the player. The store's items controller fills it;
// screens below the store (territory, dragon defence, the lord) call it.
#pragma once
#include <functional>
#include <vector>

#include "client/Scene/ShopScene/model/ShopRecords.h"

namespace zelframe {

struct RewardPath {
  // Appends the bag's display records to `out`; with `apply`, adds the
  // bag to the data centre.
  std::function<void(std::vector<TShopParaDetail>& out, const GameSvrClientProto::TRewardBag& bag,
                     bool apply)>
      handleBag;
  // Tells what was obtained: a toast of the goods, or their list.
  std::function<void(std::vector<TShopParaDetail>& goods, bool asList)> showTips;
  std::function<void(const std::vector<TShopParaDetail>& goods)> showItemList;
};

// Fills the path (an empty part: nothing fills it).
void setRewardPath(const RewardPath& path);
// What fills it now (tests put it back after their own).
RewardPath currentRewardPath();

// Converts (and applies) through the filled path; logs once and leaves
// `out` as it was while nothing fills it.
void rewardHandleBag(std::vector<TShopParaDetail>& out, const GameSvrClientProto::TRewardBag& bag,
                     bool apply);
void rewardShowTips(std::vector<TShopParaDetail>& goods, bool asList);
void rewardShowItemList(const std::vector<TShopParaDetail>& goods);

}  // namespace zelframe
