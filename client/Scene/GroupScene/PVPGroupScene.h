// Another player's formation, read only: the grid with its heads and locks,
// the touched place's card, items and destinies, and a header with the
// lord's name, ladder rank and combat power. The ladder opens it view-only;
// the friends screen with a challenge and a delete-friend button, whose
// presses reach it through the two notify callbacks.
#pragma once
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/GroupScene/AbstractGroupScene.h"

namespace zelframe {

class PVPGroupModel;

class PVPGroupScene : public AbstractGroupScene {
 public:
  typedef void (ZelObject::*NotifyCallback)(Component* scene, void* uin);

  PVPGroupScene(const GameSvrClientProto::TGetPlayerBattlesRsp* reply, bool viewOnly, bool hideDeleteFriend);
  ~PVPGroupScene() override;

  void initUI() override;
  void updateSelf(void* param) override;
  void slotSelected(opoint pos) override;
  // Another player's heroes, weapons and skills are only looked at.
  bool callBackSlotAction(ZelNode*, ZelNode*) override;

  void setChallengeNotify(Component* target, NotifyCallback callback);
  void setDeleteFriendNotify(Component* target, NotifyCallback callback);

  bool callBackClose(ZelNode*, ZelNode*);
  bool challengeCallBack(ZelNode*, ZelNode*);
  bool deleteFriendCallBack(ZelNode*, ZelNode*);
  bool delteFriendLogic(ZelNode*, ZelNode*);

  CSprite* getCloseButton() const { return m_closeButton; }
  CSprite* getChallengeButton() const { return m_challengeButton; }
  CSprite* getDeleteFriendButton() const { return m_deleteButton; }
  PVPGroupModel* getPVPModel() const { return m_pvpModel; }

 private:
  void initBtn();
  void initPlayerInfo();
  CSprite* makeButton(int chip, int area, SEL_ComponentAction action);

  PVPGroupModel* m_pvpModel = nullptr;
  CSprite* m_closeButton = nullptr;
  CSprite* m_challengeButton = nullptr;
  CSprite* m_deleteButton = nullptr;
  bool m_viewOnly;
  bool m_hideDeleteFriend;
  Component* m_challengeTarget = nullptr;
  NotifyCallback m_challengeCallback = nullptr;
  Component* m_deleteTarget = nullptr;
  NotifyCallback m_deleteCallback = nullptr;
};

}  // namespace zelframe
