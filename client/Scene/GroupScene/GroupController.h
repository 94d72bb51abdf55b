// The formation screen's requests: the formation save (msg::UpdateBattle), sent when
// the player leaves with changes, and the strengthening of the current
// place's equipment (msg::EquipUpgrade). Confirmed results go into the data centre.
#pragma once
#include <vector>

#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

// What the controller tells the screen that owns it.
class GroupControllerScreen {
 public:
  // Stops observing the formation model before a confirmed save is stored.
  virtual void removeAllObservers() = 0;
  // Closes the screen after a confirmed save.
  virtual void dispose() = 0;
  virtual void showUpgradeAnimation() = 0;

 protected:
  ~GroupControllerScreen() = default;
};

class GroupController : public KitListener {
 public:
  // Every worn piece is asked as far as it can go.
  static constexpr int kUpLevelAsMuchAsPossible = 9999;

  explicit GroupController(GroupControllerScreen* scene);
  ~GroupController() override;
  GroupController(const GroupController&) = delete;
  GroupController& operator=(const GroupController&) = delete;

  void sendUpdateBattle(std::vector<GameSvrClientProto::TUserBattle>& entries);
  void sendEquipUpLevelReq();

  void parseUpdateBattle(const GameSvrClientProto::TUpdateBattleRsp* rsp);
  void parseEquipUpLevelRep(const GameSvrClientProto::TEquipUpLevelRsp* rsp);

 private:
  ScreenKit m_kit;  // first: it goes last
  GroupControllerScreen* m_scene;

 private:
};

}  // namespace zelframe
