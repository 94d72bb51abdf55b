// The display records of goods: one good of the shop with what its row
// draws, and one entry of a gift pack's or a reward's contents. Every
// goods list and reward list passes these.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/script/toluaref.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/Wallet.h"

namespace zelframe {

// Kinds of goods (`iGoodsType` of goods and of content entries).
enum ShopGoodsKind {
  kGoodsHero = 0,
  kGoodsHeroSoul = 1,
  kGoodsEquipment = 2,
  kGoodsSkill = 3,
  kGoodsItem = 4,
  kGoodsCurrency = 5,
  kGoodsEquipmentDebris = 7,  // contents only
};

// Currency kinds (`iCurryType` of a good, `iID` of a currency row); the
// figure each is and which a reward moves are the wallet's rule
// (client/Protocol/Wallet.h).
enum ShopCurrencyKind {
  kCurrencySilver = GameSvrClientProto::wallet::kSilver,
  kCurrencyIngots = GameSvrClientProto::wallet::kIngots,
  kCurrencyForage = GameSvrClientProto::wallet::kForage,
  kCurrencyMilitaryOrders = GameSvrClientProto::wallet::kOrders,
  kCurrencyExperience = GameSvrClientProto::wallet::kExperience,
  kCurrencyHonour = 12,  // the honour exchange's price
};

// The figure a currency's balance is logged as (silver, ingots, grain,
// orders, honour); null for one the figures do not log.
const char* currencyFigure(int currency);
// What `units` of a goods (its kind and id) move among the figures, added
// into `moves` (figure -> move): an item's count (the washing item is the
// lord's pills), a currency's balance, a soul's, an equipment's pieces, a
// fragment's; a hero or a skill has no figure of a count.
void addGoodsMoves(std::map<std::string, long long>& moves, int kind, int goods, long long units);

struct TShopParaDetail {
  ShopSvrClientProto::TGoodsBriefInfo tGoodsBriefInfo;
  int iconID = 0;
  int quality = 0;

  TShopParaDetail();
  // Copies the brief record; icon and quality stay.
  void updateData(const ShopSvrClientProto::TGoodsBriefInfo& info);
};

// A model's goods are rebuilt on every change: a script's box of a freed
// one goes invalid.
struct TShopPara : zelscript::TrackedRecord {
  GameSvrClientProto::TShopGoodsInfo shopItemsInfo;
  std::vector<TShopParaDetail> shopItemsDetailInfo;
  int iconID = 0;
  int currencyIconID = 0;
  int quality = 0;
  int itype2 = -1;  // 1: a gift pack whose contents can be shown
  int iNumOwn = 0;

  TShopPara();
  // Copies the server record whole; the other fields stay.
  void updateData(const GameSvrClientProto::TShopGoodsInfo& info);
};

// Icon and quality of a content entry from the configuration tables, by
// its kind; other kinds leave both at what they were.
void searchShopParaDetailTables(TShopParaDetail* detail, const ShopSvrClientProto::TGoodsBriefInfo* info);

// Adds the item's configuration from the mall record that came with it,
// unless the list already describes that item.
void describeItemOnce(std::vector<GameSvrClientProto::TItemBriefCfgInfo>& cfgs, int itemId,
                      const GameSvrClientProto::TMallItemBriefCfgInfo& mall);

// The price a purchase pays: the discount price unless it is -1.
int shopGoodsPrice(const GameSvrClientProto::TShopGoodsInfo& info);

}  // namespace zelframe
