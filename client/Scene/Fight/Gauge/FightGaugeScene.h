// The loading dialog every fight passes through: it takes the fight (given
// by its starter, or the reply to the starter's request), preloads the
// fight's effects on a worker thread, makes their textures on the main
// thread, opens the fight scene and closes.
#pragma once
#include <atomic>
#include <thread>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/Fight/FightTypes.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CProject;
class StageModel;

class FightGaugeScene : public KitComponent<StudioDialog>, public ReconnectionListener {
 public:
  static constexpr int kEffectTable = 0, kEffectKeyColumn = 1, kEffectSpriteColumn = 0;
  static constexpr int kEffectPreloadTable = 2, kResPreloadTable = 0;

  FightGaugeScene(StageModel* stage, GameSvrClientProto::TFightSequence* sequence, _E_Fight_Type type,
                  bool isReplay, bool blackBackground);
  ~FightGaugeScene() override;

  void showNotify() override;
  void hideNotify() override;
  // The wait animation goes with the dialog, whichever way it closes.
  void dispose() override;
  void replayStart() override {}
  void replaySuccess() override;

  // The preload again on the last fight taken, skippable at once.
  void replayFightProgress();
  // The worker's step (file resources only) and the main thread's.
  void asyncLoading();
  void asyncLoadedNotify();

  // The last fight taken (a replay of a campaign or territory fight reads it).
  static GameSvrClientProto::TFightSequence& lastFight();
  // The effect ids of a fight's turns, ascending, each once.
  static std::vector<int> getIdsFromWyzData(const GameSvrClientProto::TFightSequence& fight);

  bool isAwaitingReply() const { return m_awaiting; }
  bool isLoading() const { return m_worker.joinable(); }
  const GameSvrClientProto::TFightSequence& getFight() const { return m_WyzData; }

 private:
  void startPreload();
  // Polled every frame while the worker runs (the dialog may lie under
  // the wait animation, which takes the frame's handling).
  void checkLoaded(float);
  void joinWorker();
  void closeWithoutFight();
  void forEachPreloaded(void (*step)(CABase*));

  ScreenKit m_kit;  // first: it goes last
  StageModel* m_stage;
  _E_Fight_Type m_type;
  bool m_isReplay;
  bool m_awaiting = false;  // a reply of our own request is due
  bool m_pveArrived = false, m_territoryArrived = false;
  GameSvrClientProto::TPVERsp m_pveRsp;
  GameSvrClientProto::TTerritoryFightRsp m_territoryRsp;
  // The fight this dialog loads; the worker reads only this one.
  GameSvrClientProto::TFightSequence m_WyzData;
  CProject* m_fightEffect;
  CProject* m_fightRes;
  std::thread m_worker;
  std::atomic<bool> m_cancel{false};
  std::atomic<bool> m_loaded{false};
  bool m_closed = false;
  bool m_raisingWait = false;
  bool m_leaving = false;

 private:
  bool onPveFight(const GameSvrClientProto::TPVERsp* rsp);
  bool onTerritoryFight(const GameSvrClientProto::TTerritoryFightRsp* rsp);
};

}  // namespace zelframe
