// The game server's side of the server-stored client settings, taught to a
// test server: saves are kept and answered with a chosen result, a query
// reply can be pushed with what is kept, and the statistics reports are
// recorded and answered.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Messages.h"

namespace zeltest {

class GameTestServer;

class ClientSettingsStore {
 public:
  static const int kSaveId = msg::ClientDataSave::kId;
  static const int kQueryId = msg::ClientDataQuery::kId;
  static const int kStatId = msg::ActionStat::kId;

  // Registers the handlers on the server; the store must outlive it.
  explicit ClientSettingsStore(GameTestServer& server);

  // What the server holds: a player's settings kept across logins.
  GameSvrClientProto::TGameConfig stored() const;
  void setStored(const GameSvrClientProto::TGameConfig& c);
  int saves() const;
  // The statistics texts reported, in order.
  std::vector<std::string> statTexts() const;
  void setSaveResult(int result);
  void setStatResult(int result);
  // Pushes a query reply: with result 0 it carries the stored settings.
  bool pushQuery(int result);

 private:
  // The rules of its requests.
  msg::ClientDataSave::Reply save(const msg::ClientDataSave::Request& req);
  msg::ActionStat::Reply stat(const msg::ActionStat::Request& req);

  GameTestServer& m_server;
  mutable std::mutex m_lock;
  GameSvrClientProto::TGameConfig m_stored;
  int m_saves = 0;
  int m_saveResult = 0;
  int m_statResult = 0;
  std::vector<std::string> m_stats;
};

}  // namespace zeltest
