// The player's main state for display: level, caps, VIP, currencies and the
// growing military orders and forage; renews the session key and polls the
// friend service.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/http/CHttpTransfer.h"
#include "client/Protocol/ReplyRouter.h"
#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Scene/ModelManager/Model.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Tickets/TicketsProtocol.h"

namespace zelframe {

// Caps when the level table has no row for the level.
const int kDefaultMaxOrders = 30;
const int kDefaultMaxForage = 20;
// Session-key interval when the server gives none.
const int kDefaultSkeyRefreshIntervalSecs = 1800;
// Delay of the balance query after the session-key interval has passed.
const float kQueryUserCoinDelaySecs = 60.0f;
// Friend-service poll interval.
const int64_t kFriendStatePollSecs = 600;
// Notification kinds of the friend source.
const int kFriendNotifyStateKind = 20308;
const int kFriendFightNotifyKind = 20309;
// The friend source's notice of a friend's fight, with the pushed record.
struct FriendFightTold {
  static constexpr int kId = kFriendFightNotifyKind;
  using Data = GameSvrClientProto::TFriendFightNotify;
};

struct TMainParam {
  int level = 0;
  int experienceValue = 0;
  int maxOrders = 0;
  int maxForage = 0;
  int vipLevel = -1;
  int vipProgress = -1;
  ShopSvrClientProto::TVipDynamicInfo stVipDynamicInfo;
  int iIngotRecharge = 0;
  int ingotLeftAmount = -1;  // -1: no value received yet
  int silverBalance = 0;
  uint64_t initOrdersTime = 0;
  uint64_t initForageTime = 0;
  uint64_t startTime = 0;
  // The server time stamp that startTime was taken with: a refresh carrying
  // the same stamp keeps both, so the estimated server time runs on.
  int serverStampSeen = 0;
  int iNowLeftIngotBuyPvpTimes = 0;
  int iNowIngotPvpTimesAmount = 0;
  int iNowLeftIngotBuyMOrdersTimes = 0;
  int iNowIngotMOrdersAmount = 0;
  int iNowLeftIngotBuyForageTimes = 0;
  int iNowIngotForageAmount = 0;
  int iNowLeftIngotBuyOtherTimes = 0;
  int iNowIngotOtherAmount = 0;
  unsigned int iPrestigeCount = 0;
  uint64_t skeyStartTime = 0;
  int iSkeyRefreshIntervalSecs = 0;
  GameSvrClientProto::TAutoIncreaseGoods* tAutoIncreaseGoods = nullptr;  // the data centre's own
  GameSvrClientProto::TLoginReward stLoginReward;
  GameSvrClientProto::TLoginOthersReward stLoginOthersReward;

  TMainParam();
  void updateData();
  bool isMilitaryOrdersFull() const;
  bool isForageFull() const;
};

// What the model asks of the login flow, which lies above it; filled by the
// layer that owns the flow. Unset entries do nothing (isReplayLogin: false).
struct MainLoginHooks {
  std::function<bool()> isReplayLogin;
  std::function<void()> loginEnd;
  std::function<void()> handleTokenInvalid;
  std::function<void(bool alsoPlatform)> loginOut;
};

class MainModel : public ZelNode,
                  public Model,
                  public KitListener,
                  public TicketsListener,
                  public HttpCallback {
 public:
  typedef void (ZelNode::*SkeyCallback)();

  static void setLoginHooks(const MainLoginHooks& hooks);
  static const MainLoginHooks& loginHooks();
  // Registers the model with the model registry.
  static void registerFactory();
  // The registry's main model, or null.
  static MainModel* sharedModel();

  MainModel();
  ~MainModel() override;
  MainModel(const MainModel&) = delete;
  MainModel& operator=(const MainModel&) = delete;

  TMainParam* getMainParam() { return &m_mainParam; }

  void updateSelf(void* param) override;
  void* convertWyz2UiData(void* data) override;
  // Whether the model takes the replies of `msgId`.
  bool handlesReply(int msgId) const { return m_kit.handlesReply(msgId); }
  void notifyTicketsInfo(tickets_t& tickets) override;
  void notifyVerifyCodeInfo(const std::string& text, const std::vector<char>& image) override;
  void notifyFailInfo(int code, const std::string& text) override;
  void handleMessage(void* reply) override;

  void mainCheckSchedule(float dt);
  void checkGoods(uint64_t now);
  void sendGoodsAutoIncreaseReq();
  bool hasEnoughMilitaryOrder(int n);
  bool hasEnoughForage(int n);
  bool consumeMilitaryOrder(int n);
  bool consumeForage(int n);
  bool addMilitaryOrder(int n);
  bool addForage(int n);
  void checkTickets(uint64_t now);
  void queryUserCoinCallback(float dt);
  void sendQueryUserCoinAccount();
  void sendUserNewSkey(std::string key);
  void sendFriendStateMsg();
  static void handleTokenInvalid();
  void clearLoginRewardData();
  void setSkeyCallback(ZelNode* target, SkeyCallback fn);

  void setSkeyTestFlag(bool on) { m_skeyTestFlag = on; }
  bool hasSkeyTestFlag() const { return m_skeyTestFlag; }
  void setSkeyIneffectOperation(bool on) { m_skeyIneffectOperation = on; }
  bool isSkeyIneffectOperation() const { return m_skeyIneffectOperation; }

  // Key renewals counted apart: successes since the start, failures in a row.
  int getSkeyRenewalSuccesses() const { return m_skeyRenewalSuccesses; }
  int getSkeyRenewalFailures() const { return m_skeyRenewalFailures; }
  int64_t getLastFriendStatePoll() const { return m_lastFriendStatePoll; }
  ZelNode* getSkeyCallbackTarget() const { return m_skeyTarget; }
  // The last friend fight notice (msg::FriendFight), handed to the friend source's
  // observers with its notification.
  const GameSvrClientProto::TFriendFightNotify& getFriendFightNotify() const { return m_friendFightNotify; }

  // The replies' handling (the kit's table's), which scripts call too; a null reply
  // changes nothing.
  void parseGoodsAutoIncrease(const GameSvrClientProto::TGoodsAutoIncreaseRsp* rsp);
  void parseFriendFightNotify(const GameSvrClientProto::TFriendFightNotify* notice);
  void parseUserNewSkey(const ShopSvrClientProto::TUserNewSkeyInfoRsp* rsp);
  void parseQueryUserCoinAccount(const ShopSvrClientProto::TQueryeUserCoinAcountRsp* rsp);
  void parseFriendNotify(const VKFriendBean::TFriendNotifyRsp& rsp);

 private:
  ScreenKit m_kit;  // first: it goes last
  bool m_skeyTestFlag = false;
  int m_skeyRenewalSuccesses = 0;
  int m_skeyRenewalFailures = 0;
  bool m_skeyIneffectOperation = false;
  TMainParam m_mainParam;
  ZelNode* m_skeyTarget = nullptr;
  SkeyCallback m_skeyFn = nullptr;
  int64_t m_lastFriendStatePoll = 0;
  GameSvrClientProto::TFriendFightNotify m_friendFightNotify;

 private:
  msg::HttpReplies m_httpReplies;
};

}  // namespace zelframe
