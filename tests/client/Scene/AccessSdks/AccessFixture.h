// The account half of the login on loopback: the platform SDK's stores in
// the test's folder with fake adapters, the local server's safe-login
// service for one account, the settings that point the client at it, and
// a listener that writes down what the Lumo login manager tells.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/belvo/BelvoTestKit.h"
#include "client/Scene/AccessSdks/Belvo/TL/Lumo/CLumoLoginManager.h"
#include "server/SafeLoginService.h"

namespace accesstest {

constexpr const char* kOpenId = "OPENID42";
constexpr const char* kToken = "AT-OPENID42";
constexpr uint32_t kUin = 3000000001u;

class RecordingLoginListener : public zelframe::CTLLoginListener {
 public:
  // "begin", "cancel", "succ", "failed:<text in UTF-8>", in order.
  std::vector<std::string> events;
  void notifyReset() override { events.push_back("reset"); }
  void notifyBelvoLoginCancel() override { events.push_back("cancel"); }
  void notifyLoginBegin() override { events.push_back("begin"); }
  void notifyRequestUserInfo() override { events.push_back("userinfo"); }
  void notifyVerifyAccountSucc() override { events.push_back("succ"); }
  void notifyVerifyAccountFailed(const std::string& gbk) override;
  bool ended() const;
};

class AccessTest : public belvotest::BelvoTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A Lumo login stored as the platform SDK keeps it.
  void storeLogin(const belvo::loginRet_& login);
  belvo::loginRet_ storedLumoLogin() const { return lumoLogin(kOpenId); }
  // One pass of the login pump: the platform results, then both requests.
  static void pump();
  // Pumps (real time) until `done` or `ms` pass.
  static bool pumpUntil(const std::function<bool()>& done, int ms = 10000);
  // Runs the engine scheduler on for `seconds`.
  static void advanceScheduler(float seconds);
  std::string keyFilePath() const;
  zelframe::CLumoLoginManager* manager() { return zelframe::CLumoLoginManager::sharedLoginManager(); }

  zeltest::AccountKeys keys;
  std::unique_ptr<zeltest::SafeLoginService> safeLogin;
  RecordingLoginListener listener;
};

}  // namespace accesstest
