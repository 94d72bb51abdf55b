// The login manager's entry: from its first use on, the login tickets ask
// the account facade for the account.
#include "client/Scene/Login/LoginManager.h"

#include <gtest/gtest.h>

#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Util/RandomTips.h"
#include "client/Scene/AccessSdks/Belvo/TL/Lumo/CLumoLoginManager.h"
#include "client/Tickets/TicketsProtocol.h"
#include "support/stores/StoreRoots.h"

namespace {

class LoginEntry : public zeltest::StoreRoots {
 protected:
  void TearDown() override {
    zelframe::LoginManager::destroy();
    zelframe::CLumoLoginManager::destroy();
    zelframe::TicketsProtocol::getInstance()->setAccountSource(nullptr);
    belvo::BVPlatform::resetForTesting();
    StoreRoots::TearDown();
  }
};

TEST_F(LoginEntry, TheTicketsAskTheAccountFacade) {
  zelframe::TicketsProtocol::getInstance()->setAccountSource(nullptr);
  zelframe::_RspAccountFromLumo* a = zelframe::CLumoLoginManager::sharedLoginManager()->getAccountFromLumo();
  a->openid = "OPEN-7";
  a->accesstoken = "TOKEN-7";
  EXPECT_EQ("", zelframe::TicketsProtocol::getInstance()->getOpenId());
  zelframe::LoginManager::sharedInstance();
  EXPECT_EQ("OPEN-7", zelframe::TicketsProtocol::getInstance()->getOpenId());
  EXPECT_EQ("TOKEN-7", zelframe::TicketsProtocol::getInstance()->getAccessToke());
}

// Without a system object nothing draws the screens and no frame would
// delete them: the manager's end deletes them at once, and their hold on
// the login package goes with them, not into the next system object.
TEST_F(LoginEntry, ItsEndWithoutASystemObjectFreesTheScreensAndTheirPackage) {
  ASSERT_EQ(nullptr, zelframe::SystemManager::getSystemInstance());
  const int before = zelframe::ResManager::sharedInstance()->countOf(zelframe::kLoginResPackage);
  zelframe::LoginManager::sharedInstance();
  EXPECT_GT(zelframe::ResManager::sharedInstance()->countOf(zelframe::kLoginResPackage), before);
  zelframe::LoginManager::destroy();
  EXPECT_EQ(before, zelframe::ResManager::sharedInstance()->countOf(zelframe::kLoginResPackage));
}

}  // namespace
