#include "client/Scene/Friend/FriendControler.h"

#include <vector>

#include "base/util/zelLog.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/VKFriendBean.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Friend/model/FriendModel.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/WaitingAnimation.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;
namespace V = VKFriendBean;

// The fight reply's goods and its reward bag (both optional).
const int kBattleTagGoods = 10;
const int kBattleTagRewardBag = 12;
const char* const kListErrorFormat = "服务器返回错误 = %d";
const char* const kAddedHead = "已成功添加“";
const char* const kAddedTail = "”为好友";
const char* const kGarrisoned = "成功支援好友";
// An envelope whose body does not read: the busy indicator comes down with this.
const char* const kUnreadableReply = "好友服务的回复无法读取";

// A notice that carries no datum (those that do are posted typed).
void notifyFriendModel(int id) {
  if (FriendModel* m = FriendModel::sharedModel()) notifyWithId(*m, id, nullptr, nullptr);
}

}  // namespace

FriendControler::FriendControler(bool listen) : KitListener(m_kit), m_listen(listen) {
  // One that takes no game replies leaves them to a friends page's own.
  if (m_listen) {
    m_kit.onReply<msg::PvpBattle>(this, &FriendControler::parseFriendBattle);
    m_kit.onReply<msg::PvpBattleInfo>(this, &FriendControler::parseFriendPlayerInfo);
    m_kit.onReply<msg::GarrisonFriendCity>(this, &FriendControler::parseGarrisonFriendCityRsp);
  }
  m_httpReplies.on<msg::GetFriend>(this, &FriendControler::parseGetFriendRsp);
  m_httpReplies.on<msg::AddFriend>(this, &FriendControler::parseAddFriendRsp);
  m_httpReplies.on<msg::DeleteFriend>(this, &FriendControler::parseDeleteFriendRsp);
  // Nothing is written; the indicator would otherwise wait for the reconnection.
  m_httpReplies.onUnreadable([](int) {
    WaitingAnimation::notifyDispose();
    screenkit::toast(kUnreadableReply);
  });
  m_kit.listenHttp(this);
}

FriendControler::~FriendControler() {
  if (MainModel* main = MainModel::sharedModel()) main->setSkeyCallback(nullptr, nullptr);
}

void FriendControler::getFriendRequest() {
  MsgEncoder e;
  e.encodeGetFriendReq();
  ScreenKit::sendHttp<msg::GetFriend>(e, friendServiceUrl(), this, ScreenKit::Wait::Show);
}

void FriendControler::addFriendRequest(const char* gbkName) {
  MsgEncoder e;
  e.encodeAddFriendReq(gbkName);
  ScreenKit::sendHttp<msg::AddFriend>(e, friendServiceUrl(), this, ScreenKit::Wait::Show);
}

void FriendControler::deleteFriendRequest(uint32_t uin) {
  MsgEncoder e;
  e.encodeDeleteFriendReq(uin);
  ScreenKit::sendHttp<msg::DeleteFriend>(e, friendServiceUrl(), this, ScreenKit::Wait::Show);
}

void FriendControler::requestFriendGroupInfo(uint32_t uin) {
  MsgEncoder e;
  e.encodePVPPlayerInfoReq(uin, kFriendRequestType);
  ScreenKit::send<msg::PvpBattleInfo>(e, ScreenKit::Wait::Show);
}

void FriendControler::requestFightWithFriend(std::string gbkName, uint32_t uin, int type) {
  MsgEncoder e;
  e.encodePVPBattleReq(uin, type, kFriendRequestType);
  FriendData& d = DataCenter::sharedDataCenter()->friendDataSource.getData();
  d.fightFriendName = gbkName;
  d.fightFriendUin = uin;
  ScreenKit::send<msg::PvpBattle>(e, ScreenKit::Wait::Show);
}

void FriendControler::sendGarrisonFriendCityReq(uint32_t uin) {
  WaitingAnimation::notifyShow();
  MsgEncoder e;
  e.encodeGarrisonReq(uin);
  ScreenKit::send<msg::GarrisonFriendCity>(e);
}

void FriendControler::handleMessage(void* reply) { m_httpReplies.dispatch(reply); }

void FriendControler::parseGetFriendRsp(const V::TGetFriendRsp& rsp) {
  if (rsp.iReturn == VK_FRIEND_RET_SESSION_VERIFY_FAILED) {
    MainModel::handleTokenInvalid();
    return;
  }
  if (rsp.iReturn != 0) {
    notifyFriendModel(FriendModel::kNotifyListFailed);
    screenkit::toastError(rsp.iReturn, kListErrorFormat);
    WaitingAnimation::notifyDispose();
    return;
  }
  DataCenter::sharedDataCenter()->friendDataSource.updateData(rsp.vecFriendInfo, rsp.vecAddNotify, true);
  WaitingAnimation::notifyDispose();
}

void FriendControler::parseAddFriendRsp(const V::TAddFriendRsp& rsp) {
  if (rsp.iReturn != 0) {
    screenkit::toastError(rsp.iReturn, screenkit::kErrorCodeTextTight);
  } else {
    DataCenter::sharedDataCenter()->friendDataSource.addData(rsp.vecFriendInfo, true);
    if (!rsp.vecFriendInfo.empty())
      screenkit::toastGbk(screenkit::gbk(kAddedHead) + rsp.vecFriendInfo[0].sName +
                          screenkit::gbk(kAddedTail));
  }
  WaitingAnimation::notifyDispose();
}

void FriendControler::parseDeleteFriendRsp(const V::TDelFriendRsp& rsp) {
  if (rsp.iReturn != 0)
    screenkit::toastError(rsp.iReturn, screenkit::kErrorCodeTextTight);
  else
    DataCenter::sharedDataCenter()->friendDataSource.removeData(rsp.iFriendUin, true);
  WaitingAnimation::notifyDispose();
}

bool FriendControler::parseFriendBattle(const gs::TPVPBattleRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (!rsp || rsp->iReqType != kFriendRequestType) return false;
  if (rsp->iReturn == E_SVR_RET_NO_ENOUGH_MILITARYORDERS) {
    notifyFriendModel(FriendModel::kNotifyNoOrders);
    return true;
  }
  if (rsp->iReturn != 0) {
    screenkit::toastError(rsp->iReturn, screenkit::kErrorCodeText);
    return true;
  }
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->friendDataSource.getData().friendBattle = *rsp;
  if (FriendModel* m = FriendModel::sharedModel()) m->setFriendFightSequence(&rsp->stFightSequence);
  MainData& main = dc->mainCityDataSource.getData();
  main.iSilverBalance = rsp->iSilverBalance;
  main.iPrestigeCount = rsp->iPrestigeCount;
  dc->mainCityDataSource.notifyObservers(nullptr);
  // Without tag 10 the orders held stay: its default's 0 is no figure.
  if (rsp->received(kBattleTagGoods)) {
    main.tAutoIncreaseGoods.iMilitaryOrders = rsp->stAutoIncreaseGoods.iMilitaryOrders;
    dc->mainCityDataSource.notifyObservers(nullptr);
  }
  // The goods the result shows as won are the player's from now on; its
  // silver is in the balance above. A friend fight raises no lord level.
  if (rsp->received(kBattleTagRewardBag)) dc->handleRewardBag(rsp->stRewardBag, main.iLevel);
  notifyFriendModel(FriendModel::kNotifyFightReady);
  return true;
}

bool FriendControler::parseFriendPlayerInfo(const gs::TGetPlayerBattlesRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (!rsp || rsp->iReqType != kFriendRequestType) return false;
  if (rsp->iReturn != 0)
    screenkit::toastError(rsp->iReturn, screenkit::kErrorCodeText);
  else if (FriendModel* m = FriendModel::sharedModel())
    post<FriendModel::Formation>(*m, *rsp);
  return true;
}

bool FriendControler::parseGarrisonFriendCityRsp(const TerritoryClient::TGarrisonFriendCityRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (!rsp) return false;
  if (rsp->iReturn != 0) {
    screenkit::toastError(rsp->iReturn, screenkit::kUnknownCodeText);
    return true;
  }
  screenkit::toast(kGarrisoned);
  DataCenter::sharedDataCenter()->friendDataSource.updateGarrisonData(rsp);
  return true;
}

}  // namespace zelframe
