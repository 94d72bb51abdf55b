#include "client/Scene/Util/SettingScene.h"

#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "base/util/TextCodec.h"
#include "base/system/zelFileSystem.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Setting.h"
#include "client/Tickets/TicketsProtocol.h"

namespace zelframe {

const char* const kStorePackage = "Store.pakx";

namespace {

const int kSettingScene = 5;
const int kButtonLayer = 1;
const int kLogoutButton = 0;
const int kHelpButton = 1;
const int kAccountButton = 2;
const int kNoticeButton = 3;
const int kEffectSwitch = 4;
const int kMusicSwitch = 5;
const int kUrlTable = 2;
const int kUrlColumn = 1;
const int kHelpRow = 3;
const int kAccountRow = 0;
const int kNoticeRow = 5;
// Sub-images of a switch.
const int kSwitchOn = 0;
const int kSwitchOff = 1;
// Base64 output is capped at this many bytes.
const size_t kMaxBase64 = 10240;

SettingScene::PageOpener& pageOpener() {
  static SettingScene::PageOpener f;
  return f;
}
std::function<void()>& logoutFn() {
  static std::function<void()> f;
  return f;
}
std::string& applicationId() {
  static std::string id;
  return id;
}

std::string cutBase64(const std::string& in) {
  std::string out = base64::encode(in.data(), in.size());
  if (out.size() > kMaxBase64) out.resize(kMaxBase64);
  return out;
}

int idOf(ZelNode* sender) {
  CSprite* s = dynamic_cast<CSprite*>(static_cast<ZelObject*>(sender));
  return s ? s->GetID() : -1;
}

}  // namespace

void SettingScene::setPageOpener(PageOpener opener) { pageOpener() = std::move(opener); }
void SettingScene::setLogout(std::function<void()> logout) { logoutFn() = std::move(logout); }
void SettingScene::setApplicationId(const std::string& id) { applicationId() = id; }

SettingScene::SettingScene() {
  setProject(m_kit.loadPackage(kStorePackage));
  initUI();
}

SettingScene::~SettingScene() = default;

void SettingScene::initUI() {
  loadMapScene(kSettingScene);
  for (int id : {kHelpButton, kLogoutButton, kAccountButton, kNoticeButton}) {
    if (CSprite* s = dynamic_cast<CSprite*>(getBaseInLayout(kButtonLayer, id)))
      s->registerItemActionCallback(this,
                                    static_cast<SEL_ComponentAction>(&SettingScene::callBackShowWebScene));
  }
  m_music = dynamic_cast<CSprite*>(getBaseInLayout(kButtonLayer, kMusicSwitch));
  m_effect = dynamic_cast<CSprite*>(getBaseInLayout(kButtonLayer, kEffectSwitch));
  for (CSprite* s : {m_music, m_effect})
    if (s)
      s->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&SettingScene::callBackSetting));
  updateSettingUI();
}

void SettingScene::updateSettingUI() {
  Setting* st = Setting::sharedInstance();
  if (m_music) m_music->SetSubIndex(st->getCanPlayBackSound() ? kSwitchOn : kSwitchOff);
  if (m_effect) m_effect->SetSubIndex(st->getCanPlayEffectSound() ? kSwitchOn : kSwitchOff);
}

bool SettingScene::callBackSetting(ZelNode* sender, ZelNode*) {
  Setting* st = Setting::sharedInstance();
  int id = idOf(sender);
  if (id == kEffectSwitch) {
    bool wasOn = st->getCanPlayEffectSound();
    st->setCanPlayEffectSound(!wasOn);
    // After the switch: turned on, the click sounds at once; turned off, this tap is silent.
    screenkit::playPress();
  } else if (id == kMusicSwitch) {
    st->setCanPlayBackSound(!st->getCanPlayBackSound());
    screenkit::playPress();
  }
  updateSettingUI();
  zelReachMilestone("setting-changed");
  return true;
}

std::string SettingScene::accountLine() {
  LumoGameSystem* game = LumoGameSystem::getSystemInstance();
  bool tavvi = game && game->isAppStartFromTavvi();
  return TicketsProtocol::getInstance()->getOpenId() + "," + "," + applicationId() + "," +
         (tavvi ? "2" : "1");
}

bool SettingScene::callBackShowWebScene(ZelNode* sender, ZelNode*) {
  std::string url;
  int title = 0, ret = 2;
  bool flag = false;
  switch (idOf(sender)) {
    case kLogoutButton:
      if (logoutFn()) logoutFn()();
      break;
    case kHelpButton:
      url = createURL(true, kHelpRow);
      title = 3;
      flag = true;
      break;
    case kAccountButton: {
      std::string base = createURL(false, kAccountRow);
      if (!base.empty()) url = base + cutBase64(accountLine());
      title = 0;
      flag = false;
      break;
    }
    case kNoticeButton:
      url = createURL(false, kNoticeRow);
      title = 1;
      flag = true;
      break;
    default: break;
  }
  if (!url.empty() && pageOpener()) pageOpener()(url, title, ret, flag);
  screenkit::playPress();
  return true;
}

std::string SettingScene::createURL(bool local, int row) {
  std::string cell;
  TableDataSearcher::searchValue(getProject(), kUrlTable, row, kUrlColumn, DTYPE_STRING, cell);
  if (cell.empty()) return std::string();
  if (!local) return cell;
  SystemManager* sys = SystemManager::getSystemInstance();
  return "file:///" + zelGetFlashResRoot() + (sys ? sys->getResPath() : std::string()) + cell;
}

}  // namespace zelframe
