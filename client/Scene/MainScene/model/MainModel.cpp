#include "client/Scene/MainScene/model/MainModel.h"

#include <cstdlib>

#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "base/system/zelTime.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/VKFriendBean.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Script/LuaController.h"
#include "client/Protocol/Messages.h"

namespace zelframe {

namespace {

const float kToastDuration = 1.0f;
const float kToastDelay = 0.0f;

const char* const kTicketsFailText = "主公，数据好像出错了！请重新登录试试!";
const char* const kSkeyLoginAgainText = "主公，数据总是出错！请重新登录试试!";
const char* const kSkeyRetryText = "主公，数据总是出错！请重试一下!";
const char* const kQueryCoinFailText = "拉取金条失败，请查错误码";

MainLoginHooks& hooks() {
  static MainLoginHooks h;
  return h;
}

bool replayingLogin() { return hooks().isReplayLogin && hooks().isReplayLogin(); }

void toast(const char* utf8) {
  Toast::show(ZAduzev::G_CodeConverter::toGbk(utf8), kToastDuration, kToastDelay);
}

uint64_t localNow() { return zelGetCurTime() / 1000; }

MainData& mainRecord() { return DataCenter::sharedDataCenter()->mainCityDataSource.getData(); }

// The ten purchase values, in tag order, for the "nothing changed" test.
bool sameVipInfo(const ShopSvrClientProto::TVipDynamicInfo& a, const ShopSvrClientProto::TVipDynamicInfo& b) {
  return a.iNowLeftIngotWashTimes == b.iNowLeftIngotWashTimes &&
         a.iNowIngotWashAmount == b.iNowIngotWashAmount &&
         a.iNowLeftIngotBuyPvpTimes == b.iNowLeftIngotBuyPvpTimes &&
         a.iNowIngotPvpTimesAmount == b.iNowIngotPvpTimesAmount &&
         a.iNowLeftIngotBuyForageTimes == b.iNowLeftIngotBuyForageTimes &&
         a.iNowIngotForageAmount == b.iNowIngotForageAmount &&
         a.iNowLeftIngotBuyMOrdersTimes == b.iNowLeftIngotBuyMOrdersTimes &&
         a.iNowIngotMOrdersAmount == b.iNowIngotMOrdersAmount &&
         a.iNowLeftIngotBuyOtherTimes == b.iNowLeftIngotBuyOtherTimes &&
         a.iNowIngotOtherAmount == b.iNowIngotOtherAmount;
}

Model* createMainModel() { return new MainModel(); }
void destroyMainModel(Model* m) { delete static_cast<MainModel*>(m); }
void checkMainModel(Model* m, float dt) { static_cast<MainModel*>(m)->mainCheckSchedule(dt); }

// Any program holding the main screen's layer gets the main model in its
// registry.
const bool kFactoryRegistered = (MainModel::registerFactory(), true);

}  // namespace

TMainParam::TMainParam() {
  // Every record reads the one growing store of the data centre.
  tAutoIncreaseGoods = &DataCenter::sharedDataCenter()->mainCityDataSource.getData().tAutoIncreaseGoods;
  stVipDynamicInfo.resetDefautlt();
  stLoginReward.resetDefautlt();
  stLoginOthersReward.resetDefautlt();
}

void TMainParam::updateData() {
  MainData& d = mainRecord();
  stLoginReward = d.tLoginReward;
  stLoginOthersReward = d.tLoginOthersReward;
  ingotLeftAmount = d.iIngotLeftAmount;
  silverBalance = d.iSilverBalance;
  vipLevel = d.iVIPLevel;
  vipProgress = d.iVIPProgress;
  stVipDynamicInfo = d.tVipDynamicInfo;
  iIngotRecharge = d.iIngotRechargeState;
  level = d.iLevel;
  experienceValue = d.iExperienceValue;
  iNowLeftIngotBuyPvpTimes = d.iNowLeftIngotBuyPvpTimes;
  iNowIngotPvpTimesAmount = d.iNowIngotPvpTimesAmount;
  iNowLeftIngotBuyMOrdersTimes = d.iNowLeftIngotBuyMOrdersTimes;
  iNowIngotMOrdersAmount = d.iNowIngotMOrdersAmount;
  iNowLeftIngotBuyForageTimes = d.iNowLeftIngotBuyForageTimes;
  iNowIngotForageAmount = d.iNowIngotForageAmount;
  iNowLeftIngotBuyOtherTimes = d.iNowLeftIngotBuyOtherTimes;
  iNowIngotOtherAmount = d.iNowIngotOtherAmount;
  iPrestigeCount = d.iPrestigeCount;
  iSkeyRefreshIntervalSecs =
      d.iSkeyRefreshIntervalSecs > 0 ? d.iSkeyRefreshIntervalSecs : kDefaultSkeyRefreshIntervalSecs;
  tAutoIncreaseGoods = &d.tAutoIncreaseGoods;
  // Sign-extended, as the server sends them.
  initOrdersTime =
      static_cast<uint64_t>(static_cast<int64_t>(d.tAutoIncreaseGoods.iMilitaryOrdersUpdateTime));
  initForageTime = static_cast<uint64_t>(static_cast<int64_t>(d.tAutoIncreaseGoods.iForageUpdateTime));
  // Restarting the estimate on a refresh without a new stamp would set the
  // server time back, and every growth would look overdue at once.
  if (startTime == 0 || d.tAutoIncreaseGoods.iServerTimeStamp != serverStampSeen) {
    startTime = localNow();
    serverStampSeen = d.tAutoIncreaseGoods.iServerTimeStamp;
  }
  if (skeyStartTime == 0) skeyStartTime = startTime;
  const GameDBConfigProto::TLevel* row = DBSearcher::sharedInstance()->searchLevel(level);
  maxOrders = row ? row->iSpirit : kDefaultMaxOrders;
  maxForage = row ? row->iPower : kDefaultMaxForage;
}

bool TMainParam::isMilitaryOrdersFull() const {
  return tAutoIncreaseGoods && tAutoIncreaseGoods->iMilitaryOrders >= maxOrders;
}

bool TMainParam::isForageFull() const {
  return tAutoIncreaseGoods && tAutoIncreaseGoods->iForage >= maxForage;
}

void MainModel::setLoginHooks(const MainLoginHooks& h) { hooks() = h; }
const MainLoginHooks& MainModel::loginHooks() { return hooks(); }

void MainModel::registerFactory() {
  ModelFactory f;
  f.create = createMainModel;
  f.destroy = destroyMainModel;
  f.check = checkMainModel;
  f.typed = &modelAs<MainModel>;
  ModelManager::setModelFactory(kModelMain, f);
  LuaController::setTokenInvalidHandler([] { MainModel::handleTokenInvalid(); });
}

MainModel* MainModel::sharedModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? static_cast<MainModel*>(mm->getMainModel()) : nullptr;
}

MainModel::MainModel() : KitListener(m_kit) {
  m_httpReplies.on<msg::FriendNotify>(this, &MainModel::parseFriendNotify);
  DataCenter* dc = DataCenter::sharedDataCenter();
  m_mainParam.tAutoIncreaseGoods = &dc->mainCityDataSource.getData().tAutoIncreaseGoods;
  m_kit.onReply<msg::GoodsAutoIncrease>(this, &MainModel::parseGoodsAutoIncrease);
  m_kit.onReply<msg::FriendFight>(this, &MainModel::parseFriendFightNotify);
  m_kit.onReply<msg::QueryUserCoin>(this, &MainModel::parseQueryUserCoinAccount);
  m_kit.onReply<msg::UserNewSkey>(this, &MainModel::parseUserNewSkey);
  dc->registerMainCityListener(this);
}

MainModel::~MainModel() {
  ZelNode::sharedScheduler()->unscheduleAllForTarget(this);
  if (LumoGameSystem* game = LumoGameSystem::getSystemInstance()) game->unregisterHttpCallback(this);
  TicketsProtocol::getInstance()->removeListener(this);
  DataCenter::sharedDataCenter()->unRegisterMainCityDataListener(this);
}

void MainModel::updateSelf(void* param) {
  convertWyz2UiData(param);
  notifyObservers(param);
}

void* MainModel::convertWyz2UiData(void* data) {
  m_mainParam.updateData();
  return data;
}

void MainModel::checkGoods(uint64_t now) {
  TMainParam& p = m_mainParam;
  if (!p.tAutoIncreaseGoods) return;
  GameSvrClientProto::TAutoIncreaseGoods& g = *p.tAutoIncreaseGoods;
  uint64_t serverTime = now - p.startTime + static_cast<uint64_t>(static_cast<int64_t>(g.iServerTimeStamp));
  // Growth is counted and stamped in server time only: a stamp of the local
  // clock would differ from it by the clocks' offset, and a growth time
  // ahead of the estimate (a fresh server stamp) is not overdue.
  auto due = [serverTime](uint64_t since, int addTime) {
    return static_cast<int64_t>(serverTime - since) > static_cast<int64_t>(addTime);
  };
  const int stamp = static_cast<int>(static_cast<uint32_t>(serverTime));
  bool sent = false;
  if (g.iForageUpdateTime >= 1 && g.iForage < p.maxForage) {
    g.iForageUpdateTime = stamp;
    if (due(p.initForageTime, g.iForageAddTime)) {
      ++g.iForage;
      p.initForageTime = serverTime;
      sendGoodsAutoIncreaseReq();
      sent = true;
    }
  }
  if (g.iMilitaryOrdersUpdateTime >= 1 && g.iMilitaryOrders < p.maxOrders) {
    g.iMilitaryOrdersUpdateTime = stamp;
    if (due(p.initOrdersTime, g.iMilitaryOrderAddTime)) {
      ++g.iMilitaryOrders;
      p.initOrdersTime = serverTime;
      if (!sent) sendGoodsAutoIncreaseReq();
    }
  }
}

void MainModel::mainCheckSchedule(float) {
  uint64_t now = localNow();
  checkGoods(now);
  if (m_lastFriendStatePoll != 0 &&
      now - static_cast<uint64_t>(m_lastFriendStatePoll) > static_cast<uint64_t>(kFriendStatePollSecs))
    sendFriendStateMsg();
}

void MainModel::sendGoodsAutoIncreaseReq() {
  MsgEncoder e;
  e.encodeGoodsAutoIncreaseMsg();
  ScreenKit::send<msg::GoodsAutoIncrease>(e);
}

bool MainModel::hasEnoughMilitaryOrder(int n) {
  return m_mainParam.tAutoIncreaseGoods && m_mainParam.tAutoIncreaseGoods->iMilitaryOrders - n >= 0;
}

bool MainModel::hasEnoughForage(int n) {
  return m_mainParam.tAutoIncreaseGoods && m_mainParam.tAutoIncreaseGoods->iForage - n >= 0;
}

bool MainModel::consumeMilitaryOrder(int n) {
  if (!hasEnoughMilitaryOrder(n)) return false;
  m_mainParam.tAutoIncreaseGoods->iMilitaryOrders -= n;
  notifyObservers(nullptr);
  return true;
}

bool MainModel::consumeForage(int n) {
  if (!hasEnoughForage(n)) return false;
  m_mainParam.tAutoIncreaseGoods->iForage -= n;
  notifyObservers(nullptr);
  return true;
}

bool MainModel::addMilitaryOrder(int n) {
  if (m_mainParam.tAutoIncreaseGoods) m_mainParam.tAutoIncreaseGoods->iMilitaryOrders += n;
  notifyObservers(nullptr);
  return true;
}

bool MainModel::addForage(int n) {
  if (m_mainParam.tAutoIncreaseGoods) m_mainParam.tAutoIncreaseGoods->iForage += n;
  notifyObservers(nullptr);
  return true;
}

void MainModel::checkTickets(uint64_t now) {
  TMainParam& p = m_mainParam;
  if (p.skeyStartTime == 0) return;
  int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(now - p.skeyStartTime));
  if (std::abs(static_cast<int64_t>(elapsed)) < p.iSkeyRefreshIntervalSecs) return;
  p.skeyStartTime = now;
  ZelNode::sharedScheduler()->scheduleSelector(schedule_selector(MainModel::queryUserCoinCallback), this,
                                               kQueryUserCoinDelaySecs, 0, 0.0f, false);
}

void MainModel::queryUserCoinCallback(float) {
  if (!replayingLogin()) sendQueryUserCoinAccount();
}

void MainModel::sendQueryUserCoinAccount() {
  MsgEncoder e;
  e.encodeQueryUserCoin();
  ScreenKit::send<msg::QueryUserCoin>(e);
}

void MainModel::sendUserNewSkey(std::string key) {
  MsgEncoder e;
  e.encodeUserNewSkeyInfoReq(key);
  ScreenKit::send<msg::UserNewSkey>(e);
}

void MainModel::sendFriendStateMsg() {
  m_lastFriendStatePoll = static_cast<int64_t>(localNow());
  MsgEncoder e;
  e.encodeFriendNotifyReq();
  ScreenKit::sendHttp<msg::FriendNotify>(e, friendServiceUrl(), this);
}

void MainModel::handleMessage(void* reply) { m_httpReplies.dispatch(reply); }

void MainModel::parseFriendNotify(const VKFriendBean::TFriendNotifyRsp& rsp) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  FriendData& f = dc->friendDataSource.getData();
  f.friendNotifyFlag = rsp.iNotifyState;
  f.fightNotifyFlag = rsp.iFightNotifyState;
  notifyWithId(dc->friendDataSource, kFriendNotifyStateKind);
}

void MainModel::parseGoodsAutoIncrease(const GameSvrClientProto::TGoodsAutoIncreaseRsp* rsp) {
  // A failed reply carries no valid growth: the held amounts and times stay.
  if (rsp && rsp->iReturn == 0)
    DataCenter::sharedDataCenter()->updataMainInfo(nullptr, rsp->stAutoIncreaseGoods);
}

void MainModel::parseFriendFightNotify(const GameSvrClientProto::TFriendFightNotify* notice) {
  if (!notice) return;
  m_friendFightNotify = *notice;
  DataCenter::sharedDataCenter()->friendDataSource.getData().fightNotify = *notice;
  post<FriendFightTold>(DataCenter::sharedDataCenter()->friendDataSource, m_friendFightNotify);
}

void MainModel::notifyTicketsInfo(tickets_t&) { sendUserNewSkey(TicketsProtocol::tickets.httpTicket); }

void MainModel::notifyVerifyCodeInfo(const std::string&, const std::vector<char>&) {
  toast(kTicketsFailText);
}

void MainModel::notifyFailInfo(int, const std::string&) { toast(kTicketsFailText); }

void MainModel::parseUserNewSkey(const ShopSvrClientProto::TUserNewSkeyInfoRsp* rsp) {
  if (m_skeyTestFlag) {
    m_skeyTestFlag = false;
    return;
  }
  if (!rsp) return;
  if (rsp->iReturn == 0) {
    // Every renewed key is followed by a balance query; the failures in a
    // row start again.
    ++m_skeyRenewalSuccesses;
    m_skeyRenewalFailures = 0;
    sendQueryUserCoinAccount();
    return;
  }
  // The first failure of a replayed login tries the reconnection once more;
  // any other failure asks the player to log in again.
  ++m_skeyRenewalFailures;
  if (m_skeyRenewalFailures == 1 && replayingLogin()) {
    if (LumoGameSystem* game = LumoGameSystem::getSystemInstance())
      if (CommunicationMgr* comm = game->getCommunicationMgr())
        comm->handleReconnection(kSkeyRetryText, false);
    return;
  }
  WaitingAnimation::notifyDispose();
  toast(kSkeyLoginAgainText);
}

void MainModel::parseQueryUserCoinAccount(const ShopSvrClientProto::TQueryeUserCoinAcountRsp* rsp) {
  if (!rsp) return;
  if (rsp->iReturn == 0) {
    if (replayingLogin() && hooks().loginEnd) hooks().loginEnd();
    const TMainParam& p = m_mainParam;
    if (rsp->iIngotLeftAmount == p.ingotLeftAmount && rsp->iVIPLevel == p.vipLevel &&
        rsp->iVIPProgress == p.vipProgress && sameVipInfo(rsp->stVipDynamicInfo, p.stVipDynamicInfo))
      return;
    DataCenter* dc = DataCenter::sharedDataCenter();
    MainData& d = dc->mainCityDataSource.getData();
    d.iIngotLeftAmount = rsp->iIngotLeftAmount;
    d.iVIPLevel = rsp->iVIPLevel;
    d.iVIPProgress = rsp->iVIPProgress;
    d.iIngotRechargeState = rsp->iIngotRecharge;
    dc->mainCityDataSource.updateVipDynamicInfo(rsp->stVipDynamicInfo);
    LordData& lord = dc->lordDataSource.getData();
    lord.tExInfo.iNowLeftIngotWashTimes = rsp->stVipDynamicInfo.iNowLeftIngotWashTimes;
    lord.tExInfo.iNowIngotWashAmount = rsp->stVipDynamicInfo.iNowIngotWashAmount;
    dc->mainCityDataSource.notifyObservers(nullptr);
    dc->lordDataSource.notifyObservers(nullptr);
    return;
  }
  if (rsp->iReturn == kResultLoginInvalid) {
    handleTokenInvalid();
    return;
  }
  const GameDBConfigProto::TErrorInfo* row = DBSearcher::sharedInstance()->searchError(rsp->iReturn);
  if (row)
    Toast::show(row->sErrorDesc, kToastDuration, kToastDelay);
  else
    toast(kQueryCoinFailText);
  if (!replayingLogin()) WaitingAnimation::notifyDispose();
}

void MainModel::handleTokenInvalid() {
  if (hooks().handleTokenInvalid) hooks().handleTokenInvalid();
}

void MainModel::clearLoginRewardData() {
  MainData& d = mainRecord();
  d.tLoginReward.resetDefautlt();
  d.tLoginOthersReward.resetDefautlt();
  m_mainParam.stLoginReward.resetDefautlt();
  m_mainParam.stLoginOthersReward.resetDefautlt();
}

void MainModel::setSkeyCallback(ZelNode* target, SkeyCallback fn) {
  m_skeyTarget = target;
  m_skeyFn = fn;
}

}  // namespace zelframe
