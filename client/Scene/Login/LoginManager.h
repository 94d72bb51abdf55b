// The way from the end of the start-up to the main screen and back at
// logout: the platform and safe login, the zone list and choice, the router
// booking and game login, lord creation for a new account, reconnections,
// logout and expired logins. Owns the login screens; its 0.5 s pump drains
// the platform SDK's results and polls the safe login's requests for as long
// as it lives. Main thread only.
#pragma once
#include <memory>
#include <string>

#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/AccessSdks/Belvo/TL/Lumo/CLumoLoginManager.h"

namespace zelframe {

class GaugeScene;
class LordChooseScene;
class MainScreenPreload;
class TLGaugeScene;
class TLLoginScene;
class TLZoneScene;

extern const char* const kPkgNoMatchText;  // "游戏版本过低，请退出游戏后安装最新版本的游戏。"
extern const char* const kLoginFailPrefix;   // "登录失败:"
extern const char* const kBadLevelText;      // the toast of a login reply without a level
extern const char* const kNameExistsText;    // "该昵称已经存在,请更换一个新昵称"
extern const char* const kTokenInvalidText;  // "主公， 登录信息失效，请重新登录。"
extern const char* const kZoneTimeoutToast;  // "主公，网络好像不太给力， 请重新登录试试"
extern const char* const kZoneTimeoutAsk;    // "主公，网络好像不太给力，请重试一下。"

class LoginManager : public ZelNode, public CommunicationListener, public CTLLoginListener {
 public:
  static constexpr float kPumpInterval = 0.5f;
  static constexpr float kZoneTimeout = 15.0f;
  static constexpr float kDataCentreDelay = 0.5f;
  static constexpr int kResultSucc = GameSvrClientProto::E_SVR_RET_SUCC;
  static constexpr int kResultNeedInitName = GameSvrClientProto::E_SVR_RET_LOGIN_NEED_INIT_ACCOUNT_NAME;
  static constexpr int kResultNameExists = GameSvrClientProto::E_SVR_RET_NAME_EXISTS;
  static constexpr int kResultPkgNoMatch = GameSvrClientProto::E_SVR_RET_CLIENTPKG_NO_MATCH;
  static constexpr int kNewAccountGuideNode = 2;
  static constexpr int kOpeningGuideNode = 3;
  static constexpr int kTokenDialogPriority = 11;
  static constexpr int kLumoPlatform = 2;

  static LoginManager* sharedInstance();
  // The singleton or null, without making one.
  static LoginManager* existingInstance();
  static void destroy();

  void lazyinit();
  void updateState(float dt);
  void loginStart();
  // Hand-overs from the start-up so far.
  int loginStarts() const { return m_starts; }
  int doAutoLogin();
  void belvoLogout();

  void toLoginStartScene();
  void toTLGaugeScene();
  void toLoginGaugeScene();
  void toLoginZoneScene();

  bool execute(int msgId, void* msg) override;
  void sendBookRouterMsg();
  void sendLoginMsg();
  void sendLogout();
  void sendGetZoneList(std::string uin);
  void onRouterBooked();
  void parseGameLogin(const GameSvrClientProto::TUserLoginRsp* rsp);
  void parseCustomHeroInitMsg(const GameSvrClientProto::TCustomHeroInitRsp* rsp);
  void parseGetZoneList(const DirSvrClientProto::TGetZoneListRsp* rsp);
  void loginEnd();
  void freeall();
  void reconnectionSucceeded();
  bool isReplayLogin();
  void setReconnection(bool on);

  void loginOut(bool alsoPlatform);
  void logoutUICallBack(float dt);
  void logoutCallBack(float dt);
  void handleTokenInvalid();
  bool tokenInvalidCallback(ZelNode* sender, ZelNode* dialog);
  bool checkLastZone();
  void cancelRequestLumoGameKey();
  bool clientPkgNoMatch(ZelNode* sender, ZelNode* dialog);
  bool skeyFetchFailCallback(ZelNode* sender, ZelNode* dialog);
  void zoneTimeoutCallback(float dt);
  // Readies the next scene of the main screen ahead of the login's answer.
  void preloadStep(float dt);
  // Every scene of the main screen ready (none is started before the zone
  // screen shows).
  bool isMainScreenPreloaded() const;
  bool zoneTimeoutItemAction(ZelNode* sender, ZelNode* dialog);

  void notifyReset() override {}
  void notifyBelvoLoginCancel() override;
  void notifyLoginBegin() override {}
  void notifyRequestUserInfo() override {}
  void notifyVerifyAccountSucc() override;
  void notifyVerifyAccountFailed(const std::string& text) override;

  bool isAccountChanged() const { return m_accountChanged; }
  void setAccountChanged(bool on) { m_accountChanged = on; }
  bool isReturnToStart() const { return m_returnToStart; }
  bool isBookingOutstanding() const { return m_bookingOutstanding; }
  TLLoginScene* loginStartScene() const { return m_loginScene; }
  TLGaugeScene* sdkLoginScene() const { return m_tlGauge; }
  TLZoneScene* zoneScene() const { return m_zoneScene; }
  GaugeScene* gameLoginScene() const { return m_gauge; }
  LordChooseScene* lordScene() const { return m_lordScene; }
  static bool isInitialized() { return s_initialized; }

 private:
  LoginManager();
  ~LoginManager() override;

  CommunicationMgr* comm();
  void dropPreload();

  TLGaugeScene* m_tlGauge = nullptr;
  LordChooseScene* m_lordScene = nullptr;
  TLLoginScene* m_loginScene = nullptr;
  TLZoneScene* m_zoneScene = nullptr;
  GaugeScene* m_gauge = nullptr;
  int m_starts = 0;
  bool m_returnToStart = true;
  bool m_accountChanged = true;
  // msg::BookRouter names no result and no request: only the reply to our own
  // booking counts.
  bool m_bookingOutstanding = false;
  std::unique_ptr<MainScreenPreload> m_preload;
  static bool s_initialized;
  msg::Replies m_replies;
};

// Fills what the layers below ask of the login flow: the main model's
// login hooks, the reconnection's replay, the loading screen's way back to
// the zones, the settings page's logout and the end with the system object.
void installLogin();

}  // namespace zelframe
