// The fate locks' request (18062) and reply: the locked list and the
// fate-lock items go to the data centre and the lord model, and the dialog
// redraws from them.
#pragma once
#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/GameEnum.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class LordFateLockScene;

class LordControllerFateLock : public KitComponent<Component> {
 public:
  static constexpr int kFateLockItem = 60621;
  static constexpr int kCapVariable = 37, kDefaultCap = 3;

  explicit LordControllerFateLock(LordFateLockScene* dialog);
  ~LordControllerFateLock() override;
  LordControllerFateLock(const LordControllerFateLock&) = delete;
  LordControllerFateLock& operator=(const LordControllerFateLock&) = delete;

  // Refused on the client (a toast, nothing sent) for a lock without an
  // item or past the cap; an unlock always goes.
  void requestFateLockReq(GameEnum::E_OPERATE_FATE_TYPE op, int fateId);
  void handleFateLockRsp(const GameSvrClientProto::TOperateFateRsp* rsp);

  // Global 37, 3 when its row is missing or is no number.
  static int lockCap();
  int operationInFlight() const { return m_operation; }

 private:
  ScreenKit m_kit;  // first: it goes last
  LordFateLockScene* m_dialog;
  int m_operation = -1;

 private:
};

}  // namespace zelframe
