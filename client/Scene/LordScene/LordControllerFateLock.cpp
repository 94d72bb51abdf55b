#include "client/Scene/LordScene/LordControllerFateLock.h"

#include <algorithm>
#include <string>

#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/LordScene/LordFateLockScene.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "base/util/TextUtil.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;

const char* const kFateNoItem = "您没有足够的缘分锁";
const char* const kFateCapHead = "最多只能锁定";
const char* const kFateCapTail = "个缘分";
const char* const kFateUnlocked = "解锁成功";
const char* const kFateLocked = "锁定成功";

TLordParam* fateLord() {
  ModelManager* mm = ModelManager::existingInstance();
  LordModel* lord = mm ? mm->getLordModel() : nullptr;
  return lord ? &lord->lordParam() : nullptr;
}

}  // namespace

LordControllerFateLock::LordControllerFateLock(LordFateLockScene* dialog)
    : KitComponent(m_kit), m_dialog(dialog) {
  m_kit.onReply<msg::OperateFate>(this, &LordControllerFateLock::handleFateLockRsp);
}

LordControllerFateLock::~LordControllerFateLock() {}

int LordControllerFateLock::lockCap() {
  DBSearcher* db = DBSearcher::sharedInstance();
  const GameDBConfigProto::TGlobalVariable* row = db ? db->searchGlobalVariable(kCapVariable) : nullptr;
  if (!row || row->sParam.empty()) return kDefaultCap;
  return TextUtil::strToInt(row->sParam);
}

void LordControllerFateLock::requestFateLockReq(GameEnum::E_OPERATE_FATE_TYPE op, int fateId) {
  if (op == GameEnum::E_OPERATE_FATE_LOCK) {
    TLordParam* lord = fateLord();
    if (!lord || lord->iFateLockCount < 1) {
      screenkit::toast(kFateNoItem);
      return;
    }
    const int cap = lockCap();
    DataCenter* dc = DataCenter::sharedDataCenter();
    const size_t locked = dc ? dc->lordDataSource.getData().customHeroInfo.vecLockedFateId.size() : 0;
    if (static_cast<int>(locked) >= cap) {
      screenkit::toast(std::string(kFateCapHead) + std::to_string(cap) + kFateCapTail);
      return;
    }
  }
  m_operation = op;
  MsgEncoder e;
  e.encodeFateLockMsg(op, fateId);
  ScreenKit::send<msg::OperateFate>(e, ScreenKit::Wait::Show);
}

void LordControllerFateLock::handleFateLockRsp(const gs::TOperateFateRsp* rsp) {
  WaitingAnimation::notifyDispose();
  const int operation = m_operation;
  m_operation = -1;
  if (!rsp) return;
  if (rsp->iReturn != 0) {
    const int code = static_cast<int>(rsp->iReturn);
    if (code == GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL) {
      MainModel::handleTokenInvalid();
      return;
    }
    screenkit::toastError(code, screenkit::kUnknownCodeText);
    return;
  }
  if (DataCenter* dc = DataCenter::sharedDataCenter()) {
    dc->lordDataSource.getData().customHeroInfo.vecLockedFateId = rsp->vecFateID;
    std::vector<gs::TUserItemInfo>& items = dc->itemsDataSource.getData().vecItems;
    auto held = std::find_if(items.begin(), items.end(),
                             [](const gs::TUserItemInfo& i) { return i.iItemID == kFateLockItem; });
    if (held != items.end()) {
      held->iCount = rsp->iFateLockValue;
      if (held->iCount < 1) items.erase(held);
    }
    if (TLordParam* lord = fateLord()) lord->iFateLockCount = rsp->iFateLockValue;
    dc->lordDataSource.notifyObservers(nullptr);
    dc->itemsDataSource.notifyObservers(nullptr);
  } else if (TLordParam* lord = fateLord()) {
    lord->iFateLockCount = rsp->iFateLockValue;
  }
  if (m_dialog) m_dialog->updateDisplay(rsp->iFateLockValue, rsp->vecFateID, true);
  if (operation == GameEnum::E_OPERATE_FATE_UNLOCK)
    screenkit::toast(kFateUnlocked);
  else if (operation == GameEnum::E_OPERATE_FATE_LOCK)
    screenkit::toast(kFateLocked);
}

}  // namespace zelframe
