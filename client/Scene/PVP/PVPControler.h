// The ladder's requests and replies: the rank list, challenges, another
// player's formation, the period rewards and their receipt, the prestige
// exchange (shop type 3) and the battle feed (through the feed's request).
// Replies land in the ladder model, the reward model and the data centre;
// each controller registers as message listener while it lives, and the
// first registered takes each reply.
#pragma once
#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/Feed/PVPFeedRequest.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

struct PVPGiftPara;

class PVPControler : public KitComponent<Component> {
 public:
  static const int PVP_BATTLE_REQ_TYPE_PVP = 0;
  // The prestige exchange's shop type on 18088.
  static const int E_BUY_GOODS_SCENES_TYPE_PRESTIGE_EX = 3;
  // Result codes the ladder reads.
  static const int E_SVR_RET_PVP_BATTLE_TIMES_NOT_ENOUGH =
      GameSvrClientProto::E_SVR_RET_PVP_BATTLE_TIMES_NOT_ENOUGH;
  static const int E_SVR_RET_PVP_PERIOD_REWARD_OVER_DATE =
      GameSvrClientProto::E_SVR_RET_PVP_PERIOD_REWARD_OVER_DATE;
  static const int E_SVR_RET_NO_ENOUGH_MILITARYORDERS =
      GameSvrClientProto::E_SVR_RET_NO_ENOUGH_MILITARYORDERS;

  // Whether the controller owns the prestige exchange's purchases (the
  // ladder screen's) or only asks (the battle feed's).
  enum Role { kWithExchange, kFeedOnly };
  explicit PVPControler(Role role = kWithExchange);
  ~PVPControler() override;
  PVPControler(const PVPControler&) = delete;
  PVPControler& operator=(const PVPControler&) = delete;

  void requestPVPRank();
  void requestPVPBattle(unsigned int uin, int matchType, int reqType = PVP_BATTLE_REQ_TYPE_PVP);
  void requestPVPPlayerInfo(unsigned int uin, int n = 0);
  void requestPVPPeriodReward();
  void requestReceivePvpReward(GameSvrClientProto::TMiniPVPPeriodReward reward);
  // Too little prestige for a prestige-priced goods: a toast, no request.
  void requestExchangeGoods(const PVPGiftPara& goods);
  void sendGetPVPFeedInfoReq();

  // The reply handlers; each returns whether it took the reply.
  bool parsePVPRank(const GameSvrClientProto::TGetPVPRankRsp* rsp);
  bool parsePVPBattle(const GameSvrClientProto::TPVPBattleRsp* rsp);
  bool parsePVPPlayerInfo(const GameSvrClientProto::TGetPlayerBattlesRsp* rsp);
  bool parsePVPPeriodReward(const GameSvrClientProto::TPVPPeriodRewardRsp* rsp);
  bool parseReceivePvpReward(const GameSvrClientProto::TReceivePVPRewardRsp* rsp);
  // 18088 of shop type 3, whatever its result, as the purchase router
  // hands it over.
  // The ladder's exchange, as the purchase router hands it over.
  void parseExchangeGoods(const ShopSvrClientProto::TBuyShopGoodsRsp& rsp);

 private:
  ScreenKit m_kit;  // first: it goes last
  PVPFeedRequest m_feed;
  bool m_package = false;

 private:
};

// Adding a ladder opponent as friend: the friends' feature fills this in;
// until then the request is only logged.
class LadderFriends {
 public:
  using AddFriendRequest = void (*)(const char* gbkName);
  static void setAddFriendRequest(AddFriendRequest request);
  static void addFriendRequest(const char* gbkName);
};

}  // namespace zelframe
