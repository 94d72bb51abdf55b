#include "client/Scene/Heros/HerosController.h"
#include "client/Protocol/Messages.h"

#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/Config/ErrorText.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;
const char* const kEvolutionFailed = "英雄进化失败";
const char* const kRecruitFailed = "魂魄招募失败";
const char* const kChartFailed = "英雄谱信息失败";
const char* const kEvolvedSound = "Effect/yingxiongjinjie.ogg";
const char* const kRecruitedSound = "Effect/zhaohun.ogg";

// False (after the toast) for a failed reply.
bool succeeded(int result, const char* ownText) {
  if (result == 0) return true;
  Toast::show(serverErrorText(result, ZAduzev::G_CodeConverter::toGbk(ownText)), 1.0f, 0.0f);
  return false;
}

}  // namespace

HerosController::HerosController() : KitListener(m_kit) {
  m_kit.onReply<msg::GeneralChart>(this, &HerosController::parseHeroChartRsp);
  m_kit.onReply<msg::HeroRecruit>(this, &HerosController::parseSoulRecruitRsp);
  m_kit.onReply<msg::HeroEvolution>(this, &HerosController::parseHeroEvolutionRsp);
}

HerosController::~HerosController() {}

void HerosController::onChart(ChartHandler handler) { m_chart = std::move(handler); }

void HerosController::sendHeroEvolutionReq(int gHeroID, std::vector<int> materialIds) {
  MsgEncoder e;
  e.encodeHeroEvolve(gHeroID, materialIds);
  ScreenKit::send<msg::HeroEvolution>(e, ScreenKit::Wait::Show);
}

void HerosController::sendSoulRecruitReq(int soulID) {
  MsgEncoder e;
  e.encodeSoulRecruit(soulID);
  ScreenKit::send<msg::HeroRecruit>(e, ScreenKit::Wait::Show);
}

void HerosController::sendHeroChartReq() {
  MsgEncoder e;
  e.encodeHeroChartReq();
  ScreenKit::send<msg::GeneralChart>(e, ScreenKit::Wait::Show);
}

void HerosController::parseHeroEvolutionRsp(const gs::THeroEvolutionRsp* rsp) {
  if (rsp && succeeded(rsp->iReturn, kEvolutionFailed)) {
    HeroDataSource<HeroData>& heros = DataCenter::sharedDataCenter()->heroDataSource;
    std::vector<gs::TGameHeroInfo> consumed;
    for (int id : rsp->vecCostHeroID)
      if (const gs::TGameHeroInfo* h = heros.findHero(id)) consumed.push_back(*h);
    std::vector<gs::TGameHeroInfo> evolved{rsp->stGameHeroInfo};
    heros.update({nullptr, &consumed, &evolved});
    PLAY_EFFECT(kEvolvedSound);
  }
  WaitingAnimation::notifyDispose();
}

void HerosController::parseSoulRecruitRsp(const gs::THeroRecruitRsp* rsp) {
  if (rsp && succeeded(rsp->iReturn, kRecruitFailed)) {
    DataCenter* dc = DataCenter::sharedDataCenter();
    std::vector<gs::TGameHeroInfo> recruited{rsp->stGameHeroInfo};
    dc->heroDataSource.addData(recruited, HERODATASOURCE_NOTIFY_SOUL_RECRUIT);
    std::vector<gs::TUserHeroSoul> soul{rsp->stUserHeroSoul};
    if (rsp->stUserHeroSoul.iCount != 0)
      dc->soulDataSource.updateData(soul);
    else
      dc->soulDataSource.removeData(soul);
    PLAY_EFFECT(kRecruitedSound);
  }
  WaitingAnimation::notifyDispose();
}

void HerosController::parseHeroChartRsp(const GameSvrClientProto::TGetGeneralChartRsp* rsp) {
  if (rsp && succeeded(rsp->iReturn, kChartFailed) && m_chart) m_chart(*rsp);
  WaitingAnimation::notifyDispose();
}

}  // namespace zelframe
