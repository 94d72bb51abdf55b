#include "client/Scene/DataCenter/GameConfig.h"

#include "client/Scene/Config/ErrorText.h"

namespace zelframe {

namespace {

const int kQueryTagConfig = 2;
const int kConfigTagGuide = 0;
const int kConfigTagStory = 1;

GameConfig::SaveSender& saveSender() {
  static GameConfig::SaveSender s;
  return s;
}

GameConfig::ResultReporter& resultReporter() {
  static GameConfig::ResultReporter r;
  return r;
}

void reportResult(int code) {
  if (resultReporter()) resultReporter()(code, serverErrorText(code));
}

}  // namespace

GameConfig* GameConfig::shareInstance() {
  static GameConfig instance;
  return &instance;
}

GameConfig::GameConfig() {
  m_replies.on<msg::ClientDataQuery>(this, &GameConfig::onQueryReply);
  m_replies.on<msg::ClientDataSave>(this, &GameConfig::onSaveReply);
}

void GameConfig::setSaveSender(SaveSender sender) { saveSender() = std::move(sender); }
void GameConfig::setResultReporter(ResultReporter reporter) { resultReporter() = std::move(reporter); }

int GameConfig::execute(int msgId, void* msg) { return m_replies.dispatch(msgId, msg) ? 1 : 0; }

void GameConfig::onSaveReply(const GameSvrClientProto::TClientDataSaveRsp* rsp) {
  if (!rsp) return;
  if (rsp->iReturn != 0) {
    reportResult(rsp->iReturn);
    return;
  }
  m_saveAcknowledged = true;
}

void GameConfig::onQueryReply(const GameSvrClientProto::TClientDataQueryRsp* rsp) {
  if (!rsp) return;
  if (rsp->iReturn != 0) {
    reportResult(rsp->iReturn);
    return;
  }
  // The settings and their parts are optional: a part the reply did not
  // carry keeps the held one instead of zeroing the player's progress.
  if (rsp->received(kQueryTagConfig)) {
    const GameSvrClientProto::TGameConfig& cfg = rsp->stGameConfig;
    if (cfg.received(kConfigTagGuide)) m_settings.stNewerGuideData.mergeFrom(cfg.stNewerGuideData);
    if (cfg.received(kConfigTagStory)) m_settings.stPVEStoryData.mergeFrom(cfg.stPVEStoryData);
  }
  m_inited = true;
  notifyObservers(nullptr);
}

void GameConfig::initGameConfig(const GameSvrClientProto::TGameConfig& cfg) {
  m_settings = cfg;
  m_inited = true;
  notifyObservers(nullptr);
}

void GameConfig::onLogout() {
  m_inited = false;
  m_saveAcknowledged = true;
  m_settings.stNewerGuideData.iKeyNodeId = 0;
  m_settings.stNewerGuideData.iGuidedBits = 0;
  m_settings.stNewerGuideData.vecExtraGuideNode.clear();
  m_settings.stPVEStoryData.questIdStart = 0;
  m_settings.stPVEStoryData.questIdOver = 0;
}

void GameConfig::saveGameConfig() {
  m_saveAcknowledged = false;
  if (saveSender()) saveSender()(m_settings);
}

void GameConfig::saveNewerGuideData(const GameSvrClientProto::TNewerGuideData& d) {
  m_settings.stNewerGuideData = d;
  saveGameConfig();
}

void GameConfig::savePVEStoryData(const GameSvrClientProto::TPVEStoryData& d) {
  m_settings.stPVEStoryData = d;
  saveGameConfig();
}

}  // namespace zelframe
