// A reward bag given to the player: whatever service's bag brings the wash
// pill, it is the lord's wash count (the lord's wash takes it from there),
// and the other items are held items.
#include "server/RewardBag.h"

#include <gtest/gtest.h>

namespace zeltest {
namespace {

namespace gs = GameSvrClientProto;

gs::TUserItemInfo item(int id, int count) {
  gs::TUserItemInfo i;
  i.iItemID = id;
  i.iCount = count;
  return i;
}

TEST(RewardBagGiven, TheWashPillGoesToTheLordAndOtherItemsAreHeld) {
  gs::TGameLoginUserInfo u;
  u.stCustomHeroInfo.iWashCapsCount = 1;
  u.vecItemInfo.push_back(item(60001, 2));
  gs::TRewardBag bag;
  bag.vecItem = {item(rewardbag::kWashItem, 2), item(60001, 3), item(60002, 1)};
  giveRewardBag(bag, u);
  EXPECT_EQ(u.stCustomHeroInfo.iWashCapsCount, 3);
  ASSERT_EQ(u.vecItemInfo.size(), 2u);
  EXPECT_EQ(u.vecItemInfo[0].iItemID, 60001);
  EXPECT_EQ(u.vecItemInfo[0].iCount, 5);
  EXPECT_EQ(u.vecItemInfo[1].iItemID, 60002);
  EXPECT_EQ(u.vecItemInfo[1].iCount, 1);
}

}  // namespace
}  // namespace zeltest
