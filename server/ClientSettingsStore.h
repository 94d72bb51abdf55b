// The game server's side of the server-stored client settings, taught to a
// test server: saves (18029) are kept and answered with a chosen result, a
// query reply (18030) can be pushed with what is kept, and the statistics
// reports (18050) are recorded and answered.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"

namespace zeltest {

class GameTestServer;

class ClientSettingsStore {
 public:
  static const int kSaveId = 18029;
  static const int kQueryId = 18030;
  static const int kStatId = 18050;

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
  GameTestServer& m_server;
  mutable std::mutex m_lock;
  GameSvrClientProto::TGameConfig m_stored;
  int m_saves = 0;
  int m_saveResult = 0;
  int m_statResult = 0;
  std::vector<std::string> m_stats;
};

}  // namespace zeltest
