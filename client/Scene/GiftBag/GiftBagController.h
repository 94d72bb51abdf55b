// The gift packs' requests and replies: the state of all packs (18042) and
// one claim (18043). The main screen holds one for its whole life; the
// dialog asks through the class functions.
#pragma once
#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/GameEnum.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/Util/ScreenKit.h"

namespace GameSvrClientProto {
struct TGiftPacksShowMsgRsp;
struct TGiftPacksGetRewardRsp;
}  // namespace GameSvrClientProto

namespace zelframe {

class GiftBagController : public ZelNode,
                          public KitListener,
                          public ReconnectionListener,
                          public GiftBagControl {
 public:
  static constexpr size_t kErrorTextMax = 127;

  GiftBagController();
  ~GiftBagController() override;
  GiftBagController(const GiftBagController&) = delete;
  GiftBagController& operator=(const GiftBagController&) = delete;

  // The one the main screen holds, or null.
  static GiftBagController* shared();

  static void sendGiftBagInfoReq();
  static void sendGiftBagGetReq(GameEnum::E_GIFT_PACKS_TYPE series, int key);
  // Asks again once after a reconnection; the main city calls it every frame.
  void checkIfReSendGiftBagReq() override;
  bool hadReceivedGiftBagInfo() const { return m_infoReceived; }
  void setShowErrorInfo(bool on) { m_showErrors = on; }
  bool showsErrorInfo() const { return m_showErrors; }

  void handleGiftBagInfo(const GameSvrClientProto::TGiftPacksShowMsgRsp* msg);
  void handleGiftBagGet(const GameSvrClientProto::TGiftPacksGetRewardRsp* msg);

  void replayStart() override {}
  void replaySuccess() override { m_resendPending = true; }

 private:
  ScreenKit m_kit;  // first: it goes last
  bool m_infoReceived = false;
  bool m_showErrors = false;
  bool m_resendPending = false;

 private:
};

}  // namespace zelframe
