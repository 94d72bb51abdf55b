// The local server's fate locks: the refusals change nothing, a lock takes
// an item and the last item leaves the list, an unlock gives none back.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "client/Protocol/ServerResult.h"
#include "server/LordService.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;

G::TGameLoginUserInfo fateLord(int items, std::vector<int> locked) {
  G::TGameLoginUserInfo u;
  u.stCustomHeroInfo.sFateId = "1|2|3|4|15";
  u.stCustomHeroInfo.vecLockedFateId = locked;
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
      {2, {}, 3, 1, GameSvrClientProto::E_SVR_RET_PARA_ERROR},
      {2, {}, 1, 5, GameSvrClientProto::E_SVR_RET_THE_FATE_NOT_EXIST},
      {2, {}, 1, 0, GameSvrClientProto::E_SVR_RET_THE_FATE_NOT_EXIST},
      {0, {}, 1, 1, GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_FATE_LOCK},
      {2, {1, 2, 3}, 1, 4, GameSvrClientProto::E_SVR_RET_OVER_LOCK_FATE_MAX_LIMIT},
      {2, {2}, 1, 2, GameSvrClientProto::E_SVR_RET_THE_FATE_LOCKED},
      {2, {2}, 2, 3, GameSvrClientProto::E_SVR_RET_PARA_ERROR},
  };
  for (const auto& r : refused) {
    G::TGameLoginUserInfo u = fateLord(r.items, r.locked);
    EXPECT_EQ(LordService::operateFate(u, r.op, r.fate).iReturn, static_cast<uint32_t>(r.code))
        << r.op << " " << r.fate;
    EXPECT_EQ(u.stCustomHeroInfo.vecLockedFateId, r.locked);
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
  EXPECT_EQ(u.stCustomHeroInfo.vecLockedFateId, (std::vector<int>{3, 1}));
}

G::TGameLoginUserInfo washLord(int pills, int ingots) {
  G::TGameLoginUserInfo u;
  u.iIngotLeftAmount = ingots;
  u.stCustomHeroInfo.iWashCapsCount = pills;
  u.stCustomHeroInfo.iAttackValue = 100;
  u.stCustomHeroInfo.iDefenseValue = 100;
  u.stCustomHeroInfo.iLeadTroopsValue = 100;
  u.stCustomHeroInfo.sFateId = "1|2|3|4";
  u.stCustomHeroInfo.vecLockedFateId = {3};
  return u;
}

const std::time_t kWashDay = 20000 * 86400;  // a day's start, UTC

TEST(LordService, WashesRefusedChangeNothing) {
  const struct {
    int pills, ingots, usedToday, type, code;
  } refused[] = {{0, 500, 0, 0, GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_WASH_CAPS},
                 {0, 19, 0, 1, GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_INGOT},
                 {0, 59, 4, 1, GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_INGOT},
                 {0, 999, 5, 1, GameSvrClientProto::E_SVR_RET_OVER_BUY_WASH_CAPS_TIMES_PERDAY},
                 {3, 999, 0, 2, GameSvrClientProto::E_SVR_RET_PARA_ERROR}};
  for (const auto& r : refused) {
    G::TGameLoginUserInfo u = washLord(r.pills, r.ingots);
    u.stCustomHeroInfo.iWashUsedIngotTimes = r.usedToday;
    u.stCustomHeroInfo.iLastWashUsedIngotTime = static_cast<int>(kWashDay + 60);
    const G::TCustomHeroInfo before = u.stCustomHeroInfo;
    EXPECT_EQ(LordService::wash(u, r.type, kWashDay + 3600).iReturn, r.code) << r.type << " " << r.ingots;
    EXPECT_EQ(u.iIngotLeftAmount, r.ingots);
    EXPECT_EQ(u.stCustomHeroInfo.iWashCapsCount, before.iWashCapsCount);
    EXPECT_EQ(u.stCustomHeroInfo.sFateId, before.sFateId);
    EXPECT_EQ(u.stCustomHeroInfo.iAttackValue, before.iAttackValue);
  }
}

// Prices 20, 30, 40 ... through the day; the next day starts at 20 again.
TEST(LordService, IngotWashesGrowInPriceAndResetWithTheDay) {
  G::TGameLoginUserInfo u = washLord(0, 1000);
  int spent = 0;
  for (int i = 0; i < LordService::kIngotWashesPerDay; ++i) {
    G::TWashPropRsp rsp = LordService::wash(u, 1, kWashDay + 100 + i);
    ASSERT_EQ(rsp.iReturn, 0) << i;
    spent += LordService::kFirstIngotPrice + LordService::kPriceStep * i;
    EXPECT_EQ(rsp.iIngotLeftAmount, 1000 - spent);
    EXPECT_EQ(rsp.iNowLeftIngotWashTimes, LordService::kIngotWashesPerDay - 1 - i);
    EXPECT_EQ(rsp.iNowIngotWashAmount, LordService::kFirstIngotPrice + LordService::kPriceStep * (i + 1));
    EXPECT_EQ(rsp.nWashUsedType, 1);
  }
  EXPECT_EQ(LordService::wash(u, 1, kWashDay + 86399).iReturn,
            GameSvrClientProto::E_SVR_RET_OVER_BUY_WASH_CAPS_TIMES_PERDAY);
  G::TWashPropRsp next = LordService::wash(u, 1, kWashDay + 86400);
  EXPECT_EQ(next.iReturn, 0);
  EXPECT_EQ(next.iIngotLeftAmount, 1000 - spent - LordService::kFirstIngotPrice);
}

TEST(LordService, APillWashKeepsTheLockedFateAndRerollsTheRest) {
  G::TGameLoginUserInfo u = washLord(2, 7);
  G::TWashPropRsp rsp = LordService::wash(u, 0, kWashDay);
  ASSERT_EQ(rsp.iReturn, 0);
  EXPECT_EQ(u.stCustomHeroInfo.iWashCapsCount, 1);
  EXPECT_EQ(rsp.iIngotLeftAmount, 7);
  const G::TCustomHeroInfo& lord = rsp.stCustomHeroInfo;
  EXPECT_EQ(lord.sFateId.substr(0, 2), "3|");                               // the locked one first
  EXPECT_EQ(std::count(lord.sFateId.begin(), lord.sFateId.end(), '|'), 3);  // four fates still
  for (int v : {lord.iAttackValue, lord.iDefenseValue, lord.iLeadTroopsValue}) {
    EXPECT_GE(v, 92);
    EXPECT_LE(v, 116);
  }
  EXPECT_EQ(lord.iTotalWashTimes, 1);
}

}  // namespace
}  // namespace zeltest

namespace zeltest {
namespace {

G::TUserHeroSoul lordSoul(int id, int count) {
  G::TUserHeroSoul s;
  s.iSoulID = id;
  s.iCount = count;
  return s;
}

TEST(LordService, SkillUpgradesTakeTheSoulsAndCarryTheProgress) {
  G::TGameLoginUserInfo u;
  G::TCustSkill cs;
  cs.iCustSkillSlot = 2;
  cs.iCustSkillLevel = 1;
  cs.iCustSkillProgress = 40;
  u.stCustomHeroInfo.mapCustSkill[2] = cs;
  u.vecSoul = {lordSoul(801, 12), lordSoul(802, 30)};
  const struct {
    int key;
    std::vector<G::TUserHeroSoul> souls;
    int code;
  } refused[] = {{3, {lordSoul(801, 1)}, GameSvrClientProto::E_SVR_RET_SKILL_NOT_EXIST},
                 {2, {}, GameSvrClientProto::E_SVR_RET_PARA_ERROR},
                 {2, {lordSoul(801, 13)}, GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_SOUL},
                 {2, {lordSoul(803, 1)}, GameSvrClientProto::E_SVR_RET_NOT_EXIST_SOUL},
                 {2, {lordSoul(801, 6), lordSoul(801, 6)}, GameSvrClientProto::E_SVR_RET_PARA_ERROR}};
  for (const auto& r : refused)
    EXPECT_EQ(LordService::upgradeSkill(u, r.key, r.souls).iReturn, r.code) << r.key;
  EXPECT_EQ(u.vecSoul.size(), 2u);
  // 12 + 14 souls: 260 experience over 40 gathered pass level 1 (100) and 2 (200).
  G::TCustHeroSkillUpLevelRsp rsp = LordService::upgradeSkill(u, 2, {lordSoul(801, 12), lordSoul(802, 14)});
  ASSERT_EQ(rsp.iReturn, 0);
  EXPECT_EQ(rsp.stCustSkill.iCustSkillLevel, 3);
  EXPECT_EQ(rsp.stCustSkill.iCustSkillProgress, 0);
  EXPECT_EQ(rsp.vecUserHeroSoul.size(), 2u);
  ASSERT_EQ(u.vecSoul.size(), 1u);
  EXPECT_EQ(u.vecSoul[0].iCount, 16);
}

}  // namespace
}  // namespace zeltest
