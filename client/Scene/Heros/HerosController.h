// The hero requests: evolution (18008), recruiting from souls (18017) and
// the hero chart (18051). Successful replies go into the data centre's hero
// and soul sources; the chart goes to the screen that asked for it.
#pragma once
#include <vector>

#include "client/MsgMgr/CommunicationMgr.h"

namespace zelframe {

class ZelNode;

class HerosController : public CommunicationListener {
 public:
  static constexpr int kMsgHeroEvolution = 18008;
  static constexpr int kMsgSoulRecruit = 18017;
  static constexpr int kMsgHeroChart = 18051;
  typedef void (ZelNode::*NotifyHandler)(int msgId, void* msg);

  HerosController();
  ~HerosController() override;
  HerosController(const HerosController&) = delete;
  HerosController& operator=(const HerosController&) = delete;

  void setMsgNotify(ZelNode* target, NotifyHandler handler);

  static void sendHeroEvolutionReq(int gHeroID, std::vector<int> materialIds);
  static void sendSoulRecruitReq(int soulID);
  static void sendHeroChartReq();

  bool execute(int msgId, void* msg) override;
  void parseHeroEvolutionRsp(void* msg);
  void parseSoulRecruitRsp(void* msg);
  void parseHeroChartRsp(void* msg);

 private:
  ZelNode* m_target = nullptr;
  NotifyHandler m_handler = nullptr;
};

}  // namespace zelframe
