// A lord skill's upgrade: the level preview of an offer over boss-skill
// level rows of the case, the souls left after a reply, and the reply's
// skill state in the data centre.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/LordScene/LordControllerSkillUpgrade.h"
#include "support/table/TableWriter.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
namespace db = GameDBConfigProto;

const int kTestBossSkill = 51;

// Levels with their need (iSoulValue) and power (fSword).
class LordSkillPreview : public ::testing::Test {
 protected:
  void SetUp() override { DBSearcher::destroyInstance(); }
  void TearDown() override {
    DBSearcher::destroyInstance();
    DataCenter::destroy();
  }
  void levels(const std::map<int, std::pair<int, float>>& rows) {
    zeltest::TableRows<ClientDataTable::TDBossSkillLvl> out;
    for (const auto& r : rows) {
      db::TBossSkillLvl l;
      l.iLevel = r.first;
      l.iSoulValue = r.second.first;
      l.fSword = r.second.second;
      out[r.first] = l;
    }
    ASSERT_TRUE(tables.writeIdFile<ClientDataTable::TDBossSkillLvl>("boss/", kTestBossSkill, out));
    DBSearcher::destroyInstance();
  }
  zeltest::TableRoot tables;
};

TEST_F(LordSkillPreview, AnOfferWalksTheLevelsWhileTheirRowsLast) {
  const struct {
    std::map<int, std::pair<int, float>> rows;
    int level, progress, offer, wantLevel, wantPower, wantProgress;
  } cases[] = {
      // Level 3 at 40 of 100, offer 150: 190 passes level 3 with 90 left,
      // which passes level 4 (need 90) when level 5 has a row.
      {{{3, {100, 30.9f}}, {4, {90, 40.5f}}, {5, {200, 55.0f}}}, 3, 40, 150, 5, 55, 0},
      {{{3, {100, 30.9f}}, {4, {91, 40.5f}}, {5, {200, 55.0f}}}, 3, 40, 150, 4, 40, 90},
      // Level 5 has no row: the walk stops at 4, what is left stays there.
      {{{3, {100, 30.9f}}, {4, {10, 40.5f}}}, 3, 40, 150, 4, 40, 90},
      // Exactly the remaining need: one level, leftover 0.
      {{{3, {100, 30.9f}}, {4, {10, 40.5f}}, {5, {10, 50.0f}}}, 3, 40, 60, 4, 40, 0},
      {{{3, {100, 30.9f}}, {4, {10, 40.5f}}}, 3, 40, 59, 3, 30, 99},
      {{{3, {100, 30.9f}}, {4, {10, 40.5f}}}, 3, 40, 0, 3, 30, 40},
      // No row of the current level: no preview.
      {{{4, {10, 40.5f}}}, 3, 40, 500, 3, 30, 40},
  };
  for (const auto& c : cases) {
    levels(c.rows);
    const lordskill::Preview p = lordskill::previewOf(kTestBossSkill, c.level, c.progress, c.offer, 30);
    EXPECT_EQ(p.level, c.wantLevel) << c.offer;
    EXPECT_EQ(p.power, c.wantPower) << c.offer;
    EXPECT_EQ(p.progress, c.wantProgress) << c.offer;
  }
}

gs::TUserHeroSoul soul(int id, int count) {
  gs::TUserHeroSoul s;
  s.iSoulID = id;
  s.iCount = count;
  return s;
}

TEST_F(LordSkillPreview, ConsumedSoulsLeaveTheRest) {
  const std::vector<gs::TUserHeroSoul> owned = {soul(801, 12), soul(802, 12), soul(803, 3)};
  const std::vector<gs::TUserHeroSoul> left = lordskill::soulsAfter(owned, {soul(801, 12), soul(802, 5)});
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].iSoulID, 802);
  EXPECT_EQ(left[0].iCount, 7);
  EXPECT_EQ(left[1].iSoulID, 803);
  EXPECT_EQ(left[1].iCount, 3);
  EXPECT_EQ(lordskill::soulsAfter(owned, {}).size(), 3u);
  EXPECT_TRUE(lordskill::soulsAfter(owned, {soul(801, 20), soul(802, 12), soul(803, 3)}).empty());
}

struct UpgradedPage : LordSkillUpgradeOwner {
  std::vector<int> keys;
  void skillUpgraded(int key) override { keys.push_back(key); }
};

TEST_F(LordSkillPreview, AReplyStoresTheSkillAndTheSoulsLeft) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->soulDataSource.getData().vecSoul = {soul(801, 12), soul(802, 12)};
  UpgradedPage page;
  LordControllerSkillUpgrade control(&page, nullptr);
  gs::TCustHeroSkillUpLevelRsp rsp;
  rsp.stCustSkill.iCustSkillSlot = 2;
  rsp.stCustSkill.iCustSkillLevel = 4;
  rsp.stCustSkill.iCustSkillProgress = 90;
  rsp.vecUserHeroSoul = {soul(801, 12), soul(802, 5)};
  control.handleUpdateSkill(&rsp);
  EXPECT_EQ(dc->lordDataSource.getData().customHeroInfo.mapCustSkill[2].iCustSkillLevel, 4);
  ASSERT_EQ(dc->soulDataSource.getData().vecSoul.size(), 1u);
  EXPECT_EQ(dc->soulDataSource.getData().vecSoul[0].iCount, 7);
  EXPECT_EQ(page.keys, (std::vector<int>{2}));
  // A refused reply changes nothing.
  rsp.iReturn = 9;
  rsp.stCustSkill.iCustSkillLevel = 9;
  control.handleUpdateSkill(&rsp);
  EXPECT_EQ(dc->lordDataSource.getData().customHeroInfo.mapCustSkill[2].iCustSkillLevel, 4);
  EXPECT_EQ(page.keys.size(), 1u);
}

}  // namespace
}  // namespace zelframe
