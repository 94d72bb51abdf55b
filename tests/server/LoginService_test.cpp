// The local server's game login over the run's world, for a new account: the
// first login asks for a lord's name with the name lists, a taken name is
// refused, a created lord goes to the world, and the next login is the
// world's player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Protocol/ServerResult.h"
#include "LocalWire.h"
#include "client/Protocol/GameSvrClientReq.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/Messages.h"
#include "server/GameTestServer.h"
#include "server/RunServices.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;

const uint32_t kLoginAccount = 43;

LoginService::Options newAccount() {
  LoginService::Options o;
  o.newAccount = true;
  o.player.stUserInfo.iLevel = 9;
  o.player.stUserInfo.iSilverBalance = 700;
  return o;
}

struct Login : ::testing::Test {
  Login() : services(newAccount().player, newAccount(), RunPart().add<LoginService>()) {}
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(services.install(server, "", &why)) << why;
    ASSERT_TRUE(server.start());
  }
  G::TUserLoginRsp login() {
    LocalWire wire(server, kLoginAccount);
    G::TUserLoginReq req;
    req.iUin = kLoginAccount;
    G::TUserLoginRsp rsp;
    EXPECT_TRUE(wire.ask(msg::GameLogin::kId, req, rsp));
    return rsp;
  }
  G::TCustomHeroInitRsp create(const std::string& name) {
    LocalWire wire(server, kLoginAccount);
    G::TCustomHeroInitReq req;
    req.iUin = kLoginAccount;
    req.sName = name;
    req.iSex = 1;
    req.iIconID = 3;
    G::TCustomHeroInitRsp rsp;
    EXPECT_TRUE(wire.ask(msg::LordCreation::kId, req, rsp));
    return rsp;
  }
  // The server goes first: its thread may still be in the service's handler.
  RunServices services;
  GameTestServer server;
};

TEST_F(Login, ANewAccountCreatesItsLordAndThenLogsInAsTheWorldsPlayer) {
  const G::TUserLoginRsp first = login();
  EXPECT_EQ(first.iReturn, GameSvrClientProto::E_SVR_RET_LOGIN_NEED_INIT_ACCOUNT_NAME);
  EXPECT_EQ(first.stUserInfo.iUin, kLoginAccount);
  EXPECT_EQ(first.stUserInfo.vecMChoosedName.size(), 2u);
  EXPECT_EQ(first.stUserInfo.vecFChoosedName.size(), 2u);
  const G::TCustomHeroInitRsp created = create("Lord");
  ASSERT_EQ(created.iReturn, 0);
  EXPECT_EQ(created.sName, "Lord");
  EXPECT_EQ(services.world().player().sName, "Lord");
  EXPECT_EQ(services.world().player().stCustomHeroInfo.iIconID, 3);
  EXPECT_EQ(services.login().createdNames(), std::vector<std::string>{"Lord"});
  const G::TUserLoginRsp again = login();
  EXPECT_EQ(again.iReturn, 0);
  EXPECT_EQ(again.stUserInfo.iUin, kLoginAccount);
  EXPECT_EQ(again.stUserInfo.sName, "Lord");
  EXPECT_EQ(again.stUserInfo.iSilverBalance, 700);
}

TEST_F(Login, ATakenNameIsRefusedAndTheAccountStillHasNoLord) {
  EXPECT_EQ(create("taken").iReturn, GameSvrClientProto::E_SVR_RET_NAME_EXISTS);
  EXPECT_TRUE(services.login().createdNames().empty());
  EXPECT_TRUE(services.world().player().sName.empty());
  EXPECT_EQ(login().iReturn, GameSvrClientProto::E_SVR_RET_LOGIN_NEED_INIT_ACCOUNT_NAME);
}

}  // namespace
}  // namespace zeltest
