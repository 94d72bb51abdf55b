#include "client/Scene/Login/LoginScenes.h"

#include <typeinfo>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/zelDevice.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Protocol/DirSvrClientProto.h"
#include "client/Scene/Login/LoginManager.h"
#include "client/Scene/Login/ZoneList/ZoneListScene.h"
#include "client/Scene/Logo/LogoController.h"
#include "client/Scene/Logo/upgrade/ResUpgradeHelper.h"
#include "client/Scene/Logo/upgrade/ResUpgradeScene.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/RandomTips.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"
#include "client/Tickets/TicketsProtocol.h"
#include "client/Utils/GlobalDataUtil.h"
#include "client/Utils/UserDefault.h"

namespace zelframe {

const char* const kZoneMusic = "Music/qidong.mp3";

namespace {
const char* const kLoginScenesLogTag = "Login";
const int kLoginLayout = 0;
const int kZoneNameColourInt = 0;
const int kZoneFontHeightInt = 1;
const unsigned kBlack = 0xFF000000;
const unsigned kNoBackground = 0;

CSprite* spriteOf(StudioWindow* w, int index) {
  CScene* scene = w->getScene();
  return scene ? dynamic_cast<CSprite*>(scene->GetSprite(index)) : nullptr;
}

void onSpritePress(StudioWindow* w, int index, SEL_ComponentAction action) {
  if (CSprite* s = spriteOf(w, index))
    s->registerItemActionCallback(w, action);
  else
    log(kLoginScenesLogTag, "LoginRes.pakx scene lacks sprite %d: its button does nothing", index);
}

void showNoNetwork() { DialogUtil::showComfirmDialogCloseAuto(screenkit::gbk(kNoNetworkText).c_str()); }

// The login package, held by the screen's kit, and its map scene.
void loadLoginScene(StudioWindow* w, ScreenKit& kit, int scene) {
  w->setProject(kit.loadPackage(kLoginResPackage));
  if (w->getProject())
    w->loadMapScene(scene);
  else
    log(kLoginScenesLogTag, "%s cannot be loaded: map scene %d stays blank", kLoginResPackage, scene);
}
}  // namespace

// ---- login start screen

TLLoginScene::TLLoginScene() {
  loadLoginScene(this, m_kit, kMapScene);
  onSpritePress(this, kLumoButton, static_cast<SEL_ComponentAction>(&TLLoginScene::playWithLumoCallback));
}

TLLoginScene::~TLLoginScene() = default;

void TLLoginScene::showNotify() {
  StudioWindow::showNotify();
  if (!IsNetworkAvailable()) showNoNetwork();
}

bool TLLoginScene::playWithLumoCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (!IsNetworkAvailable()) {
    showNoNetwork();
    return true;
  }
  LoginManager* m = LoginManager::sharedInstance();
  m->toTLGaugeScene();
  if (LumoGameSystem* game = LumoGameSystem::getSystemInstance())
    game->setAppStartPlatform(LoginManager::kLumoPlatform);
  CLumoLoginManager::sharedLoginManager()->login(m);
  return true;
}

// ---- SDK-login screen

TLGaugeScene::TLGaugeScene() {
  loadLoginScene(this, m_kit, kMapScene);
  orect r = boundsOf(getBaseInLayout(kLoginLayout, kTipsItem));
  RandomTips* tips = new RandomTips(r);
  append(tips);
  addToRecycleList(tips);
  if (CSprite* cancel = spriteOf(this, kCancelButton)) cancel->setVisible(false);
  onSpritePress(this, kCancelButton, static_cast<SEL_ComponentAction>(&TLGaugeScene::cancelBtnItemAction));
}

TLGaugeScene::~TLGaugeScene() = default;

void TLGaugeScene::showNotify() {
  StudioWindow::showNotify();
  hideCancelBtn();
}

void TLGaugeScene::hideCancelBtn() {
  if (CSprite* cancel = spriteOf(this, kCancelButton)) cancel->setVisible(false);
}

bool TLGaugeScene::cancelBtnItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  LoginManager* m = LoginManager::sharedInstance();
  m->cancelRequestLumoGameKey();
  m->toLoginStartScene();
  return true;
}

// ---- zone screen

TLZoneScene::TLZoneScene() {
  loadLoginScene(this, m_kit, kMapScene);
  onSpritePress(this, kStartButton, static_cast<SEL_ComponentAction>(&TLZoneScene::gameLoginStartCallback));
  updateAccountInfo();
  if (spriteOf(this, kSwitchButton))
    onSpritePress(this, kSwitchButton, static_cast<SEL_ComponentAction>(&TLZoneScene::logoutListAction));
  initAnnoucement();
  showVersionInfo();
}

TLZoneScene::~TLZoneScene() {
  ZoneListScene::closeOpenNow();
  removeAndDelete(this, m_account);
  removeAndDelete(this, m_zone);
  removeAndDelete(this, m_version);
}

void TLZoneScene::showNotify() {
  StudioWindow::showNotify();
  showNameAnimation();
  updateAccountInfo();
}

void TLZoneScene::handle(float dt) {
  StudioWindow::handle(dt);
  const LoginInfo& info = TicketsProtocol::getInstance()->getLoginInfo();
  if (m_shownZoneId != -1 && m_shownZoneId == info.getSelectZoneID() &&
      LoginManager::sharedInstance()->checkLastZone())
    return;
  initServerIcon();
}

bool TLZoneScene::gameLoginStartCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (LumoGameSystem* game = LumoGameSystem::getSystemInstance()) game->startSocketCommunicatorCenter();
  LoginManager* m = LoginManager::sharedInstance();
  m->setReconnection(true);
  m->sendBookRouterMsg();
  m->toLoginGaugeScene();
  return true;
}

bool TLZoneScene::logoutListAction(ZelNode*, ZelNode*) {
  LoginManager* m = LoginManager::sharedInstance();
  m->belvoLogout();
  m->toLoginStartScene();
  return true;
}

bool TLZoneScene::zoneListAction(ZelNode*, ZelNode*) {
  (new ZoneListScene())->show(this);
  return true;
}

StringItem* TLZoneScene::makeStringItem(std::string text, CABase* anchor, int fontHeight, int colour) {
  StringItem* label = new StringItem(false);
  label->setFrontColor(colour);
  label->setFontHeight(fontHeight);
  label->setString(text.c_str());
  if (anchor) label->setPosition(anchor->getX(), anchor->getY());
  return label;
}

void TLZoneScene::updateAccountInfo() {
  const std::string uin = TicketsProtocol::getInstance()->getLoginInfo().getUin();
  if (uin.empty()) return;
  if (m_account && m_account->getString() && uin == m_account->getString()) return;
  removeAndDelete(this, m_account);
  CABase* anchor = getBaseInLayout(kLoginLayout, kAccountItem);
  int colour = anchor ? anchor->getUserDefinedInt(kZoneNameColourInt) : 0;
  int font = anchor ? anchor->getUserDefinedInt(kZoneFontHeightInt) : 0;
  m_account = makeStringItem(uin, anchor, font, colour);
  append(m_account);
}

void TLZoneScene::initServerIcon() {
  LoginManager* m = LoginManager::sharedInstance();
  LoginInfo& info = TicketsProtocol::getInstance()->getLoginInfo();
  m_shownZoneId = info.getSelectZoneID();
  DirSvrClientProto::TGetZoneListRsp zones = GlobalDataUtil::getZoneListData();
  if (!zones.vecLoginZoneInfo.empty() && !m->checkLastZone()) {
    // Another account: its latest zone, not the device's last choice.
    m_shownZoneId = zones.vecLoginZoneInfo[0].nZoneID;
    info.setSelectZoneID(m_shownZoneId);
    info.saveTicketsInfo();
  }
  m->setAccountChanged(false);
  const std::vector<DirSvrClientProto::TGameZoneInfo>& list = zones.vecGameZoneInfo;
  bool found = false;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->nZoneID == m_shownZoneId) {
      found = it->nZoneID >= 0;
      break;
    }
  }
  if (!found) {
    m_shownZoneId = -1;
    if (!list.empty()) {
      m_shownZoneId = list[0].nZoneID;
      for (const DirSvrClientProto::TGameZoneInfo& z : list) {
        if (z.nZoneStatus != kMaintenance) {
          m_shownZoneId = z.nZoneID;
          break;
        }
      }
      info.setSelectZoneID(m_shownZoneId);
      info.saveTicketsInfo();
    }
  }
  std::string name;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->nZoneID == m_shownZoneId) {
      name = it->sZoneName;
      info.setSelectZoneName(name);
      break;
    }
  }
  updateZoneInfo(name);
}

void TLZoneScene::updateZoneInfo(std::string name) {
  removeAndDelete(this, m_zone);
  CABase* anchor = getBaseInLayout(kLoginLayout, kZoneItem);
  int colour = anchor ? anchor->getUserDefinedInt(kZoneNameColourInt) : 0;
  int font = anchor ? anchor->getUserDefinedInt(kZoneFontHeightInt) : 0;
  m_zone = makeStringItem(name, anchor, font, colour);
  // One line thick, 3 px below the text.
  m_zone->setUnderLine(colour, 1);
  m_zone->setFocusFrontColor(colour);
  m_zone->setFocusable(true);
  m_zone->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&TLZoneScene::zoneListAction));
  append(m_zone);
}

void TLZoneScene::showVersionInfo() {
  m_version = new StringItem(false);
  m_version->setFontHeight(kVersionFont);
  m_version->setFrontColor(int(kVersionColour));
  m_version->setString(ResUpgradeScene::versionText(ResUpgradeHelper::readResVersionInfo().version).c_str());
  m_version->setPosition(getWidth() - m_version->getWidth(), 0);
  append(m_version);
}

void TLZoneScene::initAnnoucement() {
  std::string text = UserDefault::sharedInstance()->getStringForKey(kAnnouncementKey);
  if (text.empty()) return;
  StudioDialog* d = DialogUtil::showComfirmDialog(
      text.c_str(), this, this, static_cast<SEL_DialogCallback>(&TLZoneScene::annoucementDiaologCallback));
  d->registerKeyEventHandler(
      this, static_cast<SEL_ComponentAction>(&TLZoneScene::annoucementDiaologBackKeyHandler), kBackKey);
}

bool TLZoneScene::annoucementDiaologCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  // Once per run: the next start-up stores the announcement again.
  UserDefault::sharedInstance()->setStringForKey(kAnnouncementKey, "");
  return true;
}

bool TLZoneScene::annoucementDiaologBackKeyHandler(ZelNode* sender, ZelNode* dialog) {
  annoucementDiaologCallback(sender, dialog);
  StudioDialog* d = dynamic_cast<StudioDialog*>(dialog ? dialog : sender);
  if (d && typeid(*d) == typeid(StudioDialog)) d->dispose();
  return true;
}

void TLZoneScene::showNameAnimation() {
  CProject* p = getProject();
  CCombiner* first = p ? dynamic_cast<CCombiner*>(p->GetObject(0, ATYPE_COMBINER)) : nullptr;
  CCombiner* second = p ? dynamic_cast<CCombiner*>(p->GetObject(1, ATYPE_COMBINER)) : nullptr;
  CSprite* title = spriteOf(this, kTitleSprite);
  if (!first || !second || !title) return;
  ZCAction* a = first->getZCAction();
  ZCAction* b = second->getZCAction();
  auto* fa = dynamic_cast<ZCFiniteTimeAction*>(a);
  auto* fb = dynamic_cast<ZCFiniteTimeAction*>(b);
  if (!fa || !fb) return;
  setBackColor(int(kBlack));
  title->setVisible(false);
  ZCCallFunc* end = ZCCallFunc::create(this, static_cast<SEL_CallFunc>(&TLZoneScene::nameAnimationEnd));
  runAction(ZCSpawn::create(ZCSequence::create(fa, end, nullptr), fb, nullptr));
}

void TLZoneScene::nameAnimationEnd() {
  setBackColor(int(kNoBackground));
  if (CSprite* title = spriteOf(this, kTitleSprite)) title->setVisible(true);
}

}  // namespace zelframe
