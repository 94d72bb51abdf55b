#include "server/ActivityConsumeService.h"

#include "client/Protocol/GameEnum.h"
#include "client/Protocol/Messages.h"
#include "server/GameTestServer.h"
#include "server/ResultCodes.h"
#include "server/RunServices.h"
#include "server/PlayerWorld.h"
#include "server/RewardBag.h"
#include "server/GoodsService.h"

namespace zeltest {

namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;

const int ActivityConsumeService::kLoginSteps[5] = {1, 2, 3, 5, 7};
const int ActivityConsumeService::kConsumeSteps[5] = {100, 200, 300, 400, 500};

namespace {

// The store items the rewards give, in threshold order.
const int kActivityLoginGoods[5] = {GoodsService::kKey, 60610, GoodsService::kTreasureBag, 60621, 60611};
const int kActivityConsumeGoods[5] = {60610, GoodsService::kKey, 60621, GoodsService::kTreasureBag, 60611};
const int kActivityGoodsKind = 4;

std::vector<G::TAccumulateInfo> activityRewards(int firstId, const int (&steps)[5], const int (&goods)[5]) {
  std::vector<G::TAccumulateInfo> out;
  for (int i = 0; i < 5; ++i) {
    G::TAccumulateInfo r;
    r.iAccumulativeCfgId = firstId + i;
    r.iAccumulateCount = steps[i];
    r.iRewardGetState = G::E_AFFAIRS_ACTIVITY_REWARD_GET_STATUS_NO;
    GoodsService::itemCfg(goods[i], &r.stItemBriefCfgInfo);
    r.iItemCount = 1;
    out.push_back(r);
  }
  return out;
}

}  // namespace

ActivityConsumeService::ActivityConsumeService(PlayerWorld& world, Phase phase)
    : m_world(world), m_phase(phase) {
  Activity login{kLoginActivity, G::E_ACCUMULATE_LOGIN, 0, {}};
  login.rewards = activityRewards(11, kLoginSteps, kActivityLoginGoods);
  Activity consume{kConsumeActivity, G::E_ACCUMULATE_CONSUME_GOLDBAR, 0, {}};
  consume.rewards = activityRewards(21, kConsumeSteps, kActivityConsumeGoods);
  m_activities = {login, consume};
}

bool ActivityConsumeService::phaseNamed(const std::string& name, Phase* phase) {
  const struct {
    const char* name;
    Phase phase;
  } names[] = {{"running", kRunning}, {"before", kBeforeStart}, {"ended", kEnded}, {"endless", kEndless}};
  for (const auto& n : names)
    if (name == n.name) {
      if (phase) *phase = n.phase;
      return true;
    }
  return false;
}

ActivityConsumeService::Activity* ActivityConsumeService::find(int activityId) {
  for (Activity& a : m_activities)
    if (a.id == activityId) return &a;
  return nullptr;
}

G::TGetAccumulateInfoRsp ActivityConsumeService::info(int activityId) {
  std::lock_guard<std::mutex> guard(m_lock);
  G::TGetAccumulateInfoRsp rsp;
  rsp.iActivityID = activityId;
  const Activity* a = find(activityId);
  if (!a) {
    rsp.iReturn = G::E_SVR_RET_INVALID_ACCUMULATE_ACTIVITY;
    return rsp;
  }
  rsp.iReturn = 0;
  rsp.iAccumulateCount = countOf(*a);
  rsp.vecAccumulateInfo = a->rewards;
  rsp.iStartLeftSeconds = m_phase == kBeforeStart ? kStartSeconds : 0;
  rsp.iEndLeftSeconds = m_phase == kEndless ? -1 : m_phase == kEnded ? 0 : kRunningSeconds;
  rsp.iAccumulateType = a->type;
  return rsp;
}

G::TGetAccumulateInfoDoRsp ActivityConsumeService::take(int activityId, int rewardId,
                                                        G::TGameLoginUserInfo& player) {
  std::lock_guard<std::mutex> guard(m_lock);
  G::TGetAccumulateInfoDoRsp rsp;
  rsp.iActivityID = activityId;
  rsp.iAccumulativeCfgId = rewardId;
  Activity* a = find(activityId);
  G::TAccumulateInfo* r = nullptr;
  if (a)
    for (G::TAccumulateInfo& each : a->rewards)
      if (each.iAccumulativeCfgId == rewardId) r = &each;
  if (!a)
    rsp.iReturn = G::E_SVR_RET_INVALID_ACCUMULATE_ACTIVITY;
  else if (!r)
    rsp.iReturn = G::E_SVR_RET_ITEM_NOT_EXIST;
  else if (!running())
    rsp.iReturn = G::E_SVR_RET_ACTIVITY_NOT_IN_ACT_TIME;
  else if (r->iRewardGetState == G::E_AFFAIRS_ACTIVITY_REWARD_GET_STATUS_OK)
    rsp.iReturn = G::E_SVR_RET_ITEM_ALREADY_RECV;
  else if (countOf(*a) < r->iAccumulateCount)
    rsp.iReturn = G::E_SVR_RET_ITEM_NO_RIGHT_TO_RECV;
  else
    rsp.iReturn = 0;
  if (rsp.iReturn != 0) return rsp;
  r->iRewardGetState = G::E_AFFAIRS_ACTIVITY_REWARD_GET_STATUS_OK;
  // One piece of the goods, as the client adds it.
  G::TRewardBag bag;
  G::TUserItemInfo piece;
  piece.iItemID = r->stItemBriefCfgInfo.iID;
  piece.iCount = 1;
  bag.vecItem.push_back(piece);
  giveRewardBag(bag, player);
  m_ingots = player.iIngotLeftAmount;
  return rsp;
}

S::TShopWhGoodsDetailRsp ActivityConsumeService::contents(const S::TShopWhGoodsDetailReq& req) {
  std::lock_guard<std::mutex> guard(m_lock);
  S::TShopWhGoodsDetailRsp rsp;
  rsp.iGoodsID = req.iGoodsID;
  rsp.iDetailExtra = req.iSource;
  rsp.iReturn = G::E_SVR_RET_DROPGOODS_NULL;
  const int activityId =
      req.iSource == G::E_SHOP_GOODSDETAIL_SOURCE_ACCUMULATE_LOGIN ? kLoginActivity : kConsumeActivity;
  if (const Activity* a = find(activityId))
    for (const G::TAccumulateInfo& r : a->rewards)
      if (r.stItemBriefCfgInfo.iID == req.iGoodsID) {
        S::TGoodsBriefInfo b;
        b.iGoodsType = kActivityGoodsKind;
        b.iGoods = r.stItemBriefCfgInfo.iID;
        b.sName = r.stItemBriefCfgInfo.sName;
        b.sDesc = r.stItemBriefCfgInfo.sDesc;
        b.iCount = 1;
        rsp.vecGoodsBriefInfo = {b};
        rsp.iReturn = 0;
        break;
      }
  return rsp;
}

void ActivityConsumeService::loggedIn() { m_world.countLogin(); }

int ActivityConsumeService::countOf(const Activity& a) const {
  // The logins are the world's one count, which the login packs read too.
  return a.id == kLoginActivity ? m_world.logins() : a.count;
}

void ActivityConsumeService::ingotsNow(int ingots) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_ingots >= 0 && ingots < m_ingots)
    if (Activity* a = find(kConsumeActivity)) a->count += m_ingots - ingots;
  m_ingots = ingots;
}

msg::AccumulateInfo::Reply ActivityConsumeService::accumulateInfo(const msg::AccumulateInfo::Request& req) {
  return info(req.iActivityID);
}

msg::AccumulateReceive::Reply ActivityConsumeService::accumulateReceive(
    const msg::AccumulateReceive::Request& req, GameSvrClientProto::TGameLoginUserInfo& u) {
  return take(req.iActivityID, req.iAccumulativeCfgId, u);
}

void ActivityConsumeService::install(GameTestServer& server, GoodsService& store) {
  m_ingots = m_world.player().iIngotLeftAmount;
  ServiceRules rules(server, &m_world, this);
  rules.serve<msg::AccumulateInfo>(&ActivityConsumeService::accumulateInfo);
  rules.serve<msg::AccumulateReceive>(&ActivityConsumeService::accumulateReceive);
  store.setActivityContents([this](const S::TShopWhGoodsDetailReq& req) { return contents(req); });
  server.onAnswered([this](const GamePacket& request, const std::vector<GamePacket>& replies) {
    if (request.msgId == msg::GameLogin::kId && !replies.empty()) loggedIn();
    ingotsNow(m_world.player().iIngotLeftAmount);
  });
}

void ActivityConsumeService::install(RunServices& run) { install(run.server(), run.get<GoodsService>()); }

ZEL_RUN_SERVICE(ActivityConsumeService)

}  // namespace zeltest
