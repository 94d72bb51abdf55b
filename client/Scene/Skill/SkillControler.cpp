#include "client/Scene/Skill/SkillControler.h"
#include "client/Protocol/Messages.h"

#include <cstdio>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Skill/SkillModel.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace {
const char* const kSkillEvolvedSound = "Effect/yingxiongjinjie.ogg";
}  // namespace

SkillControler::SkillControler() : KitListener(m_kit) {
  m_kit.onReply<msg::SkillEvolution>(this, &SkillControler::parseSkillEvolutionRep);
}

SkillControler::~SkillControler() {}

void SkillControler::sendSkillEvolutionReq(int dstId, std::vector<int>& materialIds) {
  MsgEncoder e;
  e.encodeSkillEvolutionMsg(dstId, materialIds);
  ScreenKit::send<msg::SkillEvolution>(e, ScreenKit::Wait::Show);
}

_TSkillPara* SkillControler::getSkillData(int iId) {
  SkillModel* model = SkillModel::sharedModel();
  if (!model) return nullptr;
  for (_TSkillPara* p : model->getSkillParaInfoList())
    if (p->iId == iId) return p;
  return nullptr;
}

void SkillControler::parseSkillEvolutionRep(const GameSvrClientProto::TSkillEvolutionRsp* rsp) {
  if (rsp && rsp->iReturn != 0) {
    screenkit::toastError(rsp->iReturn, screenkit::kErrorCodeTextTight);
  } else if (rsp) {
    SkillDataSource<SkillData>& source = DataCenter::sharedDataCenter()->skillDataSource;
    source.removeData(rsp->vecCostSkillID, false);
    ObserverParam param;
    param.id = SkillModel::kNotifyEvolved;
    param.bUpdateAll = true;
    std::vector<GameSvrClientProto::TGameSkill> evolved{rsp->stGameSkill};
    source.updateData(evolved, true, &param);
    PLAY_EFFECT(kSkillEvolvedSound);
    zelReachMilestone("skill-upgraded");
  }
  notifyObservers(nullptr);
  WaitingAnimation::notifyDispose();
}

}  // namespace zelframe
