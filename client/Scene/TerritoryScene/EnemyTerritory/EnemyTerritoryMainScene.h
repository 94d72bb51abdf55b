// The enemy territory screen: the matched enemy's map with the state of
// every city, the header, the change-enemy and retreat buttons and the
// dialog of a tapped city. Every match is asked for under the clouds, with
// the message pump held until they have closed over the screen; the attack
// ends by a retreat, a lost fight or the troops running out, in the
// summary.
#pragma once
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/TerritoryScene/AbstractTerritoryScene.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryController.h"
#include "client/Scene/TerritoryScene/TerritoryListeners.h"
#include "client/Tickets/TicketsProtocol.h"

namespace zelframe {

class CSprite;
class EnemyCityDialog;
class EnemyFightRewardDialog;
class EnemyTerritoryMainSceneHeader;
class EnemyTerritoryMap;
class EnemyTerritoryModel;
class GuideScene;

class EnemyTerritoryMainScene : public AbstractTerritoryScene,
                                public CityClickListener,
                                public MapEventListener,
                                public Observer,
                                public ReconnectionListener,
                                public EnemyMatchView {
 public:
  static constexpr int kScene = 9, kHeaderPlace = 0, kChangePlace = 1, kDialogPlace = 2, kRetreatPlace = 3;
  static constexpr int kChangeSprite = 113, kRetreatSprite = 112;
  static constexpr int kTroopsGuidePage = 67;
  // Seconds after which a held pump is given back even without the clouds'
  // open callback (setting "territory.pump_hold_seconds").
  static constexpr float kPumpHoldSeconds = 5.0f;

  EnemyTerritoryMainScene();
  ~EnemyTerritoryMainScene() override;

  void setRetreatListener(RetreatListener* listener) { m_retreatListener = listener; }
  EnemyTerritoryModel* getEnemyTerritoryModel() const { return m_model; }
  EnemyTerritoryMap* getEnemyTerritoryMap() const { return m_enemyMap; }

  void initUI() override;
  void handle(float dt) override;
  void showNotify() override;

  bool callBackshowCloud(ZelNode* node, ZelNode* sender);
  bool callBackRetreat(ZelNode* node, ZelNode* sender);
  void showCloudAnimation(int mode);
  void callBackChangeEnemy();
  void callBackCloudClosed();
  void restoreHeldPump(float dt);
  void onCityClick(int cityId) override;
  void showEnemyCityDialog(int cityId);
  void disposeEnemyCityDialog();
  void showFightRewardDialog();
  void dispose();
  static bool hasEnoughMilitaryOrder();
  void notifyFightResult(bool won) override;
  void updateSelf(void* param) override;
  void replayStart() override {}
  void replaySuccess() override { m_refreshPending = true; }
  void callbackTroopsNotEnough(GuideScene* page, int index);

  // The fight's start: after the encounter when the city is guarded.
  void centreEnemyMap() override;
  void checkCastleIsFriendGuard(GameSvrClientProto::TFightSequence* sequence, bool guarded,
                                GameSvrClientProto::TGuardFriendInfo& guard) override;
  void showFightScene(GameSvrClientProto::TFightSequence* sequence);

  EnemyTerritoryMainSceneHeader* header() const { return m_header; }
  EnemyCityDialog* cityDialog() const { return m_cityDialog; }
  CSprite* changeButton() const { return m_changeButton; }
  EnemyTerritoryController* controller() const { return m_controller; }
  bool attackOver() const { return m_attackOver; }
  bool pumpHeld() const { return m_pumpHeld; }

 private:
  void setPump(bool on);

  EnemyTerritoryMainSceneHeader* m_header = nullptr;
  EnemyTerritoryModel* m_model;
  EnemyTerritoryMap* m_enemyMap = nullptr;
  EnemyCityDialog* m_cityDialog = nullptr;
  bool m_attackOver = false;
  CSprite* m_changeButton = nullptr;
  EnemyTerritoryController* m_controller = nullptr;
  bool m_refreshPending = false;
  RetreatListener* m_retreatListener = nullptr;
  bool m_pumpHeld = false;
  bool m_disposed = false;
};

}  // namespace zelframe
