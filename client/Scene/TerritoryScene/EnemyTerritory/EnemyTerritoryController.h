// The enemy territory's requests and replies: 18074 finds or refreshes the
// matched enemy, 18075 fights one of its cities. A fight reply starts the
// replay at once and is stored in the data centre a moment later (3 s for
// a guarded city, which plays its encounter first); a replay that ends
// before then has the store flushed by the result.
#pragma once
#include <cstdint>

#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

// What the controller asks of the enemy territory screen.
class EnemyMatchView {
 public:
  // A match reply was stored: the map shows the enemy's centre.
  virtual void centreEnemyMap() = 0;
  // A fight reply came: the replay starts, after the encounter when guarded.
  virtual void checkCastleIsFriendGuard(GameSvrClientProto::TFightSequence* sequence, bool guarded,
                                        GameSvrClientProto::TGuardFriendInfo& guard) = 0;

 protected:
  ~EnemyMatchView() = default;
};

class EnemyTerritoryController : public ZelNode, public KitListener {
 public:
  // Modes of 18074.
  static constexpr int kMatchNew = 0, kMatchOther = 1, kMatchRefresh = 2;
  static constexpr float kStoreSeconds = 1.0f, kGuardedStoreSeconds = 3.0f;

  explicit EnemyTerritoryController(EnemyMatchView* view);
  ~EnemyTerritoryController() override;
  EnemyTerritoryController(const EnemyTerritoryController&) = delete;
  EnemyTerritoryController& operator=(const EnemyTerritoryController&) = delete;

  static void sendGetMatcherReq(int mode);
  static void sendMatcherTerritoryFightReq(uint32_t enemyUin, int cityId);

  void parseGetMatcherRsp(const TerritoryClient::TGetMatcherRsp* rsp);
  void parseMatcherTerritoryFightRsp(const GameSvrClientProto::TMatcherTerritoryFightRsp* rsp);
  void notifyReceiveFightMsg(float dt);
  // Stores a fight still waiting for its timer now (the replay ended first).
  void flushPendingFight();
  // The controller of the open enemy territory screen, or null.
  static EnemyTerritoryController* live();

  bool fightPending() const { return m_storePending; }
  GameSvrClientProto::TMatcherTerritoryFightRsp& lastFightReply() { return m_lastFightReply; }

 private:
  ScreenKit m_kit;  // first: it goes last
  EnemyMatchView* m_view;
  GameSvrClientProto::TMatcherTerritoryFightRsp m_lastFightReply;
  bool m_storePending = false;

 private:
};

}  // namespace zelframe
