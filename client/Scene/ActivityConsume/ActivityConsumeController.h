// The requests of one accumulate activity: its info (18040), taking a
// reward (18041) and a reward's contents (18091 under the page's detail
// source). It takes only the replies of its own activity id and detail
// source, so that two pages can be open at once; the reward dialog it
// shows closes when the controller goes.
#pragma once
#include <memory>

#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/Util/ScreenKit.h"

namespace GameSvrClientProto {
struct TGetAccumulateInfoRsp;
struct TGetAccumulateInfoDoRsp;
}  // namespace GameSvrClientProto

namespace ShopSvrClientProto {
struct TShopWhGoodsDetailRsp;
}

namespace zelframe {

class ActivityConsumeModel;
class ActivityRewardDialog;

class ActivityConsumeController : public ZelNode, public KitListener {
 public:
  ActivityConsumeController(int activityId, int detailSource);
  ~ActivityConsumeController() override;
  ActivityConsumeController(const ActivityConsumeController&) = delete;
  ActivityConsumeController& operator=(const ActivityConsumeController&) = delete;

  ActivityConsumeModel* getActivityConsumeModel() const { return m_model.get(); }
  int getActivityId() const { return m_activityId; }
  int getDetailSource() const { return m_detailSource; }

  void sendGetAccumulateInfoReq();
  void sendGetAccumulateInfoDoReq(int rewardId);
  void sendDetailMsg(int goodsId);

  void parseGetAccumulateInfoRsp(const GameSvrClientProto::TGetAccumulateInfoRsp* rsp);
  void parseGetAccumulateInfoDoRsp(const GameSvrClientProto::TGetAccumulateInfoDoRsp* rsp);
  void parseDetailMsg(const ShopSvrClientProto::TShopWhGoodsDetailRsp* rsp);

  // The reward dialog it shows now, or null.
  ActivityRewardDialog* getRewardDialog() const { return m_dialog; }

 private:
  void receive(int rewardId) { sendGetAccumulateInfoDoReq(rewardId); }

  ScreenKit m_kit;  // first: it goes last
  int m_activityId;
  int m_detailSource;
  std::unique_ptr<ActivityConsumeModel> m_model;
  ActivityRewardDialog* m_dialog = nullptr;

 private:
};

}  // namespace zelframe
