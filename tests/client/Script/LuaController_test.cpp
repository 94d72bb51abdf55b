// The script-side controller: the universal request through the game test
// server and its reply to the script's handler; failed replies consumed with
// their toast, the invalid login handled once, handler results passed on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "ZEL_Framework/framework/script/toluaref.h"
#include "ZEL_Platform/platform/zelApp.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/GameSvrClientReq.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Script/LuaController.h"
#include "client/Script/VarnokLuaEngine.h"
#include "support/gameserver/GameConnection.h"
#include "server/GameTestServer.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"
#include "support/script/LuaGlobals.h"
#include "support/package/CommonScenePackage.h"
#include "tests/client/Script/GameEngineFixture.h"
#include "tolua++.h"

using namespace zelframe;

namespace {

// Counts what reaches it after the controllers.
struct LaterReplies : CommunicationListener {
  std::vector<int> got;
  bool execute(int id, void*) override {
    got.push_back(id);
    return true;
  }
};

class LuaControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.reset(static_cast<LumoGameSystem*>(ZEL()));
    game->setFirstSceneFactory(nullptr);
    game->setSize(640, 1024);
    game->setResPath(dialogtest::kResPath);
    dialogtest::writeCommonScene(dirs);
    fresh.reset(new zeltest::GameEngineFixture());
    engine = fresh->engine();
    LuaController::setTokenInvalidHandler([this] { ++tokenInvalid; });
    LuaController::resetTokenInvalid();
  }
  void TearDown() override {
    LuaController::setTokenInvalidHandler(nullptr);
    Toast::destroyInstance();
    WaitingAnimation::destroyInstance();
    game.reset();
    fresh.reset();
  }
  int handler(const std::string& code) {
    EXPECT_EQ(engine->executeString(("h = " + code).c_str()), 0);
    return zeltest::globalFunctionRef(engine->getLuaState(), "h");
  }
  std::string global(const char* name) { return zeltest::globalString(engine->getLuaState(), name); }
  static GameSvrClientProto::TLuaUniversalRsp reply(int cmd, const std::string& data, int ret) {
    GameSvrClientProto::TLuaUniversalRsp r;
    r.iCmd = cmd;
    r.sData = data;
    r.iReturn = ret;
    return r;
  }
  // Offers a reply to the listeners as the manager does: in order, until one takes it.
  bool offer(std::vector<CommunicationListener*> ls, GameSvrClientProto::TLuaUniversalRsp r) {
    for (CommunicationListener* l : ls)
      if (l->execute(msg::LuaUniversal::kId, &r)) return true;
    return false;
  }

  zeltest::ProtocolState state;
  zeltest::PackageDir dirs;
  std::unique_ptr<LumoGameSystem> game;
  std::unique_ptr<zeltest::GameEngineFixture> fresh;
  VarnokLuaEngine* engine = nullptr;
  int tokenInvalid = 0;
};

TEST_F(LuaControllerTest, TheUniversalRequestThroughTheTestServer) {
  state.login();
  zeltest::GameTestServer server;
  server.on(msg::LuaUniversal::kId, [&server](const zeltest::GamePacket& req) {
    GameSvrClientProto::TLuaUniversalReq r;
    oyb::WyzReader is(req.payload.data(), req.payload.size());
    r.readFrom(is);
    return std::vector<zeltest::GamePacket>{server.reply(
        msg::LuaUniversal::kId, zeltest::wyzPayload(reply(r.iLuaOperSource + 1, r.sLuaParam + "!", 0)))};
  });
  ASSERT_TRUE(server.start());
  ASSERT_TRUE(zeltest::connectTo(*game->getCommunicationMgr(), server));

  LuaController controller;
  controller.setScriptHandlerExecute(handler("function(cmd, data) got = cmd .. ':' .. data return 1 end"));
  WaitingAnimation::notifyShow();
  controller.sendMessage(41, "{\"x\":2}");
  zeltest::GamePacket sent;
  ASSERT_TRUE(server.waitForRequest(msg::LuaUniversal::kId, &sent));
  GameSvrClientProto::TLuaUniversalReq req;
  oyb::WyzReader is(sent.payload.data(), sent.payload.size());
  req.readFrom(is);
  EXPECT_EQ(req.iUin, 10001u);
  EXPECT_EQ(req.iLuaOperSource, 41);
  EXPECT_EQ(req.sLuaParam, "{\"x\":2}");
  ASSERT_TRUE(zeltest::waitFor([&] {
    game->handle(0.016f);
    return global("got") != "<nil>";
  }));
  EXPECT_EQ(global("got"), "42:{\"x\":2}!");
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
}

TEST_F(LuaControllerTest, AFailedReplyIsConsumedWithItsToastAndTheWaitDismissed) {
  LuaController first, second;
  LaterReplies later;
  WaitingAnimation::notifyShow();
  EXPECT_TRUE(offer({&first, &second, &later}, reply(1, "", 5)));
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
  EXPECT_TRUE(later.got.empty());
  ASSERT_NE(Toast::getInstance()->getTextItem(), nullptr);
  // No error table here: the unknown-code text (GBK) with the code.
  std::string shown = Toast::getInstance()->getTextItem()->getString();
  EXPECT_NE(shown.find(" = 5"), std::string::npos) << shown;
}

TEST_F(LuaControllerTest, AnInvalidLoginIsHandledOnceForAllPendingReplies) {
  LuaController a, b;
  EXPECT_TRUE(offer({&a, &b}, reply(1, "", kResultLoginInvalid)));
  EXPECT_TRUE(offer({&a, &b}, reply(2, "", kResultLoginInvalid)));
  EXPECT_TRUE(offer({&b, &a}, reply(3, "", kResultLoginInvalid)));
  EXPECT_EQ(tokenInvalid, 1);
  // A good reply means a valid login again; a later invalid one is handled.
  offer({&a}, reply(4, "", 0));
  offer({&a}, reply(5, "", kResultLoginInvalid));
  EXPECT_EQ(tokenInvalid, 2);
}

TEST_F(LuaControllerTest, OnlyAHandlerAnsweringOneTakesTheReply) {
  LuaController c;
  LaterReplies later;
  EXPECT_FALSE(offer({&c}, reply(7, "p", 0)));  // no handler
  c.setScriptHandlerExecute(handler("function(cmd) calls = (calls or 0) + 1 return cmd == 7 and 1 or 2 end"));
  EXPECT_TRUE(offer({&c, &later}, reply(7, "p", 0)));
  EXPECT_TRUE(later.got.empty());
  EXPECT_TRUE(offer({&c, &later}, reply(8, "p", 0)));
  EXPECT_EQ(later.got, std::vector<int>{msg::LuaUniversal::kId});
  EXPECT_EQ(global("calls"), "2");
  EXPECT_FALSE(c.execute(msg::GameLogout::kId, nullptr));  // other messages are not its
}

TEST_F(LuaControllerTest, ReplacingTheHandlerReleasesTheOld) {
  LuaController c;
  int old = handler("function() return 1 end");
  c.setScriptHandlerExecute(old);
  c.setScriptHandlerExecute(handler("function() return 1 end"));
  EXPECT_EQ(engine->executeFunctionByHandler(old, 0), 0);  // no longer a function
  int current = c.getScriptHandlerExecute();
  c.removeScriptHandlerExecute();
  EXPECT_EQ(c.getScriptHandlerExecute(), 0);
  EXPECT_EQ(engine->executeFunctionByHandler(current, 0), 0);
}

}  // namespace
