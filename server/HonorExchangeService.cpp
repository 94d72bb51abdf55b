#include "server/HonorExchangeService.h"

#include <algorithm>
#include <ctime>

#include "client/Protocol/Messages.h"
#include "server/GameTestServer.h"
#include "server/HeroTables.h"
#include "server/ResultCodes.h"
#include "server/RunServices.h"
#include "server/PVPService.h"
#include "server/PlayerWorld.h"
#include "server/RewardBag.h"
#include "server/TerritoryService.h"
#include "server/WireText.h"

namespace zeltest {

namespace {

namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;

const int64_t kHonourDaySeconds = 86400, kHonourHourSeconds = 3600;
const int kHonourGuanYu = 101;

G::TShopGoodsInfo honourGoods(int mall, int kind, int id, const char* name, int price, int num,
                              const char* desc) {
  G::TShopGoodsInfo g;
  g.iMallID = mall;
  g.iGoodsType = kind;
  g.iGoods = id;
  g.sName = wireText(name);
  g.iCurryType = HonorExchangeService::kHonourCurrency;
  g.iPrice = price;
  g.iDisPrice = -1;
  g.sDesc = wireText(desc);
  g.iLeftCanBuySecs = -1;
  g.iNum = num;
  return g;
}

}  // namespace

const std::vector<int>& HonorExchangeService::refreshHours() {
  static const std::vector<int> hours = {9, 12, 21};
  return hours;
}

const std::vector<G::TShopGoodsInfo>& HonorExchangeService::pool() {
  static const std::vector<G::TShopGoodsInfo> goods = {
      honourGoods(401, 0, kHonourGuanYu, "关羽", 300, 1, "蜀国猛将，以荣誉换得"),
      honourGoods(402, 1, herotables::soulOf(kHonourGuanYu), "关羽魂魄", 60, 5, "集齐魂魄可招募关羽"),
      honourGoods(403, 2, 500, "青铜剑", 120, 1, "一把青铜打造的长剑"),
      honourGoods(404, 3, 40001, "烈火诀", 150, 1, "以烈火灼烧敌军的技能"),
      honourGoods(405, 4, 60006, "强化石", 40, 2, "强化装备所需的材料"),
      honourGoods(406, 5, 1, "银两", 20, 1000, "一千两银子"),
      honourGoods(407, 7, 503, "白银剑碎片", 80, 3, "集齐十片可合成白银剑"),
      honourGoods(408, 4, rewardbag::kWashItem, rewardbag::kWashItemName, 50, 1,
                  "为主公洗髓所用的丹药，每次洗髓消耗一颗，可在领地荣誉兑换中换得，也可在商城购买，"
                  "数量有限，先到先得"),
  };
  return goods;
}

std::vector<G::TShopGoodsInfo> HonorExchangeService::listAt(int n) {
  const std::vector<G::TShopGoodsInfo>& all = pool();
  std::vector<G::TShopGoodsInfo> out;
  const int size = static_cast<int>(all.size());
  const int start = ((n % size) + size) % size;
  for (int i = 0; i < kListSize && i < size; ++i) out.push_back(all[(start + i) % size]);
  return out;
}

int HonorExchangeService::secondsToRefresh(int64_t now, int* hour, bool* tomorrow) {
  const int64_t day = now - ((now % kHonourDaySeconds) + kHonourDaySeconds) % kHonourDaySeconds;
  for (int h : refreshHours()) {
    const int64_t at = day + h * kHonourHourSeconds;
    if (at > now) {
      if (hour) *hour = h;
      if (tomorrow) *tomorrow = false;
      return static_cast<int>(at - now);
    }
  }
  const int first = refreshHours().front();
  if (hour) *hour = first;
  if (tomorrow) *tomorrow = true;
  return static_cast<int>(day + kHonourDaySeconds + first * kHonourHourSeconds - now);
}

HonorExchangeService::HonorExchangeService(PlayerWorld& world, TerritoryService& territory, Clock clock)
    : m_world(world), m_territory(territory), m_clock(std::move(clock)) {}

int64_t HonorExchangeService::now() const {
  return m_clock ? m_clock() : static_cast<int64_t>(std::time(nullptr));
}

int HonorExchangeService::draw() const {
  return m_world.change([this](const G::TGameLoginUserInfo&) { return m_draw; });
}

void HonorExchangeService::drawNext() {
  ++m_draw;
  m_bought.clear();
}

void HonorExchangeService::catchUp() {
  const int64_t t = now();
  // The refresh hour the present belongs to: the next one, as a stamp.
  const int64_t period = t + secondsToRefresh(t, nullptr, nullptr);
  if (m_period >= 0 && period != m_period) drawNext();
  m_period = period;
}

S::TTerriShopGoodsListRsp HonorExchangeService::list(const S::TTerriShopGoodsListReq& req,
                                                     G::TGameLoginUserInfo& u) {
  S::TTerriShopGoodsListRsp rsp;
  if (req.iUin != u.iUin) {
    rsp.iReturn = G::E_SVR_RET_USER_INDENTITY_FAIL;
    return rsp;
  }
  catchUp();
  if (req.iListFlag == kPaidFlag) {
    const int price = TerritoryService::kHonourRefreshPrice;
    if (u.iIngotLeftAmount < price) {
      rsp.iReturn = G::E_SVR_RET_NOT_ENOUGH_INGOT;
      return rsp;
    }
    u.iIngotLeftAmount -= price;
    ++m_paidRefreshes;
    drawNext();
    rsp.iParam5 = 1;
    rsp.iParam6 = u.iIngotLeftAmount;
  } else {
    rsp.iParam5 = 0;
    rsp.iParam6 = u.iIngotLeftAmount;
  }
  int hour = 0;
  bool tomorrow = false;
  rsp.iParam3 = secondsToRefresh(now(), &hour, &tomorrow);
  rsp.iParam7 = tomorrow ? 1 : 0;
  rsp.iParam8 = hour;
  rsp.iParam4 = m_paidRefreshes;
  rsp.vecShopGoodsInfo = listAt(m_draw);
  rsp.vecParam2 = m_bought;
  return rsp;
}

S::TBuyShopGoodsRsp HonorExchangeService::buy(const S::TBuyShopGoodsReq& req, G::TGameLoginUserInfo& u) {
  S::TBuyShopGoodsRsp rsp;
  rsp.iUin = u.iUin;
  rsp.iMallID = req.iMallID;
  rsp.iNum = req.iNum;
  rsp.iBuyType = req.iBuyType;
  rsp.iLeftCurrency = m_territory.honour();
  if (req.iUin != u.iUin) {
    rsp.iReturn = G::E_SVR_RET_USER_INDENTITY_FAIL;
    return rsp;
  }
  catchUp();
  const std::vector<G::TShopGoodsInfo> goods = listAt(m_draw);
  auto it = std::find_if(goods.begin(), goods.end(),
                         [&](const G::TShopGoodsInfo& g) { return g.iMallID == req.iMallID; });
  if (it == goods.end()) {
    rsp.iReturn = G::E_SVR_RET_ITEM_NOT_EXIST;
  } else if (std::find(m_bought.begin(), m_bought.end(), req.iMallID) != m_bought.end()) {
    rsp.iReturn = G::E_SVR_RET_GOODS_EXED;
  } else if (m_territory.honour() < it->iPrice) {
    rsp.iReturn = results::shortOf(kHonourCurrency);
  } else {
    m_territory.addHonour(-it->iPrice);
    m_bought.push_back(req.iMallID);
    rsp.stRewardBag = goodsBag(*it);
    giveRewardBag(rsp.stRewardBag, u);
    rsp.iLeftCurrency = m_territory.honour();
  }
  return rsp;
}

void HonorExchangeService::install(GameTestServer& server, PurchaseRouter& purchases) {
  ServiceRules rules(server, &m_world, this);
  rules.serve<msg::TerriShopGoodsList>(&HonorExchangeService::list);
  rules.own(purchases, kHonourShop, &HonorExchangeService::buy);
}

HonorExchangeService::HonorExchangeService(RunServices& run)
    : HonorExchangeService(run.world(), run.get<TerritoryService>()) {}

void HonorExchangeService::install(RunServices& run) { install(run.server(), run.purchases()); }

ZEL_RUN_SERVICE(HonorExchangeService)

}  // namespace zeltest
