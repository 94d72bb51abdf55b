// The wallet's rule on the login record: for every currency kind, the
// figure a reward moves and the figure a price is paid from, and the
// bounds a figure keeps.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Wallet.h"

namespace {

namespace gs = GameSvrClientProto;
namespace wallet = gs::wallet;

gs::TGameLoginUserInfo player() {
  gs::TGameLoginUserInfo u;
  u.iSilverBalance = 100;
  u.iIngotLeftAmount = 200;
  u.stAutoIncreaseGoods.iForage = 300;
  u.stAutoIncreaseGoods.iMilitaryOrders = 400;
  u.iExperienceValue = 500;
  u.iPrestigeCount = 600;
  return u;
}

// The six figures, in the order of the kinds.
std::vector<long long> figures(const gs::TGameLoginUserInfo& u) {
  return {u.iSilverBalance,
          u.iIngotLeftAmount,
          u.stAutoIncreaseGoods.iForage,
          u.stAutoIncreaseGoods.iMilitaryOrders,
          u.iExperienceValue,
          static_cast<long long>(u.iPrestigeCount)};
}

TEST(Wallet, EveryCurrencyKindMovesItsOwnFigureOrNone) {
  const struct {
    int kind;
    int figure;  // index into figures(), -1 for none
    bool rewarded, paid;
  } rows[] = {
      {-1, -1, false, false}, {0, -1, false, false},  {1, 0, true, true},  {2, 1, true, true},
      {3, 2, true, true},     {4, 3, true, true},     {5, 4, false, true}, {6, 5, true, false},
      {7, -1, false, false},  {11, -1, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.kind);
    EXPECT_EQ(row.rewarded, wallet::rewarded(row.kind));
    EXPECT_EQ(row.paid, wallet::paid(row.kind));
    gs::TGameLoginUserInfo u = player();
    std::vector<long long> expected = figures(u);
    if (row.rewarded) expected[size_t(row.figure)] += 7;
    EXPECT_EQ(row.rewarded, wallet::reward(u, row.kind, 7));
    EXPECT_EQ(expected, figures(u));
    gs::TGameLoginUserInfo v = player();
    int* paidFrom = wallet::paidFigure(v, row.kind);
    ASSERT_EQ(row.paid, paidFrom != nullptr);
    if (!paidFrom) continue;
    *paidFrom = 1;
    expected = figures(player());
    expected[size_t(row.figure)] = 1;
    EXPECT_EQ(expected, figures(v));
  }
}

// A figure never falls below 0 nor runs past its largest value, whatever
// the amount a bag names.
TEST(Wallet, AFigureStaysBetweenZeroAndItsLargestValue) {
  gs::TGameLoginUserInfo u = player();
  wallet::reward(u, wallet::kSilver, -1000);
  wallet::reward(u, wallet::kIngots, INT_MAX);
  wallet::reward(u, wallet::kPrestige, -1);
  EXPECT_EQ(0, u.iSilverBalance);
  EXPECT_EQ(INT_MAX, u.iIngotLeftAmount);
  EXPECT_EQ(599u, u.iPrestigeCount);
  wallet::reward(u, wallet::kPrestige, -10000);
  EXPECT_EQ(0u, u.iPrestigeCount);
  wallet::reward(u, wallet::kPrestige, 1LL << 40);
  EXPECT_EQ(UINT_MAX, u.iPrestigeCount);
}

}  // namespace
