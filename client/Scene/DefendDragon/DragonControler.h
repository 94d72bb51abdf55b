// The dragon defence's five requests and their replies. Replies land in the
// data centre's defend-dragon source, which tells the dragon model. Every
// screen of the event owns one; all register as message listeners and the
// first registered takes each reply, so none keeps state of its own.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/BloodyBattleComm.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class DragonControler : public KitComponent<Component> {
 public:
  DragonControler();
  ~DragonControler() override;
  DragonControler(const DragonControler&) = delete;
  DragonControler& operator=(const DragonControler&) = delete;

  void requestBloodyBattleInitReq();
  void requestBloodyBattleGetYDSpecialRewardReq();
  void requestBloodyBattleYDRewardReq(std::vector<BloodyBattleComm::TAttrAdd>& attrs);
  void requestBloodyBattleTodaySpecialRewardSelectedReq(BloodyBattleComm::TBloodyBattleSpecialReward& reward);
  void requestBloodyBattleFightReq(int chapterId, int childChapterId);

  // True for the event's five replies, false for any other.

  void parseBloodyBattleInit(const BloodyBattle::TBloodyBattleInitRsp* rsp);
  void parseBloodyBattleGetYDSpecialReward(const BloodyBattle::TBloodyBattleGetYDSpecialRewardRsp* rsp);
  void parseBloodyBattleYDRewardSelected(const BloodyBattle::TBloodyBattleYDSpecialRewardSelectedRsp* rsp);
  void parseBloodyBattleTodaySpecialRewardSelected(
      const BloodyBattle::TBloodyBattleTDSpecialRewardSelectedRsp* rsp);
  void parseBloodyBattleFight(const GameSvrClientProto::TBloodyBattleFightRsp* rsp);

 private:
  ScreenKit m_kit;  // first: it goes last
};

}  // namespace zelframe
