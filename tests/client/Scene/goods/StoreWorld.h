// The shop's world with the store's rows: named currencies, a container,
// a key item and its lock, ore, the washing item and the fragments, so that
// reward bags and uses can be followed by name.
#pragma once
#include <string>

#include "client/Protocol/ServerResult.h"
#include "tests/client/Scene/ShopScene/ShopWorld.h"

namespace zeltest {

namespace storeworld {

namespace db = GameDBConfigProto;

const int kOre = 5001, kChest = 900, kLockedChest = 910, kKey = 7001, kRenameItem = 920;
const int kPouchShard = 90504;  // the local server's pouch gives it
const int kSilverHeld = 200;

inline db::TItem storeItem(int id, const char* name, int type, int type2, int keyId, int keyCount) {
  db::TItem i = shopworld::item(id, type, id / 10, 1);
  i.sName = name;
  i.sDesc = std::string(name) + " desc";
  i.iType2 = type2;
  i.iItemID = keyId;
  i.iItemNum = keyCount;
  i.iConition0 = -1;
  i.iConition1 = 5;
  return i;
}

}  // namespace storeworld

class StoreWorld : public ShopWorld {
 public:
  StoreWorld() {
    using namespace storeworld;
    using namespace ClientDataTable;
    TableRows<TDCurrency> currencies;
    const char* names[] = {"", "silver", "ingot", "forage", "orders", "exp", "prestige"};
    for (int id = 1; id <= 6; ++id) {
      db::TCurrency c;
      c.iID = id;
      c.iIcon = 100 + id;
      c.sName = names[id];
      currencies[id] = c;
    }
    tables.writeFile<TDCurrency>("currency.d", currencies);
    tables.writeFile<TDItem>("item.d", {{61000, storeItem(61000, "wash", 3, 0, -1, -1)},
                                        {kOre, storeItem(kOre, "ore", 2, 0, -1, -1)},
                                        {kChest, storeItem(kChest, "chest", 1, 1, -1, -1)},
                                        {kLockedChest, storeItem(kLockedChest, "locked", 1, 1, kKey, 2)},
                                        {kKey, storeItem(kKey, "key", 2, 0, -1, -1)},
                                        {kRenameItem, storeItem(kRenameItem, "rename", 5, 0, -1, -1)}});
    db::TErrorInfo keyMissing;
    keyMissing.iID = 102;
    keyMissing.sErrorDesc = "need %s";
    db::TErrorInfo noItem;
    noItem.iID = GameSvrClientProto::E_SVR_RET_ITEM_NOT_EXIST;
    noItem.sErrorDesc = "no item %d";
    tables.writeRangeFile<TDErrorInfo>("errorinfo/", 1, 200, {{102, keyMissing}, {noItem.iID, noItem}});
    // The heroes' fragment and the one the local server's pouch gives, of
    // the heroes' sword.
    db::TEquipDebris shard, pouchShard;
    shard.iID = 700;
    shard.iQuality = 1;
    shard.iEquipID = 500;
    pouchShard = shard;
    pouchShard.iID = kPouchShard;
    pouchShard.sName = "pouch shard";
    tables.writeFile<TDEquipDebris>("equipdebris.d", {{700, shard}, {kPouchShard, pouchShard}});
    zelframe::DBSearcher::destroyInstance();
    zelframe::MainData& main = zelframe::DataCenter::sharedDataCenter()->mainCityDataSource.getData();
    main.iSilverBalance = kSilverHeld;
    main.iIngotLeftAmount = 10;
  }
};

}  // namespace zeltest
