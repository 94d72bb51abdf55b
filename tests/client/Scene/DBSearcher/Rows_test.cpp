// Every row type: written with every field set, read back through its own
// look-up; and written with only some of its fields, read back with the
// others at their defaults.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DBSearcher/GameDBConfigProto_samples.h"
#include "support/table/TableWriter.h"
#include "support/wyz/WyzFields.h"
#include "support/wyz/WyzSamples.h"

namespace {

using namespace GameDBConfigProto;
using namespace ClientDataTable;
using wyztest::sample;
using zelframe::DBSearcher;
using zeltest::TableBytes;
using zeltest::TableRoot;

template <typename TD>
using RowOf = typename zeltest::TableRows<TD>::mapped_type;

// The encoded fields of a row by tag.
template <typename T>
std::map<int, TableBytes> fieldsByTag(const T& row) {
  oyb::WyzWriter os;
  row.writeTo(os);
  TableBytes all = os.bytes();
  std::map<int, TableBytes> out;
  wyztest::forEachField(all, [&](int tag, size_t begin, size_t end) {
    out[tag] = TableBytes(all.begin() + long(begin), all.begin() + long(end));
  });
  return out;
}

// One table: where its rows lie and how a row comes back.
struct Table {
  const char* name;
  std::function<void(const TableRoot&)> writeFull;
  std::function<void(const TableRoot&)> writePartial;
  std::function<::testing::AssertionResult(DBSearcher*)> checkFull;
  std::function<::testing::AssertionResult(DBSearcher*)> checkPartial;
};

// A row of only the fields with even tags, the bytes that carry it.
template <typename T>
TableBytes evenFields(const T& row) {
  TableBytes out;
  for (auto& f : fieldsByTag(row))
    if (f.first % 2 == 0) out.insert(out.end(), f.second.begin(), f.second.end());
  return out;
}

// The bytes of a table file holding one row given by its field bytes.
TableBytes fileOfOneRow(int key, const TableBytes& rowFields) {
  oyb::WyzWriter os;
  os.writeHead(oyb::kWyzMap, 0);
  os.write(1, 0);
  os.write(key, 0);
  os.writeHead(oyb::kWyzStructBegin, 1);
  os.append(rowFields.data(), rowFields.size());
  os.appendByte(oyb::kWyzStructEnd);
  return os.bytes();
}

template <typename T>
::testing::AssertionResult sameRow(const T* got, const T& want) {
  if (!got) return ::testing::AssertionFailure() << "no row";
  if (!(*got == want)) return ::testing::AssertionFailure() << "row differs";
  return ::testing::AssertionSuccess();
}

template <typename T>
::testing::AssertionResult evenFieldsOnly(const T* got, const T& full) {
  if (!got) return ::testing::AssertionFailure() << "no row";
  std::map<int, TableBytes> have = fieldsByTag(*got), set = fieldsByTag(full), defaults = fieldsByTag(T());
  for (const auto& f : have) {
    const TableBytes& want = f.first % 2 == 0 ? set[f.first] : defaults[f.first];
    if (f.second != want) return ::testing::AssertionFailure() << "tag " << f.first;
    if (got->received(f.first) != (f.first % 2 == 0))
      return ::testing::AssertionFailure() << "received " << f.first;
  }
  return ::testing::AssertionSuccess();
}

// A table of one key; `rel` is a single file, or a folder whose range file
// around the key holds the row.
template <typename TD>
Table oneKey(const char* name, const std::string& rel, bool folder, int key,
             std::function<RowOf<TD>*(DBSearcher*, int)> look) {
  using T = RowOf<TD>;
  const T row = sample<T>();
  const std::string file =
      folder ? rel + std::to_string(key - 5) + "_" + std::to_string(key + 5) + ".d" : rel;
  return Table{
      name,
      [=](const TableRoot& t) {
        ASSERT_TRUE(t.writeFile<TD>(file, {{key, row}}));
      },
      [=](const TableRoot& t) { ASSERT_TRUE(t.writeBytes(file, fileOfOneRow(key, evenFields(row)))); },
      [=](DBSearcher* db) { return sameRow<T>(look(db, key), row); },
      [=](DBSearcher* db) { return evenFieldsOnly<T>(look(db, key), row); }};
}

// A table of two keys: the file named after the first key holds the row
// under the second.
template <typename TD>
Table twoKeys(const char* name, const std::string& folder, int first, int second,
              std::function<RowOf<TD>*(DBSearcher*, int, int)> look) {
  using T = RowOf<TD>;
  const T row = sample<T>();
  const std::string file = folder + std::to_string(first) + ".d";
  return Table{
      name,
      [=](const TableRoot& t) {
        ASSERT_TRUE(t.writeFile<TD>(file, {{second, row}}));
      },
      [=](const TableRoot& t) { ASSERT_TRUE(t.writeBytes(file, fileOfOneRow(second, evenFields(row)))); },
      [=](DBSearcher* db) { return sameRow<T>(look(db, first, second), row); },
      [=](DBSearcher* db) { return evenFieldsOnly<T>(look(db, first, second), row); }};
}

std::vector<Table> everyTable() {
  using D = DBSearcher;
  return {
      oneKey<TDGeneral>("general", "general/", true, 101,
                        [](D* d, int k) { return d->searchHeroGeneral(k); }),
      oneKey<TDGeneralLevel>("general level", "general/general_level.d", false, 30,
                             [](D* d, int k) { return d->searchHeroGeneralLvl(k); }),
      oneKey<TDEquip>("equip", "equip/", true, 20001, [](D* d, int k) { return d->searchEquip(k); }),
      oneKey<TDEquipLevel>("equip level", "equip/equip_level.d", false, 12,
                           [](D* d, int k) { return d->searchEquipLvl(k); }),
      twoKeys<TDSkill>("skill level", "skilllvl/", 40001, 3,
                       [](D* d, int a, int b) { return d->searchSkill(a, b); }),
      oneKey<TDSkillItem>("skill item", "skillitem/", true, 40001,
                          [](D* d, int k) { return d->searchSkillItem(k); }),
      oneKey<TDSoul>("soul", "soul/", true, 10001, [](D* d, int k) { return d->searchSoul(k); }),
      oneKey<TDNPC>("npc", "npc/", true, 501, [](D* d, int k) { return d->searchNPC(k); }),
      twoKeys<TDQuest>("quest", "quest/", 2, 4, [](D* d, int a, int b) { return d->searchQuest(a, b); }),
      oneKey<TDQuality>("quality", "quality.d", false, 3, [](D* d, int k) { return d->searchQuality(k); }),
      oneKey<TDRank>("rank", "rank.d", false, 6, [](D* d, int k) { return d->searchRank(k); }),
      oneKey<TDLevel>("level", "level.d", false, 44, [](D* d, int k) { return d->searchLevel(k); }),
      oneKey<TDDropBox>("drop box", "dropbox/", true, 3001, [](D* d, int k) { return d->searchDropBox(k); }),
      oneKey<TDVIP>("vip", "vip.d", false, 1100, [](D* d, int k) { return d->searchVip(k); }),
      oneKey<TDItem>("item", "item.d", false, 60001, [](D* d, int k) { return d->searcheItem(k); }),
      oneKey<TDBossSkill>("lord skill", "boss/skill.d", false, 2,
                          [](D* d, int k) { return d->searchBossSkill(k); }),
      twoKeys<TDBossSkillLvl>("lord skill level", "boss/", 50001, 7,
                              [](D* d, int a, int b) { return d->searcheBossSkill(a, b); }),
      oneKey<TDDestiny>("destiny", "destiny/", true, 77, [](D* d, int k) { return d->searcheDestiny(k); }),
      oneKey<TDBuff>("buff", "buff/", true, 1040, [](D* d, int k) { return d->searchBuf(k); }),
      oneKey<TDCurrency>("currency", "currency.d", false, 1,
                         [](D* d, int k) { return d->searchCurrency(k); }),
      oneKey<TDDevelop>("develop", "develop.d", false, 2, [](D* d, int k) { return d->searchDevelop(k); }),
      oneKey<TDErrorInfo>("error info", "errorinfo/", true, 86,
                          [](D* d, int k) { return d->searchError(k); }),
      oneKey<TDGlobalVariable>("global variable", "globalvariable.d", false, 20,
                               [](D* d, int k) { return d->searchGlobalVariable(k); }),
      oneKey<TDTerritory>("territory", "territory.d", false, 9,
                          [](D* d, int k) { return d->getTerritoryCityInfo(k); }),
      oneKey<TDCityLvl>("city level", "citylvl.d", false, 4,
                        [](D* d, int k) { return d->getTerritoryCityLvlInfo(k); }),
      oneKey<TDTerritoryBonus>("territory bonus", "territorybonus.d", false, 3,
                               [](D* d, int k) { return d->getTerritoryBonusInfo(k); }),
      oneKey<TDEquipDebris>("equipment debris", "equipdebris.d", false, 90001,
                            [](D* d, int k) { return d->searchEquipDebris(k); }),
      oneKey<TDHarem>("harem", "harem.d", false, 5, [](D* d, int k) { return d->searchHarem(k); }),
  };
}

struct RowsTest : ::testing::Test {
  RowsTest() { DBSearcher::destroyInstance(); }
  ~RowsTest() override { DBSearcher::destroyInstance(); }
  TableRoot tables;
};

TEST_F(RowsTest, EveryRowTypeComesBackWithEveryField) {
  std::vector<Table> all = everyTable();
  for (const Table& t : all) t.writeFull(tables);
  DBSearcher* db = DBSearcher::sharedInstance();
  for (const Table& t : all) EXPECT_TRUE(t.checkFull(db)) << t.name;
}

TEST_F(RowsTest, AbsentFieldsKeepTheirDefaults) {
  std::vector<Table> all = everyTable();
  for (const Table& t : all) t.writePartial(tables);
  DBSearcher* db = DBSearcher::sharedInstance();
  for (const Table& t : all) EXPECT_TRUE(t.checkPartial(db)) << t.name;
}

TEST(Rows, FieldsAtTheTagsTheirTablesGive) {
  // A few fields far from the start of their rows, by their encoded tag.
  struct {
    const char* what;
    std::map<int, TableBytes> fields;
    int tag;
    TableBytes bytes;
  } cases[] = {
      {"TVIP fVIP20 at 26",
       fieldsByTag([] {
         TVIP v;
         v.fVIP20 = 1.0f;
         return v;
       }()),
       26,
       {0xF4, 26, 0x3F, 0x80, 0x00, 0x00}},
      {"TDropBox iMax7 at 62",
       fieldsByTag([] {
         TDropBox b;
         b.iMax7 = 5;
         return b;
       }()),
       62,
       {0xF0, 62, 0x05}},
      {"TDropBox iGroupModify5 at 94",
       fieldsByTag([] {
         TDropBox b;
         b.iGroupModify5 = -1;
         return b;
       }()),
       94,
       {0xF0, 94, 0xFF}},
      {"TQuest iMonster10 at 27",
       fieldsByTag([] {
         TQuest q;
         q.iMonster10 = 9;
         return q;
       }()),
       27,
       {0xF0, 27, 0x09}},
      {"TQuest iReserved41 at 41",
       fieldsByTag([] {
         TQuest q;
         q.iReserved41 = 1;
         return q;
       }()),
       41,
       {0xF0, 41, 0x01}},
      {"TGeneral sDestiny at 37",
       fieldsByTag([] {
         TGeneral g;
         g.sDestiny = "3|7";
         return g;
       }()),
       37,
       {0xF6, 37, 0x03, '3', '|', '7'}},
      {"TLevel fClass2AttackMin at 12",
       fieldsByTag([] {
         TLevel l;
         l.fClass2AttackMin = 2.0f;
         return l;
       }()),
       12,
       {0xC4, 0x40, 0x00, 0x00, 0x00}},
      {"TTerritory sSilverOutput at 34",
       fieldsByTag([] {
         TTerritory t;
         t.sSilverOutput = "1";
         return t;
       }()),
       34,
       {0xF6, 34, 0x01, '1'}},
      {"THarem iBuffIcon at 25",
       fieldsByTag([] {
         THarem h;
         h.iBuffIcon = 3;
         return h;
       }()),
       25,
       {0xF0, 25, 0x03}},
      {"TGeneralLvl sCurrency15 at 18",
       fieldsByTag([] {
         TGeneralLvl l;
         l.sCurrency15 = "g";
         return l;
       }()),
       18,
       {0xF6, 18, 0x01, 'g'}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.fields.at(c.tag), c.bytes) << c.what;
}

}  // namespace
