#include "client/Scene/Login/LoginManager.h"

#include "ZEL_Framework/framework/util/zelLog.h"
#include "client/Scene/AccessSdks/Belvo/TL/CTLAccount.h"

namespace zelframe {

namespace {
LoginManager* g_loginManager = nullptr;
}  // namespace

LoginManager* LoginManager::sharedInstance() {
  if (!g_loginManager) {
    g_loginManager = new LoginManager();
    // The tickets ask the account facade for the account's identity.
    CTLAccount::installAsTicketsSource();
  }
  return g_loginManager;
}

void LoginManager::destroy() {
  delete g_loginManager;
  g_loginManager = nullptr;
}

void LoginManager::loginStart() {
  ++m_starts;
  log("Login", "login start: the start-up handed over (no login screens yet)");
}

}  // namespace zelframe
