#include "tests/client/Scene/Share/ShareWorld.h"

#include "BVPlatform/BelvoDBHelper/BelvoDBHelper.h"
#include "BVPlatform/BelvoDBHelper/DBHelper.h"
#include "BVPlatform/BVPlatform/BVInterfaceImpl.h"
#include "BVPlatform/BVPlatform/BVServices.h"
#include "base/system/zelFileSystem.h"
#include "client/AppEntry/SnapshotUtil.h"
#include "client/MsgMgr/Common.h"
#include "client/Scene/AccessSdks/Belvo/Belvo/CBelvoListener.h"
#include "client/Scene/Share/ShareManager.h"
#include "compat/foundation/NSBundle.h"
#include "compat/foundation/NSUserDefaults.h"
#include "compat/foundation/PropertyList.h"
#include "compat/uikit/UIApplication.h"
#include "lumo-openapi/QivServices.h"
#include "support/fs/TestDir.h"

namespace sharetest {

namespace {
const char* const kStoreSettings[] = {"zel.data_dir", "zel.rom_root", "zel.pasteboard_dir",
                                      "zel.keychain_file", "zel.bundle.info_plist"};
}  // namespace

void LumoPlatform::start(zelframe::LumoGameSystem* sys, bool dataDir) {
  // The platform SDK's stores and the app's Info.plist in the test's folder;
  // the resources stay where the world put them.
  const std::string home = zeltest::testFile("home");
  using zelframe::Settings::set;
  ownsDataDir = dataDir;
  if (dataDir) set("zel.data_dir", home);
  set("zel.rom_root", home + "/Documents");
  set("zel.pasteboard_dir", zeltest::testFile("pasteboards"));
  set("zel.keychain_file", zeltest::testFile("home/Library/Keychains/keychain.plist"));
  const std::string info = zeltest::testFile("Info.plist");
  set("zel.bundle.info_plist", info);
  fnd::Dictionary d;
  auto put = [&d](const char* k, const fnd::Value& v) { d.setObject(v, fnd::Value(k)); };
  put("CFBundleIdentifier", fnd::Value("com.example.varnok"));
  put("CFBundleDisplayName", fnd::Value("Varnok"));
  put("CFBundleVersion", fnd::Value("917"));
  put("LumoAppID", fnd::Value(belvotest::kLumoAppId));
  put("LumoAppKey", fnd::Value(belvotest::kLumoAppKey));
  put("TAVVIAppID", fnd::Value(belvotest::kTavviAppId));
  put("TAVVIAppKey", fnd::Value(belvotest::kTavviAppKey));
  fnd::Dictionary lumoType;
  lumoType.setObject(fnd::Value(fnd::Array{fnd::Value(std::string("orvex") + belvotest::kLumoAppId)}),
                     fnd::Value("CFBundleURLSchemes"));
  put("CFBundleURLTypes", fnd::Value(fnd::Array{fnd::Value(lumoType)}));
  ASSERT_TRUE(fnd::writePropertyListFile(info, fnd::Value(d), fnd::PropertyListFormat::Xml));
  zelframe::reloadStorageRoots();
  fnd::NSBundle::mainBundle()->reload();
  fnd::NSUserDefaults::standardUserDefaults()->reload();
  belvo::BVPlatform::resetForTesting();
  belvo::BVInterfaceImpl::resetForTesting();
  belvo::DBHelper::resetForTesting();
  belvo::setVnyReporting(vny);
  lumo::setQivServices(qiv);
  belvo::setLumoShareApi(nullptr);  // the Lumo SDK's own
  // As the client's platform listener registers itself on first use.
  zelframe::CBelvoListener* listener = zelframe::CBelvoListener::shareBelvoListener();
  belvo::BVPlatform::GetInstance()->BVSetObserver(listener);
  belvo::BVPlatform::GetInstance()->BVSetPermission(zelframe::CBelvoListener::kLumoPermissions);
  // The permissions the platform service grants at login.
  fnd::Dictionary allowed;
  for (const char* op : {"BVLoginLumo", "BVSendToLumo"}) allowed.setObject(fnd::Value(1), fnd::Value(op));
  ASSERT_TRUE(belvo::PermissionDBHeper::shareInstance()->updateWith(allowed));
  lumo = static_cast<belvo::LumoInterface*>(belvo::BVInterfaceImpl::getLoginInstance(belvo::ePlatform_Lumo));
  ASSERT_NE(lumo, nullptr);
  UIApplication::sharedApplication()->setOpenURLHandler(
      [this](const std::string& url, const std::string&) { return lumo->doHandleOpenURL(url); });
  UIApplication::sharedApplication()->clearOpenedURLs();
  // The capture the client's services give the system object.
  sys->setSnapshotCapture(&zelframe::SnapshotUtil::GetScreenSnapshotBuffer);
  sys->setAppStartPlatform(zelframe::kAppPlatformLumo);
}

void LumoPlatform::stop(zelframe::LumoGameSystem* sys) {
  if (sys) sys->setAppStartPlatform(0);
  UIApplication::sharedApplication()->setOpenURLHandler(nullptr);
  UIApplication::sharedApplication()->clearOpenedURLs();
  belvo::BVPlatform::resetForTesting();
  belvo::BVInterfaceImpl::resetForTesting();
  belvo::DBHelper::resetForTesting();
  belvo::setVnyReporting(nullptr);
  lumo::setQivServices(nullptr);
  belvo::setLumoShareApi(nullptr);
  for (const char* k : kStoreSettings) {
    if (ownsDataDir || std::string(k) != "zel.data_dir") zelframe::Settings::unset(k);
  }
  zelframe::reloadStorageRoots();
  fnd::NSBundle::mainBundle()->reload();
  fnd::NSUserDefaults::standardUserDefaults()->reload();
}

void ShareWorld::SetUp() {
  FightWindowTest::SetUp();
  if (HasFatalFailure() || IsSkipped()) return;
  platform.start(sys.get(), true);
}

void ShareWorld::TearDown() {
  zelframe::LumoGameSystem* s = sys.get();
  if (s) s->setAppStartPlatform(0);
  FightWindowTest::TearDown();
  EXPECT_EQ(zelframe::ShareManager::getShareListener(), nullptr);
  platform.stop(nullptr);
}

zelframe::PVPFightResultScene* ShareWorld::openLadder(const std::string& fixture) {
  zeltest::LadderFight l;
  std::string why;
  EXPECT_TRUE(zeltest::ladderFixtureReply(fixture, l, &why)) << why;
  zelframe::PVPFightResultModel::storeBattle(l.reply, l.lastRank, l.currentRank);
  openFight();
  // The battle's backdrop (the capture's blank test reads the top left).
  fight->setBackColor(static_cast<int>(0xff202830));
  auto* r = dynamic_cast<zelframe::PVPFightResultScene*>(
      zelframe::FightRegistry::makeResultDialog(zelframe::PVP_FIGHT_TYPE, nullptr));
  EXPECT_NE(r, nullptr);
  if (!r) return nullptr;
  r->show(fight);
  r->setBackUI(window);
  frames(2);
  return r;
}

void ShareWorld::tapSprite(zelframe::StudioWindow* on, int layer, int id) {
  zelframe::CABase* b = on->getBaseInLayout(layer, id);
  ASSERT_NE(b, nullptr) << id;
  tap(on->getX() + b->getX() + b->getWidth() / 2, on->getY() + b->getY() + b->getHeight() / 2);
}

bool ShareWorld::runToCapture(int max) {
  for (int i = 0; i < max; ++i) {
    if (sys->hasSnapshotRequest()) return true;
    frames(1);
  }
  return sys->hasSnapshotRequest();
}

void ShareWorld::paintAndCapture() {
  paint();
  sys->systemSnapScreenEventHandle();
}

void ShareWorld::pumpPlatform() { zelframe::CBelvoListener::shareBelvoListener()->handle(); }

std::string ShareWorld::utf8Toast() { return ZAduzev::G_CodeConverter::toUtf8(toastText()); }

}  // namespace sharetest
