// The shop model's conversion of 200 goods and 50 VIP gifts of five
// contents each into display records, against copying the same two
// vectors of server records; and the same at 100 times the size.
#include <algorithm>
#include <string>
#include <vector>

#include "bench_report.h"
#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ShopScene/ShopModel.h"
#include "support/table/TableWriter.h"

using namespace zelframe;

namespace {

const int kShopGoods = 200;
const int kShopGifts = 50;
const int kShopContents = 5;
const int kShopGenerals = 20;

GameSvrClientProto::TShopGoodsInfo benchGood(int mall, int kind, int id) {
  GameSvrClientProto::TShopGoodsInfo g;
  g.iMallID = mall;
  g.iGoodsType = kind;
  g.iGoods = id;
  g.sName = "good" + std::to_string(mall);
  g.sDesc = "a good of the shop, number " + std::to_string(mall);
  g.iCurryType = 1 + mall % 2;
  g.iPrice = 100 + mall;
  g.iDisPrice = mall % 3 ? -1 : 50;
  g.iLeftCanBuySecs = mall % 4 ? -1 : 3600;
  g.iNum = 1 + mall % 5;
  g.stMallItemCfgInfo.iIcon = 60001 + mall % 6;
  g.stMallItemCfgInfo.iQuality = mall % 4;
  return g;
}

}  // namespace

int main() {
  if (!zelbench::wanted("shop-model")) return 0;
  zeltest::TableRoot tables;
  zeltest::TableRows<ClientDataTable::TDGeneral> generals;
  for (int g = 1; g <= kShopGenerals; ++g) {
    GameDBConfigProto::TGeneral row;
    row.iID = g;
    row.iQuality = g % 4;
    row.iIcon = g;
    generals[g] = row;
  }
  tables.writeRangeFile<ClientDataTable::TDGeneral>("general/", 1, 999, generals);
  zeltest::TableRows<ClientDataTable::TDCurrency> currencies;
  for (int c = 1; c <= 6; ++c) {
    GameDBConfigProto::TCurrency row;
    row.iID = c;
    row.iIcon = c;
    currencies[c] = row;
  }
  tables.writeFile<ClientDataTable::TDCurrency>("currency.d", currencies);
  zeltest::TableRows<ClientDataTable::TDItem> items;
  for (int i = 60001; i <= 60006; ++i) {
    GameDBConfigProto::TItem row;
    row.iID = i;
    row.iIcon = i;
    row.iQuality = i % 4;
    row.sName = "item" + std::to_string(i);
    items[i] = row;
  }
  tables.writeFile<ClientDataTable::TDItem>("item.d", items);
  DBSearcher::destroyInstance();

  // At the demo's size and at 100 times it, each against the same copy.
  for (const int scale : {1, 100}) {
    const std::string name = scale == 1 ? "shop-model" : "shop-model-100x";
    ShopData& data = DataCenter::sharedDataCenter()->shopDataSource.getData();
    data = ShopData();
    // Heroes, currencies and items, as a shop sells them.
    const int kinds[] = {0, 4, 5, 4};
    for (int i = 0; i < kShopGoods * scale; ++i) {
      const int kind = kinds[i % 4];
      data.vecShopGoodsInfo.push_back(benchGood(1000 + i, kind,
                                                kind == 0   ? 1 + i % kShopGenerals
                                                : kind == 5 ? 1 + i % 6
                                                            : 60001 + i % 6));
    }
    for (int i = 0; i < kShopGifts * scale; ++i) {
      GameSvrClientProto::TShopGoodsInfo g = benchGood(1000 + kShopGoods * scale + i, 4, 60001 + i % 6);
      g.iLimiteVipLev = 1 + i % 10;
      data.vecShopVipGiftsInfo.push_back(g);
      GoodDetailInfo d;
      d.iMallID = g.iMallID;
      for (int c = 0; c < kShopContents; ++c) {
        ShopSvrClientProto::TGoodsBriefInfo b;
        b.iGoodsType = c % 2 ? 5 : 4;
        b.iGoods = c % 2 ? 1 + c : 60001 + c;
        b.sName = "content" + std::to_string(c);
        b.sDesc = "what the pack holds";
        b.iCount = 1 + c;
        d.vecGoodsBriefInfo.push_back(b);
      }
      data.vecGoodsDetailInfo.push_back(d);
    }
    const int rounds = std::max(1, 20 / scale);
    size_t sink = 0;
    double converted;
    {
      ShopModel model;
      converted = zelbench::bestSeconds([&] {
        for (int r = 0; r < rounds; ++r) {
          model.convertWyz2UiData(nullptr);
          sink += model.getShopVipGiftsData().back().shopItemsDetailInfo.size();
        }
      });
    }
    double copied = zelbench::bestSeconds([&] {
      for (int r = 0; r < rounds; ++r) {
        std::vector<GameSvrClientProto::TShopGoodsInfo> goods = data.vecShopGoodsInfo;
        std::vector<GameSvrClientProto::TShopGoodsInfo> gifts = data.vecShopVipGiftsInfo;
        sink += goods.size() + gifts.back().sName.size();
      }
    });
    if (sink == 0) return zelbench::missing(name.c_str(), "no records were made");
    const std::string ref =
        "copying the two record vectors of " + std::to_string((kShopGoods + kShopGifts) * scale) + " goods";
    zelbench::report(name.c_str(), converted / rounds * 1000.0, "ms", converted / copied, ref.c_str());
  }
  return 0;
}
