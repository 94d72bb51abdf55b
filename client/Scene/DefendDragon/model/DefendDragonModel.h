// The dragon defence as its screens show it: a mirror of the data centre's
// defend-dragon source, copied by notification code, which also hands a
// fight's rewards to the player's other sources. Observers hear every
// notification the source sends, with its code.
#pragma once
#include "client/Protocol/BloodyBattle.h"
#include "client/Protocol/BloodyBattleComm.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/ModelManager/Model.h"

namespace zelframe {

class DefendDragonModel final : public Model {
 public:
  // The page the event opens on (iClientPageStatus).
  enum { PAGE_START = 0, PAGE_START_REWARD = 1, PAGE_ENEMY_SELECT = 2, PAGE_WIN_REWARD = 3 };
  DefendDragonModel();
  ~DefendDragonModel();
  DefendDragonModel(const DefendDragonModel&) = delete;
  DefendDragonModel& operator=(const DefendDragonModel&) = delete;

  // The registry's dragon model, or null.
  static DefendDragonModel* sharedModel();

  void updateSelf(void* param) override;
  void* convertWyz2UiData(void* param) override;

  bool isNeedShowRewardDetail() const { return m_showRewardDetail; }
  void setShowRewardDetailFlag(bool on) { m_showRewardDetail = on; }

  int iClientPageStatus = PAGE_START;
  BloodyBattleComm::TIndexPageInfo stIndexPageInfo;
  BloodyBattleComm::TTDSpecialRewardPageInfo stTDSpecialRewardPageInfo;
  BloodyBattleComm::TYDSpecialRewardPageInfo stYDSpecialRewardPageInfo;
  BloodyBattleComm::TBloodyBattleChapterPage stChapterPageInfo;
  BloodyBattle::TGoodsReward stGoodsReward;
  GameSvrClientProto::TBloodyBattleFightRsp stBloodBattleFightInfo;
  bool isIWin = false;
  int iLongMaiStageID = 0;

 private:
  void fightEnded();
  void giveRewardBag(const GameSvrClientProto::TRewardBag& bag);

  bool m_showRewardDetail = false;
};

}  // namespace zelframe
