// The friends controller: the friends service's list, add and delete
// (HTTP envelope) and the game server's friend fight, friend formation and
// garrison of a friend's city. Replies go to the friend source and the
// friends model; the controller keeps no friend data of its own.
#pragma once
#include <cstdint>
#include <string>

#include "ZEL_Framework/framework/http/CHttpTransfer.h"
#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/TerritoryClient.h"
#include "client/Protocol/ServerResult.h"
#include "client/Protocol/VKFriendBean.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class FriendControler : public ZelNode, public HttpCallback, public KitListener {
 public:
  // The result codes it reads, by their shared names.
  static constexpr int VK_FRIEND_RET_SUCC = VKFriendBean::VK_FRIEND_RET_SUCC;
  static constexpr int VK_FRIEND_RET_ERROR = VKFriendBean::VK_FRIEND_RET_ERROR;
  static constexpr int VK_FRIEND_RET_USER_NOT_EXSIT = VKFriendBean::VK_FRIEND_RET_USER_NOT_EXSIT;
  static constexpr int VK_FRIEND_RET_USER_IN_FRIENDS = VKFriendBean::VK_FRIEND_RET_USER_IN_FRIENDS;
  static constexpr int VK_FRIEND_RET_NOT_DEL_LUMO_FRIEND = VKFriendBean::VK_FRIEND_RET_NOT_DEL_LUMO_FRIEND;
  static constexpr int VK_FRIEND_RET_USER_NOT_IN_FRIEND = VKFriendBean::VK_FRIEND_RET_USER_NOT_IN_FRIEND;
  static constexpr int VK_FRIEND_RET_SESSION_VERIFY_FAILED =
      VKFriendBean::VK_FRIEND_RET_SESSION_VERIFY_FAILED;
  static constexpr int VK_FRIEND_RET_GET_LUMO_FRIEND_FAILED =
      VKFriendBean::VK_FRIEND_RET_GET_LUMO_FRIEND_FAILED;
  static constexpr int E_SVR_RET_NO_ENOUGH_MILITARYORDERS =
      GameSvrClientProto::E_SVR_RET_NO_ENOUGH_MILITARYORDERS;
  // The request type of friend fights and formations (tag 11 of 18025, tag 7 of 18026).
  static constexpr int kFriendRequestType = 1;
  static constexpr int kFriendFightType = 3;

  // `listen` false: only the HTTP replies of its own requests (the ladder's
  // add-friend request), never the game server's friend replies.
  explicit FriendControler(bool listen = true);
  ~FriendControler() override;
  FriendControler(const FriendControler&) = delete;
  FriendControler& operator=(const FriendControler&) = delete;

  void getFriendRequest();
  void addFriendRequest(const char* gbkName);
  void deleteFriendRequest(uint32_t uin);
  void requestFriendGroupInfo(uint32_t uin);
  void requestFightWithFriend(std::string gbkName, uint32_t uin, int type);
  void sendGarrisonFriendCityReq(uint32_t uin);

  void handleMessage(void* reply) override;

  void parseGetFriendRsp(const VKFriendBean::TGetFriendRsp& rsp);
  void parseAddFriendRsp(const VKFriendBean::TAddFriendRsp& rsp);
  void parseDeleteFriendRsp(const VKFriendBean::TDelFriendRsp& rsp);

  bool parseFriendBattle(const GameSvrClientProto::TPVPBattleRsp* rsp);
  bool parseFriendPlayerInfo(const GameSvrClientProto::TGetPlayerBattlesRsp* rsp);
  bool parseGarrisonFriendCityRsp(const TerritoryClient::TGarrisonFriendCityRsp* rsp);

 private:
  ScreenKit m_kit;  // first: it goes last
  bool m_listen;

 private:
  msg::HttpReplies m_httpReplies;
};

}  // namespace zelframe
