// A development account from the platform SDK's Lumo login to the game
// server, all against the local server: the platform login at its Lumo and
// platform stand-ins, the safe login, the account facade and the tickets,
// and the game server that takes packets under the account's own keys only.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "BVPlatform/BVPlatform/BVInterfaceImpl.h"
#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "BVPlatform/BVPlatform/OpenApiHttp.h"
#include "base/system/zelSettings.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Scene/AccessSdks/Belvo/TL/CTLAccount.h"
#include "client/Tickets/TicketsProtocol.h"
#include "compat/foundation/RunLoop.h"
#include "compat/uikit/UIApplication.h"
#include "lumo-openapi/ConfigManager.h"
#include "lumo-openapi/OpenApi.h"
#include "lumo-openapi/OrvexRequest.h"
#include "server/GameTestServer.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"
#include "server/DevAccountServices.h"
#include "tests/client/Scene/AccessSdks/AccessFixture.h"

namespace {

using zelframe::CTLAccount;
using zelframe::TicketsProtocol;

const char* const kLumoSettings[] = {"lumo.oauth_base", "lumo.connect_base", "lumo.portal_host",
                                     "lumo.static_page"};

class DevAccountLogin : public accesstest::AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    belvo::BVInterfaceImpl::setAdapterFactory(belvo::ePlatform_Lumo, nullptr);
    belvo::BVInterfaceImpl::setAdapterFactory(belvo::ePlatform_Tavvi, nullptr);
    belvo::BVInterfaceImpl::resetForTesting();
    peerBase = safeLogin->url("");
    writeInfo();
    zelframe::Settings::set("lumo.oauth_base", safeLogin->url("/oauth2.0/"));
    zelframe::Settings::set("lumo.connect_base", safeLogin->url(""));
    zelframe::Settings::set("lumo.portal_host", "127.0.0.1");
    zelframe::Settings::set("lumo.static_page", safeLogin->url("/static/"));
    lumo::ConfigManager::GetInstance()->init();
    lumo::OpenApi::setOrvexAuthorizeState(lumo::kOrvexAuthorizeNone);
    UIApplication::sharedApplication()->setOpenURLHandler(
        [](const std::string& url, const std::string&) { return belvo::BVInterface::HandleOpenURL(url); });
    CTLAccount::installAsTicketsSource();
  }
  void TearDown() override {
    TicketsProtocol::getInstance()->setAccountSource(nullptr);
    UIApplication::sharedApplication()->setOpenURLHandler(nullptr);
    lumo::OpenApi::clearParam();
    for (const char* k : kLumoSettings) zelframe::Settings::unset(k);
    AccessTest::TearDown();
  }
  // The platform's run loop and the login pump together.
  bool runUntil(const std::function<bool()>& done) {
    return fnd::NSRunLoop::currentRunLoop()->runUntil(
        [&] {
          pump();
          return done();
        },
        15);
  }
  // What the login manager does with a verified account: the number and
  // both keys into the tickets.
  void writeTickets(bool swapKeys) {
    CTLAccount* a = CTLAccount::shareTLAccount();
    auto text = [](const std::vector<unsigned char>& v) { return std::string(v.begin(), v.end()); };
    TicketsProtocol::getInstance()->getLoginInfo().setUin(std::to_string(a->getUin()));
    TicketsProtocol::tickets.packetOption = text(swapKeys ? a->getEncKey() : a->getSkey());
    TicketsProtocol::tickets.sessionKey = text(swapKeys ? a->getSkey() : a->getEncKey());
  }
  // Sends a router booking framed by the client and waits for the server.
  void sendBooking(zeltest::GameTestServer& server) {
    zelframe::MsgEncoder e;
    e.encodeBookRouterMsg();
    int fd = zeltest::connectToLoopback(server.port());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ssize_t(e.getLength()), ::send(fd, e.getBuffer(), size_t(e.getLength()), MSG_NOSIGNAL));
    const size_t before = server.receivedCount() + server.errors().size();
    for (int i = 0; i < 200 && server.receivedCount() + server.errors().size() == before; ++i) usleep(10000);
    ::close(fd);
  }

  zeltest::ProtocolState state;
};

TEST_F(DevAccountLogin, FromBVLoginToTheGameServerUnderTheAccountsKeys) {
  // No stored login: the platform is asked and answers through the listener.
  zelframe::CLumoLoginManager::sharedLoginManager()->login(&listener);
  ASSERT_TRUE(runUntil([&] { return listener.ended(); }));
  ASSERT_EQ((std::vector<std::string>{"begin", "succ"}), listener.events);

  CTLAccount* a = CTLAccount::shareTLAccount();
  EXPECT_EQ(uint64_t(accesstest::kUin), a->getUin());
  EXPECT_EQ(accesstest::kOpenId, TicketsProtocol::getInstance()->getOpenId()) << "the tickets ask the facade";
  EXPECT_EQ(accesstest::kToken, TicketsProtocol::getInstance()->getAccessToke());
  EXPECT_EQ("PAY-AT-OPENID42", TicketsProtocol::getInstance()->getPayToken());
  EXPECT_EQ("dev-pf-key-3000000001", TicketsProtocol::getInstance()->getPfKey());
  EXPECT_EQ(belvotest::kLumoAppId, a->getAppID());
  EXPECT_TRUE(a->checkLoginRecordValid());
  EXPECT_TRUE(a->checkAccessTokenValid(true));

  zeltest::GameTestServer server;
  server.setAccountKeys(&keys);
  ASSERT_TRUE(server.start());
  writeTickets(false);
  sendBooking(server);
  ASSERT_EQ(1u, server.receivedCount()) << (server.errors().empty() ? "" : server.errors()[0]);
  EXPECT_EQ(accesstest::kUin, server.received()[0].uin);

  writeTickets(true);
  sendBooking(server);
  EXPECT_EQ(1u, server.receivedCount()) << "swapped keys are refused";
  ASSERT_EQ(1u, server.errors().size());
  EXPECT_EQ("option is not the account's key", server.errors()[0]);
}

}  // namespace
