#include "server/ClientSettingsStore.h"

#include "client/Protocol/DirSvrClientReq.h"
#include "client/Protocol/GameSvrClientReq.h"
#include "server/GameTestServer.h"
#include "server/PlayerWorld.h"

namespace zeltest {

msg::ClientDataSave::Reply ClientSettingsStore::save(const msg::ClientDataSave::Request& req) {
  GameSvrClientProto::TClientDataSaveRsp rsp;
  std::lock_guard<std::mutex> guard(m_lock);
  ++m_saves;
  rsp.iReturn = m_saveResult;
  // A refused save changes nothing on the server.
  if (m_saveResult == 0) m_stored = req.stGameConfig;
  return rsp;
}

msg::ActionStat::Reply ClientSettingsStore::stat(const msg::ActionStat::Request& req) {
  GameSvrClientProto::TActionStatRsp rsp;
  std::lock_guard<std::mutex> guard(m_lock);
  m_stats.push_back(req.sStatInfo);
  rsp.iReturn = m_statResult;
  return rsp;
}

ClientSettingsStore::ClientSettingsStore(GameTestServer& server) : m_server(server) {
  ServiceRules rules(server, nullptr, this);
  rules.serve<msg::ClientDataSave>(&ClientSettingsStore::save);
  rules.serve<msg::ActionStat>(&ClientSettingsStore::stat);
}

GameSvrClientProto::TGameConfig ClientSettingsStore::stored() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_stored;
}

void ClientSettingsStore::setStored(const GameSvrClientProto::TGameConfig& c) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_stored = c;
}

int ClientSettingsStore::saves() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_saves;
}

std::vector<std::string> ClientSettingsStore::statTexts() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_stats;
}

void ClientSettingsStore::setSaveResult(int result) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_saveResult = result;
}

void ClientSettingsStore::setStatResult(int result) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_statResult = result;
}

bool ClientSettingsStore::pushQuery(int result) {
  GameSvrClientProto::TClientDataQueryRsp rsp;
  rsp.iReturn = result;
  if (result == 0) rsp.stGameConfig = stored();
  return m_server.push<msg::ClientDataQuery>(rsp);
}

}  // namespace zeltest
