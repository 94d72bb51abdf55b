// The official positions' requests, 18064 (the table) and 18065 (set or
// empty a position), and their replies: the prestige and the table go to
// the data centre, and a designation moves the heroes' position buffs.
#pragma once
#include <vector>

#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class LordScenePosition;

class LordControllerPosition : public KitListener {
 public:
  // The heroes' buff group of the official positions.
  static constexpr int kPositionBuffGroup = 1;

  explicit LordControllerPosition(LordScenePosition* screen);
  ~LordControllerPosition() override;
  LordControllerPosition(const LordControllerPosition&) = delete;
  LordControllerPosition& operator=(const LordControllerPosition&) = delete;

  void requestPositionInfo();
  // A hero id of -1 empties the position.
  void requestPositionAssign(int positionId, int heroId);
  void handlePositionInfo(const GameSvrClientProto::TOfficialPositionShowMsgRsp* rsp);
  void handlePositionAssign(const GameSvrClientProto::TOfficialPositionDesignatedRsp* rsp);

  // The buff ids a held position gives its holder, in order, without the
  // negative ones.
  static std::vector<int> positionBuffIds(const GameSvrClientProto::TOfficialPositionInfo& info);

 private:
  // False (with the toast or the login's end) for a refused reply.
  static bool accepted(int result);

  ScreenKit m_kit;              // first: it goes last
  LordScenePosition* m_screen;  // kept, not used
 private:
};

}  // namespace zelframe
