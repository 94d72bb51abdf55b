#include "client/Scene/ShopScene/model/RewardPath.h"

#include <atomic>

#include "base/util/zelLog.h"

namespace zelframe {

namespace {

RewardPath& rewardPathSlot() {
  static RewardPath path;
  return path;
}

void rewardPathMissing(const char* what) {
  static std::atomic<bool> told{false};
  if (!told.exchange(true)) log("Reward", "no reward path is filled: %s does nothing", what);
}

}  // namespace

void setRewardPath(const RewardPath& path) { rewardPathSlot() = path; }

RewardPath currentRewardPath() { return rewardPathSlot(); }

void rewardHandleBag(std::vector<TShopParaDetail>& out, const GameSvrClientProto::TRewardBag& bag,
                     bool apply) {
  const RewardPath& slot = rewardPathSlot();
  if (slot.handleBag)
    slot.handleBag(out, bag, apply);
  else
    rewardPathMissing("a reward bag");
}

void rewardShowTips(std::vector<TShopParaDetail>& goods, bool asList) {
  const RewardPath& slot = rewardPathSlot();
  if (slot.showTips)
    slot.showTips(goods, asList);
  else
    rewardPathMissing("a reward toast");
}

void rewardShowItemList(const std::vector<TShopParaDetail>& goods) {
  const RewardPath& slot = rewardPathSlot();
  if (slot.showItemList)
    slot.showItemList(goods);
  else
    rewardPathMissing("a reward list");
}

}  // namespace zelframe
