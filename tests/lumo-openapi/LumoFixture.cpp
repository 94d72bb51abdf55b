#include "LumoFixture.h"

#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/NSBundle.h"
#include "compat/foundation/NSUserDefaults.h"
#include "compat/foundation/PropertyList.h"
#include "compat/foundation/RunLoop.h"
#include "compat/foundation/UIPasteboard.h"
#include "compat/foundation/net/Reachability.h"
#include "compat/uikit/UIAlertView.h"
#include "compat/uikit/UIApplication.h"
#include "lumo-openapi/ConfigManager.h"
#include "lumo-openapi/OpenApi.h"
#include "lumo-openapi/QivServices.h"
#include "support/fs/TestDir.h"

namespace lumotest {

using zelframe::Settings::set;

const char* const kAppId = "222";

namespace {
const char* const kKeys[] = {
    "zel.data_dir",          "zel.rom_root",     "zel.flash_root",    "zel.pasteboard_dir",
    "zel.bundle.info_plist", "http.ca_file",     "lumo.oauth_base",   "lumo.connect_base",
    "lumo.report_url",       "lumo.portal_host", "lumo.static_page",  "zel.device.system_version",
    "zel.device.machine",    "lumo.simulator",   "lumo.openapi_base", "lumo.account_api_base"};
}

std::string LumoTest::pkiDir() {
  std::string dir = zeltest::testFile("pki");
  zelCreateDirectory(dir.c_str());
  return dir;
}

void LumoTest::SetUp() {
  std::string home = zeltest::testFile("home");
  set("zel.data_dir", home);
  set("zel.rom_root", home + "/Documents");
  set("zel.flash_root", home + "/Caches");
  set("zel.pasteboard_dir", zeltest::testFile("pasteboards"));
  std::string plist = zeltest::testFile("Info.plist");
  fnd::Value info(fnd::Dictionary{
      {"CFBundleDisplayName", "Varnok"},
      {"CFBundleURLTypes",
       fnd::Value(fnd::Array{fnd::Value(fnd::Dictionary{
           {"CFBundleURLSchemes", fnd::Value(fnd::Array{fnd::Value(std::string("orvex") + kAppId)})}})})}});
  ASSERT_TRUE(fnd::writePropertyListFile(plist, info));
  set("zel.bundle.info_plist", plist);
  zelframe::reloadStorageRoots();
  fnd::NSBundle::mainBundle()->reload();
  fnd::NSUserDefaults::standardUserDefaults()->reload();

  ASSERT_TRUE(peer.start()) << peer.error();
  zeltest::teachLumoServices(peer, script);
  set("http.ca_file", peer.caFile());
  set("lumo.oauth_base", peer.url("/oauth2.0/"));
  set("lumo.connect_base", peer.url(""));
  set("lumo.report_url", peer.url("/report/report"));
  set("lumo.portal_host", "127.0.0.1");
  set("lumo.static_page", peer.url("/static/"));
  set("lumo.openapi_base", peer.url("/api"));
  set("lumo.account_api_base", peer.url("/api/account/"));
  peer.on("/static/", zeltest::PeerReply::text(200, "<title>static</title>", "text/html"));
  lumo::ConfigManager::GetInstance()->init();
  lumo::clearDroppedQivCalls();
  UIApplication::sharedApplication()->clearOpenedURLs();
  UIApplication::sharedApplication()->setOpenURLHandler(
      [](const std::string& url, const std::string&) { return lumo::OrvexOAuth::HandleOpenURL(url); });
  lumo::OpenApi::setOrvexAuthorizeState(lumo::kOrvexAuthorizeNone);
}

void LumoTest::TearDown() {
  settle();
  UIApplication::sharedApplication()->setOpenURLHandler(nullptr);
  UIApplication::sharedApplication()->clearOpenedURLs();
  UIAlertView::dismissAll();
  fnd::NetworkReachability::setFlagsForTesting(std::nullopt);
  lumo::OpenApi::clearParam();
  peer.stop();
  for (const char* k : kKeys) zelframe::Settings::unset(k);
  zelframe::reloadStorageRoots();
  fnd::NSBundle::mainBundle()->reload();
  fnd::NSUserDefaults::standardUserDefaults()->reload();
}

bool LumoTest::pumpUntil(const std::function<bool()>& done) {
  return fnd::NSRunLoop::currentRunLoop()->runUntil(done, 10);
}

void LumoTest::settle() {
  for (int i = 0; i < 5; ++i) fnd::NSRunLoop::currentRunLoop()->runUntil([] { return false; }, 0.02);
}

}  // namespace lumotest
