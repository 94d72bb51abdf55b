#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Formular/HeroFormular.h"
#include "support/table/TableWriter.h"

namespace zelframe {
namespace {

using namespace GameDBConfigProto;
using namespace ClientDataTable;

TDestiny destiny(int id, int type, const char* name) {
  TDestiny d;
  d.iID = id;
  d.iType = type;
  d.sName = name;
  d.sDesc = std::string(name) + " text";
  d.iEquip = -1;
  d.iSkill = -1;
  d.iBuffID = 0;
  return d;
}

TBuff buff(int id, int property, float value) {
  TBuff b;
  b.iID = id;
  b.iProperty = property;
  b.fValue = value;
  return b;
}

class HeroDestinyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DBSearcher::destroyInstance();
    TGeneral general;
    general.iID = 7;
    // 99 has no row; 6 is of no kind the walks know.
    general.sDestiny = "1|2|3|4|5|99|6";
    TGeneral bare;
    bare.iID = 8;
    ASSERT_TRUE(tables.writeRangeFile<TDGeneral>("general/", 1, 999, {{7, general}, {8, bare}}));

    TDestiny pair = destiny(1, 0, "sworn brothers");
    pair.sGeneral = "20|21";
    pair.iGeneralNum = 2;
    pair.iBuffID = 101;
    TDestiny single = destiny(2, 0, "old friend");
    single.sGeneral = "20";
    single.iGeneralNum = 1;
    single.iBuffID = 102;
    TDestiny sword = destiny(3, 1, "famous sword");
    sword.iEquip = 500;
    sword.iBuffID = 103;
    TDestiny noEquip = destiny(4, 1, "empty hand");  // iEquip -1
    noEquip.iBuffID = 103;
    TDestiny art = destiny(5, 2, "secret art");
    art.iSkill = 40001;
    art.iBuffID = 104;  // no buff row: active, adds nothing
    TDestiny other = destiny(6, 7, "unknown kind");
    ASSERT_TRUE(tables.writeRangeFile<TDDestiny>(
        "destiny/", 1, 999, {{1, pair}, {2, single}, {3, sword}, {4, noEquip}, {5, art}, {6, other}}));
    ASSERT_TRUE(tables.writeRangeFile<TDBuff>(
        "buff/", 1, 999,
        {{101, buff(101, 1040003, 0.3f)}, {102, buff(102, 1040001, 0.1f)}, {103, buff(103, 1040001, 0.1f)}}));
  }
  void TearDown() override { DBSearcher::destroyInstance(); }
  zeltest::TableRoot tables;
};

TEST_F(HeroDestinyTest, ActiveDestiniesAddTheirBuffsInWalkOrder) {
  std::vector<HeroDestiny> out;
  // Only hero 20 of the pair is in the formation; the sword is worn; a slot
  // holding -1 does not make the empty-hand destiny active.
  HeroDestinyAdditional sum = HeroFormular::getDestiny(7, {20, 30}, 500, -1, 0, 40001, &out);
  EXPECT_FLOAT_EQ(sum.attackAdd, 0.2f);  // old friend and famous sword
  EXPECT_FLOAT_EQ(sum.hpAdd, 0.0f);      // the pair is not complete
  EXPECT_FLOAT_EQ(sum.defenceAdd, 0.0f);
  ASSERT_EQ(out.size(), 5u);
  const char* names[] = {"sworn brothers", "old friend", "famous sword", "empty hand", "secret art"};
  const bool active[] = {false, true, true, false, true};
  for (size_t i = 0; i < out.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(out[i].name, names[i]);
    EXPECT_EQ(out[i].description, std::string(names[i]) + " text");
    EXPECT_EQ(out[i].active, active[i]);
  }
}

TEST_F(HeroDestinyTest, CompleteFormationAddsItsBonus) {
  HeroDestinyAdditional sum = HeroFormular::getDestiny(7, {21, 20}, 0, 0, 0, 0);
  EXPECT_FLOAT_EQ(sum.hpAdd, 0.3f);
  EXPECT_FLOAT_EQ(sum.attackAdd, 0.1f);
}

TEST_F(HeroDestinyTest, NoGeneralOrNoDestiniesGiveZeros) {
  for (int general : {8, 555}) {
    SCOPED_TRACE(general);
    std::vector<HeroDestiny> out;
    HeroDestinyAdditional sum = HeroFormular::getDestiny(general, {20, 21}, 500, 0, 0, 40001, &out);
    EXPECT_EQ(sum.hpAdd + sum.attackAdd + sum.defenceAdd, 0.0f);
    EXPECT_TRUE(out.empty());
  }
}

}  // namespace
}  // namespace zelframe
