#include "client/Scene/Login/LoginManager.h"

#include "ZEL_Framework/framework/util/zelLog.h"

namespace zelframe {

namespace {
LoginManager* g_loginManager = nullptr;
}  // namespace

LoginManager* LoginManager::sharedInstance() {
  if (!g_loginManager) g_loginManager = new LoginManager();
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
