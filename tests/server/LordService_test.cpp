// The local server's fate locks: the refusals change nothing, a lock takes
// an item and the last item leaves the list, an unlock gives none back.
#include <gtest/gtest.h>

#include <vector>

#include "server/LordService.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;

G::TGameLoginUserInfo fateLord(int items, std::vector<int> locked) {
  G::TGameLoginUserInfo u;
  u.stCustomHeroInfo.sFateId = "1|2|3|4|15";
  u.stCustomHeroInfo.vecLockedFate = locked;
  if (items > 0) {
    G::TUserItemInfo i;
    i.iItemID = LordService::kFateLockItem;
    i.iCount = items;
    u.vecItemInfo.push_back(i);
  }
  return u;
}

TEST(LordService, FateLocksRefuseWithoutChangingAnything) {
  const struct {
    int items;
    std::vector<int> locked;
    int op, fate, code;
  } refused[] = {
      {2, {}, 3, 1, LordService::kBadOperation},
      {2, {}, 1, 5, LordService::kNoSuchFate},
      {2, {}, 1, 0, LordService::kNoSuchFate},
      {0, {}, 1, 1, LordService::kNoLockItem},
      {2, {1, 2, 3}, 1, 4, LordService::kLockCapReached},
      {2, {2}, 1, 2, LordService::kAlreadyLocked},
      {2, {2}, 2, 3, LordService::kNotLocked},
  };
  for (const auto& r : refused) {
    G::TGameLoginUserInfo u = fateLord(r.items, r.locked);
    EXPECT_EQ(LordService::operateFate(u, r.op, r.fate).iReturn, static_cast<uint32_t>(r.code))
        << r.op << " " << r.fate;
    EXPECT_EQ(u.stCustomHeroInfo.vecLockedFate, r.locked);
    EXPECT_EQ(u.vecItemInfo.size(), r.items > 0 ? 1u : 0u);
  }
}

TEST(LordService, ALockTakesAnItemAndTheLastOneLeavesTheList) {
  G::TGameLoginUserInfo u = fateLord(2, {15});
  G::TOperateFateRsp rsp = LordService::operateFate(u, 1, 3);
  EXPECT_EQ(rsp.iReturn, 0u);
  EXPECT_EQ(rsp.vecFateID, (std::vector<int>{15, 3}));
  EXPECT_EQ(rsp.iFateLockValue, 1);
  rsp = LordService::operateFate(u, 1, 1);
  EXPECT_EQ(rsp.iFateLockValue, 0);
  EXPECT_TRUE(u.vecItemInfo.empty());
  // Unlocking gives no item back.
  rsp = LordService::operateFate(u, 2, 15);
  EXPECT_EQ(rsp.iReturn, 0u);
  EXPECT_EQ(rsp.vecFateID, (std::vector<int>{3, 1}));
  EXPECT_EQ(rsp.iFateLockValue, 0);
  EXPECT_EQ(u.stCustomHeroInfo.vecLockedFate, (std::vector<int>{3, 1}));
}

}  // namespace
}  // namespace zeltest
