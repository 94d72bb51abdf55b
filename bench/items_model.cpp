// The items model's rebuild of 500 held items, each with five content
// entries and half of them described by the server's configuration list
// (the others by the item table), against std::stable_sort of the same
// 500 display records by the model's own order; and the same at 100 times
// the size. The warm figure refills the last rebuild's records; the first
// (NAME-first) is a new model's first rebuild (the best of three new
// models, the tables already read), against the same reference.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_report.h"
#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ShopScene/model/ItemsModel.h"
#include "support/table/TableWriter.h"

using namespace zelframe;
namespace G = GameSvrClientProto;

namespace {

const int kItems = 500;
const int kContents = 5;
const int kFirstItem = 70000;

// Rebuilds `items` held items and reports the rebuild against sorting the
// same records; false when the model lost items.
bool measure(const char* name, int items) {
  zeltest::TableRoot tables;
  zeltest::TableRows<ClientDataTable::TDItem> rows;
  ItemsData& data = DataCenter::sharedDataCenter()->itemsDataSource.getData();
  data = ItemsData();
  for (int i = 0; i < items; ++i) {
    const int id = kFirstItem + int((long(i) * 7919) % items);  // held out of order
    GameDBConfigProto::TItem row;
    row.iID = id;
    row.sName = "item" + std::to_string(id);
    row.sDesc = "an item of the bench";
    row.iIcon = id;
    row.iQuality = i % 4;
    row.iType = i % 6;
    row.iType2 = 1;
    row.iShow = 1;
    rows[id] = row;
    G::TUserItemInfo held;
    held.iItemID = id;
    held.iCount = 1 + i % 9;
    data.vecItems.push_back(held);
    if (i % 2 == 0) {
      G::TItemBriefCfgInfo cfg;
      cfg.iID = id;
      cfg.sName = row.sName;
      cfg.sDesc = row.sDesc;
      cfg.iIcon = id;
      cfg.iQuality = row.iQuality;
      cfg.iType = row.iType;
      cfg.iType2 = 1;
      cfg.iShow = 1;
      cfg.iItemID = -1;
      cfg.iItemNum = -1;
      data.vecItemBriefCfgInfo.push_back(cfg);
    }
    ItemsDetailInfo detail;
    detail.iItemId = id;
    for (int c = 0; c < kContents; ++c) {
      ShopSvrClientProto::TGoodsBriefInfo g;
      g.iGoodsType = 5;
      g.iGoods = 1 + c;
      g.iCount = 100 * (c + 1);
      g.sName = "currency";
      detail.vecGoodsBriefInfo.push_back(g);
    }
    data.vecItemsDetail.push_back(detail);
  }
  tables.writeFile<ClientDataTable::TDItem>("item.d", rows);
  // The contents' currencies have their rows, as in a run.
  zeltest::TableRows<ClientDataTable::TDCurrency> currencies;
  for (int c = 1; c <= kContents; ++c) {
    GameDBConfigProto::TCurrency row;
    row.iID = c;
    row.iIcon = c;
    row.sName = "currency" + std::to_string(c);
    currencies[c] = row;
  }
  tables.writeFile<ClientDataTable::TDCurrency>("currency.d", currencies);
  DBSearcher::destroyInstance();
  const int rounds = std::max(1, 20 * 500 / items);
  long sink = 0;
  double rebuild, first = 1e30;
  std::vector<ItemsParam> records;
  {
    {
      ItemsModel reader;  // the tables read, untimed
      reader.convertWyz2UiData(nullptr);
    }
    for (int i = 0; i < 3; ++i) {
      ItemsModel fresh;
      const auto t0 = std::chrono::steady_clock::now();
      fresh.convertWyz2UiData(nullptr);
      first = std::min(first, zelbench::msSince(t0) / 1000);
      sink += fresh.getAllItems().back().itemInfo.iItemID;
    }
    ItemsModel model;
    rebuild = zelbench::bestSeconds([&] {
      for (int r = 0; r < rounds; ++r) {
        model.convertWyz2UiData(nullptr);
        sink += model.getAllItems().back().itemInfo.iItemID;
      }
    });
    records = model.getAllItems();
  }
  // The same records in the order the data centre holds them.
  std::map<int, const ItemsParam*> byId;
  for (const ItemsParam& p : records) byId.emplace(p.itemInfo.iItemID, &p);
  std::vector<ItemsParam> held;
  for (const G::TUserItemInfo& h : data.vecItems) {
    auto it = byId.find(h.iItemID);
    if (it != byId.end()) held.push_back(*it->second);
  }
  // Fresh unsorted copies each run, made outside the timing.
  std::vector<std::vector<ItemsParam>> copies;
  double sorting = 1e30;
  for (int run = 0; run < 3; ++run) {
    copies.assign(rounds, held);
    const auto t0 = std::chrono::steady_clock::now();
    for (std::vector<ItemsParam>& v : copies) {
      std::stable_sort(v.begin(), v.end(), &ItemsModel::compare);
      sink += v.back().itemInfo.iItemID;
    }
    sorting = std::min(sorting, zelbench::msSince(t0) / 1000);
  }
  if (sink == 42) std::printf("\n");
  if (records.size() != static_cast<size_t>(items)) return false;
  const std::string ref = "std::stable_sort of the same " + std::to_string(items) + " records";
  zelbench::report(name, rebuild * 1e6 / rounds, "us/rebuild", rebuild / sorting, ref.c_str());
  const std::string firstName = std::string(name) + "-first";
  zelbench::report(firstName.c_str(), first * 1e6, "us/rebuild", first / (sorting / rounds), ref.c_str());
  return true;
}

}  // namespace

int main() {
  if (!zelbench::wanted("items-model")) return 0;
  // At the demo's size and at 100 times it.
  if (!measure("items-model", kItems)) return zelbench::missing("items-model", "the model lost items");
  if (!measure("items-model-100x", 100 * kItems))
    return zelbench::missing("items-model-100x", "the model lost items");
  DataCenter::destroy();
  DBSearcher::destroyInstance();
  return 0;
}
