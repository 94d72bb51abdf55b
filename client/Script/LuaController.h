// Lets scripts talk to the game server without a request of their own: the
// universal request (a sub-command and a text payload) and its replies,
// handed to the script's reply handler.
#pragma once
#include <functional>
#include <string>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

// The result code of a login that is no longer valid.
const int kResultLoginInvalid = GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL;

class LuaController : public KitListener, public Component {
 public:
  // Lets the main model handle an invalid login (the log-in-again dialog);
  // filled by the layer that owns it.
  static void setTokenInvalidHandler(std::function<void()> handler);
  // The next invalid-login reply is handled again (after a new login).
  static void resetTokenInvalid();

  LuaController();
  ~LuaController() override;

  // The reply handler is the component's execute handler: replacing or
  // removing it releases the old one in the script engine.
  void sendMessage(int subCommand, const std::string& payload);
  // Also a component, whose entry is the kit's table as the listener's is;
  // the script binding keeps the listener as the first base.
  bool execute(int msgId, void* msg) override { return KitListener::execute(msgId, msg); }

 private:
  bool onReply(const GameSvrClientProto::TLuaUniversalRsp& rsp);
  ScreenKit m_kit;  // first: it goes last
};

}  // namespace zelframe
