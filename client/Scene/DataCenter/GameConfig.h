// Client settings the game server stores for the player: tutorial and
// campaign-story progress. Received at login, saved at every change.
#pragma once
#include <functional>
#include <string>

#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Protocol/Messages.h"

namespace zelframe {

class GameConfig : public Observable {
 public:
  // Sends a save request (msg::ClientDataSave) with the settings; the game layer sets it.
  using SaveSender = std::function<void(const GameSvrClientProto::TGameConfig&)>;
  // Shows the toast of a failed save or query: the code and its text.
  using ResultReporter = std::function<void(int code, const std::string& text)>;

  static GameConfig* shareInstance();
  static void setSaveSender(SaveSender sender);
  static void setResultReporter(ResultReporter reporter);

  // Message-listener entry: 1 for msg::ClientDataSave and msg::ClientDataQuery (handled), else 0.
  int execute(int msgId, void* msg);

  void initGameConfig(const GameSvrClientProto::TGameConfig& cfg);
  bool hasInited() const { return m_inited; }
  void onLogout();
  void saveGameConfig();
  bool hasLastSavedSucceed() const { return m_saveAcknowledged; }
  void saveNewerGuideData(const GameSvrClientProto::TNewerGuideData& d);
  GameSvrClientProto::TNewerGuideData& getNewerGuideData() { return m_settings.stNewerGuideData; }
  void savePVEStoryData(const GameSvrClientProto::TPVEStoryData& d);
  GameSvrClientProto::TPVEStoryData& getPVEStoryData() { return m_settings.stPVEStoryData; }
  const GameSvrClientProto::TGameConfig& settings() const { return m_settings; }

 private:
  GameConfig();
  void onSaveReply(const GameSvrClientProto::TClientDataSaveRsp* rsp);
  void onQueryReply(const GameSvrClientProto::TClientDataQueryRsp* rsp);

  bool m_inited = false;
  GameSvrClientProto::TGameConfig m_settings;
  bool m_saveAcknowledged = true;

 private:
  msg::Replies m_replies;
};

}  // namespace zelframe
