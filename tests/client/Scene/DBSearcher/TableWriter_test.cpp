// The table writer against a file worked out by hand from the table
// encoding, and the searcher reading that file: the writer and the reader
// cannot share one misreading.
#include "support/table/TableWriter.h"

#include <gtest/gtest.h>

#include <string>

#include "support/wyz/WyzTestBytes.h"
#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/DBSearcher.h"

namespace {

using namespace GameDBConfigProto;
using wyztest::hex;
using wyztest::toHex;

// "equip/equip_level.d" with levels 1 and 2. The file is the map field at
// tag 0 (head 08) with no structure head around it: the count 2 as an int8
// (00 02), then per entry the key at tag 0 and the row as a structure at
// tag 1 (1A ... 0B). Row fields in tag order, integers in their smallest
// form, floats always four bytes:
//   1: iLvl 1 (00 01), iExp 300 as int16 (11 01 2C), fPropertyBonus 1.5
//      (24 3F C0 00 00), iSucRate 100 (30 64), fPriceBonus 0.0
//      (44 00 00 00 00), fSellBonus 1.25 (54 3F A0 00 00)
//   2: iLvl 2 (00 02), iExp 70000 as int32 (12 00 01 11 70), 2.0
//      (24 40 00 00 00), -1 (30 FF), 0.5 (44 3F 00 00 00), 1.0
//      (54 3F 80 00 00)
const char* const kEquipLevelFile =
    "08 00 02"
    "  00 01 1A 00 01 11 01 2C 24 3F C0 00 00 30 64 44 00 00 00 00 54 3F A0 00 00 0B"
    "  00 02 1A 00 02 12 00 01 11 70 24 40 00 00 00 30 FF 44 3F 00 00 00 54 3F 80 00 00 0B";

TEquipLvl level(int lvl, int exp, float property, int success, float price, float sell) {
  TEquipLvl r;
  r.iLvl = lvl;
  r.iExp = exp;
  r.fPropertyBonus = property;
  r.iSucRate = success;
  r.fPriceBonus = price;
  r.fSellBonus = sell;
  return r;
}

TEST(TableWriter, WritesTheFileWorkedOutByHand) {
  zeltest::TableRows<ClientDataTable::TDEquipLevel> rows;
  rows[2] = level(2, 70000, 2.0f, -1, 0.5f, 1.0f);
  rows[1] = level(1, 300, 1.5f, 100, 0.0f, 1.25f);
  EXPECT_EQ(toHex(zeltest::tableFileBytes<ClientDataTable::TDEquipLevel>(rows)), toHex(hex(kEquipLevelFile)));
}

TEST(TableWriter, TheSearcherReadsTheFileWorkedOutByHand) {
  zeltest::TableRoot tables;
  zelframe::DBSearcher::destroyInstance();
  ASSERT_TRUE(tables.writeBytes("equip/equip_level.d", hex(kEquipLevelFile)));
  zelframe::DBSearcher* db = zelframe::DBSearcher::sharedInstance();
  TEquipLvl* one = db->searchEquipLvl(1);
  TEquipLvl* two = db->searchEquipLvl(2);
  ASSERT_TRUE(one && two);
  EXPECT_EQ(*one, level(1, 300, 1.5f, 100, 0.0f, 1.25f));
  EXPECT_EQ(*two, level(2, 70000, 2.0f, -1, 0.5f, 1.0f));
  EXPECT_EQ(db->searchEquipLvl(3), nullptr);
  zelframe::DBSearcher::destroyInstance();
}

TEST(TableWriter, NamesRangeAndIdFiles) {
  zeltest::TableRoot tables;
  zeltest::TableRows<ClientDataTable::TDErrorInfo> rows;
  for (int code = 0; code < 25; ++code) rows[code].iID = code;
  ASSERT_TRUE((tables.writeRanges<ClientDataTable::TDErrorInfo>("errorinfo/", rows, 0, 10, 3)));
  ASSERT_TRUE((tables.writeIdFile<ClientDataTable::TDErrorInfo>("errorinfo/", 7, {{7, rows[7]}})));
  struct {
    const char* name;
    int from, to;
  } files[] = {{"0_9.d", 0, 9}, {"10_19.d", 10, 19}, {"20_29.d", 20, 24}, {"7.d", 7, 7}};
  for (const auto& f : files) {
    std::vector<uint8_t> got;
    ASSERT_TRUE(zeltest::readFileBytes(tables.path(std::string("errorinfo/") + f.name), got)) << f.name;
    zeltest::TableRows<ClientDataTable::TDErrorInfo> part(rows.lower_bound(f.from), rows.upper_bound(f.to));
    EXPECT_EQ(got, zeltest::tableFileBytes<ClientDataTable::TDErrorInfo>(part)) << f.name;
  }
}

}  // namespace
