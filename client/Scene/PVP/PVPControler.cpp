#include "client/Scene/PVP/PVPControler.h"

#include <string>
#include <vector>

#include "ZEL_Framework/framework/studio/CTableData.h"
#include "base/util/zelLog.h"
#include "client/AppEntry/ResManager.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DataCenter/PromiseLog.h"
#include "client/Scene/FightResult/FightResultScene.h"
#include "client/Scene/FightResult/PVPFightResultModel.h"
#include "client/Scene/MainScene/PurchaseRouter.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/PVP/LadderUi.h"
#include "client/Scene/PVP/model/PVPGiftModel.h"
#include "client/Scene/PVP/model/PVPModel.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/WaitingAnimation.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;

const char* const kPvpLogTag = "PVPControler";
// Table 2 of the package, column 1: row 0 too little prestige, row 2 the
// exchange done.
const int kTextTable = 2;
const int kTextColumn = 1;
const int kTextPrestigeShort = 0;
const int kTextExchanged = 2;

// A login that is no longer valid goes to the login-expired handling like
// every reply's; other codes are toasted.
void replyError(int code) {
  if (code == GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL) {
    MainModel::handleTokenInvalid();
    return;
  }
  screenkit::toastError(code, screenkit::kErrorCodeText);
}

void pvpTableToast(int row) { screenkit::toastTableText(kPvpPackage, kTextTable, row, kTextColumn); }

PVPModel* pvpModel() { return PVPModel::sharedModel(); }

LadderFriends::AddFriendRequest g_addFriend = nullptr;

}  // namespace

PVPControler::PVPControler(Role role) : KitComponent(m_kit) {
  m_kit.onReply<msg::PvpRank>(this,
                              [this](const GameSvrClientProto::TGetPVPRankRsp* rsp) { parsePVPRank(rsp); });
  m_kit.onReply<msg::PvpBattle>(this, &PVPControler::parsePVPBattle);
  m_kit.onReply<msg::PvpBattleInfo>(this, &PVPControler::parsePVPPlayerInfo);
  m_kit.onReply<msg::ReceivePvpReward>(
      this, [this](const GameSvrClientProto::TReceivePVPRewardRsp* rsp) { parseReceivePvpReward(rsp); });
  m_kit.onReply<msg::PvpPeriodReward>(
      this, [this](const GameSvrClientProto::TPVPPeriodRewardRsp* rsp) { parsePVPPeriodReward(rsp); });
  if (role == kWithExchange)
    PurchaseRouter::shared().own(
        m_kit, E_BUY_GOODS_SCENES_TYPE_PRESTIGE_EX, "the ladder",
        [this](const ShopSvrClientProto::TBuyShopGoodsRsp& rsp) { parseExchangeGoods(rsp); });
  m_package = m_kit.loadPackage(kPvpPackage) != nullptr;
}

PVPControler::~PVPControler() = default;

void PVPControler::requestPVPRank() {
  WaitingAnimation::notifyShow();
  MsgEncoder e;
  e.encodePVPRankReq();
  ScreenKit::send<msg::PvpRank>(e);
}

void PVPControler::requestPVPBattle(unsigned int uin, int matchType, int reqType) {
  WaitingAnimation::notifyShow();
  MsgEncoder e;
  e.encodePVPBattleReq(uin, matchType, reqType);
  ScreenKit::send<msg::PvpBattle>(e);
}

void PVPControler::requestPVPPlayerInfo(unsigned int uin, int n) {
  WaitingAnimation::notifyShow();
  MsgEncoder e;
  e.encodePVPPlayerInfoReq(uin, n);
  ScreenKit::send<msg::PvpBattleInfo>(e);
}

void PVPControler::requestPVPPeriodReward() {
  WaitingAnimation::notifyShow();
  MsgEncoder e;
  e.encodePVPPeriodRewardReq();
  ScreenKit::send<msg::PvpPeriodReward>(e);
}

void PVPControler::requestReceivePvpReward(gs::TMiniPVPPeriodReward reward) {
  WaitingAnimation::notifyShow();
  MsgEncoder e;
  e.encodeReceivePvpReward(reward);
  ScreenKit::send<msg::ReceivePvpReward>(e);
}

void PVPControler::requestExchangeGoods(const PVPGiftPara& goods) {
  if (goods.iCurryType == E_CURRENCY_TYPE_PRESTIGE) {
    const unsigned int prestige = DataCenter::sharedDataCenter()->mainCityDataSource.getData().iPrestigeCount;
    if (goods.iPrice > 0 && prestige < static_cast<unsigned int>(goods.iPrice)) {
      pvpTableToast(kTextPrestigeShort);
      return;
    }
  }
  WaitingAnimation::notifyShow();
  MsgEncoder e;
  e.encodeBuyShopGoods(goods.iMallID, goods.iNum, E_BUY_GOODS_SCENES_TYPE_PRESTIGE_EX);
  ScreenKit::send<msg::ShopGoodsBuy>(e);
}

void PVPControler::sendGetPVPFeedInfoReq() { m_feed.sendGetPVPFeedInfoReq(); }

bool PVPControler::parsePVPRank(const gs::TGetPVPRankRsp* rsp) {
  WaitingAnimation::notifyDispose();
  PVPModel* model = pvpModel();
  if (!rsp) return true;
  if (rsp->iReturn != 0) {
    replyError(rsp->iReturn);
    return true;
  }
  if (!model) return true;
  model->updatePvpRankList(rsp->vecPVPRankInfo);
  model->setChallengeTime(rsp->stChallengeItem.iCount);
  model->setPrestigeCount(static_cast<int>(rsp->iPrestigeCount));
  model->notifyId(PVPModel::PVP_RANK_LIST);
  return true;
}

bool PVPControler::parsePVPBattle(const gs::TPVPBattleRsp* rsp) {
  if (!rsp) return false;
  // A friend fight shares the reply: the friends' controller takes it.
  if (rsp->iReqType != 0) return false;
  WaitingAnimation::notifyDispose();
  PVPModel* model = pvpModel();
  if (rsp->iReturn == E_SVR_RET_NO_ENOUGH_MILITARYORDERS) {
    if (model) model->notifyId(PVPModel::PVP_MILITARY_NOT_ENOUGH);
    return true;
  }
  if (rsp->iReturn == E_SVR_RET_PVP_BATTLE_TIMES_NOT_ENOUGH) {
    if (model) model->notifyId(PVPModel::PVP_CHALENGE_TIME_NOT_ENOUGH);
    return true;
  }
  if (rsp->iReturn != 0) {
    replyError(rsp->iReturn);
    return true;
  }
  DataCenter* dc = DataCenter::sharedDataCenter();
  MainData& main = dc->mainCityDataSource.getData();
  // What the result dialog will show won, over the figures before the
  // reply's balances. (What a fight costs in orders is the server's: no
  // screen names it.)
  Promise(AbstractFightResultScene::kShownMilestone)
      .movesBy("silver", rsp->iRewardSilver)
      .movesBy("prestige", rsp->iRewardPrestige)
      .log();
  main.iSilverBalance = rsp->iSilverBalance;
  main.iPrestigeCount = rsp->iPrestigeCount;
  dc->mainCityDataSource.notifyObservers(nullptr);
  // Without tag 10 the orders held stay as they are.
  if (rsp->received(10)) {
    main.tAutoIncreaseGoods.iMilitaryOrders = rsp->stAutoIncreaseGoods.iMilitaryOrders;
    dc->mainCityDataSource.notifyObservers(nullptr);
  }
  if (!model) {
    PVPFightResultModel::storeBattle(*rsp, 0, 0);
    return true;
  }
  model->updatePvpRankList(rsp->vecRankInfo);
  // One store of the fight: the result dialog and the replay read it.
  PVPFightResultModel::storeBattle(*rsp, model->getLastRank(), model->getCurRank());
  model->setChallengeTime(rsp->stChallengeItem.iCount);
  model->notifyId(PVPModel::PVP_CHALENGE_RET);
  return true;
}

bool PVPControler::parsePVPPlayerInfo(const gs::TGetPlayerBattlesRsp* rsp) {
  if (!rsp) return false;
  if (rsp->iReqType != 0) return false;
  WaitingAnimation::notifyDispose();
  if (rsp->iReturn != 0) {
    replyError(rsp->iReturn);
    return true;
  }
  if (PVPModel* model = pvpModel()) post<PVPModel::ShowGroup>(*model, *rsp);
  return true;
}

bool PVPControler::parsePVPPeriodReward(const gs::TPVPPeriodRewardRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (!rsp) return true;
  if (rsp->iReturn != 0) {
    replyError(rsp->iReturn);
    return true;
  }
  if (PVPGiftModel* gifts = PVPGiftModel::sharedModel())
    gifts->updatePVPReward(&rsp->vecShopGoodsInfo, &rsp->vecMiniPVPPeriodReward);
  if (PVPModel* model = pvpModel()) model->notifyId(PVPModel::PVP_UPDATE_RECEIVE_REWARD);
  return true;
}

bool PVPControler::parseReceivePvpReward(const gs::TReceivePVPRewardRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (!rsp) return true;
  PVPModel* model = pvpModel();
  if (rsp->iReturn != 0) {
    replyError(rsp->iReturn);
    if (rsp->iReturn == E_SVR_RET_PVP_PERIOD_REWARD_OVER_DATE && model)
      model->notifyId(PVPModel::PVP_REFRESH_PERIOD_REWARD);
    return true;
  }
  DataCenter* dc = DataCenter::sharedDataCenter();
  if (!rsp->vecGeneral.empty()) dc->heroDataSource.addData(rsp->vecGeneral, HERODATASOURCE_NOTIFY_NONE);
  if (!rsp->vecItem.empty()) dc->itemsDataSource.addData(rsp->vecItem, true);
  if (!rsp->vecSoul.empty()) dc->soulDataSource.addData(rsp->vecSoul);
  if (!rsp->vecSkill.empty()) dc->skillDataSource.addData(rsp->vecSkill, true);
  if (!rsp->vecEquip.empty()) dc->equipDataSource.addData(rsp->vecEquip, true);
  if (model) post<PVPModel::RewardReceived>(*model, {rsp->iGoodsID, rsp->iTimeStamp});
  if (PVPGiftModel* gifts = PVPGiftModel::sharedModel()) {
    for (PVPGiftPara& p : gifts->getPVPPeriodRewardParaList())
      if (p.iGoods == rsp->iGoodsID && p.iTimeStamp == rsp->iTimeStamp) p.iTimeStamp = 0;
  }
  return true;
}

// The router has handled the expired login and checked the kind.
void PVPControler::parseExchangeGoods(const ShopSvrClientProto::TBuyShopGoodsRsp& reply) {
  const ShopSvrClientProto::TBuyShopGoodsRsp* rsp = &reply;
  WaitingAnimation::notifyDispose();
  if (rsp->iReturn != 0) {
    // Nobody else waits for a failed exchange: shown here.
    replyError(rsp->iReturn);
    return;
  }
  PVPGiftModel* gifts = PVPGiftModel::sharedModel();
  PVPGiftPara* goods = gifts ? gifts->getGoodParaByMallID(rsp->iMallID) : nullptr;
  if (!goods) return;
  const PVPGiftPara bought = *goods;
  pvpTableToast(kTextExchanged);
  DataCenter* dc = DataCenter::sharedDataCenter();
  if (rsp->iLeftCurrency >= 0 && bought.iCurryType == E_CURRENCY_TYPE_PRESTIGE) {
    dc->mainCityDataSource.getData().iPrestigeCount = static_cast<unsigned int>(rsp->iLeftCurrency);
    dc->mainCityDataSource.notifyObservers(nullptr);
    if (PVPModel* model = pvpModel()) {
      model->setPrestigeCount(rsp->iLeftCurrency);
      post<PVPModel::PrestigeChanged>(*model, rsp->iLeftCurrency);
    }
  }
  if (bought.iType == E_PVP_GIFT_ITEM) {
    gs::TUserItemInfo item;
    item.iItemID = bought.iGoods;
    item.iCount = bought.iNum;
    dc->itemsDataSource.addData({item}, true);
  }
}

void LadderFriends::setAddFriendRequest(AddFriendRequest request) { g_addFriend = request; }

void LadderFriends::addFriendRequest(const char* gbkName) {
  if (g_addFriend) {
    g_addFriend(gbkName ? gbkName : "");
    return;
  }
  log(kPvpLogTag, "add-friend request for a ladder opponent: the friends' feature is not there yet");
}

}  // namespace zelframe
