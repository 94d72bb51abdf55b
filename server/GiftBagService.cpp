#include "server/GiftBagService.h"

#include "client/Protocol/GameSvrClientReqShop.h"
#include "server/GameTestServer.h"
#include "server/ResultCodes.h"
#include "server/RunServices.h"
#include "server/PlayerWorld.h"
#include "server/RewardBag.h"

namespace zeltest {

namespace {

namespace G = GameSvrClientProto;

const int kGiftBagItem = 60210;

G::TGiftPacksInfo giftPack(int silver, int items, int ingots) {
  G::TGiftPacksInfo p;
  p.iParam0 = 0;
  if (silver) p.stRewardBag.mapCurrency[rewardbag::kCoins] = silver;
  if (ingots) p.stRewardBag.mapCurrency[rewardbag::kIngots] = ingots;
  if (items) {
    G::TUserItemInfo item;
    item.iItemID = kGiftBagItem;
    item.iCount = items;
    p.stRewardBag.vecItem.push_back(item);
  }
  return p;
}

}  // namespace

GiftBagService::GiftBagService(PlayerWorld& world) : m_world(world) {
  for (int key : {1, 2, 3, 5, 7}) m_login[key] = giftPack(500 * key, key, 0);
  m_login[1].iParam0 = 1;
  for (int key = 1; key <= 7; ++key) m_sign[key] = giftPack(300 * key, 0, key == 7 ? 20 : 0);
  m_sign[kVipSignKey] = giftPack(0, 3, 50);
  for (int level : {5, 10, 15, 20}) m_level[level] = giftPack(100 * level, 1, level / 5 * 10);
}

std::map<int, G::TGiftPacksInfo>* GiftBagService::series(int type) {
  switch (type) {
    case 1: return &m_login;
    case 2: return &m_sign;
    case 3: return &m_level;
    default: return nullptr;
  }
}

G::TGiftPacksShowMsgRsp GiftBagService::show() const {
  // The world's one login count, which the accumulate activity reads too.
  G::TGiftPacksShowMsgRsp rsp;
  rsp.iReturn = m_infoError;
  if (m_infoError != 0) return rsp;
  rsp.iParam1 = kSignCount;
  rsp.iParam2 = m_world.logins();
  rsp.mapGiftPacks1 = m_login;
  rsp.mapGiftPacks2 = m_sign;
  rsp.mapGiftPacks3 = m_level;
  return rsp;
}

G::TGiftPacksGetRewardRsp GiftBagService::claim(int type, int key, G::TGameLoginUserInfo& u) {
  G::TGiftPacksGetRewardRsp rsp;
  rsp.iGiftPacksType = type;
  rsp.iGiftPacksValue = key;
  std::map<int, G::TGiftPacksInfo>* packs = series(type);
  auto it = packs ? packs->find(key) : std::map<int, G::TGiftPacksInfo>::iterator();
  if (!packs || it == packs->end()) {
    rsp.iReturn = packs ? G::E_SVR_RET_GIFT_PACKS_INVALID_GREDE : G::E_SVR_RET_INVALID_GIFT_PACKS_TYPE;
    return rsp;
  }
  const bool reached = type == 1            ? m_world.logins() >= key
                       : type == 3          ? u.iLevel >= key
                       : key >= kVipSignKey ? u.iVIPLevel > 0
                                            : kSignCount >= key;
  if (it->second.iParam0 != 0) {
    rsp.iReturn = G::E_SVR_RET_GIFT_PACKS_ALREADY_RECV;
  } else if (!reached) {
    rsp.iReturn = G::E_SVR_RET_GIFT_PACKS_CAN_NOT_RECV;
  } else {
    it->second.iParam0 = 1;
    rsp.stGiftPacksInfo = it->second;
    giveRewardBag(rsp.stGiftPacksInfo.stRewardBag, u);
    rsp.iReturn = 0;
  }
  return rsp;
}

msg::GiftPacksShow::Reply GiftBagService::giftPacksShow(const msg::GiftPacksShow::Request&,
                                                        GameSvrClientProto::TGameLoginUserInfo&) {
  return show();
}

msg::GiftPacksGetReward::Reply GiftBagService::giftPacksGetReward(const msg::GiftPacksGetReward::Request& req,
                                                                  GameSvrClientProto::TGameLoginUserInfo& u) {
  return claim(req.iGiftPacksType, req.iGiftPacksValue, u);
}

void GiftBagService::install(GameTestServer& server) {
  ServiceRules rules(server, &m_world, this);
  rules.serve<msg::GiftPacksShow>(&GiftBagService::giftPacksShow);
  rules.serve<msg::GiftPacksGetReward>(&GiftBagService::giftPacksGetReward);
}

ZEL_RUN_SERVICE(GiftBagService)

}  // namespace zeltest
