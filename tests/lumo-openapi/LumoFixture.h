// The SDK's world in a test: stores in the test's folder, an Info.plist
// with the app's scheme and name, the Lumo services on a TLS peer under the
// test CA, and the app's URL handler set to the SDK's.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compat/foundation/Value.h"
#include "lumo-openapi/OrvexOAuth.h"
#include "support/sdkpeer/LumoPeer.h"
#include "support/sdkpeer/SdkPeer.h"

namespace lumotest {

extern const char* const kAppId;  // registered in the Info.plist as "orvex" + id

// Writes every result of the session as a word.
struct Session : lumo::OrvexSessionDelegate {
  std::vector<std::string> events;
  void orvexDidLogin() override { events.push_back("login"); }
  void orvexDidNotLogin(bool cancelled) override { events.push_back(cancelled ? "cancel" : "fail"); }
  void orvexDidNotNetWork() override { events.push_back("nonet"); }
  void orvexDidLogout() override { events.push_back("logout"); }
  void orvexDidUpdate(lumo::OrvexOAuth*) override { events.push_back("update"); }
  void orvexFailedUpdate(int reason) override { events.push_back("failedUpdate " + std::to_string(reason)); }
};

class LumoTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Turns the main loop until `done` or ten seconds passed.
  bool pumpUntil(const std::function<bool()>& done);
  // Turns it a little, for what is not awaited.
  void settle();

  zeltest::SdkPeer peer{zeltest::SdkPeer::Options{true, pkiDir(), 0, false}};
  zeltest::LumoPeerScript script;
  Session session;

 private:
  static std::string pkiDir();
};

}  // namespace lumotest
