// The client after its own start on the demo login, connected to the run's
// local server: what the binding tests that send requests start from.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Tickets/TicketsProtocol.h"
#include "server/GameTestServer.h"
#include "server/PlayerFile.h"
#include "server/RunServices.h"
#include "support/gameserver/GameConnection.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"
#include "tools/demores/DemoRes.h"
#include "tools/screens/Stage.h"
#include "support/screens/FramesUntil.h"

namespace zeltest {

class ServedStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    state.login("10001");
    zelframe::TicketsProtocol::getInstance()->getLoginInfo().setLogined(true);
    ASSERT_TRUE(readLoginFile(demores::replyPath("login"), login));
    LoginService::Options options;
    options.player = login;
    services.reset(new RunServices(login, options));
    ASSERT_TRUE(services->install(server, ""));
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(connectTo(*stage.system().getCommunicationMgr(), server));
    auto* engine = dynamic_cast<zelframe::ZCLuaEngine*>(
        zelframe::ZCScriptEngineManager::sharedManager()->getScriptEngine());
    ASSERT_NE(engine, nullptr);
    L = engine->getLuaState();
  }
  void TearDown() override {
    zelframe::WaitingAnimation::notifyDispose();
    server.stop();
  }
  bool framesUntil(const std::function<bool()>& done) { return zeltest::framesUntil(stage, done); }

  ProtocolState state;
  screens::Stage stage;
  GameTestServer server;
  std::unique_ptr<RunServices> services;
  GameSvrClientProto::TUserLoginRsp login;
  lua_State* L = nullptr;
};

}  // namespace zeltest
