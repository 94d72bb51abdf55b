// The gift bags (18042, 18043) over the run's one player. Rules of this
// server's own:
// - login packs at logins 1, 2, 3, 5 and 7 of the world's login count
//   (PlayerWorld::logins: a run's player comes to its sixth; the first
//   pack is claimed), sign-in packs at sign-ins 1 to 7
//   with a VIP pack at key 100 (3 sign-ins so far), level packs at lord
//   levels 5, 10, 15 and 20;
// - a pack is claimed once (GIFT_PACKS_ALREADY_RECV) when its count or
//   level is reached, the VIP pack by a VIP player only
//   (GIFT_PACKS_CAN_NOT_RECV otherwise); an unknown series is
//   INVALID_GIFT_PACKS_TYPE, an unknown key of one GIFT_PACKS_INVALID_GREDE;
//   a claim pays its bag to the player;
// - failInfo(code) answers every 18042 with that code (tests).
#pragma once
#include <map>

#include "client/Protocol/Messages.h"
#include "client/Protocol/GameSvrClientProto.h"

namespace zeltest {

class GameTestServer;
class PlayerWorld;

class GiftBagService {
 public:
  static constexpr int kSignCount = 3, kVipSignKey = 100;

  explicit GiftBagService(PlayerWorld& world);
  void install(GameTestServer& server);
  void failInfo(int code) { m_infoError = code; }

  GameSvrClientProto::TGiftPacksShowMsgRsp show() const;
  GameSvrClientProto::TGiftPacksGetRewardRsp claim(int series, int key,
                                                   GameSvrClientProto::TGameLoginUserInfo& u);

 private:
  // The rules of its requests.
  msg::GiftPacksShow::Reply giftPacksShow(const msg::GiftPacksShow::Request&,
                                          GameSvrClientProto::TGameLoginUserInfo&);
  msg::GiftPacksGetReward::Reply giftPacksGetReward(const msg::GiftPacksGetReward::Request& req,
                                                    GameSvrClientProto::TGameLoginUserInfo& u);

  std::map<int, GameSvrClientProto::TGiftPacksInfo>* series(int type);

  PlayerWorld& m_world;
  std::map<int, GameSvrClientProto::TGiftPacksInfo> m_login, m_sign, m_level;
  int m_infoError = 0;
};

}  // namespace zeltest
