// The hero requests: evolution (msg::HeroEvolution), recruiting from souls (msg::HeroRecruit) and
// the hero chart (msg::GeneralChart). Successful replies go into the data centre's hero
// and soul sources; the chart goes to the screen that asked for it.
#pragma once
#include <functional>
#include <vector>

#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class HerosController : public KitListener {
 public:
  // Where a successful chart reply goes (read only, during the call).
  using ChartHandler = std::function<void(const GameSvrClientProto::TGetGeneralChartRsp& chart)>;

  HerosController();
  ~HerosController() override;
  HerosController(const HerosController&) = delete;
  HerosController& operator=(const HerosController&) = delete;

  // The chart's receiver; an empty handler drops the chart.
  void onChart(ChartHandler handler);

  static void sendHeroEvolutionReq(int gHeroID, std::vector<int> materialIds);
  static void sendSoulRecruitReq(int soulID);
  static void sendHeroChartReq();

  void parseHeroEvolutionRsp(const GameSvrClientProto::THeroEvolutionRsp* rsp);
  void parseSoulRecruitRsp(const GameSvrClientProto::THeroRecruitRsp* rsp);
  void parseHeroChartRsp(const GameSvrClientProto::TGetGeneralChartRsp* rsp);

 private:
  ScreenKit m_kit;  // first: it goes last
  ChartHandler m_chart;

 private:
};

}  // namespace zelframe
