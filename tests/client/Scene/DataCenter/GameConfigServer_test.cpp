// The server-stored settings through the communication manager and the
// game test server on loopback: a save (18029) carries the settings and is
// acknowledged, a query reply (18030) brings them back.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "client/MsgMgr/CommunicationMgr.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/GameSvrClientReq.h"
#include "client/Scene/DataCenter/GameConfig.h"
#include "support/clock/FakeClock.h"
#include "server/GameTestServer.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"

namespace zelframe {
namespace {

using namespace GameSvrClientProto;
using zeltest::GamePacket;

// Hands the settings replies to GameConfig, as the game system object does.
struct SettingsListener : CommunicationListener {
  bool execute(int id, void* msg) override { return GameConfig::shareInstance()->execute(id, msg) != 0; }
};

struct Refresh : Observer {
  int calls = 0;
  void updateSelf(void*) override { ++calls; }
};

class GameConfigServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock_.realSleep(true);
    state_.login("10001", 2);
    server_.on(msg::ClientDataSave::kId, [this](const GamePacket& p) {
      TClientDataSaveReq req;
      oyb::WyzReader r(p.payload.data(), p.payload.size());
      req.readFrom(r);
      {
        std::lock_guard<std::mutex> g(lock_);
        stored_.push_back(req.stGameConfig);
      }
      TClientDataSaveRsp rsp;
      rsp.iReturn = saveResult_;
      return std::vector<GamePacket>{server_.reply(msg::ClientDataSave::kId, zeltest::wyzPayload(rsp))};
    });
    ASSERT_TRUE(server_.start());
    mgr_.reset(new CommunicationMgr());
    mgr_->setServerAddress(zeltest::kLoopback);
    mgr_->setServerPort(server_.port());
    mgr_->addNetMsgListener(&listener_);
    GameConfig::setSaveSender([this](const TGameConfig& c) {
      MsgEncoder e;
      e.encodeClientDataSaveReq(c);
      mgr_->sendSocketMsg(e.getBuffer(), e.getLength(), true);
    });
    GameConfig::setResultReporter([this](int code, const std::string&) { reported_.push_back(code); });
    cfg_ = GameConfig::shareInstance();
    cfg_->onLogout();
    cfg_->addObserver(&refresh_);
    mgr_->startSocketCommunicatorCenter();
    ASSERT_TRUE(server_.waitForConnections(1));
  }
  void TearDown() override {
    cfg_->removeObserver(&refresh_);
    GameConfig::setSaveSender(nullptr);
    GameConfig::setResultReporter(nullptr);
    mgr_.reset();
    server_.stop();
  }
  bool pumpUntil(const std::function<bool()>& cond) {
    return zeltest::waitFor([&] {
      mgr_->handle();
      return cond();
    });
  }

  zeltest::FakeClock clock_;
  zeltest::ProtocolState state_;
  zeltest::GameTestServer server_;
  std::unique_ptr<CommunicationMgr> mgr_;
  SettingsListener listener_;
  Refresh refresh_;
  GameConfig* cfg_ = nullptr;
  std::mutex lock_;
  std::vector<TGameConfig> stored_;
  std::atomic<int> saveResult_{0};
  std::vector<int> reported_;
};

TEST_F(GameConfigServerTest, SaveAndQueryRoundTrip) {
  TGameConfig start;
  start.stNewerGuideData.iKeyNodeId = 4;
  start.stNewerGuideData.vecExtraGuideNode = {2};
  cfg_->initGameConfig(start);
  TPVEStoryData story;
  story.questIdStart = 12;
  story.questIdOver = 11;
  cfg_->savePVEStoryData(story);
  EXPECT_FALSE(cfg_->hasLastSavedSucceed());
  ASSERT_TRUE(pumpUntil([&] { return cfg_->hasLastSavedSucceed(); }));
  TGameConfig onServer;
  {
    std::lock_guard<std::mutex> g(lock_);
    ASSERT_EQ(stored_.size(), 1u);
    onServer = stored_[0];
  }
  EXPECT_EQ(onServer.stNewerGuideData.iKeyNodeId, 4);
  EXPECT_EQ(onServer.stNewerGuideData.vecExtraGuideNode, std::vector<int>{2});
  EXPECT_EQ(onServer.stPVEStoryData, story);

  // The server answers a query with what it stored, one node further.
  cfg_->onLogout();
  refresh_.calls = 0;
  TClientDataQueryRsp q;
  q.stGameConfig = onServer;
  q.stGameConfig.stNewerGuideData.iKeyNodeId = 5;
  ASSERT_TRUE(server_.push(server_.reply(msg::ClientDataQuery::kId, zeltest::wyzPayload(q))));
  ASSERT_TRUE(pumpUntil([&] { return refresh_.calls > 0; }));
  EXPECT_TRUE(cfg_->hasInited());
  EXPECT_EQ(cfg_->getNewerGuideData().iKeyNodeId, 5);
  EXPECT_EQ(cfg_->getPVEStoryData(), story);
  EXPECT_TRUE(reported_.empty());
}

TEST_F(GameConfigServerTest, RefusedSaveStaysUnacknowledged) {
  saveResult_ = 5;
  cfg_->saveGameConfig();
  ASSERT_TRUE(pumpUntil([&] { return !reported_.empty(); }));
  EXPECT_EQ(reported_, std::vector<int>{5});
  EXPECT_FALSE(cfg_->hasLastSavedSucceed());
}

}  // namespace
}  // namespace zelframe
