// The server-facing half of the main screen: buys military orders, forage
// and ladder challenges with ingots, shows the daily purchase-limit
// warnings, records the ladder notices and keeps the ladder's "new" mark of
// the function bar in step with the friend service.
#pragma once

#include "ZEL_Framework/framework/http/CHttpTransfer.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/Util/ScreenKit.h"

namespace VKFriendBean {
struct TGetPVPFeedFlagRsp;
struct TCancelTopPVPFeedFlagRsp;
}  // namespace VKFriendBean

namespace zelframe {

class CProject;

class RootController : public KitListener, public HttpCallback {
 public:
  static constexpr int kBuyMilitary = 0;
  static constexpr int kBuyForage = 1;
  static constexpr int kBuyPvpTimes = 2;
  static constexpr int kMilitaryGoodsId = 70004;
  static constexpr int kForageGoodsId = 70003;
  static constexpr int kPvpTimesGoodsId = 70007;
  static constexpr int kResultNoMoreToday = GameSvrClientProto::E_SVR_RET_COMM_BUY_TIMES_LIMIT;
  static constexpr int kPvpFuncItem = 3;
  static constexpr int kPvpNotifyBuy = 50004;
  static constexpr int kPvpNotifyNotice = PvpNewFeed::kId;

  RootController();
  ~RootController() override;
  RootController(const RootController&) = delete;
  RootController& operator=(const RootController&) = delete;

  static void requestBuyMilitary(int goodsId);
  static void requestBuyForage(int goodsId);
  static void requestBuyPvpCount(int goodsId);

  void sendGetPVPFeedFlagReq();
  void sendCancelTopPVPFeedFlagReq();

  void handleMessage(void* reply) override;
  static void parseGetPVPFeedFlagRsp(const VKFriendBean::TGetPVPFeedFlagRsp* rsp);

 private:
  // The main screen's purchases, as the common-purchase router hands them over.
  void parseBuyPvpCount(const ShopSvrClientProto::TCommonBuyRsp& rsp);
  void parseBuyMilitary(const ShopSvrClientProto::TCommonBuyRsp& rsp);
  void parseBuyForage(const ShopSvrClientProto::TCommonBuyRsp& rsp);
  void parseNotifyListLimit(const GameSvrClientProto::TGoodsFullWarning* warning);
  void parseNotifyPvp(const GameSvrClientProto::TPVPNotifyInfo* notice);
  void parseCancelTopPVPFeedFlagRsp(const VKFriendBean::TCancelTopPVPFeedFlagRsp& rsp);

  ScreenKit m_kit;  // first: it goes last
  CProject* m_commonScene = nullptr;

 private:
  msg::HttpReplies m_httpReplies;
};

}  // namespace zelframe
