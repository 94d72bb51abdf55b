#include "client/Scene/Logo/LogoScene.h"

#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "base/util/TextUtil.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/platform/zelDevice.h"
#include "ZEL_Platform/platform/zelEngine.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Protocol/DirSvrClientProto.h"
#include "client/Scene/Login/LoginManager.h"
#include "client/Scene/Logo/upgrade/ResUpgradeScene.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/RandomTips.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Sound/SoundEngine.h"
#include "client/Utils/GlobalDataUtil.h"

namespace zelframe {

const char* const kUpgradeAskText = "是否版本升级？";

namespace {
const char* const kLogoSceneLogTag = "Startup";
const int kRetryButton = 0;
const int kFirstGuideNode = 1;
const float kFullVolume = 1.0f;
}  // namespace

LogoScene::LogoScene() {
  setProject(m_kit.loadPackage(kLoginResPackage));
  if (getProject()) {
    loadMapScene(kLogoMapScene);
  } else {
    log(kLogoSceneLogTag, "%s cannot be loaded: the logo stays blank", kLoginResPackage);
  }
  m_controller.setListener(this);
}

LogoScene::~LogoScene() = default;

bool LogoScene::itemAction(Component* sender, Component* data) { return Component::itemAction(sender, data); }

void LogoScene::gotoNextScene() { showNextScene(); }

void LogoScene::showNextScene() {
  SoundEngine::sharedInstance()->setBackgroundMusicVolume(kFullVolume);
  SoundEngine::sharedInstance()->setEffectMusicVolume(kFullVolume);
  showLoginScene();
}

void LogoScene::showLoginScene() {
  LoginManager::sharedInstance()->loginStart();
  GuideCenter::shareInstance()->enterNewerGuideNode(kFirstGuideNode, -1);
  // The update scene that has just finished goes at the frame's end: the
  // logo takes its place until a login screen comes.
  if (m_update && SystemManager::getRoot() == m_update) SystemManager::show(this);
  m_update = nullptr;
  // A scene must stay shown: until a login screen replaces it, the logo does.
  if (SystemManager::getRoot() == this) {
    // Its start-up is over: no timer or late reply may hand over twice.
    log(kLogoSceneLogTag, "no login screen was shown: the logo stays");
    m_controller.endStartUp();
    return;
  }
  SystemManager::deleteGC(this);
}

void LogoScene::onDnsTimeout(std::string text) {
  DialogUtil::showReconnectionDialog(
      text.c_str(), this, static_cast<SEL_DialogCallback>(&LogoScene::dnsDialogBtnItemAction), true);
}

bool LogoScene::dnsDialogBtnItemAction(ZelNode* button, ZelNode*) {
  if (button && DialogUtil::pressedButtonId(button) == kRetryButton) {
    m_controller.sendDnsRequest();
  } else {
    DialogUtil::requestExit();
  }
  return true;
}

void LogoScene::onZoneTimeout(std::string text) {
  DialogUtil::showReconnectionDialog(
      text.c_str(), this, static_cast<SEL_DialogCallback>(&LogoScene::zoneDialogBtnItemAction), true);
}

void LogoScene::onCfgFileTimeout(std::string text) { onZoneTimeout(text); }

bool LogoScene::zoneDialogBtnItemAction(ZelNode* button, ZelNode*) {
  if (button && DialogUtil::pressedButtonId(button) == kRetryButton) {
    m_controller.sendZoneRequest();
  } else {
    DialogUtil::requestExit();
  }
  return true;
}

void LogoScene::onPackageUpdate(std::string& text) {
  std::string shown = text.empty() ? screenkit::gbk(kUpgradeAskText) : text;
  DialogUtil::showYesAndNoDialog(shown.c_str(), this, this,
                                 static_cast<SEL_DialogCallback>(&LogoScene::packageUpgradeComfirm), true,
                                 false, 0);
}

bool LogoScene::packageUpgradeComfirm(ZelNode* button, ZelNode*) {
  if (button && DialogUtil::pressedButtonId(button) == kRetryButton) {
    std::string url = GlobalDataUtil::getZoneListData().sAppDownloadUrl;
    // The link comes from the network: only https to a host the settings allow.
    if (LogoController::isUpgradeLinkAllowed(url)) {
      log(kLogoSceneLogTag, "opening the upgrade link %s", url.c_str());
      zelOpenURL(url);
    } else {
      log(kLogoSceneLogTag, "upgrade link not opened (not https to an allowed host): %s", url.c_str());
    }
  }
  DialogUtil::requestExit();
  return true;
}

void LogoScene::onResUpdate(ResUpgradeCfg& cfg, int stamp) {
  ResVersionInfo info = ResUpgradeHelper::readResVersionInfo();
  std::string current = TextUtil::intToString(info.version), target = TextUtil::intToString(cfg.resPkgMaxVer);
  UpgradeInfo_t* inc = cfg.findIncInfoWithVersion(current.c_str(), target.c_str());
  log(kLogoSceneLogTag, "resource update %s -> %s (stamp %d), %s", current.c_str(), target.c_str(), stamp,
      inc ? "an incremental package fits" : "by the full package");
  ResUpgradeScene* update = new ResUpgradeScene(stamp, inc, &cfg.fullResPkg, cfg.resPkgMaxVer);
  update->setResUpgradeFinNotify(
      &m_controller, static_cast<ResUpgradeScene::FinishCallback>(&LogoController::onResUpgradeFinised));
  update->startDownload(false);
  m_update = update;
  // The logo stays alive behind it: its controller hears the finish.
  SystemManager::show(update);
}

void installStartup() {
  registerFirstScene([]() -> Component* { return new LogoScene(); });
  GuideCenter::featureHooks().resourceCopyDone = &requestComplete_CallBack;
}

}  // namespace zelframe
