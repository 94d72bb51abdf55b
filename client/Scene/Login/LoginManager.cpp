#include "client/Scene/Login/LoginManager.h"

#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/zelDevice.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "base/system/zelTime.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/MsgDecoder.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/DirSvrClientProto.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/AccessSdks/Belvo/Belvo/CBelvoListener.h"
#include "client/Scene/AccessSdks/Belvo/TL/CRememberLoginInfoManager.h"
#include "client/Scene/AccessSdks/Belvo/TL/CTLAccount.h"
#include "client/Scene/AccessSdks/Belvo/TL/SafeLogin.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DataCenter/GameConfig.h"
#include "client/Scene/Login/LoginScenes.h"
#include "client/Scene/Login/LordChooseScene.h"
#include "client/Scene/MainScene/MainGuideHost.h"
#include "client/Scene/MainScene/MainScreenPreload.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/GaugeScene.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/RefreshTimer.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/SettingScene.h"
#include "client/Scene/Util/StoryCenter.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Sound/SoundEngine.h"
#include "client/Tickets/TicketsProtocol.h"
#include "client/Utils/GlobalDataUtil.h"
#include "client/Protocol/Messages.h"

namespace zelframe {

const char* const kPkgNoMatchText = "游戏版本过低，请退出游戏后安装最新版本的游戏。";
const char* const kLoginFailPrefix = "登录失败:";
const char* const kBadLevelText = "登录协议返回成功，但服务器下发的用户等级数据等不正确";
const char* const kNameExistsText = "该昵称已经存在,请更换一个新昵称";
const char* const kTokenInvalidText = "主公， 登录信息失效，请重新登录。";
const char* const kZoneTimeoutToast = "主公，网络好像不太给力， 请重新登录试试";
const char* const kZoneTimeoutAsk = "主公，网络好像不太给力，请重试一下。";

bool LoginManager::s_initialized = false;

namespace {
const char* const kLoginLogTag = "Login";
const char* const kMenuMusic = "Music/menu.mp3";
const char* const kMainScreenMilestone = "main-screen";
// The road's other steps, for runs that end at one of them.
const char* const kLoginStartMilestone = "login-start";
const char* const kZoneScreenMilestone = "zone-screen";
const char* const kGameLoginMilestone = "game-login-answered";
const char* const kLordCreationMilestone = "lord-creation";
const char* const kLordCreatedMilestone = "lord-created";
const float kLoginToastSeconds = 1.0f;
const uint64_t kLoginMsPerSecond = 1000;
const int kLoginConfirmButton = 0;
LoginManager* s_LoginManager = nullptr;

void loginToast(const std::string& gbk) { Toast::show(gbk, kLoginToastSeconds, 0); }

// "登录失败:" and the code's name, unless the error table has a row.
std::string failureText(int code, bool* hasRow = nullptr) {
  const GameDBConfigProto::TErrorInfo* row = DBSearcher::sharedInstance()->searchError(code);
  if (hasRow) *hasRow = row != nullptr;
  if (row) return row->sErrorDesc;
  return screenkit::gbk(kLoginFailPrefix) + GameSvrClientProto::etos(GameSvrClientProto::E_SVR_RET(code));
}

void playLoop(const char* music) {
  SoundEngine* sound = SoundEngine::sharedInstance();
  sound->stopBackgroundMusic();
  if (Setting::sharedInstance()->getCanPlayBackSound()) sound->playBackgroundMusic(music, true, false);
}

// Off the system object first: a shown screen must not stay its child once
// it is gone.
template <typename T>
void deferDelete(T*& screen) {
  if (!screen) return;
  if (SystemManager* sys = SystemManager::getSystemInstance()) {
    sys->remove(screen);
    SystemManager::deleteGC(screen);
  } else {
    // No frame will come to delete it, and nothing draws it.
    delete screen;
  }
  screen = nullptr;
}

template <typename T>
void deleteNow(T*& screen) {
  delete screen;
  screen = nullptr;
}
}  // namespace

LoginManager* LoginManager::sharedInstance() {
  if (!s_LoginManager) {
    s_LoginManager = new LoginManager();
    s_LoginManager->lazyinit();
  }
  return s_LoginManager;
}

LoginManager* LoginManager::existingInstance() { return s_LoginManager; }

void LoginManager::destroy() {
  if (!s_LoginManager) return;
  LoginManager* m = s_LoginManager;
  deferDelete(m->m_loginScene);
  deferDelete(m->m_tlGauge);
  deferDelete(m->m_zoneScene);
  deferDelete(m->m_gauge);
  deferDelete(m->m_lordScene);
  s_initialized = false;
  delete m;
  s_LoginManager = nullptr;
}

LoginManager::LoginManager() {
  // The tickets ask the account facade for the account's identity.
  CTLAccount::installAsTicketsSource();
  m_replies.on<msg::BookRouter>(this, &LoginManager::onRouterBooked);
  m_replies.on<msg::GameLogin>(this, &LoginManager::parseGameLogin);
  m_replies.on<msg::LordCreation>(this, &LoginManager::parseCustomHeroInitMsg);
  m_replies.on<msg::ZoneList>(this, &LoginManager::parseGetZoneList);
  if (LumoGameSystem* game = LumoGameSystem::getSystemInstance()) game->registerMsgListener(this);
}

LoginManager::~LoginManager() {
  if (LumoGameSystem* game = LumoGameSystem::getSystemInstance()) game->unregisterMsgListener(this);
  if (ZCScheduler* s = ZelNode::sharedScheduler()) s->unscheduleAllForFreedTarget(this);
  CLumoLoginManager::sharedLoginManager()->setLoginListnenr(nullptr);
}

void LoginManager::lazyinit() {
  if (s_initialized) return;
  m_loginScene = new TLLoginScene();
  m_zoneScene = new TLZoneScene();
  m_tlGauge = new TLGaugeScene();
  m_gauge = new GaugeScene();
  ZCScheduler* s = ZelNode::sharedScheduler();
  s->unscheduleSelector(schedule_selector(LoginManager::updateState), this);
  s->scheduleSelector(schedule_selector(LoginManager::updateState), this, kPumpInterval, false);
  s_initialized = true;
}

void LoginManager::updateState(float) {
  CBelvoListener::shareBelvoListener()->handle();
  CDownloadPubKey::shareDownloadPubKey()->handle();
  CDownloadSkey::shareDownloadSkey()->handle();
}

CommunicationMgr* LoginManager::comm() {
  LumoGameSystem* game = LumoGameSystem::getSystemInstance();
  return game ? game->getCommunicationMgr() : nullptr;
}

// ---- start

void LoginManager::loginStart() {
  ++m_starts;
  lazyinit();
  CTLAccount* account = CTLAccount::shareTLAccount();
  const bool valid = account->checkLoginRecordValid() && account->checkAccessTokenValid(true);
  if (!valid) {
    belvoLogout();
    toLoginStartScene();
    return;
  }
  if (IsNetworkAvailable() && doAutoLogin() == 1)
    toTLGaugeScene();
  else
    toLoginStartScene();
}

int LoginManager::doAutoLogin() {
  belvo::loginRet_ record;
  belvo::BVPlatform::GetInstance()->BVGetLoginRecord(record);
  switch (record.platform) {
    case belvo::ePlatform_Tavvi: return 0;
    case belvo::ePlatform_Lumo:
      if (LumoGameSystem* game = LumoGameSystem::getSystemInstance())
        game->setAppStartPlatform(kLumoPlatform);
      CLumoLoginManager::sharedLoginManager()->autoLogin(this);
      return 1;
    default:
      CRememberLoginInfoManager::shareRLoginInfoManager()->clearTAVVILoginInfo();
      CRememberLoginInfoManager::shareRLoginInfoManager()->clearLumoLoginInfo();
      return 0;
  }
}

void LoginManager::belvoLogout() {
  LumoGameSystem* game = LumoGameSystem::getSystemInstance();
  if (game && game->isAppStartFromTavvi()) return;
  CLumoLoginManager::sharedLoginManager()->logout();
}

void LoginManager::toLoginStartScene() {
  lazyinit();
  SystemManager::show(m_loginScene);
  log(kLoginLogTag, "login start screen shown");
  zelReachMilestone(kLoginStartMilestone);
}

void LoginManager::toTLGaugeScene() {
  lazyinit();
  SystemManager::show(m_tlGauge);
}

void LoginManager::toLoginGaugeScene() {
  lazyinit();
  SystemManager::show(m_gauge);
}

void LoginManager::toLoginZoneScene() {
  lazyinit();
  SystemManager::show(m_zoneScene);
  // The player's start comes next: the main screen's pictures are made
  // ready meanwhile, a scene a frame.
  if (!m_preload) m_preload.reset(new MainScreenPreload());
  ZCScheduler* s = ZelNode::sharedScheduler();
  s->unscheduleSelector(schedule_selector(LoginManager::preloadStep), this);
  s->scheduleSelector(schedule_selector(LoginManager::preloadStep), this, 0, false);
  playLoop(kZoneMusic);
  log(kLoginLogTag, "zone screen shown");
  zelReachMilestone(kZoneScreenMilestone);
}

// ---- the account

void LoginManager::notifyBelvoLoginCancel() { toLoginStartScene(); }

void LoginManager::notifyVerifyAccountSucc() {
  LoginInfo& info = TicketsProtocol::getInstance()->getLoginInfo();
  const std::string previous = info.getUin();
  CTLAccount* account = CTLAccount::shareTLAccount();
  const std::string uin = std::to_string(account->getUin());
  info.setUin(uin);
  info.setLoginTime(int64_t(zelGetCurTime() / kLoginMsPerSecond));
  const std::vector<unsigned char> skey = account->getSkey(), enc = account->getEncKey();
  TicketsProtocol::tickets.packetOption.assign(skey.begin(), skey.end());
  TicketsProtocol::tickets.sessionKey.assign(enc.begin(), enc.end());
  info.saveTicketsInfo();
  if (!previous.empty() && previous == uin) {
    m_accountChanged = false;
    toLoginZoneScene();
    return;
  }
  m_accountChanged = true;
  sendGetZoneList(uin);
}

void LoginManager::notifyVerifyAccountFailed(const std::string& text) {
  lazyinit();
  DialogUtil::showComfirmDialog(text.c_str(), m_tlGauge, this,
                                static_cast<SEL_DialogCallback>(&LoginManager::skeyFetchFailCallback));
}

bool LoginManager::skeyFetchFailCallback(ZelNode*, ZelNode*) {
  toLoginStartScene();
  return true;
}

void LoginManager::cancelRequestLumoGameKey() {
  LumoGameSystem* game = LumoGameSystem::getSystemInstance();
  if (game && game->isAppStartFromTavvi()) return;
  CLumoLoginManager::sharedLoginManager()->cancelAllNetRequest();
}

// ---- zone list

void LoginManager::sendGetZoneList(std::string uin) {
  if (LumoGameSystem* game = LumoGameSystem::getSystemInstance()) game->startSocketCommunicatorCenter();
  MsgEncoder e;
  e.encodeZoneListMsg(uin);
  ScreenKit::sendAtOnce<msg::ZoneList>(e);
  ZCScheduler* s = ZelNode::sharedScheduler();
  s->unscheduleSelector(schedule_selector(LoginManager::zoneTimeoutCallback), this);
  s->scheduleSelector(schedule_selector(LoginManager::zoneTimeoutCallback), this, 0, 0, kZoneTimeout, false);
}

void LoginManager::parseGetZoneList(const DirSvrClientProto::TGetZoneListRsp* rsp) {
  if (!rsp) return;
  GlobalDataUtil::putZoneListData(rsp);
  toLoginZoneScene();
  ZelNode::sharedScheduler()->unscheduleSelector(schedule_selector(LoginManager::zoneTimeoutCallback), this);
}

void LoginManager::preloadStep(float) {
  if (!m_preload || !m_preload->step())
    ZelNode::sharedScheduler()->unscheduleSelector(schedule_selector(LoginManager::preloadStep), this);
}

bool LoginManager::isMainScreenPreloaded() const { return m_preload && m_preload->done(); }

void LoginManager::zoneTimeoutCallback(float) {
  loginToast(screenkit::gbk(kZoneTimeoutToast));
  if (LumoGameSystem* game = LumoGameSystem::getSystemInstance()) game->closeSocketCommunicatorCenter(false);
  DialogUtil::showYesAndNoDialog(screenkit::gbk(kZoneTimeoutAsk).c_str(), this, SystemManager::getRoot(),
                                 static_cast<SEL_DialogCallback>(&LoginManager::zoneTimeoutItemAction), true,
                                 false, 0);
}

bool LoginManager::zoneTimeoutItemAction(ZelNode* sender, ZelNode*) {
  if (sender && DialogUtil::pressedButtonId(sender) == kLoginConfirmButton)
    sendGetZoneList(TicketsProtocol::getInstance()->getLoginInfo().getUin());
  else
    DialogUtil::requestExit();
  return true;
}

bool LoginManager::checkLastZone() {
  if (!m_accountChanged) return true;
  DirSvrClientProto::TGetZoneListRsp zones = GlobalDataUtil::getZoneListData();
  if (zones.vecLoginZoneInfo.empty()) return true;
  return TicketsProtocol::getInstance()->getLoginInfo().getSelectZoneID() ==
         int(zones.vecLoginZoneInfo[0].nZoneID);
}

// ---- game login

bool LoginManager::execute(int msgId, void* msg) { return m_replies.dispatch(msgId, msg); }

void LoginManager::onRouterBooked() {
  if (!m_bookingOutstanding) {
    log(kLoginLogTag, "a router booking reply without a booking: dropped");
    return;
  }
  m_bookingOutstanding = false;
  log(kLoginLogTag, "router booked: game login sent");
  sendLoginMsg();
}

void LoginManager::sendBookRouterMsg() {
  MsgEncoder e;
  e.encodeBookRouterMsg();
  m_bookingOutstanding = e.getLength() > 0;
  log(kLoginLogTag, "router booking sent (%d bytes)", e.getLength());
  ScreenKit::sendAtOnce<msg::BookRouter>(e);
}

void LoginManager::sendLoginMsg() {
  MsgEncoder e;
  e.encodeLoginMsg();
  ScreenKit::sendAtOnce<msg::GameLogin>(e);
}

void LoginManager::sendLogout() {
  MsgEncoder e;
  e.encodeLogout();
  ScreenKit::sendAtOnce<msg::GameLogout>(e);
}

void LoginManager::parseGameLogin(const GameSvrClientProto::TUserLoginRsp* rsp) {
  if (!rsp) return;
  CommunicationMgr* c = comm();
  const bool replay = c && c->isReconnecting();
  log(kLoginLogTag, "game login answered: %d (%s)%s", int(rsp->iReturn),
      GameSvrClientProto::etos(GameSvrClientProto::E_SVR_RET(rsp->iReturn)).c_str(),
      replay ? ", a replay" : "");
  zelReachMilestone(kGameLoginMilestone);
  // A login that brings a player (or asks for a lord) fills the data
  // centre, a replayed one too: a request the lost connection left
  // unanswered may have changed the player, and the screens show it anew
  // before the wait goes. A failed reply carries nothing. The data centre
  // keeps a copy of the record and the rest reads it there.
  const GameSvrClientProto::TGameLoginUserInfo* userInfo = &rsp->stUserInfo;
  if (rsp->iReturn == kResultSucc || rsp->iReturn == kResultNeedInitName) {
    DataCenter* dc = DataCenter::sharedDataCenter();
    dc->initDataCenter(GameSvrClientProto::TGameLoginUserInfo(rsp->stUserInfo));
    userInfo = dc->getGameLoginUserInfo();
  }
  const GameSvrClientProto::TGameLoginUserInfo& user = *userInfo;
  switch (rsp->iReturn) {
    case kResultSucc: {
      RefreshTimer::resetStartTime(user.stAutoIncreaseGoods.iServerTimeStamp);
      TicketsProtocol::getInstance()->getLoginInfo().setKeyLifetime(user.iParam31);
      if (user.iLevel < 1) {
        loginToast(screenkit::gbk(kBadLevelText));
        return;
      }
      GameConfig* config = GameConfig::shareInstance();
      if (replay && config->hasInited()) {
        if (!config->hasLastSavedSucceed()) config->saveGameConfig();
      } else {
        config->initGameConfig(user.stGameConfig);
      }
      // A replay ends here too: nothing else would end it when no balance
      // reply follows, and the watch would then close a working connection.
      loginEnd();
      return;
    }
    case kResultPkgNoMatch: {
      if (c) {
        c->setReconnectionEnabled(false);
        c->clearCountTime();
      }
      const GameDBConfigProto::TErrorInfo* row = DBSearcher::sharedInstance()->searchError(kResultPkgNoMatch);
      std::string text = row && !row->sErrorDesc.empty() ? row->sErrorDesc : screenkit::gbk(kPkgNoMatchText);
      DialogUtil::showComfirmDialog(text.c_str(), this,
                                    static_cast<SEL_DialogCallback>(&LoginManager::clientPkgNoMatch));
      return;
    }
    case kResultNeedInitName:
      reconnectionSucceeded();
      if (!m_lordScene) m_lordScene = new LordChooseScene();
      SystemManager::show(m_lordScene);
      log(kLoginLogTag, "lord creation shown");
      zelReachMilestone(kLordCreationMilestone);
      GuideCenter::shareInstance()->enterNewerGuideNode(kNewAccountGuideNode, -1);
      return;
    default: {
      const std::string text = failureText(rsp->iReturn);
      if (c) c->handleReconnection(text.c_str(), false);
      return;
    }
  }
}

bool LoginManager::clientPkgNoMatch(ZelNode*, ZelNode*) {
  DialogUtil::requestExit();
  return true;
}

void LoginManager::parseCustomHeroInitMsg(const GameSvrClientProto::TCustomHeroInitRsp* rsp) {
  if (rsp) {
    log(kLoginLogTag, "lord creation answered: %d (%s)", int(rsp->iReturn),
        GameSvrClientProto::etos(GameSvrClientProto::E_SVR_RET(rsp->iReturn)).c_str());
    if (rsp->iReturn == kResultNameExists) {
      loginToast(screenkit::gbk(kNameExistsText));
    } else if (rsp->iReturn == kResultSucc) {
      deferDelete(m_lordScene);
      DataCenter* dc = DataCenter::sharedDataCenter();
      dc->updateItemsInfo(rsp->vecItemInfo);
      dc->updateGroupInfo(rsp->vecUserBattle);
      dc->updateHeroInfoList(rsp->vecGameHerosInfo);
      dc->updateLordName(rsp->sName);
      dc->updateLordInfo(rsp->stCustomHeroInfo, nullptr);
      GameConfig::shareInstance()->initGameConfig(GameSvrClientProto::TGameConfig());
      zelReachMilestone(kLordCreatedMilestone);
      loginEnd();
    } else {
      loginToast(failureText(rsp->iReturn));
    }
  }
  WaitingAnimation::notifyDispose();
}

void LoginManager::loginEnd() {
  reconnectionSucceeded();
  LoginInfo& info = TicketsProtocol::getInstance()->getLoginInfo();
  if (info.isLogined()) return;
  SystemManager* sys = SystemManager::getSystemInstance();
  for (Component* c : {static_cast<Component*>(m_loginScene), static_cast<Component*>(m_tlGauge),
                       static_cast<Component*>(m_zoneScene), static_cast<Component*>(m_gauge)})
    if (sys && c) sys->remove(c);
  freeall();
  info.setLogined(true);
  // The opening film's end shows the main screen through the host: there
  // is no main screen yet to have installed it.
  installMainGuideHost();
  if (GuideCenter::shareInstance()->enterNewerGuideNode(kOpeningGuideNode, -1)) {
    dropPreload();
    return;
  }
  RootScene* root = RootScene::shareRootScene();
  if (!root) root = new RootScene();
  SystemManager::show(root);
  playLoop(kMenuMusic);
  GuideCenter* guide = GuideCenter::shareInstance();
  if (guide->shouldShowActivity()) root->showActivityLogined();
  guide->onMainSceneShowed();
  // The main screen holds what it shows now.
  dropPreload();
  zelReachMilestone(kMainScreenMilestone);
}

void LoginManager::dropPreload() {
  ZelNode::sharedScheduler()->unscheduleSelector(schedule_selector(LoginManager::preloadStep), this);
  m_preload.reset();
}

void LoginManager::freeall() {
  deleteNow(m_gauge);
  deleteNow(m_loginScene);
  deleteNow(m_zoneScene);
  deleteNow(m_tlGauge);
  s_initialized = false;
}

void LoginManager::reconnectionSucceeded() {
  CommunicationMgr* c = comm();
  if (!c || !c->isReconnecting()) return;
  WaitingAnimation::notifyDispose();
  c->setReconnecting(false);
  c->setReconnectionAttempts(0);
  c->notifyReplaySuccess();
  if (c->wasWaitingShown()) {
    loginToast(screenkit::gbk(kRecoveredText));
    c->setWaitingShown(false);
  }
}

bool LoginManager::isReplayLogin() {
  CommunicationMgr* c = comm();
  return c && c->isReconnecting();
}

void LoginManager::setReconnection(bool on) {
  if (CommunicationMgr* c = comm()) {
    c->setReconnecting(false);
    c->setReconnectionEnabled(on);
  }
}

// ---- logout

void LoginManager::loginOut(bool alsoPlatform) {
  m_returnToStart = alsoPlatform;
  if (alsoPlatform) belvoLogout();
  sendLogout();
  if (alsoPlatform) {
    // The account's keys go with the platform login: nothing is left that
    // would let the next player in without logging in.
    TicketsProtocol::tickets.sessionKey.clear();
    TicketsProtocol::tickets.packetOption.clear();
  }
  if (CommunicationMgr* c = comm()) {
    c->setReconnecting(false);
    c->setReconnectionEnabled(false);
  }
  LoginInfo& info = TicketsProtocol::getInstance()->getLoginInfo();
  info.setLogined(false);
  if (alsoPlatform) info.saveTicketsInfo();
  TicketsProtocol::getInstance()->removeAllListeners();
  // No reply ends a wait of the session that ends: it would stay up over
  // the login screens.
  WaitingAnimation::notifyDispose();
  GameConfig::shareInstance()->onLogout();
  GuideCenter::shareInstance()->onLogout();
  StoryCenter::shareInstance()->onLogout();
  if (DataCenter* dc = DataCenter::sharedDataCenter()) dc->pveFightDataSource.getData().questId = 0;
  lazyinit();
  toLoginGaugeScene();
  m_gauge->diableGaugeSceneBtn();
  ZelNode::sharedScheduler()->scheduleSelector(schedule_selector(LoginManager::logoutUICallBack), this, 0, 0,
                                               0, false);
}

void LoginManager::logoutUICallBack(float) {
  RootScene::destroy();
  ZelNode::sharedScheduler()->scheduleSelector(schedule_selector(LoginManager::logoutCallBack), this, 0, 0,
                                               kDataCentreDelay, false);
}

void LoginManager::logoutCallBack(float) {
  DataCenter::destroy();
  if (LumoGameSystem* game = LumoGameSystem::getSystemInstance()) game->closeSocketCommunicatorCenter(false);
  lazyinit();
  m_gauge->enableGaugeSceneBtn();
  if (m_returnToStart)
    toLoginStartScene();
  else
    toLoginZoneScene();
}

void LoginManager::handleTokenInvalid() {
  WaitingAnimation::notifyDispose();
  DialogUtil::showYesAndNoDialog(screenkit::gbk(kTokenInvalidText).c_str(), this,
                                 SystemManager::getSystemInstance(),
                                 static_cast<SEL_DialogCallback>(&LoginManager::tokenInvalidCallback), true,
                                 false, kTokenDialogPriority);
}

bool LoginManager::tokenInvalidCallback(ZelNode* sender, ZelNode*) {
  if (sender && DialogUtil::pressedButtonId(sender) == kLoginConfirmButton)
    loginOut(true);
  else
    DialogUtil::requestExit();
  return true;
}

void installLogin() {
  MainLoginHooks hooks;
  hooks.isReplayLogin = [] {
    return LoginManager::existingInstance() && LoginManager::existingInstance()->isReplayLogin();
  };
  hooks.loginEnd = [] { LoginManager::sharedInstance()->loginEnd(); };
  hooks.handleTokenInvalid = [] { LoginManager::sharedInstance()->handleTokenInvalid(); };
  hooks.loginOut = [](bool alsoPlatform) { LoginManager::sharedInstance()->loginOut(alsoPlatform); };
  MainModel::setLoginHooks(hooks);
  registerReplayLogin([] { LoginManager::sharedInstance()->sendBookRouterMsg(); });
  registerSystemEnd(&LoginManager::destroy);
  GaugeScene::setZoneSceneOpener([] { LoginManager::sharedInstance()->toLoginZoneScene(); });
  // The settings page's logout ends the platform login too.
  SettingScene::setLogout([] { LoginManager::sharedInstance()->loginOut(true); });
}

}  // namespace zelframe
