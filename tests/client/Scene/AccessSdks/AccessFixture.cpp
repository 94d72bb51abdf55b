#include "tests/client/Scene/AccessSdks/AccessFixture.h"

#include <chrono>
#include <thread>

#include "BVPlatform/BVPlatform/BVAuthRecord.h"
#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "client/Scene/AccessSdks/Belvo/Belvo/CBelvoListener.h"
#include "client/Scene/AccessSdks/Belvo/TL/CRememberLoginInfoManager.h"
#include "client/Scene/AccessSdks/Belvo/TL/SafeLogin.h"
#include "compat/foundation/NSUserDefaults.h"
#include "compat/foundation/Value.h"

namespace accesstest {

namespace {
const char* const kSettings[] = {"safelogin.lumo_appid",      "safelogin.game_id",
                                 "safelogin.lumo_pubkey_url", "safelogin.lumo_url",
                                 "safelogin.referer_base",    "safelogin.pubkey_sha256"};
}  // namespace

void RecordingLoginListener::notifyVerifyAccountFailed(const std::string& gbk) {
  events.push_back("failed:" + ZAduzev::G_CodeConverter::toUtf8(gbk));
}

bool RecordingLoginListener::ended() const {
  for (const std::string& e : events) {
    if (e == "succ" || e == "cancel" || e.rfind("failed:", 0) == 0) return true;
  }
  return false;
}

void AccessTest::SetUp() {
  BelvoTest::SetUp();
  useFakeAdapters();
  zelframe::CLumoLoginManager::destroy();
  zelframe::CDownloadPubKey::shareDownloadPubKey()->resetForTesting();
  zelframe::CDownloadSkey::shareDownloadSkey()->cancelRequest();
  zelframe::CRememberLoginInfoManager::shareRLoginInfoManager()->reloadForTesting();
  // The platform SDK starts afresh for each test: the listener registers
  // with it again as its first use would.
  belvo::BVPlatform::GetInstance()->BVSetObserver(zelframe::CBelvoListener::shareBelvoListener());
  belvo::BVPlatform::GetInstance()->BVSetPermission(zelframe::CBelvoListener::kLumoPermissions);
  zeltest::SafeLoginService::Options o;
  o.accounts.push_back({kOpenId, kToken, kUin});
  o.appKeys[belvotest::kLumoAppId] = belvotest::kLumoAppKey;
  safeLogin.reset(new zeltest::SafeLoginService(o, &keys));
  ASSERT_TRUE(safeLogin->start());
  using zelframe::Settings::set;
  set("safelogin.lumo_appid", belvotest::kLumoAppId);
  set("safelogin.game_id", "1107");
  set("safelogin.lumo_pubkey_url", safeLogin->url(zeltest::SafeLoginService::kPublicKeyPath));
  set("safelogin.lumo_url", safeLogin->url(zeltest::SafeLoginService::kLoginPath));
  set("safelogin.referer_base", "http://referer.example/client/");
  set("safelogin.pubkey_sha256",
      zeltest::SafeLoginService::pinOf(zeltest::SafeLoginService::defaultPublicKeyFile()));
}

void AccessTest::TearDown() {
  zelframe::CLumoLoginManager::destroy();
  zelframe::CDownloadSkey::shareDownloadSkey()->cancelRequest();
  // A download still running must not call into the next test.
  pumpUntil([] { return false; }, 50);
  zelframe::CDownloadPubKey::shareDownloadPubKey()->resetForTesting();
  safeLogin.reset();
  for (const char* k : kSettings) zelframe::Settings::unset(k);
  BelvoTest::TearDown();
}

void AccessTest::storeLogin(const belvo::loginRet_& login) {
  belvo::BVPlatform::GetInstance()->currentPlatform = login.platform;
  ASSERT_TRUE(belvo::BVAuthRecord::SaveLoginRecord(login));
  fnd::NSUserDefaults* d = fnd::NSUserDefaults::standardUserDefaults();
  d->setInteger(login.platform, belvo::BVPlatform::kCurrentPlatformType);
  d->setObject(fnd::Value(login.open_id), belvo::BVPlatform::kCurrentOpenId);
}

void AccessTest::pump() {
  zelframe::CBelvoListener::shareBelvoListener()->handle();
  zelframe::CDownloadPubKey::shareDownloadPubKey()->handle();
  zelframe::CDownloadSkey::shareDownloadSkey()->handle();
}

bool AccessTest::pumpUntil(const std::function<bool()>& done, int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    pump();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

void AccessTest::advanceScheduler(float seconds) {
  for (float t = 0; t < seconds; t += 0.5f) zelframe::ZelNode::sharedScheduler()->update(0.5f);
}

std::string AccessTest::keyFilePath() const { return zelGetRomDataRoot() + "/pubkey.key"; }

}  // namespace accesstest
