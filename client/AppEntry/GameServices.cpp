#include "client/AppEntry/GameServices.h"

#include <functional>
#include <string>

#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Script/VarnokLuaEngine.h"

namespace zelframe {

namespace {

// Turns a dialog's member-function callback into the manager's function;
// owned by the dialog, so it lives as long as the press can reach it.
class DialogCallback : public ZelNode {
 public:
  explicit DialogCallback(std::function<void()> f) : m_f(std::move(f)) {}
  bool onConfirm(ZelNode*, ZelNode*) {
    if (m_f) m_f();
    return true;
  }

 private:
  std::function<void()> m_f;
};

const SEL_DialogCallback kOnConfirm = static_cast<SEL_DialogCallback>(&DialogCallback::onConfirm);

}  // namespace

void installGameServices(LumoGameSystem* game) {
  if (!game) return;
  CommunicationMgr* comm = game->getCommunicationMgr();
  WaitingAnimation::setReconnectionStarter([game](const std::string& text, bool) {
    if (CommunicationMgr* c = game->getCommunicationMgr()) c->handleReconnection(text.c_str(), false);
  });
  QuitDialog::setLogoutSender([game] {
    MsgEncoder e;
    e.encodeLogout();
    if (e.getLength() > 0) game->sendSocketMsg(e.getBuffer(), e.getLength(), false);
  });
  game->setQuitDialog([game] { (new QuitDialog())->show(game); });
  if (!comm) return;
  CommunicationHooks& h = comm->hooks();
  h.isWaitingShown = [] { return WaitingAnimation::hasWaitingAnimation(); };
  h.showWaiting = [] { WaitingAnimation::notifyShow(); };
  h.disposeWaiting = [] { WaitingAnimation::notifyDispose(); };
  h.showReconnectDialog = [](const std::string& text, std::function<void()> onConfirm) {
    DialogCallback* cb = new DialogCallback(std::move(onConfirm));
    StudioDialog* d = DialogUtil::showReconnectionDialog(text.c_str(), cb, kOnConfirm, false);
    d->addToRecycleList(cb);
  };
  h.scriptReconnectionEvent = [](int handler, int event) {
    VarnokLuaEngine::defaultEngine()->executeReconnectionEvent(handler, event);
  };
  h.showConfirmDialog = [](const std::string& text, std::function<void()> onConfirm) {
    DialogCallback* cb = new DialogCallback(std::move(onConfirm));
    StudioDialog* d = DialogUtil::showComfirmDialog(text.c_str(), cb, kOnConfirm);
    d->addToRecycleList(cb);
  };
}

}  // namespace zelframe
