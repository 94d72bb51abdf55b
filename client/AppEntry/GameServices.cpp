#include "client/AppEntry/GameServices.h"

#include <functional>
#include <string>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Scene/DataCenter/GameConfig.h"
#include "client/AppEntry/ResManager.h"
#include "client/AppEntry/SnapshotUtil.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/IconPackages.h"
#include "client/Scene/Util/Toast.h"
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

// The client settings' replies (msg::ClientDataSave, msg::ClientDataQuery) reach GameConfig, which lies
// below the message listeners' layer.
struct GameConfigListener : CommunicationListener {
  bool execute(int msgId, void* msg) override {
    return GameConfig::shareInstance()->execute(msgId, msg) != 0;
  }
};

const float kSettingsToastSeconds = 1.0f;

// Icons and list items share their packages with the screens.
struct ResManagerIcons : IconPackageSource {
  CProject* takePackage(const char* name) override { return ResManager::sharedInstance()->loadRes(name); }
  void releasePackage(const char* name) override { ResManager::sharedInstance()->releaseRes(name); }
};

}  // namespace

void installGameServices(LumoGameSystem* game) {
  if (!game) return;
  static ResManagerIcons icons;
  setIconPackageSource(&icons);
  CommunicationMgr* comm = game->getCommunicationMgr();
  WaitingAnimation::setReconnectionStarter([game](const std::string& text, bool) {
    if (CommunicationMgr* c = game->getCommunicationMgr()) c->handleReconnection(text.c_str(), false);
  });
  QuitDialog::setLogoutSender([game] {
    MsgEncoder e;
    e.encodeLogout();
    game->sendRequest(e);
  });
  game->setQuitDialog([game] { (new QuitDialog())->show(game); });
  // The tip line follows the lord's level; before the game login there is
  // no lord and no tip.
  QuitDialog::setLordLevelSource([] {
    ModelManager* models = ModelManager::existingInstance();
    LordModel* lord = models ? models->getLordModel() : nullptr;
    return lord ? lord->getLordParam().iLevel : 0;
  });
  game->setSnapshotCapture(&SnapshotUtil::GetScreenSnapshotBuffer);
  // Sent through whichever system object is current when the save happens.
  GameConfig::setSaveSender([](const GameSvrClientProto::TGameConfig& c) {
    LumoGameSystem* current = LumoGameSystem::getSystemInstance();
    MsgEncoder e;
    e.encodeClientDataSaveReq(c);
    if (current) current->sendRequest(e);
  });
  GameConfig::setResultReporter(
      [](int, const std::string& text) { Toast::show(text, kSettingsToastSeconds, 0); });
  static GameConfigListener settingsListener;
  game->registerMsgListener(&settingsListener);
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
  // A purchase or fight that may have been carried out is not sent again.
  // By now the replayed login has read the player again, so the screens
  // show whether it went through; the player hears only that the network
  // failed and is back (never "try again", which could buy twice).
  h.requestFailed = [](int, const std::string&) {
    Toast::show(ZAduzev::G_CodeConverter::toGbk(kRecoveredText), kSettingsToastSeconds, 0);
  };
  h.showConfirmDialog = [](const std::string& text, std::function<void()> onConfirm) {
    DialogCallback* cb = new DialogCallback(std::move(onConfirm));
    StudioDialog* d = DialogUtil::showComfirmDialog(text.c_str(), cb, kOnConfirm);
    d->addToRecycleList(cb);
  };
}

}  // namespace zelframe
