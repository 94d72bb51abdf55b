// The enemy territory model's merge after a fight: a won fight reply
// (18075) stored in the data centre's enemy record, whose notice brings the
// records of a 60-city table with the enemy's cities and the attack states
// of an attack with ten cities taken up to date; the median against
// decoding that reply's bytes.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "bench_report.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/TerritoryClient.h"
#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryModel.h"
#include "support/table/TableWriter.h"

using namespace zelframe;
namespace G = GameSvrClientProto;

namespace {

const int kMergeCities = 60, kMergeColumns = 10, kMergeTaken = 10, kMergeRounds = 400;

void writeMergeTables(const zeltest::TableRoot& tables) {
  zeltest::TableRows<ClientDataTable::TDTerritory> rows;
  for (int i = 0; i < kMergeCities; ++i) {
    GameDBConfigProto::TTerritory r;
    r.iID = 1001 + i;
    r.sName = "city";
    r.iType = i % 3 + 1;
    r.iMaxLevel = 10;
    r.iLevel = 1;
    std::string n;
    auto add = [&n](int id) { n += (n.empty() ? "" : "|") + std::to_string(id); };
    if (i >= kMergeColumns) add(1001 + i - kMergeColumns);
    if (i % kMergeColumns > 0) add(1000 + i);
    if (i % kMergeColumns < kMergeColumns - 1) add(1002 + i);
    if (i + kMergeColumns < kMergeCities) add(1001 + i + kMergeColumns);
    r.sNeighbours = n;
    r.sDefenceAdd = r.sTroopsAdd = r.sSilverOutput = r.sList35 = "1|2|3|4|5|6|7|8|9|10";
    rows[r.iID] = r;
  }
  tables.writeFile<ClientDataTable::TDTerritory>("territory.d", rows);
  zeltest::TableRows<ClientDataTable::TDCityLvl> levels;
  for (int l = 1; l <= 10; ++l) {
    GameDBConfigProto::TCityLvl row;
    row.iLvl = l;
    row.sName = "L" + std::to_string(l);
    levels[l] = row;
  }
  tables.writeFile<ClientDataTable::TDCityLvl>("citylvl.d", levels);
}

// The enemy holds every city; the first ten are taken.
void matchEverything() {
  TerritoryClient::TGetMatcherRsp rsp;
  for (int i = 0; i < kMergeCities; ++i) {
    TerritoryComm::TCity c;
    c.iGroupID = i / kMergeColumns + 1;
    c.iCityID = 1001 + i;
    c.iParam2 = 1 + i % 10;
    c.iCanPayTaxes = 10 * i;
    rsp.stMatcherInfo.mapCityGroup[c.iGroupID].iGroupID = c.iGroupID;
    rsp.stMatcherInfo.mapCityGroup[c.iGroupID].mapCity[c.iCityID] = c;
  }
  for (int i = 0; i < kMergeTaken; ++i) rsp.stMatcherInfo.vecParam4.push_back(1001 + i);
  rsp.iParam2 = 5000;
  DataCenter::sharedDataCenter()->enemyTerritoryDataSource.updateData(&rsp);
}

std::vector<unsigned char> fightReplyBytes() {
  G::TMatcherTerritoryFightRsp rsp;
  rsp.stFightSequence.iWin = 0;
  rsp.stCity.iGroupID = 2;
  rsp.stCity.iCityID = 1001 + kMergeTaken;
  rsp.stCity.iParam2 = 3;
  rsp.stRewardBag.mapCurrency[1] = 150;
  rsp.stRewardBag.mapCurrency[12] = 5;
  rsp.iParam3 = 90000;
  rsp.iParam4 = 300;
  rsp.iParam6 = 4000;
  rsp.stCaptureSumInfo.iParam0 = 1500;
  rsp.stCaptureSumInfo.iParam1 = 55;
  oyb::WyzWriter w;
  rsp.writeTo(w);
  return w.bytes();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  if (!zelbench::wanted("enemy-merge")) return 0;
  SystemManager sys;
  sys.setResPath(zeltest::TableRoot::kResPath);
  std::unique_ptr<zeltest::TableRoot> tables(new zeltest::TableRoot());
  writeMergeTables(*tables);
  ModelManager::sharedInstance();
  EnemyTerritoryModel* model = EnemyTerritoryModel::sharedInstance();
  if (model->cities().size() != size_t(kMergeCities))
    return zelbench::missing("enemy-merge", "the territory table holds no 60 cities");
  matchEverything();
  const std::vector<unsigned char> bytes = fightReplyBytes();
  EnemyTerritoryData& record = DataCenter::sharedDataCenter()->enemyTerritoryDataSource.getData();
  const std::vector<int> taken = record.vecTakenCityIds;

  using Clock = std::chrono::steady_clock;
  std::vector<double> decode, merge;
  int states = 0;
  for (int round = 0; round < kMergeRounds; ++round) {
    const Clock::time_point a = Clock::now();
    G::TMatcherTerritoryFightRsp rsp;
    oyb::WyzReader is(bytes.data(), bytes.size());
    rsp.readFrom(is);
    const Clock::time_point b = Clock::now();
    record.vecTakenCityIds = taken;  // the same attack each round
    DataCenter::sharedDataCenter()->enemyTerritoryDataSource.updateData(&rsp);
    const Clock::time_point c = Clock::now();
    decode.push_back(std::chrono::duration<double, std::micro>(b - a).count());
    merge.push_back(std::chrono::duration<double, std::micro>(c - b).count());
    states += model->searchCityInfoById(1001 + kMergeTaken)->enemyState;
  }
  if (states != kMergeRounds * E_ENEMY_TAKEN)
    return zelbench::missing("enemy-merge", "the fought city was not taken");
  const double m = median(merge), d = median(decode);
  zelbench::report("enemy-merge", m, "us", m / d, "decoding the 18075 reply");
  EnemyTerritoryModel::destroyInstance();
  ModelManager::destroyInstance();
  DataCenter::destroy();
  DBSearcher::destroyInstance();
  return 0;
}
