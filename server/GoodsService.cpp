#include "server/GoodsService.h"

#include <algorithm>

#include "client/Protocol/HttpProto.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "client/Protocol/VKFriendBean.h"
#include "client/Protocol/VKFriendBeanReq.h"
#include "client/Protocol/WyzStream.h"
#include "server/GameTestServer.h"
#include "server/HeroTables.h"
#include "server/ResultCodes.h"
#include "server/RunServices.h"
#include "server/PVPService.h"
#include "server/PlayerWorld.h"
#include "server/RewardBag.h"
#include "server/ShopService.h"
#include "server/WireText.h"

namespace zeltest {

namespace {

namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;
namespace V = VKFriendBean;

const int kStoreHour = 3600;
// The treasure bag's souls recruit this general.
const int kBagSoulGeneral = 104;
const int kStoreDay = 86400;

struct StoreItem {
  int id, type, type2, icon, quality, combiner, asToast, keyId, keys;
  const char* name;
  const char* desc;
};

const StoreItem kStoreItems[] = {
    {GoodsService::kTreasureBag, 1, 1, 60005, 3, 1, -1, -1, -1, "百宝礼包",
     "打开可获得银两、金条、道具、装备、武将、技能、魂魄和碎片"},
    {GoodsService::kPouch, 1, 1, 60004, 2, -1, 5, -1, -1, "福祸锦囊", "福祸相依：可能破财，也可能得到洗髓丹"},
    {GoodsService::kLockedChest, 1, 1, 60006, 2, -1, -1, GoodsService::kKey, GoodsService::kKeysNeeded,
     "青铜宝箱", "需要两把青铜钥匙才能打开，内有军令"},
    {GoodsService::kKey, 0, 0, 60003, 1, -1, -1, -1, -1, "青铜钥匙", "用来打开青铜宝箱"},
    {60621, 0, 0, 60002, 2, -1, -1, -1, -1, "缘分锁", "锁定一个缘分，洗髓时不会失去；使用后前往主公信息"},
    {60610, 3, 0, 60004, 1, -1, -1, -1, -1, "普通传授丹", "武将传授时使用"},
    {60611, 4, 0, 60004, 3, -1, -1, -1, -1, "高级传授丹", "武将传授时使用，传授全部经验"},
};

// The shop's VIP gifts, held once bought: packs the store opens, of the
// contents the shop lists for them.
const std::vector<StoreItem>& vipPacks() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (int level = 0; level <= ShopService::kMaxVip; ++level)
      out.push_back(ShopService::vipGiftName(level));
    return out;
  }();
  static const std::vector<StoreItem> packs = [] {
    std::vector<StoreItem> out;
    for (int level = 0; level <= ShopService::kMaxVip; ++level)
      out.push_back({ShopService::vipPackItem(level), 1, 1, 60006, 3, -1, -1, -1, -1, names[level].c_str(),
                     "VIP礼包：打开可获得金条和魂魄"});
    return out;
  }();
  return packs;
}

// The level of a VIP pack; -1 for any other item.
int vipPackLevel(int id) {
  const int level = id - ShopService::vipPackItem(0);
  return level >= 0 && level <= ShopService::kMaxVip ? level : -1;
}

const StoreItem* storeItem(int id) {
  for (const StoreItem& i : kStoreItems)
    if (i.id == id) return &i;
  if (vipPackLevel(id) >= 0) return &vipPacks()[vipPackLevel(id)];
  return nullptr;
}

G::TItemBriefCfgInfo cfgOf(const StoreItem& i) {
  G::TItemBriefCfgInfo c;
  c.iID = i.id;
  c.iLevel = 1;
  c.iQuality = i.quality;
  c.sName = wireText(i.name);
  c.sDesc = wireText(i.desc);
  c.iIcon = i.icon;
  c.iType = i.type;
  c.iType2 = i.type2;
  c.iShow = 1;
  c.iItemID = i.keyId;
  c.iItemNum = i.keys;
  c.iConition0 = i.combiner;
  c.iConition1 = i.asToast;
  return c;
}

}  // namespace

bool GoodsService::itemCfg(int itemId, G::TItemBriefCfgInfo* cfg) {
  const StoreItem* i = storeItem(itemId);
  if (!i) return false;
  if (cfg) *cfg = cfgOf(*i);
  return true;
}

namespace {

G::TUserItemInfo itemOf(int id, int count) {
  G::TUserItemInfo i;
  i.iItemID = id;
  i.iCount = count;
  return i;
}

S::TGoodsBriefInfo briefOf(int kind, int id, const char* name, int count) {
  S::TGoodsBriefInfo b;
  b.iGoodsType = kind;
  b.iGoods = id;
  b.sName = wireText(name);
  b.iCount = count;
  return b;
}

int heldCount(const G::TGameLoginUserInfo& u, int id) {
  for (const G::TUserItemInfo& i : u.vecItemInfo)
    if (i.iItemID == id) return i.iCount;
  return 0;
}

void takeHeld(G::TGameLoginUserInfo& u, int id, int count) {
  for (auto it = u.vecItemInfo.begin(); it != u.vecItemInfo.end(); ++it) {
    if (it->iItemID != id) continue;
    it->iCount -= count;
    if (it->iCount <= 0) u.vecItemInfo.erase(it);
    return;
  }
}

template <typename T>
int nextStoreId(const std::vector<T>& list) {
  int id = 0;
  for (const T& x : list) id = std::max(id, x.iID);
  return id + 1;
}

// The bag into the player's lists; the instance ids of new pieces, heroes
// and skills are the player's next ones, and the bag names them so.
void addBag(G::TGameLoginUserInfo& u, G::TRewardBag& bag) {
  for (const auto& c : bag.mapCurrency) addCurrency(u, c.first, c.second);
  for (const G::TUserItemInfo& i : bag.vecItem) giveItem(u, i.iItemID, i.iCount);
  for (G::TEquipmentInfo& e : bag.vecEquip) {
    e.iID = nextStoreId(u.vecEquipmentInfo);
    u.vecEquipmentInfo.push_back(e);
  }
  for (G::TGameHeroInfo& h : bag.vecGeneral) {
    h.iID = nextStoreId(u.vecGameHerosInfo);
    u.vecGameHerosInfo.push_back(h);
  }
  for (G::TGameSkill& s : bag.vecSkill) {
    s.iID = nextStoreId(u.vecGameSkill);
    u.vecGameSkill.push_back(s);
  }
  for (const G::TUserHeroSoul& s : bag.vecSoul) {
    bool held = false;
    for (G::TUserHeroSoul& h : u.vecSoul)
      if (h.iSoulID == s.iSoulID) {
        h.iCount += s.iCount;
        held = true;
      }
    if (!held) u.vecSoul.push_back(s);
  }
  for (const G::TUserEquipDebris& d : bag.vecEquipDebris) {
    bool held = false;
    for (G::TUserEquipDebris& h : u.vecEquipDebris)
      if (h.iDebrisID == d.iDebrisID) {
        h.iCount += d.iCount;
        held = true;
      }
    if (!held) u.vecEquipDebris.push_back(d);
  }
}

G::TShopGoodsInfo giftGood(int mall, int kind, int id, const char* name, int count) {
  G::TShopGoodsInfo g;
  g.iMallID = mall;
  g.iGoodsType = kind;
  g.iGoods = id;
  g.sName = wireText(name);
  g.iCurryType = 2;
  g.iPrice = 0;
  g.iDisPrice = -1;
  g.iLeftCanBuySecs = -1;
  g.iLimiteVipLev = 0;
  g.iNum = count;
  if (const StoreItem* i = kind == 4 ? storeItem(id) : nullptr) {
    G::TMallItemBriefCfgInfo& m = g.stMallItemCfgInfo;
    m.iQuality = i->quality;
    m.iIcon = i->icon;
    m.iType2 = i->type2;
    m.iType = i->type;
    m.iShow = 1;
    m.iItemID = i->keyId;
    m.iItemNum = i->keys;
    m.iConition0 = i->combiner;
    m.iConition1 = i->asToast;
    m.iLevel = 1;
    m.sName = wireText(i->name);
    m.sDesc = wireText(i->desc);
    g.sDesc = m.sDesc;
  } else if (kind == 4 && id == GoodsService::kWashItem) {
    G::TMallItemBriefCfgInfo& m = g.stMallItemCfgInfo;
    m.iQuality = 4;
    m.iIcon = GoodsService::kWashItem;
    m.iType = 0;
    m.iType2 = 0;
    m.iShow = 1;
    m.sName = wireText(name);
    g.sDesc = wireText("主公洗髓时使用");
  } else {
    g.sDesc = wireText("系统赠送");
  }
  return g;
}

S::TGiftInboxInfo giftOf(const G::TShopGoodsInfo& g, int stamp) {
  S::TGiftInboxInfo i;
  i.stShopGoodsInfo = g;
  i.iGainGiftTimeStamp = stamp;
  return i;
}

}  // namespace

const char* const GoodsService::kGoodCode = "ZELGIFT000000001";
const char* const GoodsService::kNoReplyCode = "ZELNOREPLY000000";
const char* const GoodsService::kWrongCommandCode = "ZELWRONGCMD00000";

G::TRewardBag GoodsService::bagOf(int itemId) {
  G::TRewardBag bag;
  if (itemId == kTreasureBag) {
    bag.mapCurrency = {{1, 3000}, {2, 20}};
    bag.vecItem = {itemOf(60002, 2)};
    G::TEquipmentInfo e;
    e.iEquipId = 503;
    e.iEquipLevel = 1;
    e.stBattlePos.nRow = -1;
    e.stBattlePos.nCol = -1;
    bag.vecEquip = {e};
    G::TGameHeroInfo h;
    h.iHeroID = 105;
    h.iLevel = 1;
    h.stBattlePos.nRow = -1;
    h.stBattlePos.nCol = -1;
    bag.vecGeneral = {h};
    G::TGameSkill s;
    s.iSkillID = 40002;
    s.iLevel = 1;
    s.stBattlePos.nRow = -1;
    s.stBattlePos.nCol = -1;
    bag.vecSkill = {s};
    G::TUserHeroSoul soul;
    soul.iSoulID = herotables::soulOf(kBagSoulGeneral);
    soul.iCount = 5;
    bag.vecSoul = {soul};
    G::TUserEquipDebris d;
    d.iDebrisID = 503;
    d.iCount = 3;
    bag.vecEquipDebris = {d};
  } else if (itemId == kPouch) {
    bag.mapCurrency = {{1, -500}};
    bag.vecItem = {itemOf(kWashItem, 1)};
    G::TUserEquipDebris d;
    d.iDebrisID = kPouchFragment;
    d.iCount = 2;
    bag.vecEquipDebris = {d};
  } else if (itemId == kLockedChest) {
    bag.mapCurrency = {{4, 10}};
  } else if (vipPackLevel(itemId) >= 0) {
    for (const S::TGoodsBriefInfo& b : ShopService::vipPackContents(vipPackLevel(itemId))) {
      if (b.iGoodsType == 5) bag.mapCurrency[b.iGoods] += b.iCount;
      if (b.iGoodsType == 1) {
        G::TUserHeroSoul soul;
        soul.iSoulID = b.iGoods;
        soul.iCount = b.iCount;
        bag.vecSoul.push_back(soul);
      }
    }
  }
  return bag;
}

G::TGetItemBriefInfoListRsp GoodsService::itemList() const {
  G::TGetItemBriefInfoListRsp rsp;
  rsp.iReturn = 0;
  for (const StoreItem& i : kStoreItems) rsp.vecItemBriefCfgInfo.push_back(cfgOf(i));
  for (const StoreItem& i : vipPacks()) rsp.vecItemBriefCfgInfo.push_back(cfgOf(i));
  return rsp;
}

S::TShopWhGoodsUseRsp GoodsService::use(const S::TShopWhGoodsUseReq& req, G::TGameLoginUserInfo& u) const {
  S::TShopWhGoodsUseRsp rsp;
  rsp.iGoodsID = req.iGoodsID;
  rsp.iReturn = 0;
  if (req.iUin != u.iUin) {
    rsp.iReturn = G::E_SVR_RET_USER_INDENTITY_FAIL;
    return rsp;
  }
  const StoreItem* item = storeItem(req.iGoodsID);
  if (!item || item->type != 1 || heldCount(u, req.iGoodsID) < 1) {
    rsp.iReturn = G::E_SVR_RET_ITEM_NOT_EXIST;
    return rsp;
  }
  if (item->keyId != -1 && heldCount(u, item->keyId) < item->keys) {
    rsp.iReturn = G::E_SVR_RET_NEED_OTHER_ITEM;
    return rsp;
  }
  takeHeld(u, item->id, 1);
  if (item->keyId != -1) takeHeld(u, item->keyId, item->keys);
  rsp.stRewardBag = bagOf(item->id);
  addBag(u, rsp.stRewardBag);
  return rsp;
}

S::TShopWhGoodsDetailRsp GoodsService::contents(const S::TShopWhGoodsDetailReq& req) const {
  S::TShopWhGoodsDetailRsp rsp;
  rsp.iGoodsID = req.iGoodsID;
  rsp.iReturn = 0;
  rsp.iDetailExtra = req.iSource;
  if (req.iSource > 1) return m_activityContents ? m_activityContents(req) : rsp;  // the activities'
  if (req.iGoodsID == kTreasureBag) {
    rsp.vecGoodsBriefInfo = {briefOf(5, 1, "银两", 3000),    briefOf(5, 2, "金条", 20),
                             briefOf(4, 60002, "经验丹", 2), briefOf(2, 503, "白银剑", 1),
                             briefOf(0, 105, "武将", 1),     briefOf(3, 40002, "技能", 1),
                             briefOf(1, 104, "魂魄", 5),     briefOf(7, 503, "白银剑碎片", 3)};
  } else if (req.iGoodsID == kPouch) {
    rsp.vecGoodsBriefInfo = {briefOf(5, 1, "银两", -500), briefOf(4, kWashItem, rewardbag::kWashItemName, 1)};
  } else if (req.iGoodsID == kLockedChest) {
    rsp.vecGoodsBriefInfo = {briefOf(5, 4, "军令", 10)};
  } else if (vipPackLevel(req.iGoodsID) >= 0) {
    rsp.vecGoodsBriefInfo = ShopService::vipPackContents(vipPackLevel(req.iGoodsID));
  } else {
    rsp.iReturn = G::E_SVR_RET_DROPGOODS_NULL;
  }
  return rsp;
}

void GoodsService::fillInbox(int now) {
  if (m_filled) return;
  m_filled = true;
  m_inbox = {giftOf(giftGood(kTwinMall, 4, kTreasureBag, "百宝礼包", 1), now - 3 * kStoreHour),
             giftOf(giftGood(kTwinMall, 4, kTreasureBag, "百宝礼包", 1), now - 5 * 60),
             giftOf(giftGood(kSilverMall, 5, 1, "银两", 1000), now - 2 * kStoreDay),
             giftOf(giftGood(kWashMall, 4, kWashItem, rewardbag::kWashItemName, 2), now - 30)};
}

void GoodsService::addCurrencyGift(int mallId, int kind, int count) {
  const int now = static_cast<int>(m_world.serverNow());
  std::lock_guard<std::mutex> guard(m_lock);
  fillInbox(now);
  m_inbox.push_back(giftOf(giftGood(mallId, 5, kind, "货币", count), now));
}

S::TGiftInboxListInfoRsp GoodsService::inbox(const G::TGameLoginUserInfo&) {
  // The world's clock before the store's lock: the world's lock comes first.
  const int now = static_cast<int>(m_world.serverNow());
  std::lock_guard<std::mutex> guard(m_lock);
  fillInbox(now);
  S::TGiftInboxListInfoRsp rsp;
  rsp.iReturn = 0;
  rsp.vecGiftInboxInfo = m_inbox;
  // The client keeps the stamp as the server's time beside the list.
  rsp.iParam2 = now;
  return rsp;
}

S::TBuyShopGoodsRsp GoodsService::receive(const S::TBuyShopGoodsReq& req, G::TGameLoginUserInfo& u) {
  S::TBuyShopGoodsRsp rsp;
  rsp.iUin = u.iUin;
  rsp.iMallID = req.iMallID;
  rsp.iBuyType = req.iBuyType;
  rsp.iNum = 0;
  // A receipt pays nothing, so it carries no balance of a paid currency;
  // the client raises its wallet by the gift's own count, by the one rule
  // (client/Protocol/Wallet.h).
  rsp.iLeftCurrency = 0;
  rsp.iBuyExtra = -1;
  rsp.iReturn = 0;
  if (req.iUin != u.iUin) {
    rsp.iReturn = G::E_SVR_RET_USER_INDENTITY_FAIL;
    return rsp;
  }
  const int now = static_cast<int>(m_world.serverNow());
  std::lock_guard<std::mutex> guard(m_lock);
  fillInbox(now);
  auto it = std::find_if(m_inbox.begin(), m_inbox.end(), [&](const S::TGiftInboxInfo& g) {
    return g.stShopGoodsInfo.iMallID == req.iMallID;
  });
  if (it == m_inbox.end()) {
    rsp.iReturn = G::E_SVR_RET_ITEM_NOT_EXIST;
    return rsp;
  }
  const G::TShopGoodsInfo g = it->stShopGoodsInfo;
  m_inbox.erase(it);
  if (g.iGoodsType == 4) giveItem(u, g.iGoods, g.iNum);
  if (g.iGoodsType == 5) addCurrency(u, g.iGoods, g.iNum);
  rsp.iNum = g.iNum;
  return rsp;
}

bool GoodsService::giftCode(const std::vector<char>& body, const G::TGameLoginUserInfo& u, int* command,
                            std::vector<unsigned char>* reply) {
  V::TGetGiftByCDKeyReq req;
  try {
    oyb::WyzReader r(reinterpret_cast<const unsigned char*>(body.data()), body.size());
    req.readFrom(r);
  } catch (...) {
    req.sCDKey.clear();
  }
  if (req.sCDKey == kNoReplyCode) return false;
  // A code of the wrong command comes back under the friend list's.
  *command = req.sCDKey == kWrongCommandCode ? msg::GetFriend::kId : msg::GiftByCdKey::kId;
  V::TGetGiftByCDKeyRsp rsp;
  rsp.iReturn = G::E_SVR_RET_CDKEY_INVALID;
  const int now = static_cast<int>(m_world.serverNow());
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (req.sCDKey == kGoodCode && req.iUin == u.iUin && !m_usedCodes.count(req.sCDKey)) {
      m_usedCodes.insert(req.sCDKey);
      fillInbox(now);
      m_inbox.push_back(giftOf(giftGood(kCodeMall, 4, kTreasureBag, "百宝礼包", 1), now));
      rsp.iReturn = 0;
    }
  }
  *reply = wyzPayload(rsp);
  return true;
}

G::TGetItemBriefInfoListRsp GoodsService::itemListRule(const G::TGetItemBriefInfoListReq&) {
  return itemList();
}

S::TGiftInboxListInfoRsp GoodsService::inboxRule(const S::TGiftInboxListInfoReq&, G::TGameLoginUserInfo& u) {
  return inbox(u);
}

void GoodsService::install(GameTestServer& server, PurchaseRouter& purchases) {
  ServiceRules rules(server, &m_world, this);
  rules.serve<msg::ItemBriefInfoList>(&GoodsService::itemListRule);
  rules.serve<msg::WarehouseGoodsUse>(&GoodsService::use);
  rules.serve<msg::WarehouseGoodsDetail>(&GoodsService::contents);
  rules.serve<msg::GiftInboxList>(&GoodsService::inboxRule);
  rules.own(purchases, kInboxShop, &GoodsService::receive);
}

void GoodsService::install(RunServices& run) { install(run.server(), run.purchases()); }

ZEL_RUN_SERVICE(GoodsService)

}  // namespace zeltest
