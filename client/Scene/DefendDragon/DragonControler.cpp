#include "client/Scene/DefendDragon/DragonControler.h"

#include <string>

#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/BloodyBattle.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/WaitingAnimation.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;
namespace bb = BloodyBattle;

// False (after its toast) for a failed reply.
bool dragonReplyOk(int code) {
  if (code == 0) return true;
  if (code == GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL) {
    MainModel::handleTokenInvalid();
    return false;
  }
  screenkit::toastError(code, screenkit::kErrorCodeText);
  return false;
}

DefendDragonDataSource<BloodBattleInitData>* dragonSource() {
  DataCenter* dc = DataCenter::sharedDataCenter();
  return dc ? &dc->defendDragonDataSource : nullptr;
}

}  // namespace

DragonControler::DragonControler() : KitComponent(m_kit) {
  m_kit.onReply<msg::BloodyBattleInit>(this, &DragonControler::parseBloodyBattleInit);
  m_kit.onReply<msg::BloodyBattleYesterdayReward>(this,
                                                  &DragonControler::parseBloodyBattleGetYDSpecialReward);
  m_kit.onReply<msg::BloodyBattleYesterdayRewardChosen>(this,
                                                        &DragonControler::parseBloodyBattleYDRewardSelected);
  m_kit.onReply<msg::BloodyBattleTodayRewardChosen>(
      this, &DragonControler::parseBloodyBattleTodaySpecialRewardSelected);
  m_kit.onReply<msg::BloodyBattleFight>(this, &DragonControler::parseBloodyBattleFight);
}

DragonControler::~DragonControler() {}

void DragonControler::requestBloodyBattleInitReq() {
  MsgEncoder e;
  e.encodeBloodyBattleInitReq();
  ScreenKit::send<msg::BloodyBattleInit>(e, ScreenKit::Wait::Show);
}

void DragonControler::requestBloodyBattleGetYDSpecialRewardReq() {
  MsgEncoder e;
  e.encodeBloodyBattleGetYDSpecialRewardReq();
  ScreenKit::send<msg::BloodyBattleYesterdayReward>(e, ScreenKit::Wait::Show);
}

void DragonControler::requestBloodyBattleYDRewardReq(std::vector<BloodyBattleComm::TAttrAdd>& attrs) {
  MsgEncoder e;
  e.encodeBloodyBattleYDRewardReq(attrs);
  ScreenKit::send<msg::BloodyBattleYesterdayRewardChosen>(e, ScreenKit::Wait::Show);
}

void DragonControler::requestBloodyBattleTodaySpecialRewardSelectedReq(
    BloodyBattleComm::TBloodyBattleSpecialReward& reward) {
  MsgEncoder e;
  e.encodeBloodyBattleTodaySpecialRewardSelectedReq(reward);
  ScreenKit::send<msg::BloodyBattleTodayRewardChosen>(e, ScreenKit::Wait::Show);
}

void DragonControler::requestBloodyBattleFightReq(int chapterId, int childChapterId) {
  MsgEncoder e;
  e.encodeBloodyBattleFightReq(chapterId, childChapterId);
  ScreenKit::send<msg::BloodyBattleFight>(e, ScreenKit::Wait::Show);
}

void DragonControler::parseBloodyBattleInit(const bb::TBloodyBattleInitRsp* rsp) {
  // First: a fight reply opens the fight's loading dialog, whose own
  // waiting animation must not be the one dismissed.
  WaitingAnimation::notifyDispose();
  if (rsp && dragonReplyOk(rsp->iReturn))
    if (auto* src = dragonSource()) src->updateData(*rsp, true);
}

void DragonControler::parseBloodyBattleGetYDSpecialReward(const bb::TBloodyBattleGetYDSpecialRewardRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (rsp && dragonReplyOk(rsp->iReturn)) {
    if (auto* src = dragonSource()) {
      if (rsp->iHasYDReward != 0)
        src->updateData(rsp->stYDSpecialRewardPageInfo, true);
      else
        src->updateData(rsp->stChapterPageInfo, true);
    }
  }
}

void DragonControler::parseBloodyBattleYDRewardSelected(
    const bb::TBloodyBattleYDSpecialRewardSelectedRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (rsp && dragonReplyOk(rsp->iReturn))
    if (auto* src = dragonSource()) src->updateData(rsp->stChapterPage, true);
}

void DragonControler::parseBloodyBattleTodaySpecialRewardSelected(
    const bb::TBloodyBattleTDSpecialRewardSelectedRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (rsp && dragonReplyOk(rsp->iReturn)) {
    if (DataCenter* dc = DataCenter::sharedDataCenter()) {
      dc->defendDragonDataSource.updateData(rsp->stChapterPageInfo, true);
      dc->defendDragonDataSource.updateData(rsp->stGoodsReward, true);
      dc->itemsDataSource.addData(rsp->stGoodsReward.vecItem, true);
    }
  }
}

void DragonControler::parseBloodyBattleFight(const gs::TBloodyBattleFightRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (rsp && dragonReplyOk(rsp->iReturn))
    if (auto* src = dragonSource()) src->updateData(*rsp, true);
}

}  // namespace zelframe
