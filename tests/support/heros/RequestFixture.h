// The fixture of the feature controllers' request tests: a logged-in game
// system over a small world of the case, connected to a local game server
// that the test teaches its service, with the toast and the last request at
// hand.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "server/GameTestServer.h"
#include "support/gameserver/GameConnection.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"
#include "support/heros/HeroWorld.h"

namespace zeltest {

template <typename World>
class RequestFixture : public ::testing::Test {
 protected:
  static zelframe::LumoGameSystem* makeGame() {
    auto* g = new zelframe::LumoGameSystem();
    g->setFirstSceneFactory(nullptr);
    g->setResPath(TableRoot::kResPath);
    return g;
  }
  // Starts the server once the test installed its service, and connects.
  void connect() {
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(connectTo(*game->getCommunicationMgr(), server));
  }
  void TearDown() override {
    server.stop();
    zelframe::Toast::destroyInstance();
    zelframe::WaitingAnimation::destroyInstance();
  }
  bool pumpUntil(const std::function<bool()>& done) {
    return waitFor([&] {
      game->handle(0.016f);
      return done();
    });
  }
  std::string toastText() {
    zelframe::Toast* t = zelframe::Toast::getInstance();
    if (!t->getTextItem() || !t->getTextItem()->getString()) return std::string();
    return ZAduzev::G_CodeConverter::toUtf8(t->getTextItem()->getString());
  }
  template <typename Req>
  Req lastRequest(int msgId) {
    GamePacket p;
    EXPECT_TRUE(server.waitForRequest(msgId, &p));
    Req r;
    oyb::WyzReader is(p.payload.data(), p.payload.size());
    r.readFrom(is);
    return r;
  }

  struct LoggedIn : ProtocolState {
    LoggedIn() { login(); }
  } state;
  std::unique_ptr<zelframe::LumoGameSystem> game{makeGame()};
  World world;
  GameTestServer server;
};

}  // namespace zeltest
