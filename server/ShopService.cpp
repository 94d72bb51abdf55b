#include "server/ShopService.h"

#include <algorithm>

#include "client/Protocol/Messages.h"
#include "server/GameTestServer.h"
#include "server/HeroTables.h"
#include "server/ResultCodes.h"
#include "server/RunServices.h"
#include "server/PVPService.h"
#include "server/PlayerWorld.h"
#include "server/RewardBag.h"
#include "server/WireText.h"

namespace zeltest {

namespace {

namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;

const int kPackMall = 105, kEmptyPackMall = 106;
// Goods sold a limited number of units.
const int kLimitedMall = 104;
const int kGuanYu = 101;

G::TShopGoodsInfo shopGood(int mall, int kind, int id, const char* name, int currency, int price,
                           int disPrice, int secs, int vip, int num) {
  G::TShopGoodsInfo g;
  g.iMallID = mall;
  g.iGoodsType = kind;
  g.iGoods = id;
  g.sName = wireText(name);
  g.iCurryType = currency;
  g.iPrice = price;
  g.iDisPrice = disPrice;
  g.sDesc = wireText(std::string(name) + "，商城有售");
  g.iLeftCanBuySecs = secs;
  g.iLimiteVipLev = vip;
  g.iNum = num;
  return g;
}

G::TShopGoodsInfo shopPack(G::TShopGoodsInfo g, int icon) {
  g.stMallItemCfgInfo.iIcon = icon;
  g.stMallItemCfgInfo.iQuality = 3;
  g.stMallItemCfgInfo.iType = 1;
  g.stMallItemCfgInfo.iType2 = 1;
  g.stMallItemCfgInfo.iShow = 1;
  g.stMallItemCfgInfo.sName = g.sName;
  g.stMallItemCfgInfo.sDesc = g.sDesc;
  return g;
}

// An item's picture and quality, as the item's mall record gives them.
G::TShopGoodsInfo shopItem(G::TShopGoodsInfo g, int icon, int quality) {
  g.stMallItemCfgInfo.iIcon = icon;
  g.stMallItemCfgInfo.iQuality = quality;
  g.stMallItemCfgInfo.iType = 1;
  g.stMallItemCfgInfo.iShow = 1;
  g.stMallItemCfgInfo.sName = g.sName;
  g.stMallItemCfgInfo.sDesc = g.sDesc;
  return g;
}

S::TGoodsBriefInfo shopBrief(int kind, int id, const char* name, int count) {
  S::TGoodsBriefInfo b;
  b.iGoodsType = kind;
  b.iGoods = id;
  b.sName = wireText(name);
  b.sDesc = wireText(name);
  b.iCount = count;
  return b;
}

// The figure a shop's price of `currency` is paid from.
int* shopBalance(G::TGameLoginUserInfo& u, int currency) { return G::wallet::paidFigure(u, currency); }

// `count` is one goodsUnits accepts.
void addShopGood(G::TGameLoginUserInfo& u, const G::TShopGoodsInfo& g, int count) {
  const int units = goodsUnits(g, count);
  // A currency goes to the wallet by the one rule; everything else is the
  // goods' bag (whose wash item the bag gives to the lord's record).
  if (g.iGoodsType == 5) {
    addCurrency(u, g.iGoods, units);
    return;
  }
  G::TRewardBag bag = goodsBag(g, count);
  giveRewardBag(bag, u);
}

int heldItemCount(const G::TGameLoginUserInfo& u, int id) {
  for (const G::TUserItemInfo& i : u.vecItemInfo)
    if (i.iItemID == id) return i.iCount;
  return 0;
}

// The hire kinds: mall id, name, currency, price, free hires a day.
struct ShopHireKind {
  int mall;
  const char* name;
  int currency, price, free;
};
// Every kind is paid in ingots: the hire's reply carries the ingot balance
// alone, so a kind paid in another currency would leave the client's stale.
const ShopHireKind kShopHireKinds[] = {
    {1, "铜牌纳贤", 2, ShopService::kCopperPrice, ShopService::kCopperFree},
    {2, "银牌纳贤", 2, 100, 1},
    {3, "金牌纳贤", 2, 300, 1}};
// Heads previewed and hired: gold and silver heroes by turns, copper souls.
const int kShopGoldHeroes[] = {110, 112, 109, 111};
const int kShopSilverHeroes[] = {105, 106, 107, 108};
// The souls of these generals, as the soul table numbers them.
const int kShopCopperGenerals[] = {101, 104, 107};
int copperSoul(int turn) { return herotables::soulOf(kShopCopperGenerals[turn % 3]); }

// The copper kind hires souls: its card previews the generals the first two
// recruit.
std::vector<int> copperPreview() { return {kShopCopperGenerals[0], kShopCopperGenerals[1]}; }

const ShopHireKind* shopHireKind(int mall) {
  for (const ShopHireKind& k : kShopHireKinds)
    if (k.mall == mall) return &k;
  return nullptr;
}

}  // namespace

S::TShopGainSageListRsp ShopService::hireList(std::time_t now) {
  S::TShopGainSageListRsp rsp;
  rsp.iReturn = m_error;
  if (m_error != 0) return rsp;
  if (m_goldFreeAt == 0) m_goldFreeAt = now + kGoldWait;
  for (const ShopHireKind& k : kShopHireKinds) {
    S::TShopGainSageInfo info;
    info.iMallID = k.mall;
    info.sName = wireText(k.name);
    info.iCurryType = k.currency;
    info.iPrice = k.price;
    info.sDesc = wireText(std::string(k.name) + "，招募英雄");
    info.iTotalFreeTimes = k.free;
    info.iNowUsedFreeTimes = m_freeUsed[k.mall];
    info.iLeftFreeDoSageSecs =
        k.mall == 3 ? static_cast<int>(std::max<std::time_t>(0, m_goldFreeAt - now)) : 0;
    rsp.vecShopGainSageInfo.push_back(info);
  }
  rsp.iListValue = 0;
  rsp.iHireExtra = kPreviewHeads;
  rsp.stGainShowedHeroInfo.vecGoldGainedHeroIds = {kShopGoldHeroes[0], kShopGoldHeroes[1]};
  rsp.stGainShowedHeroInfo.vecSliverGainedHeroIds = {kShopSilverHeroes[0], kShopSilverHeroes[1]};
  rsp.stGainShowedHeroInfo.vecCopperGainedHeroIds = copperPreview();
  return rsp;
}

S::TShopGainSageDoRsp ShopService::hire(const S::TShopGainSageDoReq& req, G::TGameLoginUserInfo& u,
                                        std::time_t now) {
  S::TShopGainSageDoRsp rsp;
  rsp.iUin = u.iUin;
  rsp.iIngotLeftAmount = -1;
  rsp.iHireValue = req.iMallID;
  if (req.iUin != u.iUin) {
    rsp.iReturn = G::E_SVR_RET_USER_INDENTITY_FAIL;
    return rsp;
  }
  const ShopHireKind* kind = shopHireKind(req.iMallID);
  if (!kind) {
    rsp.iReturn = G::E_SVR_RET_PARA_ERROR;
    return rsp;
  }
  if (m_goldFreeAt == 0) m_goldFreeAt = now + kGoldWait;
  const bool waiting = kind->mall == 3 && m_goldFreeAt > now;
  const bool free = !waiting && m_freeUsed[kind->mall] < kind->free;
  if (free) {
    ++m_freeUsed[kind->mall];
    if (kind->mall == 3) m_goldFreeAt = now + kGoldWait;
  } else {
    int* wallet = shopBalance(u, kind->currency);
    if (!wallet) {
      rsp.iReturn = G::E_SVR_RET_THIS_CURRENCY_NOT_SUPPORT;
      return rsp;
    }
    if (*wallet < kind->price) {
      rsp.iReturn = results::shortOf(kind->currency);
      return rsp;
    }
    *wallet -= kind->price;
    if (kind->currency == 2) rsp.iIngotLeftAmount = *wallet;
  }
  const int turn = m_hired[kind->mall]++;
  G::TShopGoodsInfo got;
  got.iNum = 1;
  if (kind->mall == 1) {
    got.iGoodsType = 1;
    got.iGoods = copperSoul(turn);
    addShopGood(u, got, 1);
    G::TUserHeroSoul s;
    s.iSoulID = got.iGoods;
    s.iCount = 1;
    rsp.vecUserHeroSoul.push_back(s);
  } else {
    got.iGoodsType = 0;
    got.iGoods = kind->mall == 3 ? kShopGoldHeroes[turn % 4] : kShopSilverHeroes[turn % 4];
    addShopGood(u, got, 1);
    rsp.vecGameHerosInfo.push_back(u.vecGameHerosInfo.back());
  }
  rsp.iHireValue2 = m_freeUsed[kind->mall];
  rsp.iHireValue3 = kind->mall == 3 ? static_cast<int>(std::max<std::time_t>(0, m_goldFreeAt - now)) : 0;
  rsp.iHireExtra = kPreviewHeads;
  rsp.stGainShowedHeroInfo.vecGoldGainedHeroIds = {kShopGoldHeroes[0], kShopGoldHeroes[1]};
  rsp.stGainShowedHeroInfo.vecSliverGainedHeroIds = {kShopSilverHeroes[0], kShopSilverHeroes[1]};
  rsp.stGainShowedHeroInfo.vecCopperGainedHeroIds = copperPreview();
  rsp.iReturn = 0;
  return rsp;
}

std::vector<G::TShopGoodsInfo> ShopService::goods() {
  return {shopGood(101, 0, 101, "关羽", 2, 300, -1, -1, 0, 1),
          shopItem(shopGood(107, 4, rewardbag::kWashItem, rewardbag::kWashItemName, 1, 2000, -1, -1, 1, 2),
                   rewardbag::kWashItem, 2),
          shopGood(102, 1, herotables::soulOf(kGuanYu), "关羽魂魄", 1, 5000, 4000, -1, 0, 5),
          shopGood(103, 2, 500, "青龙刀", 1, 8000, -1, kShortSale, 0, 1),
          shopGood(kLimitedMall, 3, 40001, "烈火诀", 2, 120, 60, -1, 0, 1),
          shopPack(shopGood(kPackMall, 4, 60001, "新手礼包", 2, 50, 30, -1, 0, 1), 60005),
          shopPack(shopGood(kEmptyPackMall, 4, 60002, "空礼包", 1, 100, -1, -1, 0, 1), 60002),
          shopGood(108, 5, 3, "粮草", 1, 1000, -1, -1, 0, 50),
          shopItem(shopGood(109, 4, 60003, "过期道具", 1, 10, 0, 0, 0, 1), 60003, 0)};
}

std::string ShopService::vipGiftName(int level) { return "VIP" + std::to_string(level) + "礼包"; }

std::vector<S::TGoodsBriefInfo> ShopService::vipPackContents(int level) {
  return {shopBrief(5, 2, "金条", 10 * (level + 1)),
          shopBrief(1, herotables::soulOf(kGuanYu), "关羽魂魄", level + 1)};
}

std::vector<G::TShopGoodsInfo> ShopService::vipGifts() {
  std::vector<G::TShopGoodsInfo> out;
  for (int level = 0; level <= kMaxVip; ++level) {
    const std::string name = vipGiftName(level);
    out.push_back(shopPack(shopGood(200 + level, 4, vipPackItem(level), name.c_str(), 2, 100 * (level + 1),
                                    level ? 80 * level : -1, -1, level, 1),
                           60006));
  }
  return out;
}

S::TShopGoodsListRsp ShopService::list(std::time_t now) {
  S::TShopGoodsListRsp rsp;
  rsp.iReturn = m_error;
  if (m_error != 0) return rsp;
  if (m_listedAt == 0) m_listedAt = now;
  const int elapsed = static_cast<int>(now - m_listedAt);
  for (G::TShopGoodsInfo g : goods()) {
    if (g.iLeftCanBuySecs > 0) g.iLeftCanBuySecs = std::max(0, g.iLeftCanBuySecs - elapsed);
    rsp.vecShopGoods.push_back(g);
  }
  rsp.vecShopGoodsExtra = vipGifts();
  return rsp;
}

S::TQueryGoodsDetailRsp ShopService::contents(int mallId) const {
  S::TQueryGoodsDetailRsp rsp;
  rsp.iMallID = mallId;
  if (mallId == kPackMall) {
    rsp.vecGoodsBriefInfo = {shopBrief(5, 1, "银两", 5000), shopBrief(2, 500, "青龙刀", 1),
                             shopBrief(7, 503, "兵器碎片", 3)};
  } else if (mallId >= 200 && mallId <= 200 + kMaxVip) {
    rsp.vecGoodsBriefInfo = vipPackContents(mallId - 200);
  } else if (mallId != kEmptyPackMall) {
    rsp.iReturn = G::E_SVR_RET_DROPGOODS_NULL;
  }
  return rsp;
}

S::TBuyShopGoodsRsp ShopService::buy(const S::TBuyShopGoodsReq& req, G::TGameLoginUserInfo& u,
                                     std::time_t now) {
  S::TBuyShopGoodsRsp rsp;
  rsp.iUin = u.iUin;
  rsp.iMallID = req.iMallID;
  rsp.iBuyType = req.iBuyType;
  rsp.iLeftCurrency = -1;
  rsp.iBuyExtra = -1;
  if (req.iUin != u.iUin) {
    rsp.iReturn = G::E_SVR_RET_USER_INDENTITY_FAIL;
    return rsp;
  }
  const std::vector<G::TShopGoodsInfo> all = req.iBuyType == kBuyVipGift ? vipGifts() : goods();
  const G::TShopGoodsInfo* g = nullptr;
  for (const G::TShopGoodsInfo& x : all)
    if (x.iMallID == req.iMallID) g = &x;
  const int count = req.iNum > 0 ? req.iNum : 1;
  if (!g) {
    rsp.iReturn = G::E_SVR_RET_ITEM_NOT_EXIST;
    return rsp;
  }
  if (goodsUnits(*g, count) < 0) {
    rsp.iReturn = G::E_SVR_RET_ITEM_NUM_LIMIT;
    return rsp;
  }
  const int elapsed = static_cast<int>(now - (m_listedAt ? m_listedAt : now));
  int* wallet = shopBalance(u, g->iCurryType);
  const long long price = static_cast<long long>(g->iDisPrice == -1 ? g->iPrice : g->iDisPrice) * count;
  const bool limited = g->iMallID == kLimitedMall;
  if (g->iLeftCanBuySecs == 0 || (g->iLeftCanBuySecs > 0 && elapsed >= g->iLeftCanBuySecs)) {
    rsp.iReturn = G::E_SVR_RET_GOODS_OFFSHELF;
  } else if (limited && m_sold[g->iMallID] + count > kStock) {
    rsp.iReturn = G::E_SVR_RET_GOODS_EXED;
  } else if (!wallet) {
    rsp.iReturn = G::E_SVR_RET_THIS_CURRENCY_NOT_SUPPORT;
  } else if (*wallet < price) {
    rsp.iReturn = results::shortOf(g->iCurryType);
  } else {
    *wallet -= static_cast<int>(price);
    // The reply carries what was given, with the new instances' ids, so
    // that the client holds what the world holds.
    rsp.stRewardBag = goodsBag(*g, count);
    giveRewardBag(rsp.stRewardBag, u);
    m_sold[g->iMallID] += count;
    rsp.iLeftCurrency = *wallet;
    if (limited) rsp.iBuyExtra = kStock - m_sold[g->iMallID];
  }
  rsp.iNum = req.iBuyType == kBuyVipGift ? heldItemCount(u, g->iGoods) : count;
  return rsp;
}

S::TShopGoodsListRsp ShopService::listRule(const S::TShopGoodsListReq&) { return list(std::time(nullptr)); }

S::TQueryGoodsDetailRsp ShopService::contentsRule(const S::TQueryGoodsDetailReq& req) {
  return contents(req.iMallID);
}

S::TShopGainSageListRsp ShopService::hireListRule(const S::TShopGainSageListReq&) {
  return hireList(std::time(nullptr));
}

S::TShopGainSageDoRsp ShopService::hireRule(const S::TShopGainSageDoReq& req, G::TGameLoginUserInfo& u) {
  return hire(req, u, std::time(nullptr));
}

S::TBuyShopGoodsRsp ShopService::buyRule(const S::TBuyShopGoodsReq& req, G::TGameLoginUserInfo& u) {
  return buy(req, u, std::time(nullptr));
}

void ShopService::install(GameTestServer& server, PurchaseRouter& purchases) {
  ServiceRules rules(server, &m_world, this);
  rules.serve<msg::ShopGoodsList>(&ShopService::listRule);
  rules.serve<msg::ShopGoodsDetail>(&ShopService::contentsRule);
  rules.serve<msg::ShopGainSageList>(&ShopService::hireListRule);
  rules.serve<msg::ShopGainSageDo>(&ShopService::hireRule);
  rules.own(purchases, kBuyGoods, &ShopService::buyRule);
  rules.own(purchases, kBuyVipGift, &ShopService::buyRule);
}

void ShopService::install(RunServices& run) { install(run.server(), run.purchases()); }

ZEL_RUN_SERVICE(ShopService)

}  // namespace zeltest
