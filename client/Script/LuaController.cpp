#include "client/Script/LuaController.h"

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/Config/ErrorText.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Script/VarnokLuaEngine.h"

namespace zelframe {

namespace {
std::function<void()>& tokenInvalidHandler() {
  static std::function<void()> f;
  return f;
}
// Set by the first invalid-login reply: the replies still pending then
// would each bring the dialog up again.
bool g_tokenInvalidShown = false;
}  // namespace

void LuaController::setTokenInvalidHandler(std::function<void()> handler) {
  tokenInvalidHandler() = std::move(handler);
}

void LuaController::resetTokenInvalid() { g_tokenInvalidShown = false; }

LuaController::LuaController() : KitListener(m_kit) {
  m_kit.onReply<msg::LuaUniversal>(this, &LuaController::onReply);
}

LuaController::~LuaController() { removeScriptHandlerExecute(); }

void LuaController::sendMessage(int subCommand, const std::string& payload) {
  MsgEncoder enc;
  enc.encodeLuaCommMsg(subCommand, payload);
  if (enc.getLength() == 0) return;
  ScreenKit::send<msg::LuaUniversal>(enc);
}

bool LuaController::onReply(const GameSvrClientProto::TLuaUniversalRsp& rsp) {
  WaitingAnimation::notifyDispose();
  // A failed reply is consumed here, so later listeners neither show it
  // again nor leave their own waits up.
  if (rsp.iReturn == kResultLoginInvalid) {
    if (!g_tokenInvalidShown) {
      g_tokenInvalidShown = true;
      if (tokenInvalidHandler()) tokenInvalidHandler()();
    }
    return true;
  }
  if (rsp.iReturn != 0) {
    Toast::show(serverErrorText(rsp.iReturn), TOAST_DEFAULT_DURATION, TOAST_DEFAULT_DELAY);
    return true;
  }
  g_tokenInvalidShown = false;
  if (!getScriptHandlerExecute()) return false;
  VarnokLuaEngine* engine = VarnokLuaEngine::defaultEngine();
  return engine->executeAdventureExecute(this, rsp.iCmd, rsp.sData) == 1;
}

}  // namespace zelframe
