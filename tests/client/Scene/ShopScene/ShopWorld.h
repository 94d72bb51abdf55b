// The hero world with the shop's tables: items, currencies and a skill of a
// quality group, and the goods of one list as the server sends them.
#pragma once
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "support/heros/HeroWorld.h"

namespace zeltest {

namespace shopworld {

namespace gs = GameSvrClientProto;
namespace db = GameDBConfigProto;

inline gs::TShopGoodsInfo good(int mall, int kind, int id, int currency, int price, int disPrice = -1) {
  gs::TShopGoodsInfo g;
  g.iMallID = mall;
  g.iGoodsType = kind;
  g.iGoods = id;
  g.sName = "g" + std::to_string(mall);
  g.iCurryType = currency;
  g.iPrice = price;
  g.iDisPrice = disPrice;
  g.iLeftCanBuySecs = -1;
  g.iLimiteVipLev = 0;
  g.iNum = 1;
  return g;
}

inline ShopSvrClientProto::TGoodsBriefInfo brief(int kind, int id, int count) {
  ShopSvrClientProto::TGoodsBriefInfo b;
  b.iGoodsType = kind;
  b.iGoods = id;
  b.sName = "b" + std::to_string(id);
  b.iCount = count;
  return b;
}

inline db::TItem item(int id, int type, int icon, int quality) {
  db::TItem i;
  i.iID = id;
  i.iType = type;
  i.iIcon = icon;
  i.iQuality = quality;
  i.sName = "item" + std::to_string(id);
  i.iShow = 1;
  return i;
}

}  // namespace shopworld

class ShopWorld : public HeroWorld {
 public:
  ShopWorld() {
    using namespace shopworld;
    using namespace ClientDataTable;
    tables.writeFile<TDItem>("item.d", {{61000, item(61000, 3, 610, 4)},
                                        {200, item(200, 2, 20, 1)},
                                        {300, item(300, 2, 30, 2)},
                                        {900, item(900, 1, 90, 3)}});
    TableRows<TDCurrency> currencies;
    for (int id = 1; id <= 6; ++id) {
      db::TCurrency c;
      c.iID = id;
      c.iIcon = 100 + id;
      currencies[id] = c;
    }
    tables.writeFile<TDCurrency>("currency.d", currencies);
    // A skill whose group row gives its quality.
    db::TSkill s;
    s.iID = 40005;
    s.iLevel = 1;
    s.iIcon = 45;
    s.iGroup = 40001;
    tables.writeIdFile<TDSkill>("skilllvl/", 40005, {{1, s}});
    zelframe::DBSearcher::destroyInstance();
  }
};

}  // namespace zeltest
