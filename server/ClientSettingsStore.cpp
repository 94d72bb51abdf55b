#include "server/ClientSettingsStore.h"

#include "client/Protocol/DirSvrClientReq.h"
#include "client/Protocol/GameSvrClientReq.h"
#include "server/GameTestServer.h"

namespace zeltest {

ClientSettingsStore::ClientSettingsStore(GameTestServer& server) : m_server(server) {
  server.on(kSaveId, [this](const GamePacket& p) {
    GameSvrClientProto::TClientDataSaveReq req;
    oyb::WyzReader r(p.payload.data(), p.payload.size());
    req.readFrom(r);
    GameSvrClientProto::TClientDataSaveRsp rsp;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      ++m_saves;
      rsp.iReturn = m_saveResult;
      // A refused save changes nothing on the server.
      if (m_saveResult == 0) m_stored = req.stGameConfig;
    }
    return std::vector<GamePacket>{m_server.reply(kSaveId, wyzPayload(rsp))};
  });
  server.on(kStatId, [this](const GamePacket& p) {
    DirSvrClientProto::TActionStatReq req;
    oyb::WyzReader r(p.payload.data(), p.payload.size());
    req.readFrom(r);
    GameSvrClientProto::TActionStatRsp rsp;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      m_stats.push_back(req.sStatInfo);
      rsp.iReturn = m_statResult;
    }
    return std::vector<GamePacket>{m_server.reply(kStatId, wyzPayload(rsp))};
  });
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
  return m_server.push(m_server.reply(kQueryId, wyzPayload(rsp)));
}

}  // namespace zeltest
