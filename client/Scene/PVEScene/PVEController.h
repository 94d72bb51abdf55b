// The campaign's requests, progress (PveProgress) and fight (PveFight), and
// their replies into the data centre's campaign source, whose change the
// model applies. Owned by the campaign screen.
#pragma once
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class Component;
class Observer;

namespace pve {

class PVEModel;

class PVEController : public KitListener {
 public:
  typedef void (Component::*NetMsgNotify)();

  PVEController();
  ~PVEController() override;
  PVEController(const PVEController&) = delete;
  PVEController& operator=(const PVEController&) = delete;

  PVEModel* getPVEModel() const { return pveModel; }
  void registerModelListener(Observer* observer);
  // Run after every progress reply, whatever it says.
  void setNetMsgNotify(Component* target, NetMsgNotify callback);

  // With the waiting animation.
  static void sendPVEFightMsg(int stageId);
  // Without one: the callers show it.
  static void sendUpdatePVEMsg();

  void parsePVEProgressMsg(const GameSvrClientProto::TPVEProgressRsp* rsp);
  void parsePVEFightMsg(const GameSvrClientProto::TPVERsp* rsp);

 private:
  PVEModel* pveModel;
  Component* netMsgNotifyTarget = nullptr;
  NetMsgNotify netMsgNotifyCallback = nullptr;

 private:
  ScreenKit m_kit;  // first: it goes last
};

}  // namespace pve
}  // namespace zelframe
