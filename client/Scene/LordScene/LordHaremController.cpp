#include "client/Scene/LordScene/LordHaremController.h"

#include <algorithm>

#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/Harem.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/Config/ErrorText.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/LordScene/LordHaremModel.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "ZEL_Platform/platform/zelMilestones.h"

namespace zelframe {

namespace {

const char* const kHaremEmptyInfo = "空后宫信息返回包";
const char* const kHaremEmptyGift = "赠送礼物返回空包";
const char* const kHaremCodeHead = "错误码：";
const int kHaremIngots = 1;
const float kHaremToastSeconds = 1.0f;

// The reply when it carries a success; an empty one shows its text, an
// error its code, and either closes the waiting animation.
template <class Reply, class OnError>
const Reply* haremReply(const Reply* rsp, const char* emptyText, OnError onError) {
  if (!rsp) {
    WaitingAnimation::notifyDispose();
    LordHaremController::showHaremError(emptyText);
    return nullptr;
  }
  if (rsp->iReturn != 0) {
    onError(rsp->iReturn);
    WaitingAnimation::notifyDispose();
    return nullptr;
  }
  return rsp;
}

}  // namespace

void LordHaremController::mergeItemCounts(std::vector<GameSvrClientProto::TUserItemInfo>& held,
                                          const std::vector<GameSvrClientProto::TUserItemInfo>& changed) {
  for (const GameSvrClientProto::TUserItemInfo& c : changed) {
    auto at = std::find_if(held.begin(), held.end(), [&c](const GameSvrClientProto::TUserItemInfo& h) {
      return h.iItemID == c.iItemID;
    });
    if (at == held.end()) {
      if (c.iCount > 0) held.push_back(c);
    } else if (c.iCount > 0) {
      at->iCount = c.iCount;
    } else {
      held.erase(at);
    }
  }
}

LordHaremController::LordHaremController() : KitComponent(m_kit) {
  m_kit.onReply<msg::GetHarems>(this, &LordHaremController::parseGetHaremInfoRsp);
  m_kit.onReply<msg::ChangeHarem>(this, &LordHaremController::parsePickBeautyRsp);
  m_kit.onReply<msg::PresentJewelry>(this, &LordHaremController::parsePresentJewelryRsp);
}

LordHaremController::~LordHaremController() {}

void LordHaremController::showHaremError(const std::string& text) {
  Toast::show(screenkit::gbk(text), kHaremToastSeconds, 0.0f);
}

std::string LordHaremController::haremErrorText(int code) {
  return serverErrorText(code, screenkit::gbk(kHaremCodeHead + std::to_string(code)));
}

void LordHaremController::onRspError(int code) {
  if (code == GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL) {
    MainModel::handleTokenInvalid();
    return;
  }
  Toast::show(haremErrorText(code), kHaremToastSeconds, 0.0f);
}

void LordHaremController::sendGetHaremInfoReq() {
  MsgEncoder e;
  e.encodeHaremReq();
  ScreenKit::send<msg::GetHarems>(e, ScreenKit::Wait::Show);
}

void LordHaremController::sendPickBeautyReq(bool change) {
  MsgEncoder e;
  if (change)
    e.encodeChangeBeautyReq();
  else
    e.encodePickBeautyReq();
  ScreenKit::send<msg::ChangeHarem>(e, ScreenKit::Wait::Show);
}

void LordHaremController::sendPresentJewelryReq(std::vector<GameSvrClientProto::TUserItemInfo>& items) {
  LordHaremModel* model = LordHaremModel::sharedModel();
  MsgEncoder e;
  e.encodePresentJewelryReq(model ? model->chosenBeautyId() : 0, items);
  ScreenKit::send<msg::PresentJewelry>(e, ScreenKit::Wait::Show);
  if (items.empty() || !model) return;
  DBSearcher* db = DBSearcher::sharedInstance();
  const GameDBConfigProto::TItem* row = db ? db->searcheItem(items.front().iItemID) : nullptr;
  model->setWords(row && row->iQuality > kPlainQuality ? E_BEAUTY_WORDS_PRECIOUS_GIFT : E_BEAUTY_WORDS_GIFT);
}

void LordHaremController::parseGetHaremInfoRsp(const Harem::TGetHaremsRsp* msg) {
  auto* rsp = haremReply<Harem::TGetHaremsRsp>(msg, kHaremEmptyInfo, [this](int code) { onRspError(code); });
  if (!rsp) return;
  LordHaremModel* model = LordHaremModel::sharedModel();
  if (model) {
    model->setWords(E_BEAUTY_WORDS_OPENING);
    model->initBeautyDetail(*rsp);
  }
  WaitingAnimation::notifyDispose();
}

void LordHaremController::parsePickBeautyRsp(const Harem::TChangeHaremRsp* msg) {
  auto* rsp =
      haremReply<Harem::TChangeHaremRsp>(msg, kHaremEmptyInfo, [this](int code) { onRspError(code); });
  if (!rsp) return;
  if (rsp->iCurrencyType == kHaremIngots)
    if (DataCenter* dc = DataCenter::sharedDataCenter()) {
      dc->mainCityDataSource.getData().iIngotLeftAmount = rsp->iCurrencyLeft;
      dc->mainCityDataSource.notifyObservers(nullptr);
    }
  // The waiting animation stays up until the list's reply.
  sendGetHaremInfoReq();
}

void LordHaremController::parsePresentJewelryRsp(const Harem::TPresentJewelryRsp* msg) {
  auto* rsp =
      haremReply<Harem::TPresentJewelryRsp>(msg, kHaremEmptyGift, [this](int code) { onRspError(code); });
  if (!rsp) return;
  LordHaremModel* model = LordHaremModel::sharedModel();
  if (model) {
    model->sendNotify(LordHaremModel::HAREM_NOTIFY_PRESENTED);
    model->updateChosenBeautyInfo(rsp->stBeauty);
  }
  if (DataCenter* dc = DataCenter::sharedDataCenter()) {
    // The reply names only the changed counts: the other items stay.
    std::vector<GameSvrClientProto::TUserItemInfo> items = dc->itemsDataSource.getData().vecItems;
    mergeItemCounts(items, rsp->vecItem);
    dc->updateItemsInfo(items);
    dc->itemsDataSource.notifyObservers(nullptr);
  }
  WaitingAnimation::notifyDispose();
  zelReachMilestone("palace-gift-given");
}

}  // namespace zelframe
