#include "client/Protocol/Messages.h"
#include "client/Scene/DataCenter/GameConfig.h"

#include <gtest/gtest.h>

#include <vector>

#include "DataCenterTestUtil.h"
#include "client/Protocol/DataCenterTestProto.h"
#include "client/Scene/Config/ErrorText.h"

namespace zelframe {
namespace {

using namespace GameSvrClientProto;
using zeltest::CountingObserver;
using zeltest::throughWire;

TGameConfig sampleConfig() {
  TGameConfig c;
  c.stNewerGuideData.iKeyNodeId = 6;
  c.stNewerGuideData.iGuidedBits = 0x15;
  c.stNewerGuideData.vecExtraGuideNode = {1, -1};
  c.stPVEStoryData.questIdStart = 101;
  c.stPVEStoryData.questIdOver = 100;
  return c;
}

class GameConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cfg = GameConfig::shareInstance();
    cfg->initGameConfig(TGameConfig());
    cfg->onLogout();
    GameConfig::setSaveSender([this](const TGameConfig& c) { sent.push_back(c); });
    GameConfig::setResultReporter([this](int code, const std::string& text) {
      reported.push_back(code);
      texts.push_back(text);
    });
    // Acknowledge whatever an earlier case left pending.
    TClientDataSaveRsp ok;
    cfg->execute(msg::ClientDataSave::kId, &ok);
    cfg->addObserver(&obs);
  }
  void TearDown() override {
    cfg->removeObserver(&obs);
    GameConfig::setSaveSender(nullptr);
    GameConfig::setResultReporter(nullptr);
  }
  GameConfig* cfg = nullptr;
  std::vector<TGameConfig> sent;
  std::vector<int> reported;
  std::vector<std::string> texts;
  CountingObserver obs;
};

TEST_F(GameConfigTest, SaveIsAcknowledgedOnlyBySuccess) {
  cfg->saveGameConfig();
  EXPECT_FALSE(cfg->hasLastSavedSucceed());
  TClientDataSaveRsp failed;
  failed.iReturn = 5;
  failed = throughWire<TClientDataSaveRsp>(failed);
  EXPECT_EQ(cfg->execute(msg::ClientDataSave::kId, &failed), 1);
  EXPECT_FALSE(cfg->hasLastSavedSucceed());
  EXPECT_EQ(reported, std::vector<int>{5});
  ASSERT_EQ(texts, std::vector<std::string>{serverErrorText(5)});
  EXPECT_NE(texts[0].find("= 5"), std::string::npos);  // no table row: the unknown-code text
  TClientDataSaveRsp ok = throughWire<TClientDataSaveRsp>(TClientDataSaveRsp());
  cfg->execute(msg::ClientDataSave::kId, &ok);
  EXPECT_TRUE(cfg->hasLastSavedSucceed());
  EXPECT_EQ(cfg->execute(msg::ClientDataSave::kId, nullptr), 1);  // nothing happens
  EXPECT_TRUE(cfg->hasLastSavedSucceed());
}

TEST_F(GameConfigTest, QueryReplyTakesTheSettingsAndNotifiesOnce) {
  TClientDataQueryRsp rsp;
  rsp.stGameConfig = sampleConfig();
  rsp = throughWire<TClientDataQueryRsp>(rsp);
  EXPECT_EQ(cfg->execute(msg::ClientDataQuery::kId, &rsp), 1);
  EXPECT_TRUE(cfg->hasInited());
  EXPECT_EQ(cfg->settings(), sampleConfig());
  ASSERT_EQ(obs.seen.size(), 1u);
  EXPECT_TRUE(obs.seen[0].updateAll);
}

TEST_F(GameConfigTest, FailedQueryKeepsSettingsAndStaysQuiet) {
  cfg->initGameConfig(sampleConfig());
  obs.seen.clear();
  TClientDataQueryRsp rsp;
  rsp.iReturn = 7;
  rsp = throughWire<TClientDataQueryRsp>(rsp);
  cfg->execute(msg::ClientDataQuery::kId, &rsp);
  EXPECT_EQ(cfg->settings(), sampleConfig());
  EXPECT_TRUE(obs.seen.empty());
  EXPECT_EQ(reported, std::vector<int>{7});
}

// A successful query without the settings, or with one part only, keeps
// the held progress of what it did not carry.
TEST_F(GameConfigTest, QueryWithoutSettingsKeepsHeldProgress) {
  cfg->initGameConfig(sampleConfig());
  DataCenterTestProto::TThinClientDataQueryRsp bare;
  TClientDataQueryRsp rsp = throughWire<TClientDataQueryRsp>(bare);
  ASSERT_FALSE(rsp.received(2));
  cfg->execute(msg::ClientDataQuery::kId, &rsp);
  EXPECT_EQ(cfg->settings(), sampleConfig());

  DataCenterTestProto::TStoryOnlyQueryRsp story;
  story.stGameConfig.stPVEStoryData.questIdStart = 205;
  story.stGameConfig.stPVEStoryData.questIdOver = 204;
  rsp = throughWire<TClientDataQueryRsp>(story);
  cfg->execute(msg::ClientDataQuery::kId, &rsp);
  EXPECT_EQ(cfg->getNewerGuideData(), sampleConfig().stNewerGuideData);
  EXPECT_EQ(cfg->getPVEStoryData().questIdStart, 205);
}

TEST_F(GameConfigTest, OtherMessagesAreNotHandled) {
  TClientDataSaveRsp rsp;
  EXPECT_EQ(cfg->execute(msg::GameLogin::kId, &rsp), 0);
  EXPECT_TRUE(reported.empty());
}

TEST_F(GameConfigTest, LogoutForgetsTheSettings) {
  cfg->initGameConfig(sampleConfig());
  // A save the server never answered is this player's: the next player's
  // reconnection must not send it again.
  cfg->saveGameConfig();
  cfg->onLogout();
  EXPECT_TRUE(cfg->hasLastSavedSucceed());
  EXPECT_FALSE(cfg->hasInited());
  EXPECT_EQ(cfg->getNewerGuideData().iKeyNodeId, 0);
  EXPECT_EQ(cfg->getNewerGuideData().iGuidedBits, 0);
  EXPECT_TRUE(cfg->getNewerGuideData().vecExtraGuideNode.empty());
  EXPECT_EQ(cfg->getPVEStoryData().questIdOver, 0);
}

// The save request carries both parts, also when one changed, and reads
// back as it was written.
TEST_F(GameConfigTest, SaveSendsTheWholeSettings) {
  cfg->initGameConfig(sampleConfig());
  TPVEStoryData story;
  story.questIdStart = 300;
  story.questIdOver = 299;
  cfg->savePVEStoryData(story);
  ASSERT_EQ(sent.size(), 1u);
  TGameConfig wire = throughWire<TGameConfig>(sent[0]);
  EXPECT_EQ(wire.stNewerGuideData, sampleConfig().stNewerGuideData);
  EXPECT_EQ(wire.stPVEStoryData, story);
  EXPECT_FALSE(cfg->hasLastSavedSucceed());
  TNewerGuideData guide;
  guide.iKeyNodeId = 9;
  cfg->saveNewerGuideData(guide);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].stNewerGuideData.iKeyNodeId, 9);
  EXPECT_EQ(sent[1].stPVEStoryData, story);
}

}  // namespace
}  // namespace zelframe
