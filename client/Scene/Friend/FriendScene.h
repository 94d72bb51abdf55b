// The friends page of the main screen: the friend list under the friend and
// alliance tabs and the invite button; it keeps the list fresh, starts
// friend fights, shows a friend's formation and offers military orders when
// a fight lacks them.
#pragma once
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/Friend/FriendControler.h"
#include "client/Scene/MainScene/SceneBase.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class FriendList;
class StudioDialog;

class FriendScene : public SceneBase, public Observer, public ReconnectionListener {
 public:
  static constexpr int kScene = 0, kFriendTab = 0, kAllianceTab = 1, kInviteSprite = 2, kListElement = 0;
  static constexpr int kCommonTextTable = 0, kCommonTextColumn = 1;
  static constexpr int kNoBuysRow = 2, kTooFewIngotsRow = 5, kPriceRow = 8, kFreeRow = 13;
  static constexpr int kNoBuysOffer = 0, kTooFewOffer = 1, kPricedOffer = 2, kFreeOffer = 3;
  static constexpr int kPricedScene = 6, kTooFewScene = 7, kNoBuysScene = 8, kFreeScene = 0;
  static constexpr size_t kTextLimit = 512;
  static const char* const kComingSoon;  // "敬请期待!"

  FriendScene();
  ~FriendScene() override;

  void initDisplay();
  void updateSelf(void* param) override;
  void replayStart() override {}
  void replaySuccess() override { m_replay = true; }
  void handle(float dt) override;
  void showNotify() override;
  void hideNotify() override;
  bool itemAction(Component* source, Component* dialog) override;

  void showFriendScene();
  void setTabFocusState(int index);
  void deleteFriend();
  void startFightWithFriend();
  void showFriendGroup(const GameSvrClientProto::TGetPlayerBattlesRsp* reply);
  void showBuyMilitaryMsgBox();
  void checkIsNeedGetFriendList();
  void callbackChallengeItemAction(Component*, void* data);
  void callbackDeleteItemAction(Component*, void* data);
  bool itemCallbackFriedTab(ZelNode*, ZelNode*);
  bool itemCallbackAllianceTab(ZelNode*, ZelNode*);
  bool itemCallbackInvite(ZelNode*, ZelNode*);

  FriendControler& controller() { return m_controller; }
  FriendList* list() const { return m_list; }
  bool needsList() const { return m_needList; }

 private:
  ScreenKit m_kit;  // first: it goes last
  FriendControler m_controller;
  CProject* m_common = nullptr;
  FriendList* m_list = nullptr;
  orect m_listRect;
  int m_tab = 0;
  bool m_needList = true;
  bool m_fightStarted = false;
  bool m_replay = false;
};

}  // namespace zelframe
