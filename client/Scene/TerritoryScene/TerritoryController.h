// The territory's requests and replies: progress, upgrades and their
// confirmation, taxes, the per-city silver and friends' garrisons. Replies
// land in the data centre's territory and main records; the instance lives
// with the territory screen, the sends need none.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/GameEnum.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class TerritoryController : public KitListener {
 public:
  // Result codes the territory reads.
  static const int E_SVR_RET_TERRITORY_CACHE_NOT_FIND =
      GameSvrClientProto::E_SVR_RET_TERRITORY_CACHE_NOT_FIND;
  static const int E_SVR_RET_TERRITORY_UPGRADE_CITY_NOT_IN =
      GameSvrClientProto::E_SVR_RET_TERRITORY_UPGRADE_CITY_NOT_IN;
  // Operations of 18068.
  static const int kUpgradeStart = 1;
  static const int kUpgradeCancel = 2;
  // Reached as an upgrade's start is answered and applied.
  static constexpr const char* kUpgradeStartedMilestone = "city-upgrade-started";

  using ProgressCallback = void (Component::*)();

  TerritoryController();
  ~TerritoryController() override;
  TerritoryController(const TerritoryController&) = delete;
  TerritoryController& operator=(const TerritoryController&) = delete;

  static void sendGetTerritoryProgressMsg();
  static void sendTerritoryFightMsg(int cityId);
  static void sendTUpgradeCityReq(int op, std::vector<int> cityIds);
  // Bought with ingots once the free collections are used up.
  static void sendPayTaxesReq();
  static void sendAskFriendsGarrisonReq(int cityId, TerritoryClient::E_TERRITORY_CITY_OP_TYPE op);
  static void sendGetNowCityCanTaxesReq();
  // Under the counted wait indicator and without the reply timer, so that
  // countdowns ending together keep one indicator up to the last reply.
  static void sendTUpgradeCityConfirmReq(int cityId);

  // Called after a successful progress reply.
  void setReceiveProgressMsgCallBack(Component* target, ProgressCallback callback);
  // Whether a controller lives (a territory page is open).
  static bool anyLives() { return s_living > 0; }
  // A progress reply into the data centre, or its refusal's word; true
  // when it was applied.
  static bool applyProgress(const TerritoryClient::TGetTerritoryProgressRsp* rsp);

  void parseGetTerritoryProgressMsg(const TerritoryClient::TGetTerritoryProgressRsp* rsp);
  void parseUpgradeCityMsg(const TerritoryClient::TUpgradeCityRsp* rsp);
  void parseAttackPayTaxes(const TerritoryClient::TPayTaxesRsp* rsp);
  void parseAskFriendsGarrisonRsp(const TerritoryClient::TAskFriendsGarrisonRsp* rsp);
  void parseGetNowCityCanTaxesRsp(const TerritoryClient::TGetNowCityCanTaxesRsp* rsp);
  void parseUpgradeCityConfirmMsg(const TerritoryClient::TUpgradeCityConfirmRsp* rsp);

 private:
  ScreenKit m_kit;  // first: it goes last
  Component* m_target = nullptr;
  ProgressCallback m_callback = nullptr;
  static int s_living;
};

// The main screen's: asks the territory's progress once as it comes, so
// that the data centre holds the territory's honour, troops and counters
// from the login on, and takes a progress reply whenever no territory page
// is open to take it.
class TerritoryProgressQuery : public KitListener, public MainScreenPart {
 public:
  TerritoryProgressQuery();
  ~TerritoryProgressQuery() override;
  TerritoryProgressQuery(const TerritoryProgressQuery&) = delete;
  TerritoryProgressQuery& operator=(const TerritoryProgressQuery&) = delete;

 private:
  ScreenKit m_kit;  // first: it goes last
};

}  // namespace zelframe
