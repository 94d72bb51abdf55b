// The skill evolution request (msg::SkillEvolution): chosen skills are consumed to give
// experience to a target skill; the reply updates the data centre.
#pragma once
#include <vector>

#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

struct _TSkillPara;

class SkillControler : public KitListener, public Observable {
 public:
  SkillControler();
  ~SkillControler() override;
  SkillControler(const SkillControler&) = delete;
  SkillControler& operator=(const SkillControler&) = delete;

  void sendSkillEvolutionReq(int dstId, std::vector<int>& materialIds);
  static _TSkillPara* getSkillData(int iId);

 private:
  void parseSkillEvolutionRep(const GameSvrClientProto::TSkillEvolutionRsp* rsp);

 private:
  ScreenKit m_kit;  // first: it goes last
};

}  // namespace zelframe
