// The daily tasks' requests and replies: the task info (18055), the pushed
// progress (18056) and the reward claim (18057). The main screen holds one
// for its whole life; the dialog asks through the class functions.
#pragma once
#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/Util/ScreenKit.h"

namespace GameSvrClientProto {
struct TDailyQuestGetMsgRsp;
struct TDailyQuestGetRewardRsp;
struct TDailyQuestFinishTaskRsp;
}  // namespace GameSvrClientProto

namespace zelframe {

class DailyTaskController : public ZelNode,
                            public KitListener,
                            public ReconnectionListener,
                            public DailyTaskControl {
 public:
  // Set once any task info reply has come; the dialog asks only before.
  static bool receivedTaskInfoMsg;
  // Set by a reconnection, cleared when the info is asked again.
  static bool isReconnect;

  DailyTaskController();
  ~DailyTaskController() override;
  DailyTaskController(const DailyTaskController&) = delete;
  DailyTaskController& operator=(const DailyTaskController&) = delete;

  static void sendGetTaskInfo();
  static void sendGetTaskReward(int rewardId);
  // Asks again once after a reconnection; the main city calls it every frame.
  void sendReconnectGetTaskInfo() override;

  void parseGetTaskInfo(const GameSvrClientProto::TDailyQuestGetMsgRsp* msg);
  void parseGetTaskReward(const GameSvrClientProto::TDailyQuestGetRewardRsp* msg);
  void parseDailyTaskPushMsg(const GameSvrClientProto::TDailyQuestFinishTaskRsp* msg);

  void replayStart() override {}
  void replaySuccess() override { isReconnect = true; }

 private:
  ScreenKit m_kit;  // first: it goes last
};

}  // namespace zelframe
