#include "client/Scene/MainScene/RootController.h"

#include <cstdio>
#include <string>

#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/VKFriendBean.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/MainScene/MainParts.h"
#include "client/Scene/MainScene/PurchaseRouter.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/ModelManager/Model.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Toast.h"  // kCommonScenePackage
#include "client/Scene/Util/WaitingAnimation.h"

namespace zelframe {

namespace {

// The purchase-limit texts: table 0 of "CommonScene.pakx", column 1.
const int kLimitTextTable = 0;
const int kLimitTextColumn = 1;
const int kLimitRowsDaily[4] = {16, 18, 17, 19};  // check type 0, goods types 1-4
const int kLimitRowsOther[4] = {20, 22, 21, 23};  // check type 1
const int kPayTipsType = 3;

const char* const kBoughtOrdersText = "成功购买军令数量";
const char* const kBoughtForageText = "成功购买粮草数量";
const char* const kBoughtPvpText = "成功购买挑战次数 ";
const char* const kBoughtPvpSuffix = " 次!";
const char* const kNoLimitText = "未找到提示字符串，CommonScene不是最新资源";
const char* const kBadLimitText = "服务器返回的iType或者iCheckType不正确";

// The main record's fields of one purchase kind, and the main model's.
struct Kind {
  int buyType;
  int goodsId;
  int MainData::*left;
  int MainData::*price;
};

const Kind kMilitary = {RootController::kBuyMilitary, RootController::kMilitaryGoodsId,
                        &MainData::iNowLeftIngotBuyMOrdersTimes, &MainData::iNowIngotMOrdersAmount};
const Kind kForage = {RootController::kBuyForage, RootController::kForageGoodsId,
                      &MainData::iNowLeftIngotBuyForageTimes, &MainData::iNowIngotForageAmount};
const Kind kPvp = {RootController::kBuyPvpTimes, RootController::kPvpTimesGoodsId,
                   &MainData::iNowLeftIngotBuyPvpTimes, &MainData::iNowIngotPvpTimesAmount};

Model* pvpModel() {
  ModelManager* models = ModelManager::existingInstance();
  return models ? models->getModel(kModelPvp) : nullptr;
}

FuncSelScene* funcBar() {
  RootScene* root = RootScene::shareRootScene();
  return root ? root->getFuncSelScene() : nullptr;
}

void sendBuy(int goodsId, int buyType) {
  WaitingAnimation::notifyShow();
  MsgEncoder e;
  e.encodeBuyHiddenItem(goodsId, buyType);
  ScreenKit::send<msg::CommonBuy>(e);
}

// A failed purchase (the router has handled the expired login): 71 only
// records that none is left today, anything else is shown as its error
// text.
void purchaseFailed(const Kind& kind, const ShopSvrClientProto::TCommonBuyRsp& rsp) {
  if (rsp.iReturn == RootController::kResultNoMoreToday) {
    DataCenter::sharedDataCenter()->mainCityDataSource.getData().*kind.left = rsp.iLeftBuyTimes;
    mainparts::setMainParamLeft(kind.buyType, rsp.iLeftBuyTimes);
    return;
  }
  screenkit::toastError(rsp.iReturn, screenkit::kErrorCodeText);
}

}  // namespace

RootController::RootController() : KitListener(m_kit) {
  m_kit.onReply<msg::GoodsFullWarning>(this, &RootController::parseNotifyListLimit);
  m_kit.onReply<msg::PvpNotice>(this, &RootController::parseNotifyPvp);
  m_httpReplies.on<msg::GetPvpFeedFlag>(
      [](const VKFriendBean::TGetPVPFeedFlagRsp& rsp) { parseGetPVPFeedFlagRsp(&rsp); });
  m_httpReplies.on<msg::CancelTopPvpFeedFlag>(this, &RootController::parseCancelTopPVPFeedFlagRsp);
  m_kit.listenHttp(this);
  // The common purchases come through the one router, by kind.
  CommonBuyRouter& buys = CommonBuyRouter::shared();
  using Rsp = ShopSvrClientProto::TCommonBuyRsp;
  buys.own(m_kit, kBuyMilitary, "the main screen", [this](const Rsp& rsp) { parseBuyMilitary(rsp); });
  buys.own(m_kit, kBuyForage, "the main screen", [this](const Rsp& rsp) { parseBuyForage(rsp); });
  buys.own(m_kit, kBuyPvpTimes, "the main screen", [this](const Rsp& rsp) { parseBuyPvpCount(rsp); });
}

RootController::~RootController() = default;

void RootController::requestBuyMilitary(int goodsId) { sendBuy(goodsId, kBuyMilitary); }
void RootController::requestBuyForage(int goodsId) { sendBuy(goodsId, kBuyForage); }
void RootController::requestBuyPvpCount(int goodsId) { sendBuy(goodsId, kBuyPvpTimes); }

void RootController::sendGetPVPFeedFlagReq() {
  MsgEncoder e;
  e.encodeGetPVPFeedFlagReq();
  ScreenKit::sendHttp<msg::GetPvpFeedFlag>(e, friendServiceUrl(), this);
}

void RootController::sendCancelTopPVPFeedFlagReq() {
  MsgEncoder e;
  e.encodeCancelTopPVPFeedFlagReq();
  ScreenKit::sendHttp<msg::CancelTopPvpFeedFlag>(e, friendServiceUrl(), this);
}

// The three purchases as the router hands them over: of their kind, never
// the expired login.
void RootController::parseBuyPvpCount(const ShopSvrClientProto::TCommonBuyRsp& reply) {
  const ShopSvrClientProto::TCommonBuyRsp* rsp = &reply;
  WaitingAnimation::notifyDispose();
  if (rsp->stItem.iItemID != kPvp.goodsId) return;
  if (rsp->iReturn != 0) {
    purchaseFailed(kPvp, *rsp);
    return;
  }
  MainDataSource<MainData>& source = DataCenter::sharedDataCenter()->mainCityDataSource;
  MainData& main = source.getData();
  int oldPrice = main.*kPvp.price;
  main.*kPvp.left = rsp->iLeftBuyTimes;
  main.*kPvp.price = rsp->iNextPrice;
  PvpChallengeTimes* times = dynamic_cast<PvpChallengeTimes*>(pvpModel());
  int oldTimes = times ? times->getChallengeTime() : 0;
  main.iIngotLeftAmount -= oldPrice;
  source.notifyObservers(nullptr);
  if (times) times->setChallengeTime(oldTimes + rsp->stItem.iCount);
  screenkit::toast(std::string(kBoughtPvpText) + std::to_string(rsp->stItem.iCount) + kBoughtPvpSuffix);
  if (Model* model = pvpModel()) notifyWithId(*model, kPvpNotifyBuy);
}

namespace {

// Military orders and forage: the amount held comes with the reply.
void boughtGoods(const Kind& kind, int GameSvrClientProto::TAutoIncreaseGoods::*amount, const char* text,
                 const ShopSvrClientProto::TCommonBuyRsp& rsp) {
  MainDataSource<MainData>& source = DataCenter::sharedDataCenter()->mainCityDataSource;
  MainData& main = source.getData();
  int oldPrice = main.*kind.price;
  int oldAmount = main.tAutoIncreaseGoods.*amount;
  main.*kind.left = rsp.iLeftBuyTimes;
  main.*kind.price = rsp.iNextPrice;
  main.tAutoIncreaseGoods.*amount = rsp.stItem.iCount;
  main.iIngotLeftAmount -= oldPrice;
  source.notifyObservers(nullptr);
  screenkit::toast(std::string(text) + std::to_string(rsp.stItem.iCount - oldAmount));
}

}  // namespace

void RootController::parseBuyMilitary(const ShopSvrClientProto::TCommonBuyRsp& rsp) {
  WaitingAnimation::notifyDispose();
  if (rsp.stItem.iItemID != kMilitary.goodsId) return;
  if (rsp.iReturn != 0) {
    purchaseFailed(kMilitary, rsp);
  } else {
    boughtGoods(kMilitary, &GameSvrClientProto::TAutoIncreaseGoods::iMilitaryOrders, kBoughtOrdersText, rsp);
  }
}

void RootController::parseBuyForage(const ShopSvrClientProto::TCommonBuyRsp& rsp) {
  WaitingAnimation::notifyDispose();
  if (rsp.stItem.iItemID != kForage.goodsId) return;
  if (rsp.iReturn != 0) {
    purchaseFailed(kForage, rsp);
  } else {
    boughtGoods(kForage, &GameSvrClientProto::TAutoIncreaseGoods::iForage, kBoughtForageText, rsp);
  }
}

void RootController::parseNotifyListLimit(const GameSvrClientProto::TGoodsFullWarning* warning) {
  if (!warning) return;
  if (!m_commonScene) m_commonScene = m_kit.loadPackage(kCommonScenePackage);
  // Tag 0 of the warning is the check type, tag 0 of its first entry the
  // goods type (the generated names have them the other way round).
  int checkType = warning->iType;
  int goodsType = warning->vecWarningGoods.empty() ? 0 : warning->vecWarningGoods[0].iCheckType;
  if (goodsType < 1 || goodsType > 4 || (checkType != 0 && checkType != 1)) {
    screenkit::toast(kBadLimitText);
    return;
  }
  int row = (checkType == 0 ? kLimitRowsDaily : kLimitRowsOther)[goodsType - 1];
  std::string text;
  TableDataSearcher::searchValue(m_commonScene, kLimitTextTable, row, kLimitTextColumn, DTYPE_STRING, text);
  if (text.empty()) {
    screenkit::toast(kNoLimitText);
    return;
  }
  DialogUtil::showPayTipsDialog(text.c_str(), m_commonScene, LumoGameSystem::getSystemInstance(), nullptr,
                                kPayTipsType);
}

void RootController::parseNotifyPvp(const GameSvrClientProto::TPVPNotifyInfo* notice) {
  if (!notice || notice->iParam5 != 0) return;
  FeedData& feed = DataCenter::sharedDataCenter()->feedDataSource.getData();
  feed.tNotify = *notice;
  feed.iTopFeedFlag = 1;
  feed.iFeedFlag = 1;
  bool shown = false;
  if (Model* model = pvpModel()) post<PvpNewFeed>(*model, {&shown});
  if (shown) {
    sendCancelTopPVPFeedFlagReq();
  } else if (FuncSelScene* bar = funcBar()) {
    mainparts::setNewFlag(bar, kPvpFuncItem, true);
  }
}

void RootController::handleMessage(void* reply) { m_httpReplies.dispatch(reply); }

void RootController::parseGetPVPFeedFlagRsp(const VKFriendBean::TGetPVPFeedFlagRsp* rsp) {
  if (!rsp || rsp->iReturn != 0) return;
  FeedData& feed = DataCenter::sharedDataCenter()->feedDataSource.getData();
  feed.iFeedFlag = rsp->iFlag;
  feed.iTopFeedFlag = rsp->iTopFlag;
  if (rsp->iFlag == 1) {
    if (FuncSelScene* bar = funcBar()) mainparts::setNewFlag(bar, kPvpFuncItem, true);
  }
}

void RootController::parseCancelTopPVPFeedFlagRsp(const VKFriendBean::TCancelTopPVPFeedFlagRsp& rsp) {
  if (rsp.iReturn != 0) return;
  DataCenter::sharedDataCenter()->feedDataSource.getData().iFeedFlag = rsp.iFlag;
}

}  // namespace zelframe
